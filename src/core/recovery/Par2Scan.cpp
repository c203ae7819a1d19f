/*
 * Walks a PAR2 file from its start, packet by packet. Where packetAt accepts what it finds, the
 * scan moves on by the packet's length; where it refuses, the file is marked damaged and nextMagic
 * looks for the next possible start. Accepted packets of known types gather in result_ in file
 * order, repeats included. scan moves that result out, so a Scanner serves for one scan.
 */
#include "recovery/Par2Scan.h"

#include "files/FileIO.h"

#include <algorithm>
#include <cstring>

namespace tolvar::recovery {

namespace {

constexpr std::string_view Magic("PAR2\0PKT", 8);
// Larger packets than this are no critical packet of any set this program reads.
constexpr std::uint64_t MaxCriticalPacket = 64 * 1024 * 1024;

PacketType TypeOf(std::string_view name) {
    // Cuts each type's name out of bytes 48 to 63 of an empty packet, so that the names need no
    // second list here.
    for (const PacketType type : {PacketType::Main, PacketType::FileDescription, PacketType::SliceChecksums,
                                  PacketType::RecoverySlice, PacketType::Creator})
        if (PacketOf(Md5Hash{}, type, {}).substr(48, 16) == name)
            return type;
    return PacketType::Unknown;
}

class Scanner {
public:
    Scanner(const std::string& path, bool checkRecoveryData)
        : file_(path), size_(file_.sizeAtOpen()), checkRecovery_(checkRecoveryData) {}

    ScannedFile scan() {
        std::int64_t at = 0;
        while (at + static_cast<std::int64_t>(PacketHeaderBytes) <= size_) {
            const std::int64_t length = packetAt(at);
            if (length > 0) {
                at += length;
                continue;
            }
            result_.damaged = true;
            // Starting one byte further on keeps the scan moving when the refused place itself
            // begins with a magic number.
            at = nextMagic(at + 1);
        }
        // A rest of fewer than 64 bytes cannot hold a packet and counts as damage; an empty file
        // does not.
        if (at != size_)
            result_.damaged = true;
        return std::move(result_);
    }

private:
    std::string readAt(std::int64_t at, std::size_t count) {
        std::string bytes(count, '\0');
        bytes.resize(file_.readAt(at, bytes.data(), count));
        return bytes;
    }

    // The length of the packet that checks out at `at`, 0 when none does.
    std::int64_t packetAt(std::int64_t at) {
        const std::string header = readAt(at, PacketHeaderBytes);
        if (header.size() != PacketHeaderBytes || std::string_view(header).substr(0, 8) != Magic)
            return 0;
        const std::uint64_t length = GetU64(header, 8);
        // Checked before anything is read by it, so a broken length cannot ask for more than the
        // file has left. The lower bound also keeps the subtractions of 32 and 64 below from
        // wrapping.
        if (length < PacketHeaderBytes || length % 4 != 0 || length > static_cast<std::uint64_t>(size_ - at))
            return 0;
        ScannedPacket packet;
        std::memcpy(packet.setId.data(), header.data() + 32, 16);
        packet.type = TypeOf(std::string_view(header).substr(48, 16));
        packet.bodyOffset = at + static_cast<std::int64_t>(PacketHeaderBytes);
        packet.bodyBytes = length - PacketHeaderBytes;
        Md5Hash expected;
        std::memcpy(expected.data(), header.data() + 16, 16);
        // Recovery slices can be large, so they are hashed in pieces, and just when asked for,
        // instead of being held in memory.
        const bool streamed = packet.type == PacketType::RecoverySlice || length > MaxCriticalPacket;
        if (streamed) {
            if ((packet.type == PacketType::RecoverySlice && packet.bodyBytes < 4) ||
                (checkRecovery_ && hashOf(at + 32, length - 32) != expected))
                return 0;
            packet.body = readAt(packet.bodyOffset, 4); // the exponent
        } else {
            // The MD5 covers everything from the set ID at byte 32 on. Dropping the first 32 of
            // these bytes, set ID and type, leaves the body.
            const std::string hashed = readAt(at + 32, length - 32);
            if (Md5Of(hashed) != expected)
                return 0;
            packet.body = hashed.substr(32);
        }
        // A packet of unknown type is passed over by its length and does not mark the file as
        // damaged.
        if (packet.type != PacketType::Unknown)
            result_.packets.push_back(std::move(packet));
        return static_cast<std::int64_t>(length);
    }

    Md5Hash hashOf(std::int64_t at, std::uint64_t count) {
        Md5 md5;
        std::vector<char> buffer(1 << 20);
        while (count > 0) {
            const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer.size()));
            const std::size_t got = file_.readAt(at, buffer.data(), piece);
            if (got != piece)
                return {};
            md5.update(buffer.data(), got);
            at += static_cast<std::int64_t>(got);
            count -= got;
        }
        return md5.finish();
    }

    // The next place from `at` on where a packet could start; the end when none.
    std::int64_t nextMagic(std::int64_t at) {
        constexpr std::size_t Window = 1 << 20;
        while (at < size_) {
            const std::string bytes = readAt(at, Window);
            const auto found = bytes.find(Magic);
            if (found != std::string::npos)
                return at + static_cast<std::int64_t>(found);
            if (bytes.size() < Window)
                break;
            // The windows overlap by 7 bytes, so a magic number cut by the end of one is found
            // whole in the next, which begins at the first start not yet tried.
            at += static_cast<std::int64_t>(Window - Magic.size() + 1);
        }
        return size_;
    }

    // Must stay declared before size_, which is initialised from it.
    InputFile file_;
    const std::int64_t size_;
    const bool checkRecovery_;
    ScannedFile result_;
};

} // namespace

ScannedFile ScanPar2File(const std::string& path, bool checkRecoveryData) {
    return Scanner(path, checkRecoveryData).scan();
}

} // namespace tolvar::recovery
