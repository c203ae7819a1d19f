/*
 * Works out how to combine recovery slices so that the lost input slices come back. SolveRebuild
 * writes one equation per exponent, lets KeepIfIndependent drop those that add nothing, and stops
 * when there are as many as lost slices. The square system that remains goes to Invert. All
 * arithmetic is in GF(2^16), where nothing is rounded, so comparing with zero is exact.
 */
#include "recovery/RecoveryMatrix.h"

#include "recovery/GaloisField.h"
#include "recovery/Par2Packets.h"

#include <utility>

namespace tolvar::recovery {

namespace {

using Row = std::vector<std::uint16_t>;
using GF = GaloisField;

// row -= factor * other, from column `from` on
void SubtractScaled(Row& row, const Row& other, std::uint16_t factor, std::size_t from = 0) {
    // Subtracting is the same as adding in this field: an exclusive or.
    for (std::size_t c = from; c < row.size(); ++c)
        row[c] ^= GF::multiply(factor, other[c]);
}

Row EquationOf(const std::vector<std::uint32_t>& lost, std::uint32_t exponent) {
    Row row;
    // For lost slices 0 and 1, exponent 0 gives the row 1, 1 and exponent 1 gives 2, 4.
    for (const std::uint32_t l : lost)
        row.push_back(InputFactor(l, exponent));
    return row;
}

// Reduces `row` by the rows kept so far (each with its pivot column); true
// when something independent is left, which is then kept.
bool KeepIfIndependent(Row row, std::vector<std::pair<Row, std::size_t>>& kept) {
    // The rows must be applied in the order they were kept: each has zeros at the pivots of those
    // before it, so a column once cleared stays clear. Taking 2 times 1, 1 from 2, 4 leaves 0, 6,
    // with its pivot in column 1.
    for (const auto& [other, pivot] : kept)
        if (row[pivot] != 0)
            SubtractScaled(row, other, GF::divide(row[pivot], other[pivot]));
    for (std::size_t c = 0; c < row.size(); ++c)
        if (row[c] != 0) {
            kept.emplace_back(std::move(row), c);
            return true;
        }
    return false;
}

// Gauss-Jordan on [A | I]; A is known to be invertible.
std::vector<Row> Invert(std::vector<Row> a) {
    const std::size_t n = a.size();
    std::vector<Row> inverse(n, Row(n, 0));
    for (std::size_t i = 0; i < n; ++i)
        inverse[i][i] = 1;
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        // Ends because A is invertible; with a singular matrix it would run past the last row.
        while (a[pivot][col] == 0)
            ++pivot;
        std::swap(a[pivot], a[col]);
        std::swap(inverse[pivot], inverse[col]);
        const std::uint16_t scale = GF::divide(1, a[col][col]);
        for (std::size_t c = 0; c < n; ++c) {
            a[col][c] = GF::multiply(a[col][c], scale);
            inverse[col][c] = GF::multiply(inverse[col][c], scale);
        }
        for (std::size_t r = 0; r < n; ++r)
            if (r != col && a[r][col] != 0) {
                // Copied because the first call turns a[r][col] into zero, and the inverse needs
                // the same factor.
                const std::uint16_t factor = a[r][col];
                SubtractScaled(a[r], a[col], factor);
                SubtractScaled(inverse[r], inverse[col], factor);
            }
    }
    return inverse;
}

} // namespace

std::optional<RebuildMatrix> SolveRebuild(const std::vector<std::uint32_t>& lost,
                                          const std::vector<std::uint32_t>& exponents) {
    RebuildMatrix result;
    std::vector<std::pair<Row, std::size_t>> kept;
    std::vector<Row> equations;
    for (const std::uint32_t e : exponents) {
        if (kept.size() == lost.size())
            break;
        Row row = EquationOf(lost, e);
        // Passed as a copy: the reduced row serves the test, while the equation is stored
        // unreduced, as the inverse must fit the recovery slices as they are.
        if (KeepIfIndependent(row, kept)) {
            result.exponents.push_back(e);
            equations.push_back(std::move(row));
        }
    }
    // A repeated exponent adds no equation. With nothing lost the result is an empty matrix, not a
    // failure.
    if (kept.size() < lost.size())
        return std::nullopt;
    // equations * D = R, so D = inverse(equations) * R: inverse[l][r].
    result.inverse = Invert(std::move(equations));
    return result;
}

} // namespace tolvar::recovery
