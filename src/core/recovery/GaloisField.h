#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tolvar::recovery {

// Arithmetic in GF(2^16) with the generator polynomial
// x^16 + x^12 + x^3 + x + 1, the field of PAR2 recovery data. Addition is
// exclusive or; 2 generates every non-zero element.
class GaloisField {
public:
    static constexpr std::uint32_t Polynomial = 0x1100B;
    static constexpr std::uint32_t Order = 65535; // non-zero elements

    static std::uint16_t multiply(std::uint16_t a, std::uint16_t b);
    static std::uint16_t divide(std::uint16_t a, std::uint16_t b); // b != 0
    // 2 to the power `exponent` (taken modulo Order).
    static std::uint16_t powerOfTwo(std::uint64_t exponent);
    static std::uint16_t power(std::uint16_t base, std::uint64_t exponent);
};

// Multiplies a region of little-endian 16-bit words by a constant and adds it
// onto another: target[k] ^= factor * source[k]. `bytes` is even.
class RegionKernel {
public:
    virtual ~RegionKernel() = default;
    virtual void multiplyAdd(const unsigned char* source, unsigned char* target, std::size_t bytes,
                             std::uint16_t factor) const = 0;
    virtual const char* name() const = 0;
};

// Two 256-entry tables per factor, a word at a time: runs everywhere.
std::unique_ptr<RegionKernel> MakePortableKernel();
// libgf-complete's vector kernel, where the build has it; nothing otherwise.
std::unique_ptr<RegionKernel> MakeGfCompleteKernel();
// The fastest kernel this build has.
const RegionKernel& DefaultKernel();

} // namespace tolvar::recovery
