/*
 * Builds PAR2 packets as byte strings and computes the factors that tie input slices to recovery
 * slices. SealSet has to run first, once each file's first hash, length and name are filled in:
 * the IDs it sets go into the packet bodies, and the set ID into the headers. CriticalPackets then
 * joins the finished packets. A recovery packet is made in parts instead: StartRecoveryPacketHash
 * begins the MD5, the caller adds the slice, and RecoveryPacketHead takes the result.
 */
#include "recovery/Par2Packets.h"

#include "recovery/GaloisField.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace tolvar::recovery {

namespace {

// The length is given because the text holds a zero byte, at which a plain C string would end.
constexpr std::string_view Magic("PAR2\0PKT", 8);

// Each name fills the 16 bytes the header has for it. Unknown yields an empty view and must not
// reach PacketOf, whose header would come out 16 bytes short.
std::string_view TypeName(PacketType type) {
    switch (type) {
    case PacketType::Main: return std::string_view("PAR 2.0\0Main\0\0\0\0", 16);
    case PacketType::FileDescription: return std::string_view("PAR 2.0\0FileDesc", 16);
    case PacketType::SliceChecksums: return std::string_view("PAR 2.0\0IFSC\0\0\0\0", 16);
    case PacketType::RecoverySlice: return std::string_view("PAR 2.0\0RecvSlic", 16);
    case PacketType::Creator: return std::string_view("PAR 2.0\0Creator\0", 16);
    case PacketType::Unknown: break;
    }
    return {};
}

void PutHash(std::string& out, const Md5Hash& hash) {
    out.append(reinterpret_cast<const char*>(hash.data()), hash.size());
}

void PadTo4(std::string& out) {
    // The outer remainder turns 4 into 0: 61 bytes gain 3, while 64 gain none.
    out.append((4 - out.size() % 4) % 4, '\0');
}

std::string FileDescriptionBody(const SourceFile& file) {
    std::string body;
    PutHash(body, file.id);
    PutHash(body, file.hash);
    PutHash(body, file.hashFirst16k);
    PutU64(body, file.length);
    body += file.name;
    // The fields before the name take 56 bytes, so padding the body pads the name.
    PadTo4(body);
    return body;
}

std::string SliceChecksumsBody(const SourceFile& file) {
    std::string body;
    PutHash(body, file.id);
    // Each slice takes 20 bytes and carries no number, so its place in the list is what identifies
    // it.
    for (const SliceCheck& slice : file.slices) {
        PutHash(body, slice.md5);
        PutU32(body, slice.crc32);
    }
    return body;
}

// The exponents of 2 that make the input slices' constants, found once.
const std::vector<std::uint32_t>& ConstantLogs() {
    static const std::vector<std::uint32_t> logs = [] {
        std::vector<std::uint32_t> result;
        result.reserve(MaxInputSlices);
        // 65535 is 3 * 5 * 17 * 257, so 2 * 4 * 16 * 256 = 32768 numbers below it qualify, and the
        // loop ends before n gets there.
        for (std::uint32_t n = 1; result.size() < MaxInputSlices; ++n)
            if (std::gcd(n, GaloisField::Order) == 1)
                result.push_back(n);
        return result;
    }();
    return logs;
}

} // namespace

void PutU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutU64(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Goes from the highest byte down. The cast keeps bytes from 0x80 up from being sign-extended,
    // and the caller has to make sure that four bytes are there from `at` on.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint64_t GetU64(std::string_view bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

Md5Hash FileIdOf(const Md5Hash& hashFirst16k, std::uint64_t length, std::string_view name) {
    std::string input;
    PutHash(input, hashFirst16k);
    PutU64(input, length);
    input += name;
    return Md5Of(input);
}

std::string MainBody(const SetDescription& set) {
    std::string body;
    PutU64(body, set.sliceSize);
    PutU32(body, static_cast<std::uint32_t>(set.files.size()));
    for (const SourceFile& file : set.files)
        PutHash(body, file.id);
    return body;
}

void SealSet(SetDescription& set) {
    // The order of the steps counts: sorting needs the IDs, and the set ID is the MD5 of a body
    // that lists them as sorted. A later change to a name, length or first hash calls for sealing
    // again.
    for (SourceFile& file : set.files)
        file.id = FileIdOf(file.hashFirst16k, file.length, file.name);
    std::sort(set.files.begin(), set.files.end(), [](const SourceFile& a, const SourceFile& b) { return a.id < b.id; });
    set.setId = Md5Of(MainBody(set));
}

std::string PacketOf(const Md5Hash& setId, PacketType type, std::string_view body) {
    std::string hashed;
    PutHash(hashed, setId);
    hashed += TypeName(type);
    hashed += body;
    std::string packet(Magic);
    // The length takes in the header: a Main packet for 3 files has 64 + 60 = 124 bytes. The body
    // is not padded here, so it must come as a multiple of 4.
    PutU64(packet, PacketHeaderBytes + body.size());
    PutHash(packet, Md5Of(hashed));
    packet += hashed;
    return packet;
}

std::string CriticalPackets(const SetDescription& set, std::string_view creator) {
    std::string packets = PacketOf(set.setId, PacketType::Main, MainBody(set));
    for (const SourceFile& file : set.files) {
        packets += PacketOf(set.setId, PacketType::FileDescription, FileDescriptionBody(file));
        packets += PacketOf(set.setId, PacketType::SliceChecksums, SliceChecksumsBody(file));
    }
    std::string name(creator);
    PadTo4(name);
    packets += PacketOf(set.setId, PacketType::Creator, name);
    return packets;
}

std::uint64_t RecoveryPacketBytes(std::uint64_t sliceSize) {
    return PacketHeaderBytes + 4 + sliceSize;
}

Md5 StartRecoveryPacketHash(const Md5Hash& setId, std::uint32_t exponent) {
    // These bytes must stay in step with what PacketOf hashes, the exponent being the first four
    // bytes of the body.
    std::string start;
    PutHash(start, setId);
    start += TypeName(PacketType::RecoverySlice);
    PutU32(start, exponent);
    Md5 md5;
    md5.update(start);
    return md5;
}

std::string RecoveryPacketHead(const Md5Hash& setId, std::uint32_t exponent, std::uint64_t sliceSize,
                               const Md5Hash& packetHash) {
    std::string head(Magic);
    PutU64(head, RecoveryPacketBytes(sliceSize));
    PutHash(head, packetHash);
    PutHash(head, setId);
    head += TypeName(PacketType::RecoverySlice);
    PutU32(head, exponent);
    return head;
}

std::uint16_t InputFactor(std::uint32_t index, std::uint32_t exponent) {
    // A power of a power multiplies the exponents: index 3 stands for 2^7, so its factor in
    // recovery slice 2 is 2^14 = 0x4000. The 64-bit product cannot overflow; `index` must be below
    // MaxInputSlices.
    return GaloisField::powerOfTwo(std::uint64_t{ConstantLogs()[index]} * exponent);
}

} // namespace tolvar::recovery
