#pragma once
// The preferences of the additions, kept in the desktop's configuration
// folder (never in KORODA.INI, which keeps its fourteen lines): the
// computers' pace as the user last chose it, whether the strategy board
// was open when the table last closed, and which seats 名人 plays.

#include <QString>
#include <array>

#include "Pace.h"
#include "Settings.h"

namespace koroda {

// Which seats 名人 plays, by seat 1 to 4 (element 0 unused). KORODA.INI knows
// such a seat as AUTO-普通; the mark says that 名人 plays it instead.
using MeijinMarks = std::array<bool, kSeats + 1>;

// A mark holds only for a seat that `settings` make AUTO-普通: a settings
// file that makes it a person or another temperament clears it.
void KeepMarksWithKinds(MeijinMarks& marks, const Settings& settings);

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

    // The marks go with the KORODA.INI they were saved beside, as that file
    // goes with its folder: they are kept with the file's full name, and
    // hold only while that same file is there and was read into `settings`.
    // A folder of its own, a KORODA.INI deleted to start afresh, or a seat
    // the file no longer makes AUTO-普通 gets no mark.
    MeijinMarks MeijinSeats(const Settings& settings) const;
    // Saved as KORODA.INI is, when the game ends: whoever writes KORODA.INI
    // last also leaves the marks that go with it. False when they could not
    // be written.
    bool SaveMeijinSeats(const MeijinMarks& marks);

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

// What the user is told when the marks could not be kept.
inline constexpr char kMeijinNotSavedText[] =
    "名人が受け持つ席を保存できませんでした。\n"
    "次に起動したときは、その席はAUTO-普通になります。";

}  // namespace koroda
