#pragma once
// Player names that the settings file can keep. The file is written in the
// Windows code page 932; a character it cannot hold would come back as a
// different one (or break the line structure, for a control character), so
// the name boxes refuse such characters as they are typed or pasted, and say
// so beside the box. Characters that Linux input methods type where the code
// page holds a look-alike (the wave dash for its tilde, and a few more) are
// kept as that look-alike.

#include <QString>
#include <QStringList>
#include <QValidator>

namespace koroda {

// Whether every character of text survives the settings file unchanged and
// none is a control character; characters in `tolerated` are let through.
bool IsKeepableName(const QString& text, const QString& tolerated = {});

// Removes blanks at both ends: ASCII spaces, tabs and the ideographic space.
QString TrimName(const QString& name);

class NameValidator : public QValidator {
    Q_OBJECT
  public:
    // `tolerated` holds the name the box opened with: what came from the file
    // can go back to it, and refusing it would block every edit of the box.
    // A refused character is dropped from what was typed or pasted, and a
    // note by the box (the validator's parent) names it.
    explicit NameValidator(QString tolerated, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

    // The note shown when the characters given were dropped.
    static QString RefusalNote(const QStringList& refused);

  private:
    QString m_tolerated;
};

}  // namespace koroda
