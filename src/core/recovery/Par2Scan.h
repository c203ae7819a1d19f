#pragma once

#include "recovery/Par2Packets.h"

#include <string>
#include <vector>

namespace tolvar::recovery {

// The packets of one PAR2 file that check out, found the way a damaged file
// must be read: a packet whose header or MD5 is wrong is passed over and the
// next magic number searched for from there.
struct ScannedPacket {
    Md5Hash setId{};
    PacketType type = PacketType::Unknown;
    std::string body;            // for every type but recovery slices
    std::int64_t bodyOffset = 0; // where the body starts in the file
    std::uint64_t bodyBytes = 0;
};

struct ScannedFile {
    std::vector<ScannedPacket> packets;
    bool damaged = false; // something in it did not check out
};

// With `checkRecoveryData` a recovery slice's MD5 is checked (reading it
// whole); without, it is taken on its header. Throws tolvar::Error when the
// file cannot be read.
ScannedFile ScanPar2File(const std::string& path, bool checkRecoveryData);

} // namespace tolvar::recovery
