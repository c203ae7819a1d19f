/*
 * Checks 16-bit Galois field arithmetic, from single products up to solving for lost slices. The
 * region kernels are compared with a plain loop over GF::multiply, and the field tests pin that
 * multiply to known values. The matrix test multiplies a computed inverse by its equations, using
 * the same multiply and InputFactor. When several tests fail together, the field tests are
 * therefore the ones to look at first.
 */
#include "TestFiles.h"
#include "recovery/GaloisField.h"
#include "recovery/Par2Packets.h"
#include "recovery/RecoveryMatrix.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tolvar::recovery;

namespace {

using GF = GaloisField;

// The kernels against each other and against the field's own multiply, on
// lengths around the vector kernels' block sizes and factors at the edges.
struct KernelCase {
    // Must be even, because the data is a row of 16-bit words.
    std::size_t bytes;
    std::uint16_t factor;
};

class RegionKernels : public testing::TestWithParam<KernelCase> {};

// Computes target + factor * source one word at a time; addition in this field is XOR. Writing the
// bound as k + 1 < size keeps an empty source from wrapping around. The target must be at least as
// long as the source.
std::string Expected(const std::string& source, const std::string& target, std::uint16_t factor) {
    std::string result = target;
    for (std::size_t k = 0; k + 1 < source.size(); k += 2) {
        // Low byte first: 0x34, 0x12 gives 0x1234. Without the casts a byte of 0x80 or more could
        // be sign-extended and overwrite the high half.
        const auto word = static_cast<std::uint16_t>(static_cast<unsigned char>(source[k]) |
                                                     static_cast<unsigned char>(source[k + 1]) << 8);
        const std::uint16_t product = GF::multiply(factor, word);
        result[k] = static_cast<char>(result[k] ^ (product & 0xFF));
        result[k + 1] = static_cast<char>(result[k + 1] ^ (product >> 8));
    }
    return result;
}

} // namespace

TEST_P(RegionKernels, AgreeWithTheFieldWordByWord) {
    const auto [bytes, factor] = GetParam();
    const std::string source = tolvar::test::Pattern(bytes, 7);
    const std::string target = tolvar::test::Pattern(bytes, 8);
    const std::string expected = Expected(source, target, factor);
    std::vector<std::unique_ptr<RegionKernel>> kernels;
    kernels.push_back(MakePortableKernel());
    // May yield nothing, and then the portable kernel is checked alone.
    if (auto fast = MakeGfCompleteKernel())
        kernels.push_back(std::move(fast));
    for (const auto& kernel : kernels) {
        // multiplyAdd changes its target, so each kernel starts from a fresh copy.
        std::string result = target;
        kernel->multiplyAdd(reinterpret_cast<const unsigned char*>(source.data()),
                            reinterpret_cast<unsigned char*>(result.data()), bytes, factor);
        EXPECT_EQ(result, expected) << kernel->name();
    }
}

// Factor 0 must leave the target as it was, and factor 1 must XOR the source in unchanged. Each
// pair has to be unique, since it forms the test name, such as 2BytesTimes3.
INSTANTIATE_TEST_SUITE_P(GaloisField, RegionKernels,
                         testing::Values(KernelCase{2, 3}, KernelCase{30, 0x8000}, KernelCase{64, 1},
                                         KernelCase{66, 0xFFFF}, KernelCase{4094, 0x1234}, KernelCase{65538, 2},
                                         KernelCase{100000, 0}, KernelCase{1 << 20, 0xBEEF}),
                         [](const auto& testInfo) {
                             return std::to_string(testInfo.param.bytes) + "BytesTimes" +
                                    std::to_string(testInfo.param.factor);
                         });

TEST(GaloisField, TwoGeneratesTheFieldWithThePar2Polynomial) {
    EXPECT_EQ(GF::powerOfTwo(16), 0x100B); // x^16 reduced by x^16 + x^12 + x^3 + x + 1
    EXPECT_EQ(GF::powerOfTwo(GF::Order), 1);
    // 0x8000 is x^15, so doubling it overflows into x^16 and needs the reduction.
    EXPECT_EQ(GF::multiply(0x8000, 2), 0x100B);
    for (const std::uint16_t a :
         {std::uint16_t{1}, std::uint16_t{2}, std::uint16_t{3}, std::uint16_t{0x100B}, std::uint16_t{0xFFFF}})
        EXPECT_EQ(GF::multiply(GF::divide(1, a), a), 1) << a;
    EXPECT_EQ(GF::power(3, 0), 1);
    EXPECT_EQ(GF::power(0, 5), 0);
}

TEST(GaloisField, InputConstantsArePowersOfTwoCoprimeWith65535) {
    // The exponents 1, 2, 4, 7, 8: 3, 5 and 6 share a factor with 65535.
    const std::uint32_t logs[] = {1, 2, 4, 7, 8};
    // For i = 2 the constant is 2^4 = 16, and exponent 3 gives 2^12 = 0x1000. Exponent 0 gives 1
    // for every input.
    for (std::uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(InputFactor(i, 0), 1);
        EXPECT_EQ(InputFactor(i, 1), GF::powerOfTwo(logs[i]));
        EXPECT_EQ(InputFactor(i, 3), GF::power(GF::powerOfTwo(logs[i]), 3));
    }
}

// An exponent whose equation adds nothing new is passed over for the next.
TEST(RecoveryMatrix, PassesOverADependentRecoverySlice) {
    const std::vector<std::uint32_t> lost = {0, 5, 9};
    // The repeated 0 and 4 bring equations already held, so three lost slices are solved with 0, 4
    // and 7.
    const auto solved = SolveRebuild(lost, {0, 0, 4, 4, 7});
    ASSERT_TRUE(solved);
    EXPECT_EQ(solved->exponents, (std::vector<std::uint32_t>{0, 4, 7}));
    // inverse * equations is the identity.
    for (std::size_t l = 0; l < 3; ++l)
        for (std::size_t c = 0; c < 3; ++c) {
            // The sum is gathered with XOR, the field's addition.
            std::uint16_t sum = 0;
            for (std::size_t r = 0; r < 3; ++r)
                sum ^= GF::multiply(solved->inverse[l][r], InputFactor(lost[c], solved->exponents[r]));
            EXPECT_EQ(sum, l == c ? 1 : 0);
        }
    // Only two different equations remain for three unknowns, so there is no solution.
    EXPECT_FALSE(SolveRebuild(lost, {0, 0, 4}));
}
