#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tolvar::recovery {

// How lost input slices come back from recovery slices. With the lost
// slices L (their input indices) and the recovery exponents E at hand, the
// equations are R_e - (the present slices' part) = sum over l in L of
// factor(l, e) * D_l. A square choice of |L| exponents is not always
// solvable, so the exponents are taken one by one, each kept only when it
// adds an independent equation.
struct RebuildMatrix {
    std::vector<std::uint32_t> exponents; // the |L| exponents chosen
    // inverse[l][r]: the factor of the r-th chosen recovery slice (with the
    // present slices' part taken off) in lost slice l.
    std::vector<std::vector<std::uint16_t>> inverse;
};

// Nothing when the exponents at hand give fewer than |L| independent
// equations.
std::optional<RebuildMatrix> SolveRebuild(const std::vector<std::uint32_t>& lost,
                                          const std::vector<std::uint32_t>& exponents);

} // namespace tolvar::recovery
