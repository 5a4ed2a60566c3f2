#include "PreferencesFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <utility>

#include "KeptFile.h"
#include "SettingsFile.h"

namespace koroda {
namespace {

// The file is written in the INI form QSettings reads and writes: "[group]"
// lines with "key=value" lines below them. Earlier versions of the program
// wrote it through QSettings, and what this one does not know of a file
// (another key, a comment) is kept as it stands.
constexpr char kComputers[] = "computers";
constexpr char kPaceKey[] = "pace";
constexpr char kBoard[] = "strategyBoard";
constexpr char kBoardKey[] = "open";
constexpr char kMeijin[] = "meijin";
constexpr char kMeijinFileKey[] = "settingsFile";

QByteArray MeijinSeatKey(int seat) {
    return "seat" + QByteArray::number(seat);
}

// KORODA.INI as the game reads and writes it: in the working directory.
QString SettingsFilePath() {
    return QFileInfo(QDir::current(), QLatin1String(kSettingsFileName)).absoluteFilePath();
}

// ---------------------------------------------------------------- lines

QList<QByteArray> SplitLines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) line.chop(1);
    }
    return lines;
}

QByteArray JoinLines(const QList<QByteArray>& lines) {
    QByteArray out;
    for (const QByteArray& line : lines) out += line + '\n';
    return out;
}

// The group a "[group]" line opens.
std::optional<QByteArray> GroupOf(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('[') || !t.endsWith(']')) return std::nullopt;
    return t.mid(1, t.size() - 2).trimmed();
}

// The raw value of a "key=value" line whose key is `key`: up to a comment
// (";" outside quotes), trimmed.
std::optional<QByteArray> RawValue(const QByteArray& line, QByteArrayView key) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0 || line.left(equals).trimmed() != key) return std::nullopt;
    const QByteArray t = line.trimmed();
    if (t.startsWith(';') || t.startsWith('#')) return std::nullopt;
    QByteArray raw = line.mid(equals + 1);
    bool quoted = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\') {
            ++i;
        } else if (raw[i] == '"') {
            quoted = !quoted;
        } else if (raw[i] == ';' && !quoted) {
            raw.truncate(i);
            break;
        }
    }
    return raw.trimmed();
}

// Where group/key stands (the last line that sets it), or -1; and the last
// line of the group's first block, or -1 where the group has none.
struct Place {
    qsizetype entry = -1;
    qsizetype groupEnd = -1;
};

Place Find(const QList<QByteArray>& lines, QByteArrayView group, QByteArrayView key) {
    Place place;
    QByteArray current;
    bool firstBlock = false;
    bool seen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto opened = GroupOf(lines[i])) {
            current = *opened;
            firstBlock = current == group && !seen;
            if (firstBlock) {
                seen = true;
                place.groupEnd = i;
            }
            continue;
        }
        if (current != group) continue;
        if (firstBlock && !lines[i].trimmed().isEmpty()) place.groupEnd = i;
        if (RawValue(lines[i], key)) place.entry = i;
    }
    return place;
}

// ---------------------------------------------------------------- values

// The digit's value, or -1 for no hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsHex(char c) {
    return HexValue(c) >= 0;
}

// A value as QSettings reads it: quotes around what keeps its blanks, the C
// escapes, \x and octal escapes, UTF-8 elsewhere. A list (a comma outside
// quotes) or a value of another type (a leading "@") is nothing this program
// wrote.
std::optional<QString> Unescaped(QByteArrayView raw) {
    QString out;
    QByteArray plain;
    const auto flush = [&] {
        out += QString::fromUtf8(plain);
        plain.clear();
    };
    bool quoted = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            return std::nullopt;
        } else if (c == '\\' && i + 1 < raw.size()) {
            const char e = raw[++i];
            static constexpr char kCodes[][2] = {
                {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            const auto* code = std::find_if(std::begin(kCodes), std::end(kCodes),
                                            [e](const char* k) { return k[0] == e; });
            if (code != std::end(kCodes)) {
                plain += (*code)[1];
                continue;
            }
            char32_t value = 0;
            if (e == 'x') {
                // As QSettings reads it: every hex digit that follows, into
                // one UTF-16 code unit.
                while (i + 1 < raw.size() && IsHex(raw[i + 1])) {
                    value = (value * 16 + char32_t(HexValue(raw[++i]))) & 0xFFFF;
                }
            } else if (e >= '0' && e <= '7') {
                value = char32_t(e - '0');
                while (i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7') {
                    value = (value * 8 + char32_t(raw[++i] - '0')) & 0xFFFF;
                }
            } else {
                continue;  // an unknown escape stands for nothing
            }
            flush();
            out += QChar(char16_t(value));
        } else {
            plain += c;
        }
    }
    flush();
    if (out.startsWith(u'@')) {
        if (!out.startsWith(QStringLiteral("@@"))) return std::nullopt;
        out.remove(0, 1);
    }
    return out;
}

