#pragma once

#include <cstdint>

namespace tolvar {

// The progress bar's range rules, as the engines rely on them: the minimum
// is 0; a position is stored clamped into 0..maximum; a negative maximum is
// refused with the error "TProgressBar property out of range" and leaves the
// range as it was. Values are 64-bit, so files of any size fit.
class ProgressRange {
public:
    static constexpr const char* RefusedMaximumText = "TProgressBar property out of range";

    std::int64_t maximum() const { return max_; }
    std::int64_t position() const { return pos_; }
    void setMaximum(std::int64_t max);
    void setPosition(std::int64_t pos);
    // (position * 100) / maximum in whole numbers, 0 when the maximum is 0.
    int percent() const;
    // The same for any position and maximum, clamped as the bar would.
    static int PercentOf(std::int64_t position, std::int64_t maximum);

private:
    std::int64_t max_ = 100;
    std::int64_t pos_ = 0;
};

} // namespace tolvar
