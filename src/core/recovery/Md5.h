#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tolvar::recovery {

using Md5Hash = std::array<std::uint8_t, 16>;

// A running MD5 (libgcrypt), the hash PAR2 names files, slices and packets by.
class Md5 {
public:
    Md5();
    ~Md5();
    Md5(const Md5& other); // the state so far, to go on two ways
    Md5& operator=(const Md5&) = delete;

    void update(const void* data, std::size_t count);
    void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
    void updateZeros(std::uint64_t count);
    Md5Hash finish() const; // the hash of what was given; the state stays

private:
    void* handle_ = nullptr;
};

Md5Hash Md5Of(std::string_view bytes);

// CRC-32 as zlib computes it, which is the one PAR2 records for each slice.
std::uint32_t Crc32Update(std::uint32_t crc, const void* data, std::size_t count);
std::uint32_t Crc32Zeros(std::uint32_t crc, std::uint64_t count);

} // namespace tolvar::recovery
