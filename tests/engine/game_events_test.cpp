// What the table tells its listeners: every turn start, throw begun and judged, take,
// wait for a person and turn end, in the order they happen, with the state
// already written, and nothing that changes the play itself.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "HeadlessTable.h"

namespace koroda::testing {
namespace {

// Writes down every event with the state a listener sees at that moment.
class EventLog final : public GameEvents {
  public:
    explicit EventLog(const Game& game) : game_(game) {}
    std::vector<std::string> lines;

    void GameStarted() override { lines.push_back("game"); }
    void RoundStarted() override { lines.push_back("round " + std::to_string(S().RoundNo)); }
    void TurnStarted(int seat) override { lines.push_back("turn " + std::to_string(seat)); }
    void ThrowStarted(int seat) override { lines.push_back("shake " + std::to_string(seat)); }
    void ThrowJudged(int seat, RollOutcome outcome) override {
        lines.push_back("throw " + std::to_string(seat) + " " +
                        std::to_string(static_cast<int>(outcome)) + " " +
                        std::to_string(S().RollValue));
    }
    void DiceTaken(int seat) override {
        lines.push_back("taken " + std::to_string(seat) + " " + std::to_string(S().TurnSubtotal));
    }
    void AwaitingPerson(int seat) override { lines.push_back("await " + std::to_string(seat)); }
    void TurnEnded(int seat, TurnEnd how, std::int32_t amount) override {
        lines.push_back("end " + std::to_string(seat) + " " +
                        std::to_string(static_cast<int>(how)) + " " + std::to_string(amount) +
                        " score " + std::to_string(S().RoundScore[seat]));
    }
    void PlayStopped() override { lines.push_back("stopped"); }
    void RoundSettled() override {
        lines.push_back("settled " + std::to_string(S().RoundPoints[1]) + " " +
                        std::to_string(S().RoundPoints[2]) + " leader " +
                        std::to_string(S().RoundLeader) + " score " +
                        std::to_string(S().RoundScore[S().RoundLeader]));
    }

  private:
    const GameState& S() const { return game_.State(); }
    const Game& game_;
};

constexpr int kScoring = static_cast<int>(RollOutcome::Scoring);
constexpr int kOnePoka = static_cast<int>(RollOutcome::OnePoka);
constexpr int kPoka = static_cast<int>(RollOutcome::Poka);

// A round of two people: a bank after a take, a OnePoka, a Poka after a
// take, and a seat going out, then the settlement; every event once, in order.
TEST_F(EngineTest, ListenersHearTheRoundAsItIsPlayed) {
    EventLog log(game);
    game.AddListener(&log);
    game.StartGame();
    Open(2, 10500);
    board.RunUntilIdle();

    PersonThrows({1, 1, 1, 2, 3, 4});
    game.ClickDie(0);
    game.ClickStop();
    board.RunUntilIdle();
    PersonThrows({2, 2, 3, 3, 4, 6});  // seat 2 has opened: a OnePoka
    PersonThrows({5, 2, 3, 4, 6, 6});
    game.ClickDie(0);
    PersonThrows({2, 2, 3, 4, 6});
    PersonThrows({5, 5, 5, 2, 3, 4});
    game.ClickStop();
    board.RunUntilIdle();

    auto thrown = [](int seat, int outcome, int value) {
        return "throw " + std::to_string(seat) + " " + std::to_string(outcome) + " " +
               std::to_string(value);
    };
    EXPECT_EQ(log.lines, (std::vector<std::string>{"game",
                                                   "round 1",
                                                   "turn 1",
                                                   "await 1",
                                                   "shake 1",
                                                   thrown(1, kScoring, 1000),
                                                   "await 1",
                                                   "taken 1 1000",
                                                   "end 1 0 1000 score 1000",
                                                   "turn 2",
                                                   "await 2",
                                                   "shake 2",
                                                   thrown(2, kOnePoka, 0),
                                                   "end 2 2 -1000 score 9500",
                                                   "turn 1",
                                                   "await 1",
                                                   "shake 1",
                                                   thrown(1, kScoring, 50),
                                                   "await 1",
                                                   "taken 1 50",
                                                   "shake 1",
                                                   thrown(1, kPoka, 0),
                                                   "end 1 1 0 score 1000",
                                                   "turn 2",
                                                   "await 2",
                                                   "shake 2",
                                                   thrown(2, kScoring, 500),
                                                   "await 2",
                                                   "end 2 0 500 score 10000",
                                                   "settled -9000 9000 leader 2 score 10000",
                                                   "stopped"}));

    // A listener that is gone hears nothing more.
    game.RemoveListener(&log);
    const std::size_t heard = log.lines.size();
    Start();
    EXPECT_EQ(log.lines.size(), heard);
}

struct Played {
    std::vector<std::string> events;
    std::vector<std::string> pauses;
    std::array<std::int64_t, 5> totals{};
    std::vector<std::string> rows;      // the thrown dice held after each throw and move
    std::vector<std::string> messages;  // the kinds of the message boxes
};

// Writes down the row of thrown dice after each throw and each move, "-"
// for an empty slot.
class RowLog final : public GameEvents {
  public:
    explicit RowLog(std::function<int(int slot)> face) : face_(std::move(face)) {}
    std::vector<std::string> rows;
    void ThrowJudged(int, RollOutcome) override { Note(); }
    void DiceTaken(int) override { Note(); }

