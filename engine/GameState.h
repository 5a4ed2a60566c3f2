#pragma once
// The record of the game on the board. Positions, seats and stored values are
// numbered as the rules number them; element 0 of each array is unused.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Faces.h"

namespace koroda {

// A seat opens in a round with its first banked turn, which must bring this much.
inline constexpr int kOpeningMinimum = 500;
// A seat with loaded dice whose subtotal passes this on an all-through throw
// is caught and loses its round score.
inline constexpr int kCheatLimit = 13000;
// What a OnePoka costs the round score.
inline constexpr int kOnePokaCost = 1000;
// A seat whose round score reaches this goes out.
inline constexpr int kGoingOut = 10000;

struct GameState {
    std::int16_t DiceToRoll = 0;
    std::int16_t TakenCount = 0;
    std::int16_t RoundStartOffset = 0;
    std::array<std::int16_t, 7> DieValue{};
    // 32 bits: a long unattended game of computer seats passes 32767 rounds,
    // and a wrapped count would break the order of play.
    std::int32_t RoundNo = 0;
    std::int32_t TurnNo = 0;
    std::int16_t FreshTurn = 0;
    std::array<std::int16_t, 7> DieScorable{};
    // 32 bits rather than 16: a long run of all-through throws at fair dice
    // can pass 32767, and a wrapped score would turn a winner into a loser.
    std::array<std::int32_t, 5> RoundScore{};
    std::int16_t CurrentPlayer = 0;
    // 64 bits: over a million simulated rounds a strong seat's total passes 2^31.
    std::array<std::int64_t, 5> GameTotal{};
    std::int32_t TurnSubtotal = 0;
    std::int16_t RollValue = 0;
    std::int16_t RollTaken = 0;
    std::int16_t AllThrough = 0;
    std::int16_t RoundLeader = 0;
    std::array<std::int32_t, 5> RoundPoints{};
    // The seat's round-score entries of the current round, as lstTOKTEN shows
    // them. In headless play the entries are left empty: only
    // their number counts there.
    std::array<std::vector<std::string>, 5> History{};

    bool Opened(int seat) const { return !History[seat].empty(); }
};

}  // namespace koroda
