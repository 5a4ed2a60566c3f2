#include "KeepableName.h"

#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "SettingsFile.h"

namespace koroda {

namespace {
// Where code page 932 holds a look-alike of what an input method types: the
// code page maps these characters to other Unicode characters than the ones
// JIS-based input methods produce.
constexpr std::pair<char16_t, char16_t> kLookAlikes[] = {
    {u'\u301C', u'\uFF5E'},  // WAVE DASH: FULLWIDTH TILDE
    {u'\u2212', u'\uFF0D'},  // MINUS SIGN: FULLWIDTH HYPHEN-MINUS
    {u'\u2016', u'\u2225'},  // DOUBLE VERTICAL LINE: PARALLEL TO
    {u'\u00A2', u'\uFFE0'},  // CENT SIGN: FULLWIDTH CENT SIGN
    {u'\u00A3', u'\uFFE1'},  // POUND SIGN: FULLWIDTH POUND SIGN
    {u'\u00AC', u'\uFFE2'},  // NOT SIGN: FULLWIDTH NOT SIGN
    {u'\u2014', u'\u2015'},  // EM DASH: HORIZONTAL BAR
};

QChar CodePageLookAlike(QChar c) {
    for (const auto& [typed, kept] : kLookAlikes) {
        if (c.unicode() == typed) return QChar(kept);
    }
    return c;
}

bool IsBlank(QChar c) {
    // With a Japanese input method the space bar types U+3000, so a stray
    // full-width blank at an end is as accidental as an ASCII one; left in,
    // it shows as a gap in every message and column head that names the
    // seat, and a name of such blanks alone would look empty without being so.
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}
}  // namespace

bool IsKeepableName(const QString& text, const QString& tolerated) {
    QString checked;
    checked.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (tolerated.contains(c)) continue;
        if (c.category() == QChar::Other_Control) return false;
        checked.append(c);
    }
    if (checked.isEmpty()) return true;

    // The settings file decides what it can keep; a name it would store
    // differently would come back changed.
    const std::string name = checked.toStdString();
    return StorableName(name) == name;
}

QString TrimName(const QString& name) {
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && IsBlank(name.at(begin))) ++begin;
    while (end > begin && IsBlank(name.at(end - 1))) --end;
    return name.mid(begin, end - begin);
}

NameValidator::NameValidator(QString tolerated, QObject* parent)
    : QValidator(parent), m_tolerated(std::move(tolerated)) {}

QValidator::State NameValidator::validate(QString& input, int& pos) const {
    QString kept;
    kept.reserve(input.size());
    QStringList refused;
    qsizetype cursor = pos;
    for (qsizetype i = 0; i < input.size();) {
        // One character: a surrogate pair stays together.
        const qsizetype length = input.at(i).isHighSurrogate() && i + 1 < input.size() &&
                                         input.at(i + 1).isLowSurrogate()
                                     ? 2
                                     : 1;
        QString c = input.mid(i, length);
        if (!m_tolerated.contains(c)) {
            if (length == 1) c[0] = CodePageLookAlike(c[0]);
            if (!IsKeepableName(c)) {
                if (!refused.contains(c)) refused << c;
                if (i < pos) cursor -= length;
                i += length;
                continue;
            }
        }
        kept += c;
        i += length;
    }
    input = kept;
    pos = static_cast<int>(std::max<qsizetype>(0, cursor));
    if (!refused.isEmpty()) {
        if (auto* box = qobject_cast<QWidget*>(parent())) {
            QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), RefusalNote(refused),
                               box);
        }
    }
    return Acceptable;
}

QString NameValidator::RefusalNote(const QStringList& refused) {
    QString shown;
    bool control = false;
    for (const QString& c : refused) {
        if (c.size() == 1 && c.at(0).category() == QChar::Other_Control) {
            control = true;
        } else {
            shown += QStringLiteral("「%1」").arg(c);
        }
    }
    QStringList sentences;
    if (!shown.isEmpty()) {
        sentences << shown + QStringLiteral("は設定ファイルに保存できないため、名前に使えません。");
    }
    if (control) sentences << QStringLiteral("タブなどの制御文字は名前に使えません。");
    return sentences.join(QLatin1Char('\n'));
}

}  // namespace koroda
