// What the table tells its listeners: every turn start, throw begun and judged, take,
// wait for a person and turn end, in the order they happen, with the state
// already written, and nothing that changes the play itself.

#include <array>
#include <string>
#include <vector>

#include "EngineFixture.h"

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

// A recording board that says it shows nothing, as a headless one does.
class QuietBoard final : public RecordingBoard {
  public:
    bool ShowsNothing() const override { return true; }
};

struct Played {
    std::vector<std::string> events;
    std::vector<std::string> pauses;
    std::array<std::int64_t, 5> totals{};
};

// Thirty rounds of three computer seats, one of them with the heaviest
// loading so that the cheat penalty comes up too.
Played PlayThirtyRounds(RecordingBoard& board) {
    Settings settings = Settings::Defaults();
    settings.SoundOn = kFalse;
    settings.PlayerCount = 3;
    settings.PlayKind = {0, AutoNormal, AutoSteady, AutoBold, 0};
    settings.CheatLevel = {0, 0, 0, 4, 0};
    SeededRandom random(7);
    Game game(board, settings, random);
    EventLog log(game);
    game.AddListener(&log);
    board.onAsk = [&](const std::string&, const std::string&) { return game.State().RoundNo < 30; };
    game.StartGame();
    board.RunUntilIdle(10'000'000);
    return {log.lines, board.Log({"pause"}), game.State().GameTotal};
}

// A board that shows nothing gets no text, list, button or tray slot and
// only empty message boxes, yet the very same game is played on it, at the
// same pace, and its listeners hear all of it.
TEST(QuietBoardTest, PlaysTheSameGameWithoutTexts) {
    RecordingBoard shown;
    QuietBoard quiet;
    const Played a = PlayThirtyRounds(shown);
    const Played b = PlayThirtyRounds(quiet);
    EXPECT_EQ(b.events, a.events);
    EXPECT_EQ(b.pauses, a.pauses);
    EXPECT_EQ(b.totals, a.totals);
    ASSERT_GT(a.events.size(), 1000u);

    EXPECT_EQ(quiet.Log({"lbl", "Text", "lst", "List1", "cmd", "picTORI"}),
              std::vector<std::string>{});
    EXPECT_FALSE(shown.Log({"lbl", "lst", "List1", "cmd", "picTORI"}).empty());
    ASSERT_EQ(quiet.messages().size(), shown.messages().size());
    bool penalised = false;
    for (std::size_t i = 0; i < quiet.messages().size(); ++i) {
        EXPECT_EQ(quiet.messages()[i].text, "");
        EXPECT_EQ(quiet.messages()[i].title, "");
        EXPECT_EQ(quiet.messages()[i].kind, shown.messages()[i].kind);
        penalised = penalised || shown.messages()[i].title == "警告！";
    }
    EXPECT_TRUE(penalised);
}

}  // namespace
}  // namespace koroda::testing
