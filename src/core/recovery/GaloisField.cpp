/*
 * Does 16-bit field arithmetic by adding and subtracting logarithms to base 2, looked up in tables
 * that are built on first use. multiply and divide work on single words; the portable kernel calls
 * multiply to fill two small tables for its factor and then runs over the whole region without it.
 * DefaultKernel settles on one kernel at its first call and hands out that same one from then on.
 */
#include "recovery/GaloisField.h"

#include <array>
#include <cstring>
#include <vector>

namespace tolvar::recovery {

namespace {

struct LogTables {
    std::array<std::uint16_t, 65536> log{};
    std::array<std::uint16_t, 2 * 65535> exp{}; // doubled, so that a sum of two logs needs no modulo

    LogTables() {
        std::uint32_t value = 1;
        for (std::uint32_t i = 0; i < GaloisField::Order; ++i) {
            exp[i] = exp[i + GaloisField::Order] = static_cast<std::uint16_t>(value);
            log[value] = static_cast<std::uint16_t>(i);
            value <<= 1;
            // Bit 16 lies outside the field: 0x8000 doubles to 0x10000, and the polynomial folds
            // that back to 0x100B.
            if (value & 0x10000)
                value ^= GaloisField::Polynomial;
        }
    }
};

const LogTables& Tables() {
    static const LogTables tables;
    return tables;
}

class PortableKernel final : public RegionKernel {
public:
    void multiplyAdd(const unsigned char* source, unsigned char* target, std::size_t bytes,
                     std::uint16_t factor) const override {
        if (factor == 0)
            return;
        // factor * w = factor * low byte + factor * (high byte << 8)
        std::array<std::uint16_t, 256> low;
        std::array<std::uint16_t, 256> high;
        for (std::uint16_t b = 0; b < 256; ++b) {
            low[b] = GaloisField::multiply(factor, b);
            high[b] = GaloisField::multiply(factor, static_cast<std::uint16_t>(b << 8));
        }
        // Words are put together from bytes, low byte first, so the result does not depend on the
        // machine's byte order.
        for (std::size_t k = 0; k + 1 < bytes; k += 2) {
            const std::uint16_t product = low[source[k]] ^ high[source[k + 1]];
            target[k] ^= static_cast<unsigned char>(product & 0xFF);
            target[k + 1] ^= static_cast<unsigned char>(product >> 8);
        }
    }
    const char* name() const override { return "portable"; }
};

} // namespace

std::uint16_t GaloisField::multiply(std::uint16_t a, std::uint16_t b) {
    // Zero has no logarithm, and its table entry of 0 would pass for that of 1.
    if (a == 0 || b == 0)
        return 0;
    const LogTables& t = Tables();
    return t.exp[std::size_t{t.log[a]} + t.log[b]];
}

std::uint16_t GaloisField::divide(std::uint16_t a, std::uint16_t b) {
    if (a == 0)
        return 0;
    const LogTables& t = Tables();
    // Adding Order keeps the index from going below zero; for a non-zero b it lies between 1 and
    // 131069, inside the doubled table.
    return t.exp[std::size_t{t.log[a]} + Order - t.log[b]];
}

std::uint16_t GaloisField::powerOfTwo(std::uint64_t exponent) {
    return Tables().exp[exponent % Order];
}

std::uint16_t GaloisField::power(std::uint16_t base, std::uint64_t exponent) {
    if (exponent == 0)
        return 1;
    if (base == 0)
        return 0;
    // Reducing the exponent first keeps the product well within 64 bits and changes nothing, as a
    // non-zero base to the power Order is 1.
    return powerOfTwo(std::uint64_t{Tables().log[base]} * (exponent % Order));
}

std::unique_ptr<RegionKernel> MakePortableKernel() {
    return std::make_unique<PortableKernel>();
}

const RegionKernel& DefaultKernel() {
    static const std::unique_ptr<RegionKernel> kernel = [] {
        auto fast = MakeGfCompleteKernel();
        return fast ? std::move(fast) : MakePortableKernel();
    }();
    return *kernel;
}

} // namespace tolvar::recovery
