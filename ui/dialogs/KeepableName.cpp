#include "KeepableName.h"

#include "settings/SettingsFile.h"

namespace koroda {

namespace {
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

QValidator::State NameValidator::validate(QString& input, int& /*pos*/) const {
    return IsKeepableName(input, m_tolerated) ? Acceptable : Invalid;
}

}  // namespace koroda
