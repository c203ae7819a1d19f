#pragma once

#include "rules/Limits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tolvar::cli {

// The smallest and the largest chunk the command line accepts, in bytes.
inline constexpr std::int64_t MinChunkBytes = std::int64_t{MinChunkKB} * 1024;
inline constexpr std::int64_t MaxChunkBytes = std::int64_t{1} << 50; // 1 PiB, more than any disk holds

// SIZE of the command line in bytes: a number of KiB in the syntax of the
// window's custom size (1413), or a number, whole or with a decimal
// fraction, followed by a unit: K, M, G, T or KiB, MiB, GiB, TiB in binary
// units; KB, MB, GB, TB in decimal ones (1.5M, 700MB). A fraction of a byte
// is dropped. Gives the bytes, or the reason the text is refused, which names
// the limits where the size is outside them.
std::variant<std::int64_t, std::string> ParseChunkSize(std::string_view text);

// The presets by their command-line names: the floppy disks and today's
// media and limits (see ChunkSize.cpp for the source of each figure).
inline constexpr const char* DefaultPreset = "1.44";
std::vector<std::string> PresetNames();
// Bytes of a preset ("1.44" -> 1413 * 1024); nothing for an unknown name.
std::optional<std::int64_t> PresetChunkBytes(std::string_view name);

// The size of `parts` parts of one size, the last shorter where the size does
// not divide, for a file of `fileSize` bytes; or why there is none: a part
// would be smaller than MinChunkBytes, or so many parts cannot all be of one
// size (the parts of that size fill the file before the last one).
std::variant<std::int64_t, std::string> EqualPartBytes(std::int64_t fileSize, std::int64_t parts);

} // namespace tolvar::cli
