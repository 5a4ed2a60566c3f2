/*
 * Seat marks are read once, on construction; a later change to them reaches the game when
 * SeatMeijin next runs, and the disk through SaveSettingsFiles.
 */
#include "MeijinSeating.h"

#include "Game.h"
#include "RoundExpertPolicy.h"
#include "Settings.h"

namespace koroda {

MeijinSeating::MeijinSeating(Settings& settings, PreferencesFile& preferences, Game& game,
                             RoundExpertPolicy& meijin)
    : m_settings(settings),
      m_preferences(preferences),
      m_game(game),
      m_meijin(meijin),
      m_meijinMarks(preferences.MeijinSeats(settings)) {}

void MeijinSeating::SeatMeijin() {
    for (int seat = 1; seat <= kSeats; ++seat) {
        const std::size_t at = static_cast<std::size_t>(seat);
        // A mark on a seat of another kind is passed over but not cleared, so it counts again once
        // the kind is AutoNormal.
        const bool meijin = m_meijinMarks[at] && m_settings.PlayKind[at] == AutoNormal;
        // Unmarked seats are set too, which undoes an earlier call.
        m_game.SetSeatPolicy(seat, meijin ? &m_meijin : nullptr);
    }
}

SaveResult MeijinSeating::SaveSettingsFiles(int lockWaitMs, PreferencesSave& marks) {
    const SaveResult saved = SaveSettings(m_settings);
    // The marks go with the kinds KORODA.INI now holds, or with none.
    marks = saved ? m_preferences.SaveMeijinSeats(m_meijinMarks, lockWaitMs)
                  : PreferencesSave{PreferencesSave::Outcome::NotWritten, {}};
    // Tells of the settings alone; a failure with the marks shows only in marks.
    return saved;
}

}  // namespace koroda
