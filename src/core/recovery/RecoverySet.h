#pragma once

#include "recovery/Par2Packets.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolvar::recovery {

// A recovery slice found intact in one of the set's files.
struct RecoverySliceAt {
    std::string path;
    std::int64_t dataOffset = 0; // where its slice-size bytes start
    std::uint32_t exponent = 0;
};

// What the PAR2 files of a series hold, taken from whichever packets are
// intact: a damaged or missing file costs only what it alone held.
struct LoadedSet {
    std::string indexPath; // NAME.par2, the name the user knows the set by
    SetDescription description;
    std::vector<RecoverySliceAt> recovery; // one per exponent
    std::vector<std::string> damagedFiles; // PAR2 files with packets that did not check out
};

// Reads NAME.par2 and NAME.vol*.par2 (`folderAndName`: the series' folder
// and the split file's name); nothing when there is none. With
// `checkRecoveryData` each recovery slice's MD5 is checked, which reads the
// volumes whole; without, a slice is taken on its header. Throws
// tolvar::Error when the files exist but describe no complete set.
std::optional<LoadedSet> LoadRecoverySet(const std::string& folderAndName, bool checkRecoveryData);

// The state of one chunk of the set.
struct ChunkState {
    enum class Kind { Intact, Missing, Damaged };
    std::size_t file = 0; // in the set's description
    std::string path;
    Kind kind = Kind::Intact;
    std::string reason; // for a damaged chunk
};

// Every chunk of the set, in the order of the series (shorter names first,
// then by name: .9 before .10).
struct SetCheck {
    std::vector<ChunkState> chunks;
    std::uint64_t slicesNeeded = 0;    // input slices of the chunks that are missing or damaged
    std::uint64_t slicesAvailable = 0; // intact recovery slices

    std::vector<const ChunkState*> bad() const;
    bool intact() const { return slicesNeeded == 0; }
    bool repairable() const { return slicesNeeded <= slicesAvailable; }
};

using CheckProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>; // false cancels

// Checks every chunk the set describes, beside the index: its size and MD5.
// The chunks are spread over the processor's cores. Nothing when cancelled.
std::optional<SetCheck> CheckChunks(const LoadedSet& set, const CheckProgress& progress);

// "Chunk file "x.003" is missing." / "... is damaged: REASON."
std::string DescribeBadChunk(const ChunkState& chunk);
// The error of a set with too little recovery data: the chunks that are bad,
// and how many more recovery slices would rebuild them.
std::string TooLittleRecoveryText(const LoadedSet& set, const SetCheck& check);

struct Rebuilt {
    std::vector<std::string> chunks;      // rebuilt, in the order of the series
    std::vector<std::string> keptDamaged; // where each damaged chunk was kept: CHUNK.damaged
};

// Rebuilds the missing and damaged chunks of `check`. A missing chunk is
// written under its own name; a damaged one is first renamed CHUNK.damaged
// (CHUNK.damaged.2, ... when that name is taken), never overwritten, and the
// rebuilt chunk takes its name. Each rebuilt chunk is checked against its
// MD5 before it gets its name. Nothing is written when the set holds too
// little recovery data (tolvar::Error with TooLittleRecoveryText), or when a
// rebuilt chunk does not check out (tolvar::Error); nothing when cancelled.
std::optional<Rebuilt> RebuildChunks(const LoadedSet& set, const SetCheck& check, const CheckProgress& progress);

} // namespace tolvar::recovery
