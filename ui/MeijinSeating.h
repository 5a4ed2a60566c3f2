#pragma once
// The seats 名人 plays. Their marks are kept in the preferences beside
// KORODA.INI and count only for the kinds KORODA.INI holds, so the two are
// saved together. One round expert, made before the game, plays every
// marked seat, as it gives the hint and the strategy board their advice.

#include "PreferencesFile.h"
#include "SettingsFile.h"

namespace koroda {

class Game;
class RoundExpertPolicy;
struct Settings;

class MeijinSeating {
  public:
    // Made after the game it seats, and gone before it.
    MeijinSeating(Settings& settings, PreferencesFile& preferences, Game& game,
                  RoundExpertPolicy& meijin);

    // Which seats 名人 plays; the players dialog changes them.
    MeijinMarks& Marks() { return m_meijinMarks; }
    const MeijinMarks& Marks() const { return m_meijinMarks; }
    // The seats marked for 名人 play by its policy; every other seat by its kind.
    void SeatMeijin();
    // Both files; the marks' save waits at most `lockWaitMs` for another
    // game's, and goes with KORODA.INI (NotWritten when it was not written).
    SaveResult SaveSettingsFiles(int lockWaitMs, PreferencesSave& marks);

  private:
    Settings& m_settings;
    PreferencesFile& m_preferences;
    Game& m_game;
    RoundExpertPolicy& m_meijin;
    MeijinMarks m_meijinMarks{};
};

}  // namespace koroda