// Any text, quoted so that QSettings and this program read it back as it is.
QByteArray Quoted(const QString& text) {
    QByteArray out = "\"";
    bool afterHex = false;
    for (const char c : text.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        // A hex digit after a \x escape would be read as part of it.
        if (u < 0x20 || u == 0x7F || (afterHex && IsHex(c))) {
            out += "\\x" + QByteArray::number(u, 16);
            afterHex = true;
            continue;
        }
        afterHex = false;
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

}  // namespace

// Only clears marks, never sets one, so it can be run again after each change of the settings.
void KeepMarksWithKinds(MeijinMarks& marks, const Settings& settings) {
    marks[0] = false;
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (settings.PlayKind[static_cast<std::size_t>(seat)] != AutoNormal) {
            marks[static_cast<std::size_t>(seat)] = false;
        }
    }
}

QString PreferencesFile::DefaultPath() {
    // Qt puts the application's name into this folder, so the name must be set before the path is
    // asked for.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/preferences.ini");
}

namespace {

PreferencesFile::Fault FaultOf(KeptFileRead::Outcome outcome) {
    using Outcome = KeptFileRead::Outcome;
    using Fault = PreferencesFile::Fault;
    switch (outcome) {
        case Outcome::Missing:
        case Outcome::Read:
            return Fault::None;
        case Outcome::TooLarge:
            return Fault::TooLarge;
        case Outcome::NotOurs:
            return Fault::NotOurs;
        case Outcome::Unreadable:
            break;
    }
    return Fault::NotRead;
}

}  // namespace

// The file is read once, at the first question; the run's own saves keep
// what it knows up to date.
void PreferencesFile::LookOnce() const {
    if (m_looked) return;
    m_looked = true;
    KeptFileRead read = ReadKeptFile(m_path, kPreferencesFileMaxBytes);
    m_fault = FaultOf(read.outcome);
    m_content = std::move(read.bytes);
}

PreferencesFile::Fault PreferencesFile::FileFault() const {
    LookOnce();
    return m_fault;
}

std::optional<QString> PreferencesFile::Value(const char* group, const char* key) const {
    LookOnce();
    const QList<QByteArray> lines = SplitLines(m_content);
    const Place place = Find(lines, group, key);
    if (place.entry < 0) return std::nullopt;
    return Unescaped(*RawValue(lines[place.entry], key));
}

PreferencesSave PreferencesFile::Save(const QList<Entry>& entries, int lockWaitMs) {
    for (const Entry& e : entries) {
        const auto same = std::find_if(m_pending.begin(), m_pending.end(), [&e](const Entry& p) {
            return qstrcmp(p.group, e.group) == 0 && p.key == e.key;
        });
        if (same != m_pending.end()) {
            *same = e;
        } else {
            m_pending.append(e);
        }
    }
    return SavePending(lockWaitMs);
}

PreferencesSave PreferencesFile::SavePending(int lockWaitMs) {
    if (m_pending.isEmpty()) return {};
    PreferencesSave save = Write(m_pending, lockWaitMs);
    if (save.outcome == PreferencesSave::Outcome::Saved) {
        m_pending.clear();
    } else if (save.outcome != PreferencesSave::Outcome::Busy) {
        save.notSaved = DropPending();
    }
    return save;
}

QString PreferencesFile::DropPending() {
    QList<const char*> texts;
    for (const Entry& e : std::exchange(m_pending, {})) {
        if (!texts.contains(e.notSaved)) texts.append(e.notSaved);
    }
    QStringList said;
    for (const char* text : texts) said.append(QString::fromUtf8(text));
    return said.join(QStringLiteral("\n\n"));
}