  private:
    void Note() {
        std::string row;
        for (int slot = 0; slot < 6; ++slot) {
            const int face = face_(slot);
            row += face == kNoFace ? '-' : static_cast<char>('0' + face);
        }
        rows.push_back(row);
    }
    std::function<int(int slot)> face_;
};

// Thirty rounds of three computer seats, one of them with the heaviest
// loading so that the cheat penalty comes up too, on `board`, or headless
// where there is none.
Played PlayThirtyRounds(RecordingBoard* board) {
    Settings settings = Settings::Defaults();
    settings.SoundOn = kFalse;
    settings.PlayerCount = 3;
    settings.PlayKind = {0, AutoNormal, AutoSteady, AutoBold, 0};
    settings.CheatLevel = {0, 0, 0, 4, 0};
    SeededRandom random(7);
    HeadlessTable table(settings, random);
    std::optional<Game> shown;
    if (board) shown.emplace(*board, settings, random);
    Game& game = board ? *shown : table.Game();
    EventLog log(game);
    game.AddListener(&log);
    RowLog rows([&](int slot) {
        return board ? board->die(DieRow::picSAI, slot) : table.ThrownFace(slot);
    });
    game.AddListener(&rows);
    Played played;
    if (board) {
        board->onAsk = [&](const std::string&, const std::string&) {
            return game.State().RoundNo < 30;
        };
        game.StartGame();
        board->RunUntilIdle(10'000'000);
        played.pauses = board->Log({"pause"});
        for (const auto& m : board->messages()) played.messages.push_back(m.kind);
    } else {
        table.onAsk = [&] {
            played.messages.emplace_back("question");
            return game.State().RoundNo < 30;
        };
        table.onInform = [&](Icon icon) {
            played.messages.emplace_back(icon == Icon::Information ? "information" : "exclamation");
        };
        // The shake is one step here, a tick at a time on the board.
        game.StartGame();
        bool shake = game.Shaking();
        std::int64_t before = table.TableTime();
        table.Run([&] {
            const std::int64_t ms = table.TableTime() - before;
            for (int tick = 0; tick < (shake ? kCupTicks : 1); ++tick) {
                played.pauses.push_back("pause " + std::to_string(shake ? ms / kCupTicks : ms));
            }
            shake = game.Shaking();
            before = table.TableTime();
            return true;
        });
    }
    played.events = log.lines;
    played.totals = game.State().GameTotal;
    played.rows = rows.rows;
    return played;
}

// Headless play is the very game a board that shows plays, at the same
// pace, with the same message boxes, and its listeners hear all of it. It
// holds the same thrown dice after every throw and move.
TEST(HeadlessTableTest, PlaysTheSameGameAsABoardThatShows) {
    RecordingBoard shown;
    const Played a = PlayThirtyRounds(&shown);
    const Played b = PlayThirtyRounds(nullptr);
    EXPECT_EQ(b.events, a.events);
    EXPECT_EQ(b.pauses, a.pauses);
    EXPECT_EQ(b.totals, a.totals);
    EXPECT_EQ(b.rows, a.rows);
    EXPECT_EQ(b.messages, a.messages);
    ASSERT_GT(a.events.size(), 1000u);
    bool penalised = false;
    for (const auto& m : shown.messages()) penalised = penalised || m.title == "警告！";
    EXPECT_TRUE(penalised);
}

}  // namespace
}  // namespace koroda::testing
