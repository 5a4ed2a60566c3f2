#pragma once
// How fast the computers play: every pause and cup tick of a computer's turn
// divided by the pace's divisor. A person's turn always keeps its own pace.

#include <array>
#include <optional>
#include <string_view>

namespace koroda {

enum class Pace { Standard, Fast, Fastest };

struct PaceInfo {
    Pace pace;
    int divisor;
    // How the choice is stored; it never changes with the captions.
    const char* key;
};

inline constexpr std::array<PaceInfo, 3> kPaces{{
    {Pace::Standard, 1, "standard"},
    {Pace::Fast, 2, "fast"},
    {Pace::Fastest, 4, "fastest"},
}};

const PaceInfo& InfoOf(Pace pace);
// A pause of ms milliseconds at this pace, to the nearest millisecond (a
// half rounds up): at the standard pace exactly ms.
int Paced(Pace pace, int ms);
// The pace stored under key; nothing for a key this program never wrote.
std::optional<Pace> PaceFromKey(std::string_view key);

}  // namespace koroda
