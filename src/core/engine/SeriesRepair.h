#pragma once

#include "engine/EngineHost.h"
#include "rules/PathRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvar {

// A series' PAR2 recovery files (NAME.par2 and NAME.volA+B.par2 beside the
// chunks, see recovery/RecoveryWriter.h) used before a join, or on their own
// by the command line's verify and repair.

// What a repair did.
struct SeriesRepair {
    std::string recoveryFile;             // NAME.par2; empty when the series has no recovery files
    std::vector<std::string> rebuilt;     // chunks rebuilt, in the order of the series
    std::vector<std::string> keptDamaged; // CHUNK.damaged: each damaged chunk, kept under a new name
    std::vector<std::string> warnings;    // recovery files too damaged to use
    bool cancelled = false;
};

// Checks every chunk the recovery files describe (its size and MD5, over
// the processor's cores) and rebuilds the missing and damaged ones. What is
// on disk afterwards:
// - all intact, or no recovery files: nothing changed. Recovery files too
//   damaged to describe the series are passed over with a warning: they
//   must not keep an intact series from being joined.
// - rebuilt: a missing chunk is back under its name; a damaged chunk was
//   renamed CHUNK.damaged (CHUNK.damaged.2, ... when taken) and the rebuilt
//   one has its name. The user's bytes are never overwritten.
// - too little recovery data, or recovery data that rebuilds a chunk that
//   does not match its MD5: nothing changed; tolvar::Error naming the bad
//   chunks and how many more recovery slices would be needed.
// - cancelled (`host` asked): nothing changed.
// Reports its status and progress through `host`; shows no message.
SeriesRepair RepairSeries(const std::string& firstChunk, EngineHost& host,
                          const PathRules& rules = PathRules::native());

// What verify says of a series by its recovery files.
struct SeriesRecoveryCheck {
    std::string recoveryFile;
    std::int64_t chunksChecked = 0;
    std::vector<std::string> problems;             // one line per missing or damaged chunk
    std::vector<std::string> damagedRecoveryFiles; // PAR2 files with damaged packets
    std::uint64_t slicesNeeded = 0;
    std::uint64_t slicesAvailable = 0;
    bool repairable() const { return slicesNeeded <= slicesAvailable; }
    // "2 chunks can be rebuilt from NAME.par2 (2 of its 3 recovery slices
    // needed)." or what is missing.
    std::string verdict() const;
};

// Nothing when the series has no recovery files. Throws tolvar::Error when
// they cannot be read or are too damaged to describe the series.
std::optional<SeriesRecoveryCheck> CheckSeriesRecovery(const std::string& firstChunk,
                                                       const PathRules& rules = PathRules::native());

// NAME of the series' recovery files: the first chunk's folder and the
// joined file's name.
std::string RecoveryBase(const std::string& firstChunk, const PathRules& rules = PathRules::native());

} // namespace tolvar
