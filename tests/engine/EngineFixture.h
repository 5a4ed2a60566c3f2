#pragma once
// The table every engine test plays on: a recording board, a scripted random
// source, the run's settings and one game.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Game.h"
#include "NumText.h"
#include "RecordingBoard.h"
#include "ScriptedRandom.h"

namespace koroda::testing {

inline constexpr const char* kNames[5] = {"", "一郎", "二郎", "三郎", "四郎"};

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() {
        settings.SoundOn = kTrue;
        for (int seat = 1; seat <= kSeats; ++seat) {
            settings.PlayerName[seat] = kNames[seat];
            settings.CheatLevel[seat] = 0;
        }
        Seats({Manual, Manual});
    }

    // Who sits at the table, seat 1 first.
    void Seats(std::initializer_list<std::int16_t> kinds) {
        settings.PlayerCount = static_cast<std::int16_t>(kinds.size());
        int seat = 1;
        for (std::int16_t kind : kinds) settings.PlayKind[seat++] = kind;
    }

    GameState& S() { return game.MutableState(); }

    // A seat that has banked `score` in this round.
    void Open(int seat, std::int32_t score) {
        S().RoundScore[seat] = score;
        S().History[seat] = {RightCell(NumText(score), 6)};
    }

    // Starts a game and plays on until the chain stops (a person is asked,
    // or nothing is left to run).
    void Start() {
        game.StartGame();
        board.RunUntilIdle();
    }

    // The person at turn throws these faces (fair dice).
    void PersonThrows(std::initializer_list<int> faces) {
        random.Faces(faces);
        game.ClickThrow();
        board.RunUntilIdle();
    }

    // The dice of a throw put straight on the table, positions 1..n.
    void Lay(std::initializer_list<int> faces) {
        S().DiceToRoll = static_cast<std::int16_t>(faces.size());
        int p = 1;
        for (int f : faces) {
            S().DieValue[p] = StoredValueOf(f);
            board.ShowDie(DieRow::picSAI, p - 1, f);
            ++p;
        }
    }

    // The faces the slots of a row show, 0 for an empty slot.
    std::vector<int> Row(DieRow row) const {
        std::vector<int> out;
        for (int slot = 0; slot < 6; ++slot) out.push_back(board.die(row, slot));
        return out;
    }

    Settings settings = Settings::Defaults();
    RecordingBoard board;
    ScriptedRandom random;
    Game game{board, settings, random};
};

}  // namespace koroda::testing
