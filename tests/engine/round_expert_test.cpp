// Playing for the round: a turn's worth for arbitrary ends against the turn
// values, the last turns of a round worked out by hand, the two-seat file
// and how the round expert falls back when it cannot use it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>

#include "ExpertPolicy.h"
#include "LastTurn.h"
#include "RollJudging.h"
#include "RoundExpertPolicy.h"
#include "Settlement.h"
#include "TurnWorth.h"
#include "TwoSeatTable.h"

namespace koroda {
namespace {

// With the points banked as the ends' worth, a turn played for its worth is
// the expert's turn: the same values, from the same working back.
TEST(TurnWorth, BankedPointsAsTheEndsGiveTheTurnValues) {
    struct Case {
        int level;
        bool opened;
        std::int32_t held;
        std::int32_t top;
    };
    const Case cases[] = {{0, true, 0, 40000}, {0, false, 0, 40000}, {2, true, 3000, 20000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", opened " << c.opened);
        const TurnValues values(c.level, TurnPlayer::Expert, c.opened, c.held);
        TurnEnds ends;
        ends.opened = c.opened;
        ends.onePoka = -kOnePokaCost;
        ends.caught = -c.held;
        ends.banks = [](std::int32_t amount) { return static_cast<double>(amount); };
        const TurnWorth worth(c.level, ends, c.top);
        EXPECT_NEAR(worth.Turn(), values.Turn(), 1e-6);
        for (int dice = 1; dice <= 6; ++dice) {
            for (std::int32_t subtotal : {50, 500, 1000, 3000, 8000, 12950, 13000, 15000}) {
                EXPECT_NEAR(worth.Throw(dice, subtotal), values.Throw(dice, subtotal), 1e-6)
                    << dice << " dice at " << subtotal;
            }
        }
    }
}

// Two seats: seat 1 went out on 10300 and leads, so the round settles
// against 10000; seat 2 plays the cycle's last turn with a throw on the
// table after `subtotal` gathered and `taken` dice set aside.
struct LastTurnTable {
    Settings settings = Settings::Defaults();
    GameState state;

    LastTurnTable(std::int32_t held, bool opened, std::int32_t subtotal, int taken,
                  std::initializer_list<int> faces) {
        settings.PlayerCount = 2;
        settings.CheatLevel = {0, 0, 0, 0, 0};
        GameState& s = state;
        s.RoundLeader = 1;
        s.RoundScore[1] = 10300;
        s.History[1] = {" 10300"};
        s.RoundScore[2] = held;
        if (opened) s.History[2] = {"held"};
        s.CurrentPlayer = 2;
        s.TurnNo = 2;
        s.TurnSubtotal = subtotal;
        s.TakenCount = static_cast<std::int16_t>(taken);
        Throw(s, faces);
    }

