/*
 * Computes SHA-256 through libgcrypt and CRC-32 through zlib behind one interface, so callers need
 * not know which library is at work. Bytes are fed in pieces, and finishing returns the hex text
 * and resets the state, which lets one object serve a series of chunks. Runs of zeros pass through
 * the same update path as real data.
 */
#include "copy/Digest.h"

#include <gcrypt.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace tolvar {

// libgcrypt wants to be told once, before any use, that the program needs
// no secure memory for its keys: it holds none.
void InitialiseGcrypt() {
    static std::once_flag once;
    // If the version check throws, the once flag stays unset and the next call tries again.
    std::call_once(once, [] {
        if (!gcry_check_version(GCRYPT_VERSION))
            throw std::runtime_error("libgcrypt is older than the one the program was built with");
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    });
}

namespace {

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High half first: the byte 0xA7 becomes "a7".
        text += Digits[bytes[i] >> 4];
        text += Digits[bytes[i] & 0x0F];
    }
    return text;
}

class Sha256 final : public Digest {
public:
    Sha256() {
        InitialiseGcrypt();
        if (gcry_md_open(&handle_, GCRY_MD_SHA256, 0) != 0)
            throw std::runtime_error("libgcrypt offers no SHA-256");
    }
    ~Sha256() override { gcry_md_close(handle_); }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(const unsigned char* data, std::size_t count) override { gcry_md_write(handle_, data, count); }
    std::string finish() override {
        // The bytes read belong to the handle, so they are turned into text before the reset wipes
        // them.
        std::string hex = Hex(gcry_md_read(handle_, GCRY_MD_SHA256), 32);
        gcry_md_reset(handle_);
        return hex;
    }

private:
    gcry_md_hd_t handle_ = nullptr;
};

class Crc32 final : public Digest {
public:
    void update(const unsigned char* data, std::size_t count) override {
        while (count > 0) { // zlib counts in unsigned int
            // Pieces of at most 1 GiB fit that type; 2.5 GiB goes through as 1, 1 and 0.5 GiB.
            const auto piece = static_cast<uInt>(std::min<std::size_t>(count, 1u << 30));
            crc_ = crc32(crc_, data, piece);
            data += piece;
            count -= piece;
        }
    }
    std::string finish() override {
        // Eight digits and the terminating null; the format pads with zeros, so 0x1a2b gives
        // "00001a2b".
        char text[9];
        std::snprintf(text, sizeof text, "%08lx", crc_);
        crc_ = crc32(0L, Z_NULL, 0);
        return text;
    }

private:
    uLong crc_ = crc32(0L, Z_NULL, 0);
};

} // namespace

void Digest::updateZeros(std::int64_t count) {
    // One shared block of zeros stands in for a hole of any length: 150,000 zeros are hashed as
    // 65,536, 65,536 and 18,928.
    static const unsigned char zeros[64 * 1024] = {};
    while (count > 0) {
        const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(count, sizeof zeros));
        update(zeros, piece);
        count -= static_cast<std::int64_t>(piece);
    }
}

std::unique_ptr<Digest> MakeSha256() {
    return std::make_unique<Sha256>();
}

std::unique_ptr<Digest> MakeCrc32() {
    return std::make_unique<Crc32>();
}

} // namespace tolvar
