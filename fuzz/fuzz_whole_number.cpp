// ParseWholeNumber against a model written from the syntax's description:
// leading spaces, an optional sign, decimal digits or hexadecimal digits
// after "$", "x", "X", "0x" or "0X", nothing after, signed 32-bit range.
#include "text/TextRules.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::int32_t> Model(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = text.substr(start);
    bool negative = false;
    if (rest.front() == '+' || rest.front() == '-') {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    int base = 10;
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.substr(0, prefix.size()) == prefix) {
            base = 16;
            rest.remove_prefix(prefix.size());
            break;
        }
    }
    // from_chars takes no sign and no prefix, so only digits can get through.
    if (rest.empty() || rest.front() == '+' || rest.front() == '-')
        return std::nullopt;
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, base);
    if (error != std::errc() || end != rest.data() + rest.size())
        return std::nullopt;
    const unsigned long long limit = negative ? 2147483648ull : 2147483647ull;
    if (value > limit)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<long long>(value) : static_cast<long long>(value));
}

[[noreturn]] void Fail(std::string_view text, const char* what) {
    std::fprintf(stderr, "ParseWholeNumber(\"%.*s\"): %s\n", static_cast<int>(text.size()), text.data(), what);
    std::abort();
}

void CheckAgainstModel(std::string_view text) {
    const auto got = tolvar::ParseWholeNumber(text);
    const auto want = Model(text);
    if (got != want)
        Fail(text, got ? (want ? "value differs from the model" : "accepted, the model refuses")
                       : "refused, the model accepts");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckAgainstModel(text);
    // A value read back from its decimal and hexadecimal forms stays the same.
    if (const auto value = tolvar::ParseWholeNumber(text)) {
        const std::string decimal = std::to_string(*value);
        if (tolvar::ParseWholeNumber(decimal) != value)
            Fail(decimal, "decimal form does not read back");
        const long long wide = *value;
        char hex[32];
        std::snprintf(hex, sizeof hex, "%s$%llX", wide < 0 ? "-" : "", wide < 0 ? -wide : wide);
        if (tolvar::ParseWholeNumber(hex) != value)
            Fail(hex, "hexadecimal form does not read back");
    }
    return 0;
}
