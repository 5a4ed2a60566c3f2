#pragma once
// The one settings record of a run: who plays, how, with which dice, and
// whether sounds play. Each field's default, valid range and the rule that
// brings an out-of-range value back into it are declared here and nowhere else.

#include <array>
#include <cstdint>
#include <string>

namespace koroda {

// Flags are -1 for true and 0 for false, in memory and in the file.
inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

enum PlayKindValue : std::int16_t { Manual = 0, AutoNormal = 1, AutoSteady = 2, AutoBold = 3 };

// What becomes of a value read from the file that the game cannot play with.
enum class OutOfRangeRule {
    Nearest,      // the nearest valid value
    SeatDefault,  // the seat's default
    Zero,         // 0
};

struct IntRange {
    std::int16_t min;
    std::int16_t max;
    OutOfRangeRule rule;
    constexpr bool Contains(long long v) const { return v >= min && v <= max; }
};

inline constexpr IntRange kPlayerCountRange{2, 4, OutOfRangeRule::Nearest};
// A kind the game does not know would play as the boldest computer; the seat's
// own default is what the player most likely meant.
inline constexpr IntRange kPlayKindRange{0, 3, OutOfRangeRule::SeatDefault};
// An unknown level plays fair dice and the cheat dialog shows it as fair.
inline constexpr IntRange kCheatLevelRange{0, 4, OutOfRangeRule::Zero};

inline constexpr int kSeats = 4;

struct SettingsDefaults {
    std::int16_t SoundOn = kTrue;
    std::int16_t PlayerCount = 2;
    std::array<const char*, kSeats + 1> PlayerName{"", "あなた", "並野凡太", "堅物岩子",
                                                   "捨鉢一八"};
    std::array<std::int16_t, kSeats + 1> PlayKind{0, Manual, AutoNormal, AutoSteady, AutoBold};
    std::array<std::int16_t, kSeats + 1> CheatLevel{0, 0, 0, 0, 0};
};
inline constexpr SettingsDefaults kDefaults{};

// What the settings file held when the run began, kept so that the save gives
// back what the player did not change. A name line is written back byte for
// byte while the seat's name is still the one it was read as: a tab, bytes
// that do not decode, or the second code of a character (ED40 and FA5C are
// one character) would otherwise come back different. A file that was there
// but could not be read is not replaced by settings it never held.
struct SettingsFileRecord {
    bool unreadable = false;
    std::array<bool, kSeats + 1> nameRead{};
    std::array<std::string, kSeats + 1> nameBytes{};   // the line as it stood
    std::array<std::string, kSeats + 1> nameAsRead{};  // the name it gave

    bool operator==(const SettingsFileRecord&) const = default;
};

// Seats are numbered 1 to 4; element 0 of each array is unused so that the
// code reads like the rules.
struct Settings {
    std::int16_t PlayerCount = 0;
    std::array<std::string, kSeats + 1> PlayerName{};
    std::array<std::int16_t, kSeats + 1> PlayKind{};
    std::array<std::int16_t, kSeats + 1> CheatLevel{};
    std::int16_t SoundOn = 0;
    std::int16_t DialogCancelled = 0;
    SettingsFileRecord File{};

    // The record as a first run without a settings file has it.
    static Settings Defaults() {
        Settings s;
        s.SoundOn = kDefaults.SoundOn;
        s.PlayerCount = kDefaults.PlayerCount;
        for (int seat = 1; seat <= kSeats; ++seat) {
            s.PlayerName[seat] = kDefaults.PlayerName[seat];
            s.PlayKind[seat] = kDefaults.PlayKind[seat];
            s.CheatLevel[seat] = kDefaults.CheatLevel[seat];
        }
        return s;
    }

    // Two records are equal when the game plays them alike: what the file
    // held is no setting of its own.
    bool operator==(const Settings& o) const {
        return PlayerCount == o.PlayerCount && PlayerName == o.PlayerName &&
               PlayKind == o.PlayKind && CheatLevel == o.CheatLevel && SoundOn == o.SoundOn &&
               DialogCancelled == o.DialogCancelled;
    }
};

}  // namespace koroda
