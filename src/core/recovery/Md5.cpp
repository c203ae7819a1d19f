/*
 * Keeps running MD5 states in libgcrypt handles and running CRC-32 values with zlib. Each Md5
 * object owns one handle from construction to destruction, and copying the object duplicates the
 * state, so that both can be fed on separately. Runs of zeros are fed from a shared constant
 * block, which gives the same result as real zero bytes without the caller having to hold them.
 */
#include "recovery/Md5.h"

#include "copy/Digest.h"

#include <gcrypt.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tolvar::recovery {

namespace {

const unsigned char Zeros[64 * 1024] = {};

} // namespace

Md5::Md5() {
    // libgcrypt has to be initialised before the first handle is opened.
    InitialiseGcrypt();
    gcry_md_hd_t handle = nullptr;
    if (gcry_md_open(&handle, GCRY_MD_MD5, 0) != 0)
        throw std::runtime_error("libgcrypt offers no MD5");
    handle_ = handle;
}

Md5::Md5(const Md5& other) {
    gcry_md_hd_t handle = nullptr;
    if (gcry_md_copy(&handle, static_cast<gcry_md_hd_t>(other.handle_)) != 0)
        throw std::runtime_error("libgcrypt cannot copy an MD5 state");
    handle_ = handle;
}

Md5::~Md5() {
    gcry_md_close(static_cast<gcry_md_hd_t>(handle_));
}

void Md5::update(const void* data, std::size_t count) {
    gcry_md_write(static_cast<gcry_md_hd_t>(handle_), data, count);
}

void Md5::updateZeros(std::uint64_t count) {
    // 150000 zeros go in as 65536, 65536 and 18928 bytes; a count of 0 leaves the state as it was.
    while (count > 0) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof Zeros));
        update(Zeros, piece);
        count -= piece;
    }
}

Md5Hash Md5::finish() const {
    // Reading a digest ends the state, so the copy is read.
    gcry_md_hd_t copy = nullptr;
    if (gcry_md_copy(&copy, static_cast<gcry_md_hd_t>(handle_)) != 0)
        throw std::runtime_error("libgcrypt cannot copy an MD5 state");
    Md5Hash hash{};
    // The digest lies in memory that belongs to the handle, so it is copied out before the close.
    std::memcpy(hash.data(), gcry_md_read(copy, GCRY_MD_MD5), hash.size());
    gcry_md_close(copy);
    return hash;
}

Md5Hash Md5Of(std::string_view bytes) {
    Md5 md5;
    md5.update(bytes);
    return md5.finish();
}

std::uint32_t Crc32Update(std::uint32_t crc, const void* data, std::size_t count) {
    const auto* p = static_cast<const unsigned char*>(data);
    uLong value = crc;
    while (count > 0) { // zlib counts in unsigned int
        const auto piece = static_cast<uInt>(std::min<std::size_t>(count, 1u << 30));
        // What comes back is the finished CRC of the bytes so far and also the start value for the
        // next piece; a new run starts at 0.
        value = crc32(value, p, piece);
        p += piece;
        count -= piece;
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t Crc32Zeros(std::uint32_t crc, std::uint64_t count) {
    while (count > 0) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof Zeros));
        crc = Crc32Update(crc, Zeros, piece);
        count -= piece;
    }
    return crc;
}

} // namespace tolvar::recovery
