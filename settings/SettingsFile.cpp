#include "SettingsFile.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <bitset>
#include <csignal>
#include <cstdint>

#include "KeptFile.h"

namespace koroda {
namespace {

constexpr int kLines = 14;

// ICU's "Shift_JIS" is the Windows code page 932 mapping (～ 81 60, － 81 7C,
// ① 87 40, 5C and 7E as backslash and tilde). It swaps the control codes 1A, 1C
// and 7F, which never reach a name: every control character becomes "?".
constexpr char kCodePage[] = "Shift_JIS";

// ---------------------------------------------------------------- lines

// CR LF ends a line, and so does a CR or an LF on its own, so that a file
// edited with another line end still reads line by line. Only the first
// fourteen lines are looked at; a line end after the last line starts no
// further line, and a last line without one still counts.
std::array<QByteArrayView, kLines> SplitLines(QByteArrayView bytes) {
    std::array<QByteArrayView, kLines> lines{};
    qsizetype pos = 0;
    for (int i = 0; i < kLines && pos < bytes.size(); ++i) {
        const auto begin = bytes.begin() + pos;
        const auto end =
            std::find_if(begin, bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
        lines[i] = QByteArrayView(begin, end);
        pos = end - bytes.begin();
        if (pos < bytes.size()) {
            const bool crlf =
                bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n';
            pos += crlf ? 2 : 1;
        }
    }
    return lines;
}

// ---------------------------------------------------------------- numbers

// The number at the start of a line: blanks (space or tab), an optional sign,
// digits, and an optional point with more digits. Nothing else belongs to it:
// "1e3" is 1, "0x10" is 0, "1 2" is 1, "- 1" is no number. The digits before
// the point are read into a value that saturates far beyond 16 bits, and of
// the fraction only what rounding needs is kept, so a line of any length is
// read exactly and in one pass.
struct Number {
    enum class Fraction { Zero, BelowHalf, Half, AboveHalf };
    static constexpr std::uint64_t kSaturated = 1'000'000'000'000;

    bool negative = false;
    std::uint64_t whole = 0;
    Fraction fraction = Fraction::Zero;

    bool IsZero() const { return whole == 0 && fraction == Fraction::Zero; }
    bool IsMinusOne() const { return negative && whole == 1 && fraction == Fraction::Zero; }

    // To the nearest integer, an exact half to the even one.
    long long Rounded() const {
        const bool up =
            fraction == Fraction::AboveHalf || (fraction == Fraction::Half && whole % 2 == 1);
        const long long magnitude = static_cast<long long>(whole + (up ? 1 : 0));
        return negative ? -magnitude : magnitude;
    }
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

Number ReadNumber(QByteArrayView line) {
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    Number number;
    if (i < n && (line[i] == '+' || line[i] == '-')) {
        number.negative = line[i] == '-';
        ++i;
    }
    bool anyDigit = false;
    for (; i < n && IsDigit(line[i]); ++i) {
        anyDigit = true;
        number.whole =
            std::min<std::uint64_t>(number.whole * 10 + (line[i] - '0'), Number::kSaturated);
    }
    if (i < n && line[i] == '.') {
        ++i;
        int first = -1;
        bool restNonZero = false;
        for (; i < n && IsDigit(line[i]); ++i) {
            anyDigit = true;
            if (first < 0) {
                first = line[i] - '0';
            } else if (line[i] != '0') {
                restNonZero = true;
            }
        }
        using F = Number::Fraction;
        if (first > 5 || (first == 5 && restNonZero)) {
            number.fraction = F::AboveHalf;
        } else if (first == 5) {
            number.fraction = F::Half;
        } else if (first > 0 || restNonZero) {
            number.fraction = F::BelowHalf;
        }
    }
    return anyDigit ? number : Number{};
}

// A value the game cannot play with, brought back into its range by the rule
// the settings record declares for it.
std::int16_t Bring(long long value, IntRange range, std::int16_t seatDefault) {
    if (range.Contains(value)) return static_cast<std::int16_t>(value);
    switch (range.rule) {
        case OutOfRangeRule::Nearest:
            return value < range.min ? range.min : range.max;
        case OutOfRangeRule::SeatDefault:
            return seatDefault;
        case OutOfRangeRule::Zero:
            break;
    }
    return 0;
}

// ---------------------------------------------------------------- names

bool IsControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

bool RoundTrips(QStringView text) {
    QStringEncoder encoder(kCodePage, QStringEncoder::Flag::Stateless);
    QStringDecoder decoder(kCodePage, QStringDecoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    const QString back = decoder.decode(bytes);
    return back == text;
}

// Which characters of the basic plane a name can hold. The converter writes a
// character it cannot map as FC FC, which reads back as U+FFFD, so that one is
// excluded by hand.
const std::bitset<0x10000>& StorableTable() {
    static const std::bitset<0x10000> table = [] {
        std::bitset<0x10000> t;
        QStringEncoder encoder(kCodePage, QStringEncoder::Flag::Stateless);
        QStringDecoder decoder(kCodePage, QStringDecoder::Flag::Stateless);
        for (char32_t u = 0; u < 0x10000; ++u) {
            const QChar c{static_cast<char16_t>(u)};
            if (c.isSurrogate() || IsControl(c) || c == QChar::ReplacementCharacter) continue;
            const QByteArray bytes = encoder.encode(QStringView(&c, 1));
            const QString back = decoder.decode(bytes);
            t[u] = back.size() == 1 && back[0] == c;
        }
        return t;
    }();
    return table;
}

QString StorableText(QStringView text) {
    const bool plain = std::none_of(text.begin(), text.end(), [](QChar c) {
        return IsControl(c) || c == QChar::ReplacementCharacter;
    });
    if (plain && RoundTrips(text)) return text.toString();

    const auto& storable = StorableTable();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;  // a character beyond the basic plane is one "?"
            out += u'?';
        } else {
            out += storable[c.unicode()] ? c : QChar(u'?');
        }
    }
    return out;
}

QString DecodeLine(QByteArrayView line) {
    // A lead byte cut off by the end of the line would be dropped without a
    // trace; with the line end behind it the decoder reports it like any
    // other bad byte, as a control character, which then becomes "?".
    QByteArray bytes;
    bytes.reserve(line.size() + 1);
    bytes.append(line);
    bytes.append('\n');
    QStringDecoder decoder(kCodePage, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (text.endsWith(u'\n')) text.chop(1);
    return text;
}

QByteArray EncodeName(const std::string& name) {
    QStringEncoder encoder(kCodePage, QStringEncoder::Flag::Stateless);
    return encoder.encode(StorableText(QString::fromUtf8(name.data(), qsizetype(name.size()))));
}

}  // namespace

std::string StorableName(std::string_view name) {
    return StorableText(QString::fromUtf8(name.data(), qsizetype(name.size()))).toStdString();
}

Settings ParseSettings(QByteArrayView bytes) {
    const auto lines = SplitLines(bytes);
    Settings s = Settings::Defaults();

    s.SoundOn = lines[0].isEmpty() || ReadNumber(lines[0]).IsMinusOne() ? kTrue : kFalse;

    const Number count = ReadNumber(lines[1]);
    if (!count.IsZero()) {
        s.PlayerCount = Bring(count.Rounded(), kPlayerCountRange, kDefaults.PlayerCount);
    }

    for (int seat = 1; seat <= kSeats; ++seat) {
        const QByteArrayView name = lines[1 + seat];
        const QByteArrayView kind = lines[5 + seat];
        const QByteArrayView cheat = lines[9 + seat];
        if (!name.isEmpty()) {
            const auto at = std::size_t(seat);
            s.PlayerName[at] = StorableText(DecodeLine(name)).toStdString();
            s.File.nameRead[at] = true;
            s.File.nameBytes[at] = name.toByteArray().toStdString();
            s.File.nameAsRead[at] = s.PlayerName[at];
        }
        if (!kind.isEmpty()) {
            s.PlayKind[seat] =
                Bring(ReadNumber(kind).Rounded(), kPlayKindRange, kDefaults.PlayKind[seat]);
        }
        if (!cheat.isEmpty()) {
            s.CheatLevel[seat] =
                Bring(ReadNumber(cheat).Rounded(), kCheatLevelRange, kDefaults.CheatLevel[seat]);
        }
    }
    return s;
}

QByteArray FormatSettings(const Settings& s) {
    QByteArray out;
    const auto line = [&out](QByteArrayView text) {
        out.append(text);
        out.append("\r\n");
    };
    line(s.SoundOn == kTrue ? "-1" : "0");
    line(QByteArray::number(s.PlayerCount));
    for (std::size_t seat = 1; seat <= std::size_t(kSeats); ++seat) {
        const SettingsFileRecord& file = s.File;
        if (file.nameRead[seat] && s.PlayerName[seat] == file.nameAsRead[seat]) {
            // The bytes never hold CR or LF: they were one line of the file.
            const std::string& bytes = file.nameBytes[seat];
            line(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        } else {
            line(EncodeName(s.PlayerName[seat]));
        }
    }
    for (int seat = 1; seat <= kSeats; ++seat) line(QByteArray::number(s.PlayKind[seat]));
    for (int seat = 1; seat <= kSeats; ++seat) line(QByteArray::number(s.CheatLevel[seat]));
    return out;
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

void LoadSettings(Settings& settings) {
    // A pipe, a device or a folder of that name is never opened for reading,
    // and one over the limit is not read: such a file counts as unreadable.
    using Outcome = KeptFileRead::Outcome;
    const KeptFileRead read =
        ReadKeptFile(QString::fromLatin1(kSettingsFileName), kSettingsFileMaxBytes);
    const std::int16_t cancelled = settings.DialogCancelled;
    settings = ParseSettings(read.outcome == Outcome::Read ? read.bytes : QByteArray());
    settings.DialogCancelled = cancelled;
    settings.File.unreadable = read.outcome != Outcome::Read && read.outcome != Outcome::Missing;
}

SaveResult SaveSettings(const Settings& settings) {
    if (settings.File.unreadable) return {SaveResult::Fault::NotRead};
    const KeptFileTarget target = SaveTargetOf(QString::fromLatin1(kSettingsFileName));
    switch (target.outcome) {
        case KeptFileTarget::Outcome::Ours:
            break;
        case KeptFileTarget::Outcome::NotOurs:
            return {SaveResult::Fault::NotOurs};
        case KeptFileTarget::Outcome::Unknown:
            return {SaveResult::Fault::NotWritten};
    }
    const bool written = WriteKeptFile(target.path, FormatSettings(settings));
    return {written ? SaveResult::Fault::None : SaveResult::Fault::NotWritten};
}

QString SaveFailureText(const SaveResult& result) {
    const char* why = "設定ファイル KORODA.INI を書き込めませんでした。\n";
    if (result.fault == SaveResult::Fault::NotOurs) {
        why = "KORODA.INI は通常のファイルではないため、そのままにしました。\n";
    } else if (result.fault == SaveResult::Fault::NotRead) {
        why =
            "起動時に設定ファイル KORODA.INI を読み込めなかったため、"
            "上書きせずにそのままにしました。\n";
    }
    return QString::fromUtf8(why) + QStringLiteral("今回変更した設定は保存されません。");
}

}  // namespace koroda
