#pragma once
// The preferences of the additions, kept in the desktop's configuration
// folder (never in KORODA.INI, which keeps its fourteen lines): the
// computers' pace as the user last chose it, and whether the strategy board
// was open when the table last closed.

#include <QString>

#include "Pace.h"

namespace koroda {

class PreferencesFile {
  public:
    // preferences.ini in the desktop's configuration folder for this program.
    static QString DefaultPath();

    explicit PreferencesFile(QString path = DefaultPath()) : m_path(std::move(path)) {}
    const QString& Path() const { return m_path; }

    // The standard pace when nothing (or nothing this program wrote) is stored.
    Pace ComputersPace() const;
    // False when the choice could not be written.
    bool SaveComputersPace(Pace pace);

    // Closed when nothing (or nothing this program wrote) is stored.
    bool StrategyBoardOpen() const;
    // False when it could not be written.
    bool SaveStrategyBoardOpen(bool open);

  private:
    QString m_path;
};

// What the user is told when the pace could not be kept.
inline constexpr char kPaceNotSavedText[] =
    "コンピュータの速さを保存できませんでした。\n次に起動したときは前の速さに戻ります。";

// What the user is told when the strategy board's state could not be kept.
inline constexpr char kBoardNotSavedText[] =
    "作戦ボードを開いているかどうかを保存できませんでした。\n"
    "次に起動したときは、前に保存したとおりになります。";

}  // namespace koroda
