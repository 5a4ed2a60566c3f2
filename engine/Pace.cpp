/*
 * Looks paces up in kPaces and scales pauses by their divisors.
 */
#include "Pace.h"

namespace koroda {

const PaceInfo& InfoOf(Pace pace) {
    for (const PaceInfo& info : kPaces) {
        if (info.pace == pace) return info;
    }
    return kPaces[0];
}

int Paced(Pace pace, int ms) {
    const int divisor = InfoOf(pace).divisor;
    // Half the divisor is added before dividing: 10 ms at divisor 4 gives 12 / 4 = 3.
    return (ms + divisor / 2) / divisor;
}

std::optional<Pace> PaceFromKey(std::string_view key) {
    for (const PaceInfo& info : kPaces) {
        if (key == info.key) return info.pace;
    }
    return std::nullopt;
}

}  // namespace koroda
