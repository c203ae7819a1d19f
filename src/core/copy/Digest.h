#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tolvar {

// A running checksum over a stream of bytes.
class Digest {
public:
    virtual ~Digest() = default;
    virtual void update(const unsigned char* data, std::size_t count) = 0;
    // The checksum of everything given since the start, in lower-case hex;
    // the digest then starts afresh.
    virtual std::string finish() = 0;

    // `count` zero bytes, as a hole in a sparse file reads.
    void updateZeros(std::int64_t count);
    void update(std::string_view bytes) { update(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()); }
};

// SHA-256, by libgcrypt, which uses the processor's SHA instructions where
// there are any.
// Readies libgcrypt, once for the whole program, before its first use.
void InitialiseGcrypt();

std::unique_ptr<Digest> MakeSha256();
// CRC-32 as zlib computes it (the checksum of zip files), as 8 hex digits.
std::unique_ptr<Digest> MakeCrc32();

} // namespace tolvar
