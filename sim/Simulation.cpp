#include "Simulation.h"

#include <cmath>

#include "ExpertPolicy.h"
#include "Game.h"
#include "SilentBoard.h"
#include "TableInvariants.h"

namespace koroda {

double SeatStats::StdErrPoints(std::uint64_t rounds) const {
    if (rounds < 2) return 0;
    const double n = static_cast<double>(rounds);
    return std::sqrt(sumSquares / (n - 1) / n);
}

SimResult PlayTable(const std::vector<SeatSetup>& seats, std::uint64_t seed, std::uint64_t rounds) {
    Settings settings = Settings::Defaults();
    const int count = static_cast<int>(seats.size());
    settings.PlayerCount = static_cast<std::int16_t>(count);
    settings.SoundOn = kFalse;
    for (int seat = 1; seat <= count; ++seat) {
        settings.PlayKind[seat] = seats[seat - 1].kind;
        settings.CheatLevel[seat] = seats[seat - 1].cheat;
    }

    SilentBoard board;
    SeededRandom random(seed);
    ExpertPolicy expert;
    Game game(board, settings, random);
    for (int seat = 1; seat <= count; ++seat) {
        if (seats[seat - 1].kind != kExpertSeat) continue;
        // Any computer kind hands the throw over; the policy chooses.
        settings.PlayKind[seat] = AutoNormal;
        game.SetSeatPolicy(seat, &expert);
    }
    const GameState& s = game.State();

    SimResult result;
    result.seats.resize(seats.size());
    auto fail = [&](const std::string& where, const std::string& what) {
        if (result.fault.empty()) {
            result.fault = "round " + std::to_string(s.RoundNo) + ", " + where + ": " + what;
        }
    };

    const std::string onePokaText = OutcomeText(RollOutcome::OnePoka, 0);
    board.onThrow = [&](const std::string& text) {
        ++result.throws;
        if (text == onePokaText) ++result.seats[s.CurrentPlayer - 1].onePokas;
        if (std::string fault = CheckThrow(s, count); !fault.empty()) {
            fail("throw " + std::to_string(result.throws), fault);
        }
    };
    board.onInform = [&](const std::string&, Icon, const std::string& title) {
        if (title == "警告！") ++result.seats[s.CurrentPlayer - 1].penalties;
        if (std::string fault = CheckScores(s, count); !fault.empty()) fail(title, fault);
    };
    board.onStep = [&] {
        if (std::string fault = CheckStep(s); !fault.empty()) fail("step", fault);
        if (!result.fault.empty()) board.CancelPending();
    };
    board.onAsk = [&](const std::string&, const std::string&) {
        if (std::string fault = CheckSettlement(s, count); !fault.empty()) {
            fail("settlement", fault);
            return false;
        }
        ++result.rounds;
        result.turns += static_cast<std::uint64_t>(s.TurnNo);
        const double n = static_cast<double>(result.rounds);
        for (int seat = 1; seat <= count; ++seat) {
            SeatStats& stats = result.seats[seat - 1];
            if (seat == s.RoundLeader) ++stats.roundsWon;
            const double x = s.RoundPoints[seat];
            const double delta = x - stats.meanPoints;
            stats.meanPoints += delta / n;
            stats.sumSquares += delta * (x - stats.meanPoints);
        }
        return result.rounds < rounds;
    };

    const auto start = std::chrono::steady_clock::now();
    game.StartGame();
    result.steps = board.Run();
    result.elapsed = std::chrono::steady_clock::now() - start;
    result.tableMs = board.Now();
    // The chain of play must only ever end at the last continue prompt.
    if (result.fault.empty() && result.rounds < rounds)
        fail("end", "play stopped before the round ended");
    for (int seat = 1; seat <= count; ++seat) result.seats[seat - 1].gameTotal = s.GameTotal[seat];
    return result;
}

}  // namespace koroda
