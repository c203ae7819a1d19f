#include "rules/ProgressRange.h"

#include "Error.h"

#include <algorithm>
#include <limits>

namespace tolvar {

void ProgressRange::setMaximum(std::int64_t max) {
    if (max < 0)
        throw Error(RefusedMaximumText);
    max_ = max;
    pos_ = std::min(pos_, max_);
}

void ProgressRange::setPosition(std::int64_t pos) {
    pos_ = std::clamp<std::int64_t>(pos, 0, max_);
}

int ProgressRange::percent() const {
    return PercentOf(pos_, max_);
}

int ProgressRange::PercentOf(std::int64_t position, std::int64_t maximum) {
    if (maximum <= 0 || position <= 0)
        return 0;
    const std::int64_t pos = std::min(position, maximum);
    constexpr std::int64_t directLimit = std::numeric_limits<std::int64_t>::max() / 100;
    if (pos <= directLimit)
        return static_cast<int>(pos * 100 / maximum);
    // Past 92 PB pos * 100 would overflow. With max = 100q + r the answer is
    // the largest p with p*max <= 100*pos, i.e. p*q + ceil(p*r / 100) <= pos,
    // where no term exceeds the maximum itself.
    const std::int64_t q = maximum / 100;
    const std::int64_t r = maximum % 100;
    int p = 100;
    while (p > 0 && p * q + (p * r + 99) / 100 > pos)
        --p;
    return p;
}

} // namespace tolvar
