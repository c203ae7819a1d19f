#pragma once

#include "recovery/Md5.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar::recovery {

// The packets of a PAR2 (Parchive 2.0) recovery set. Every packet is a
// 64-byte header (magic, length, the MD5 of everything from the set ID on,
// the set ID, the type) and a body; numbers are little-endian and every
// length a multiple of 4.
inline constexpr std::size_t PacketHeaderBytes = 64;
inline constexpr std::uint64_t SixteenKiB = 16 * 1024;

enum class PacketType { Main, FileDescription, SliceChecksums, RecoverySlice, Creator, Unknown };

struct SliceCheck {
    Md5Hash md5{};           // of the slice, the last one padded with zeros to the slice size
    std::uint32_t crc32 = 0; // the same bytes
};

// One file of the set: for this program, one chunk.
struct SourceFile {
    Md5Hash id{};
    Md5Hash hash{};         // of the whole file
    Md5Hash hashFirst16k{}; // of its first 16 KiB, or all of it when shorter
    std::uint64_t length = 0;
    std::string name; // without a folder
    std::vector<SliceCheck> slices;
};

// What the critical packets say: the slice size and the files, in the order
// of their IDs, which numbers the input slices.
struct SetDescription {
    Md5Hash setId{};
    std::uint64_t sliceSize = 0;
    std::vector<SourceFile> files;

    std::uint64_t slicesOf(const SourceFile& file) const { return (file.length + sliceSize - 1) / sliceSize; }
};

// A file's ID: the MD5 of its first 16 KiB's MD5, its length and its name.
Md5Hash FileIdOf(const Md5Hash& hashFirst16k, std::uint64_t length, std::string_view name);
// Puts the files in the order of their IDs and sets the set ID from the
// Main packet's body.
void SealSet(SetDescription& set);

std::string MainBody(const SetDescription& set);
std::string PacketOf(const Md5Hash& setId, PacketType type, std::string_view body);
// Main, every file's description and slice checksums, and a creator packet
// naming `creator`.
std::string CriticalPackets(const SetDescription& set, std::string_view creator);

// A recovery slice packet is header, exponent, slice: its MD5 runs over the
// set ID, the type, the exponent and the slice, which is hashed as it is
// computed.
std::uint64_t RecoveryPacketBytes(std::uint64_t sliceSize);
Md5 StartRecoveryPacketHash(const Md5Hash& setId, std::uint32_t exponent);
// The header and exponent that go before the slice.
std::string RecoveryPacketHead(const Md5Hash& setId, std::uint32_t exponent, std::uint64_t sliceSize,
                               const Md5Hash& packetHash);

// The constant of input slice `index` raised to the power `exponent`: the
// factor its data has in recovery slice `exponent`. The constants are 2 to
// the powers 1, 2, 4, 7, 8, ..., the numbers that share no factor with
// 65535, so there are MaxInputSlices of them.
inline constexpr std::uint32_t MaxInputSlices = 32768;
inline constexpr std::uint32_t MaxExponent = 65534;
std::uint16_t InputFactor(std::uint32_t index, std::uint32_t exponent);

// Little-endian numbers in packet bodies.
void PutU32(std::string& out, std::uint32_t value);
void PutU64(std::string& out, std::uint64_t value);
std::uint32_t GetU32(std::string_view bytes, std::size_t at);
std::uint64_t GetU64(std::string_view bytes, std::size_t at);

} // namespace tolvar::recovery
