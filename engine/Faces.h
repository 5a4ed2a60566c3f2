#pragma once
// A die's face and the value the rules keep for it, which is all that the
// judging of a throw needs to know of the table.

#include <cstdint>

namespace koroda {

// Face 1 is stored as 10 so that three 1s score 10 x 100 = 1000.
inline constexpr std::int16_t kStoredOne = 10;

constexpr int FaceOf(std::int16_t value) {
    return value == kStoredOne ? 1 : value;
}
constexpr std::int16_t StoredValueOf(int face) {
    return static_cast<std::int16_t>(face == 1 ? kStoredOne : face);
}

}  // namespace koroda
