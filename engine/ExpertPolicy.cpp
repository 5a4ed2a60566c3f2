#include "ExpertPolicy.h"

#include "RollJudging.h"
#include "RollTable.h"

namespace koroda {

namespace {
// Each held round score needs its own values only with loaded dice; a run
// keeps at most this many before starting afresh.
constexpr std::size_t kKeptValues = 512;
}  // namespace

const TurnValues& ExpertPolicy::ValuesFor(int cheatLevel, bool opened, std::int32_t heldScore) {
    const int level = cheatLevel >= 1 && cheatLevel <= 4 ? cheatLevel : 0;
    // Only the cheat penalty looks at the held score.
    const std::int32_t held = level != 0 && opened ? heldScore : 0;
    const auto key = std::make_tuple(level, opened, held);
    auto found = values_.find(key);
    if (found == values_.end()) {
        if (values_.size() >= kKeptValues) values_.clear();
        found =
            values_
                .emplace(key, std::make_unique<TurnValues>(level, TurnPlayer::Expert, opened, held))
                .first;
    }
    return *found->second;
}

PolicyMove ExpertPolicy::Choose(const GameState& s, const Settings& settings) {
    const int seat = s.CurrentPlayer;
    const bool opened = s.Opened(seat);
    PolicyMove move;
    const std::optional<ThrowOnTable> table = TableOf(s);
    if (!table) return move;
    // The round score held when the turn began: nothing banks before its end.
    const TurnValues& values = ValuesFor(settings.CheatLevel[static_cast<std::size_t>(seat)],
                                         opened, s.RoundScore[static_cast<std::size_t>(seat)]);
    const Advice advice = values.Advise(*table);
    move.stop = advice.stop;
    move.take = TakeOf(s.DieValue, s.DiceToRoll, advice.take);
    return move;
}

DiceTake TakeOf(const std::array<std::int16_t, 7>& values, int n, const UnitsTaken& take,
                std::uint8_t onTable) {
    auto bit = [](int p) { return static_cast<std::uint8_t>(1u << (p - 1)); };
    // A die already taken counts as no face at all.
    std::array<std::int16_t, 7> left = values;
    for (int p = 1; p <= 6; ++p) {
        if ((onTable & bit(p)) == 0) left[static_cast<std::size_t>(p)] = 0;
    }
    auto at = [&](int p) { return left[static_cast<std::size_t>(p)]; };
    const PackedThrow thrown = PackThrow(left, n);
    const int setFace = RollEntryOf(thrown.counts).unitSetFace;
    const std::int16_t setValue = setFace != 0 ? StoredValueOf(setFace) : 0;

    DiceTake out;
    if (take.set && setFace != 0) {
        out.Add(SetPoints(setValue, thrown.Count(setFace)), thrown.PositionsOf(setFace));
    }
    int ones = take.ones;
    int fives = take.fives;
    for (int p = 1; p <= n; ++p) {
        const std::int16_t v = at(p);
        if (v == setValue || (v != kStoredOne && v != 5)) continue;
        int& wanted = v == kStoredOne ? ones : fives;
        if (wanted == 0) continue;
        --wanted;
        out.Add(SinglePoints(v), bit(p));
    }
    return out;
}

}  // namespace koroda
