#pragma once

#include <algorithm>
#include <cstdint>

namespace tolvar {

// The most chunks one split may make: chunk numbers are 16-bit, and a
// 65,536th chunk would wrap to number 0 and then overwrite chunk 1.
inline constexpr std::int64_t MaxChunkCount = 65535;

// The chunk size in KB that the window's size box and the command line
// accept; a chunk is that many times 1024 bytes.
inline constexpr int MinChunkKB = 32;
inline constexpr int MaxChunkKB = 28800;

// Brings a chunk size into MinChunkKB..MaxChunkKB, as the window's size box does.
inline int ClampChunkKB(std::int64_t kb) {
    return static_cast<int>(std::clamp<std::int64_t>(kb, MinChunkKB, MaxChunkKB));
}

} // namespace tolvar
