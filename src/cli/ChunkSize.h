#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar::cli {

// SIZE of the command line, in KiB: a whole number of KiB in the syntax of the
// window's custom size, or such a number followed by K, M or G in binary
// units. Anything below the smallest chunk size is refused; there is no upper
// bound beyond what a byte count can hold.
std::optional<std::int64_t> ParseChunkSizeKB(std::string_view text);

// The floppy presets by their command-line names.
inline constexpr const char* DefaultPreset = "1.44";
std::vector<std::string> PresetNames();
// KiB of a preset ("1.44" -> 1413); nothing for an unknown name.
std::optional<std::int64_t> PresetChunkKB(std::string_view name);

} // namespace tolvar::cli
