#pragma once

#include "ChunkNames.h"
#include "EngineRun.h"
#include "PathRules.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tolvar {

// Finds the chunks of a join one after another, in the order the join reads
// them: counting up from the series' first number until a number has no file,
// and asking for the disk of every chunk when the series lies on a floppy
// drive (once more for the number after the last, where OK ends the series).
class ChunkSeriesWalk {
public:
    ChunkSeriesWalk(const ChunkSeries& series, const PathRules& rules, bool floppy)
        : series_(series), rules_(rules), floppy_(floppy), number_(series.firstNumber - 1) {}

    // The next chunk's path; nothing at the end of the series, or when the
    // user cancelled at the disk prompt (the run is then cancelled).
    std::optional<std::string> next(EngineRun& run);

private:
    bool askForDisk(EngineHost& host, const std::string& chunkPath) const;

    const ChunkSeries& series_;
    const PathRules& rules_;
    const bool floppy_;
    std::int64_t number_;
};

} // namespace tolvar