    static void Throw(GameState& s, std::initializer_list<int> faces) {
        s.DiceToRoll = static_cast<std::int16_t>(faces.size());
        int p = 1;
        for (int f : faces) s.DieValue[static_cast<std::size_t>(p++)] = StoredValueOf(f);
        const Judgement j = ClassifyRoll(s.DieValue, s.DiceToRoll, false);
        s.RollValue = j.value;
        s.RollTaken = 0;
        s.AllThrough = j.allThrough ? kTrue : kFalse;
        for (int q = 1; q <= 6; ++q) {
            s.DieScorable[static_cast<std::size_t>(q)] =
                (j.scorable >> (q - 1)) & 1 ? kTrue : kFalse;
        }
    }
};

const RoundChoice& StopOf(const RoundAdvice& advice) {
    for (const RoundChoice& c : advice.choices) {
        if (c.stop) return c;
    }
    ADD_FAILURE() << "no stop";
    return advice.choices.front();
}

// The only way on: the units of the throw taken and the rest thrown.
const RoundChoice& OnOf(const RoundAdvice& advice) {
    EXPECT_EQ(advice.choices.size(), 2u);
    return advice.choices.back();
}

// Held 8400, 400 gathered, a 1 among four dice: banking 8900 settles as 8000,
// 2000 below the leader's 10000. So does a bust, which leaves 8400. Taking
// the 1 and throwing three dice at 500 can only do better: half of all
// throws of three dice bring 100 or more (91 of 216 hold a 1; of the rest,
// 13 hold two or three 5s and 4 a set of 2s, 3s, 4s or 6s), and banking then
// reaches 9000, 1000 below. Only the 12 of them that score with every die
// must throw six dice before they can bank, which busts about once in 43.
// So throwing on is worth a little less than -2000 + 1000 / 2, but more than
// -1502. The turn expert, which stops from 450 with three dice, banks.
TEST(LastTurn, HeldEightyFourHundredThrowsOnWhereTheTurnExpertBanks) {
    LastTurnTable t(8400, true, 400, 2, {1, 2, 3, 4});
    RoundExpertPolicy meijin;
    const RoundAdvice advice = meijin.Consider(t.state, t.settings);
    EXPECT_EQ(advice.basis, RoundBasis::LastTurn);
    const RoundChoice& stop = StopOf(advice);
    EXPECT_EQ(stop.subtotal, 500);
    EXPECT_DOUBLE_EQ(stop.roundWorth, -2000);
    const RoundChoice& on = OnOf(advice);
    EXPECT_EQ(on.diceLeft, 3);
    EXPECT_EQ(on.subtotal, 500);
    EXPECT_GT(on.roundWorth, -1502);
    EXPECT_LT(on.roundWorth, 0);

    EXPECT_TRUE(advice.choices[advice.turnBest].stop);
    EXPECT_FALSE(advice.choices[advice.best].stop);
    EXPECT_TRUE(advice.Differs());
    EXPECT_FALSE(meijin.Choose(t.state, t.settings).stop);
    ExpertPolicy expert;
    EXPECT_TRUE(expert.Choose(t.state, t.settings).stop);
}

// Held 8500, 450 gathered, a 5 among five dice: banking 9000 settles 1000
// below the leader. Throwing four dice on risks a bust (204 throws in 1296
// at once) that leaves 8500 and settles 2000 below, for the small chance of
// gathering 1000 more. The turn expert, which stops from 1050 with four
// dice, throws on; the round is better served by banking.
TEST(LastTurn, HeldEightyFiveHundredBanksWhereTheTurnExpertThrowsOn) {
    LastTurnTable t(8500, true, 450, 1, {5, 2, 3, 4, 6});
    RoundExpertPolicy meijin;
    const RoundAdvice advice = meijin.Consider(t.state, t.settings);
    const RoundChoice& stop = StopOf(advice);
    EXPECT_EQ(stop.subtotal, 500);
    EXPECT_DOUBLE_EQ(stop.roundWorth, -1000);
    const RoundChoice& on = OnOf(advice);
    EXPECT_EQ(on.diceLeft, 4);
    EXPECT_LT(on.roundWorth, -1000);
    EXPECT_GT(on.roundWorth, -2000);

    EXPECT_FALSE(advice.choices[advice.turnBest].stop);
    EXPECT_TRUE(advice.choices[advice.best].stop);
    EXPECT_TRUE(meijin.Choose(t.state, t.settings).stop);
}

// A seat that has not opened, with 500 or 550 in the turn and four or five
// dice still to throw: banking opens it at 0, which settles 10000 below the
// leader; a bust leaves it unopened, and it pays double: 20000. The turn
// expert throws on (it stops from 1050 with four dice and 3100 with five);
// banking is worth more for the round.
TEST(LastTurn, AnUnopenedSeatBanksRatherThanRiskTheDoubleCharge) {
    struct Case {
        std::int32_t subtotal;  // before the throw
        std::initializer_list<int> faces;
        std::int32_t banks;
        int diceLeft;
    };
    const Case cases[] = {
        {450, {5, 2, 3, 4, 6}, 500, 4},
        {450, {1, 2, 3, 4, 6}, 550, 4},
        {450, {5, 2, 2, 3, 3, 4}, 500, 5},
        {450, {1, 2, 2, 3, 3, 4}, 550, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.banks << " with " << c.diceLeft << " dice left");
        LastTurnTable t(0, false, c.subtotal, 6 - static_cast<int>(c.faces.size()), c.faces);
        RoundExpertPolicy meijin;
        const RoundAdvice advice = meijin.Consider(t.state, t.settings);
        const RoundChoice& stop = StopOf(advice);
        EXPECT_EQ(stop.subtotal, c.banks);
        EXPECT_DOUBLE_EQ(stop.roundWorth, -10000);
        const RoundChoice& on = OnOf(advice);
        EXPECT_EQ(on.diceLeft, c.diceLeft);
        EXPECT_LT(on.roundWorth, -10000);
        EXPECT_GT(on.roundWorth, -20000);
        EXPECT_FALSE(advice.choices[advice.turnBest].stop);
        EXPECT_TRUE(advice.choices[advice.best].stop);

        const RoundEnd round{2, 1, {0, 10300, 0}, {false, true, false}};
        EXPECT_DOUBLE_EQ(LastTurnEnds(round, 2).nothing, -20000);
    }
}

// The ends of a last turn, by hand. Three seats: seat 1 went out on 10300,
// seat 3 is still to play and holds 5000, seat 2 holds 9800. Banking 600
// takes seat 2 out on 10400, above the leader: seat 1 then pays nothing
// (10000 - 10000) and seat 3 pays 5000, all to seat 2. Banking 100 leaves it
// on 9900 and a bust on 9800, paying 1000; a OnePoka leaves 8800, paying 2000.
TEST(LastTurn, GoingOutAboveTheLeaderTakesWhatTheOthersPay) {
    const RoundEnd round{3, 1, {0, 10300, 9800, 5000}, {false, true, true, true}};
    const TurnEnds ends = LastTurnEnds(round, 2);
    EXPECT_DOUBLE_EQ(ends.banks(600), 5000);
    EXPECT_DOUBLE_EQ(ends.banks(500), 0);  // 10300 exactly is no lead: floored level
    EXPECT_DOUBLE_EQ(ends.banks(100), -1000);
    EXPECT_DOUBLE_EQ(ends.nothing, -1000);
    EXPECT_DOUBLE_EQ(ends.onePoka, -2000);
    EXPECT_DOUBLE_EQ(ends.caught, -10000);

    // Played for these ends, the chances of how the turn ends add up to 1
    // and give back the worth of the turn.
    const TurnWorth worth(0, ends, LastTurnTop(round, 2));
    const TurnWorth::EndChances chances = worth.Ends();
    double total = chances.nothing + chances.onePoka + chances.caught;
    double expected = chances.nothing * ends.nothing + chances.onePoka * ends.onePoka;
    for (std::size_t k = 0; k < chances.banked.size(); ++k) {
        total += chances.banked[k];
        if (chances.banked[k] > 0) {
            expected += chances.banked[k] * ends.banks(static_cast<std::int32_t>(k) * 50);
        }
    }
    EXPECT_NEAR(total, 1, 1e-12);
    EXPECT_NEAR(expected, worth.Turn(), 1e-6);
}

// The settlement shared with SettleRound: the leader takes what the others
// pay, and a seat that never banked pays double.
TEST(Settlement, TheLeaderTakesWhatTheOthersPay) {
    const RoundEnd end{3, 2, {0, 4300, 10250, 0}, {false, true, true, false}};
    const auto points = SettlementPoints(end);
    EXPECT_EQ(points[1], -6000);
    EXPECT_EQ(points[2], 26000);
    EXPECT_EQ(points[3], -20000);
    for (int seat = 1; seat <= 3; ++seat) {
        EXPECT_EQ(SettlementPointsOf(end, seat), points[static_cast<std::size_t>(seat)]);
    }
    EXPECT_EQ(FlooredScore(-500), -1000);
    EXPECT_EQ(FlooredScore(-1000), -1000);
    EXPECT_EQ(FlooredScore(9990), 9000);
}

// Made-up values of the file's shape.
TwoSeatTable::Values MadeUpValues() {
    TwoSeatTable::Values v;
    const std::size_t pair =
        static_cast<std::size_t>(TwoSeatRound::kScores) * TwoSeatRound::kScores;
    const std::size_t last =
        static_cast<std::size_t>(TwoSeatRound::kOutScores) * TwoSeatRound::kScores;
    for (std::size_t i = 0; i < pair; ++i) v.first.push_back(static_cast<double>(i % 997) - 500);
    for (std::size_t i = 0; i < pair; ++i) v.second.push_back(-static_cast<double>(i % 991));
    for (std::size_t i = 0; i < last; ++i)
        v.last.push_back(static_cast<double>(i % 89) * 100 + 0.25);
    return v;
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A file is taken whole or not at all: its checksum, version, shape and
// size must all be this program's, and its values in range.
TEST(TwoSeatTable, AFileIsTakenWholeOrNotAtAll) {
    const std::vector<std::uint8_t> good = TwoSeatTable::Encode(MadeUpValues());
    std::string problem;
    const std::optional<TwoSeatTable> table = TwoSeatTable::Decode(good, problem);
    ASSERT_TRUE(table) << problem;
    EXPECT_DOUBLE_EQ(table->At({TwoSeatTurn::First, 0, 0}), -500);
    EXPECT_DOUBLE_EQ(table->At({TwoSeatTurn::Second, 1, 3}), -304);
    EXPECT_DOUBLE_EQ(table->At({TwoSeatTurn::SecondLast, 200, 300}),
                     (200 * 301 + 300) % 89 * 100 + 0.25);
    // The values change by little along a row: mostly a byte each.
    EXPECT_LT(good.size(), 2 * TwoSeatTable::Entries());
    // The checksum of "123456789", as every CRC-32 gives it.
    const std::string check = "123456789";
    EXPECT_EQ(Crc32({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
              0xCBF43926u);

    auto resealed = [](std::vector<std::uint8_t>& b) {
        if (b.size() >= 4) PutU32(b, b.size() - 4, Crc32({b.data(), b.size() - 4}));
    };
    TwoSeatTable::Values tooMuch = MadeUpValues();
    tooMuch.second[12345] = 1e5;
    struct Damage {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    const Damage damages[] = {
        {"a byte changed", [](auto& b) { b[5000] ^= 1; }},
        {"the checksum changed", [](auto& b) { b.back() ^= 0x80; }},
        {"another version", [&](auto& b) { PutU32(b, 8, 2), resealed(b); }},
        {"another lowest score",
         [&](auto& b) { PutU32(b, 16, static_cast<std::uint32_t>(-3000)), resealed(b); }},
        {"another scale", [&](auto& b) { PutU32(b, 36, 100), resealed(b); }},
        {"cut short", [&](auto& b) { b.erase(b.end() - 100, b.end()), resealed(b); }},
        {"a byte too many", [&](auto& b) { b.insert(b.end() - 4, 0), resealed(b); }},
        {"a value running on", [&](auto& b) { b[b.size() - 5] = 0xFF, resealed(b); }},
        {"nothing", [](auto& b) { b.clear(); }},
        {"another kind of file", [](auto& b) { b[0] = 'P'; }},
        {"a value out of range", [&](auto& b) { b = TwoSeatTable::Encode(tooMuch); }},
    };
    for (const Damage& d : damages) {
        std::vector<std::uint8_t> bad = good;
        d.damage(bad);
        std::string why;
        EXPECT_FALSE(TwoSeatTable::Decode(bad, why)) << d.what;
        EXPECT_FALSE(why.empty()) << d.what;
    }
}

// Two seats at the start of a round, seat 1 to throw, with a throw of 1, 5,
// 2, 3, 4, 6 on the table.
struct TwoSeatStart {
    Settings settings = Settings::Defaults();
    GameState state;
    TwoSeatStart() {
        settings.PlayerCount = 2;
        settings.CheatLevel = {0, 0, 0, 0, 0};
        state.CurrentPlayer = 1;
        state.TurnNo = 1;
        LastTurnTable::Throw(state, {1, 5, 2, 3, 4, 6});
    }
};

// A first seat out above the values' top (20000) is valued in whole
// thousands, as the settlement counts it. Here the second seat, on 5000, is
// taken never to catch up, so every state of its last turn is worth the
// first seat's floored out score less 5000; so must every score above the
// top be, up to a turn of six 1s and more.
TEST(TwoSeatRound, OutAboveTheTopCountsInWholeThousands) {
    using R = TwoSeatRound;
    const int second = R::IndexOf(5000, true);
    const TwoSeatValueOf values = [second](const TwoSeatState& s) {
        EXPECT_EQ(s.turn, TwoSeatTurn::SecondLast);
        EXPECT_EQ(s.second, second);
        return static_cast<double>(FlooredScore(R::OutScoreAt(s.first)) - 5000);
    };
    for (const std::int32_t held : {9950, 9000, 5000}) {
        const TwoSeatState first{TwoSeatTurn::First, R::IndexOf(held, true), second};
        for (std::int32_t amount = R::kOutTop - held; amount <= 16000; amount += 50) {
            const TwoSeatNext next = AfterTurn(first, TwoSeatEnd::Banked, amount);
            ASSERT_FALSE(next.settled);
            EXPECT_DOUBLE_EQ(ValueOf(next, values),
                             static_cast<double>(FlooredScore(held + amount) - 5000))
                << held << " + " << amount;
        }
    }
}

// Three seats, nobody out, order 1, 2, 3: seat 2 plays the cycle's second
// turn, holding 9000 against seat 1's 5000 and seat 3's 2000. It has 900
// gathered and throws 5, 2, 3: banking makes 9950, one short of going out;
// taking the 5 leaves two dice, and any scoring throw then takes it out.
// The two-seat values are made up so that the worth follows by hand: to the
// seat throwing first, every First state is worth 0; a Second state 1000
// where that seat holds 5000, else -1000; a state of the other seat's last
// turn -5000. Seat 2 so expects -1000 against seat 1 (it throws second
// there) and 0 against seat 3: seat 1 is the one to play against. Banking,
// or a bust, leads to a First state of those two, worth 0. Going out takes
// at least 10000 - 5000 from seat 1, a gain that counts 1.15 times at three
// seats. Throwing on is worth at least that for the 16 throws of two dice
// in 36 that score with one die (the seat then banks 10000 or 10050; the 4
// that score with both throw six dice again, for ends worth 0 or more):
// 16 / 36 x 5750. The turn expert, which stops from 450 with three dice,
// banks 950. Played against seat 3, or as the first to throw against seat
// 1, banking would be worth -1000 and going out -5000: the seat would bank.
// With loaded dice at the table the gains count as they are: every end is
// worth 0 or more, so throwing on is then worth exactly 1 / 1.15 as much.
TEST(RoundExpert, ThreeSeatsPlayAgainstTheSeatThatThreatensMost) {
    using R = TwoSeatRound;
    TwoSeatTable::Values made;
    made.first.assign(static_cast<std::size_t>(R::kScores) * R::kScores, 0);
    for (int a = 0; a < R::kScores; ++a) {
        for (int b = 0; b < R::kScores; ++b)
            made.second.push_back(a == R::IndexOf(5000, true) ? 1000 : -1000);
    }
    made.last.assign(static_cast<std::size_t>(R::kOutScores) * R::kScores, -5000);
    auto values = std::make_shared<TwoSeatTableSource>(TwoSeatTable::Encode(made));
    Settings settings = Settings::Defaults();
    settings.PlayerCount = 3;
    settings.CheatLevel = {0, 0, 0, 0, 0};
    GameState s;
    s.RoundStartOffset = 0;
    s.TurnNo = 5;
    s.CurrentPlayer = 2;
    const std::int16_t scores[] = {5000, 9000, 2000};
    for (std::size_t seat = 1; seat <= 3; ++seat) {
        s.RoundScore[seat] = scores[seat - 1];
        s.History[seat] = {"held"};
    }
    s.TurnSubtotal = 900;
    s.TakenCount = 3;
    LastTurnTable::Throw(s, {5, 2, 3});

    RoundExpertPolicy meijin(values);
    const RoundAdvice advice = meijin.Consider(s, settings);
    EXPECT_EQ(advice.basis, RoundBasis::Opponents);
    const RoundChoice& stop = StopOf(advice);
    EXPECT_EQ(stop.subtotal, 950);
    EXPECT_DOUBLE_EQ(stop.roundWorth, 0);
    const RoundChoice& on = OnOf(advice);
    EXPECT_EQ(on.diceLeft, 2);
    EXPECT_GE(on.roundWorth, 16.0 / 36 * 5750 - 1e-9);

    EXPECT_TRUE(advice.choices[advice.turnBest].stop);
    EXPECT_FALSE(advice.choices[advice.best].stop);
    EXPECT_FALSE(meijin.Choose(s, settings).stop);
    ExpertPolicy expert;
    EXPECT_TRUE(expert.Choose(s, settings).stop);

    settings.CheatLevel[3] = 1;
    const RoundAdvice loaded = meijin.Consider(s, settings);
    EXPECT_DOUBLE_EQ(StopOf(loaded).roundWorth, 0);
    EXPECT_NEAR(OnOf(loaded).roundWorth * 1.15, on.roundWorth, 1e-9);
}

// Without good two-seat values, two seats play as the turn expert until a
// seat goes out, and then for the settlement; the values are read only once
// a seat first needs them.
TEST(RoundExpert, FallsBackWithoutGoodValuesAndReadsThemOnlyWhenNeeded) {
    TwoSeatStart t;
    ExpertPolicy expert;
    const PolicyMove turnMove = expert.Choose(t.state, t.settings);

    auto garbage = std::make_shared<TwoSeatTableSource>(std::vector<std::uint8_t>(100, 7));
    RoundExpertPolicy withGarbage(garbage);
    EXPECT_EQ(withGarbage.BasisFor(t.state, t.settings), RoundBasis::TurnOnly);
    const PolicyMove move = withGarbage.Choose(t.state, t.settings);
    EXPECT_EQ(move.stop, turnMove.stop);
    EXPECT_EQ(move.take.Points(), turnMove.take.Points());
    EXPECT_FALSE(garbage->Problem().empty());

    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / "later-two-seat-values.bin";
    std::filesystem::remove(path);
    auto later = std::make_shared<TwoSeatTableSource>(path);
    RoundExpertPolicy meijin(later);
    // A seat's last turn never needs the values.
    const LastTurnTable lastTurn(8400, true, 400, 2, {1, 2, 3, 4});
    EXPECT_EQ(meijin.BasisFor(lastTurn.state, lastTurn.settings), RoundBasis::LastTurn);
    {
        const std::vector<std::uint8_t> bytes = TwoSeatTable::Encode(MadeUpValues());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_EQ(meijin.BasisFor(t.state, t.settings), RoundBasis::TwoSeats);
    // Loaded dice, another seat's or its own, play by them too, and so do
    // three and four seats.
    t.settings.CheatLevel[2] = 4;
    EXPECT_EQ(meijin.BasisFor(t.state, t.settings), RoundBasis::TwoSeats);
    t.settings.CheatLevel[1] = 2;
    EXPECT_EQ(meijin.BasisFor(t.state, t.settings), RoundBasis::TwoSeats);
    // Its own dice loaded more heavily play for the turn until a seat is out
    // at a table of two.
    for (const std::int16_t level : {std::int16_t{3}, std::int16_t{4}}) {
        t.settings.CheatLevel[1] = level;
        EXPECT_EQ(meijin.BasisFor(t.state, t.settings), RoundBasis::TurnOnly) << level;
    }
    t.settings.CheatLevel[1] = 2;
    for (const std::int16_t count : {std::int16_t{3}, std::int16_t{4}}) {
        t.settings.PlayerCount = count;
        EXPECT_EQ(meijin.BasisFor(t.state, t.settings), RoundBasis::Opponents) << count;
        // Level 3 against more than one other seat plays by them; level 4 never.
        t.settings.CheatLevel[1] = 3;
        EXPECT_EQ(meijin.BasisFor(t.state, t.settings), RoundBasis::Opponents) << count;
        t.settings.CheatLevel[1] = 4;
        EXPECT_EQ(meijin.BasisFor(t.state, t.settings), RoundBasis::TurnOnly) << count;
        t.settings.CheatLevel[1] = 2;
    }
    t.settings.PlayerCount = 2;
    std::filesystem::remove(path);

    const TwoSeatStart missing;
    RoundExpertPolicy noFile(std::make_shared<TwoSeatTableSource>(path));
    EXPECT_EQ(noFile.BasisFor(missing.state, missing.settings), RoundBasis::TurnOnly);
    LastTurnTable last(8400, true, 400, 2, {1, 2, 3, 4});
    EXPECT_EQ(noFile.BasisFor(last.state, last.settings), RoundBasis::LastTurn);
    // A last turn is worked out with the seat's own dice, loaded or not.
    last.settings.CheatLevel[2] = 2;
    const RoundAdvice loaded = noFile.Consider(last.state, last.settings);
    EXPECT_EQ(loaded.basis, RoundBasis::LastTurn);
    EXPECT_DOUBLE_EQ(StopOf(loaded).roundWorth, -2000);
    EXPECT_GT(OnOf(loaded).roundWorth, -2000);
}

}  // namespace
}  // namespace koroda