PreferencesSave PreferencesFile::Write(const QList<Entry>& entries, int lockWaitMs) {
    using Outcome = PreferencesSave::Outcome;
    LookOnce();
    if (m_fault != Fault::None) return {Outcome::LeftAlone, {}};
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // The same lock as QSettings takes, so that an earlier version of the
    // program open at the same time waits for this one too.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs)) {
        return {lock.error() == QLockFile::LockFailedError ? Outcome::Busy : Outcome::NotWritten,
                {}};
    }

    KeptFileRead now = ReadKeptFile(m_path, kPreferencesFileMaxBytes);
    if (const Fault fault = FaultOf(now.outcome); fault != Fault::None) {
        m_fault = fault;
        return {Outcome::LeftAlone, {}};
    }
    const KeptFileTarget target = SaveTargetOf(m_path);
    if (target.outcome == KeptFileTarget::Outcome::NotOurs) {
        m_fault = Fault::NotOurs;
        return {Outcome::LeftAlone, {}};
    }
    if (target.outcome != KeptFileTarget::Outcome::Ours) return {Outcome::NotWritten, {}};

    QList<QByteArray> lines = SplitLines(now.bytes);
    for (const Entry& e : entries) {
        const QByteArray line = e.key + '=' + e.value;
        const Place place = Find(lines, e.group, e.key);
        if (place.entry >= 0) {
            lines[place.entry] = line;
        } else if (place.groupEnd >= 0) {
            lines.insert(place.groupEnd + 1, line);
        } else {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QByteArray());
            lines.append('[' + QByteArray(e.group) + ']');
            lines.append(line);
        }
    }
    const QByteArray bytes = JoinLines(lines);
    // Never more than the reader takes.
    if (bytes.size() > kPreferencesFileMaxBytes) return {Outcome::NotWritten, {}};
    if (!WriteKeptFile(target.path, bytes)) return {Outcome::NotWritten, {}};
    m_content = bytes;
    return {};
}

Pace PreferencesFile::ComputersPace() const {
    const QByteArray key = Value(kComputers, kPaceKey).value_or(QString()).toLatin1();
    return PaceFromKey(std::string_view(key.constData(), static_cast<std::size_t>(key.size())))
        .value_or(Pace::Standard);
}

PreferencesSave PreferencesFile::SaveComputersPace(Pace pace, int lockWaitMs) {
    return Save({{kComputers, kPaceKey, InfoOf(pace).key, kPaceNotSavedText}}, lockWaitMs);
}

bool PreferencesFile::StrategyBoardOpen() const {
    return Value(kBoard, kBoardKey) == QStringLiteral("true");
}

PreferencesSave PreferencesFile::SaveStrategyBoardOpen(bool open, int lockWaitMs) {
    return Save({{kBoard, kBoardKey, open ? "true" : "false", kBoardNotSavedText}}, lockWaitMs);
}

MeijinMarks PreferencesFile::MeijinSeats(const Settings& settings) const {
    MeijinMarks marks{};
    const QString ini = SettingsFilePath();
    if (settings.File.unreadable || !QFileInfo(ini).isFile() ||
        Value(kMeijin, kMeijinFileKey) != ini) {
        return marks;
    }
    for (int seat = 1; seat <= kSeats; ++seat) {
        marks[static_cast<std::size_t>(seat)] =
            Value(kMeijin, MeijinSeatKey(seat).constData()) == QStringLiteral("true");
    }
    KeepMarksWithKinds(marks, settings);
    return marks;
}

PreferencesSave PreferencesFile::SaveMeijinSeats(const MeijinMarks& marks, int lockWaitMs) {
    QList<Entry> entries{
        {kMeijin, kMeijinFileKey, Quoted(SettingsFilePath()), kMeijinNotSavedText}};
    for (int seat = 1; seat <= kSeats; ++seat) {
        entries.append({kMeijin, MeijinSeatKey(seat),
                        marks[static_cast<std::size_t>(seat)] ? "true" : "false",
                        kMeijinNotSavedText});
    }
    return Save(entries, lockWaitMs);
}

QString PreferencesFaultText(PreferencesFile::Fault fault, const QString& path) {
    using Fault = PreferencesFile::Fault;
    const char* why = "";
    switch (fault) {
        case Fault::None:
            return {};
        case Fault::NotOurs:
            why =
                "設定ファイル preferences.ini は通常のファイルではないため、そのままにしました。\n";
            break;
        case Fault::TooLarge:
            why =
                "設定ファイル preferences.ini が大きすぎるため、読み込まずにそのままにしました。\n";
            break;
        case Fault::NotRead:
            why =
                "設定ファイル preferences.ini "
                "を読み込めなかったため、上書きせずにそのままにしました。\n";
            break;
    }
    return QString::fromUtf8(why) + QDir::toNativeSeparators(path) +
           QStringLiteral(
               "\nコンピュータの速さ、作戦ボード、名人の席は、変えても今回かぎりで、"
               "保存されません。");
}

}  // namespace koroda
