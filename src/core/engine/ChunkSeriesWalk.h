#pragma once

#include "engine/EngineRun.h"
#include "rules/ChunkNames.h"
#include "rules/PathRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvar {

// Finds the chunks of a join one after another, in the order the join reads
// them: counting up from the series' first number until a number has no file,
// and asking for the disk of every chunk when the series lies on a floppy
// drive (once more for the number after the last, where OK ends the series).
//
// The chunks the join knows of up front must all be there when their turn
// comes: those a checksum file lists (the series is then exactly those), or
// those found when the join began (the series may go on past them). A missing
// one is an error, never the end of the series.
class ChunkSeriesWalk {
public:
    enum class Known { Found, Listed };

    ChunkSeriesWalk(const ChunkSeries& series, const PathRules& rules, bool floppy)
        : series_(series), rules_(rules), floppy_(floppy), number_(series.firstNumber - 1) {}

    // `chunks` are the first chunks' paths; `listedIn` names the checksum file
    // that lists them when `known` is Listed.
    void expect(std::vector<std::string> chunks, Known known, std::string listedIn = {});

    // The next chunk's path; nothing at the end of the series, or when the
    // user cancelled at the disk prompt (the run is then cancelled). Throws
    // tolvar::Error when a known chunk is missing.
    std::optional<std::string> next(EngineRun& run);

private:
    bool askForDisk(EngineHost& host, const std::string& chunkPath) const;
    [[noreturn]] void throwMissing(const std::string& chunkPath) const;

    const ChunkSeries& series_;
    const PathRules& rules_;
    const bool floppy_;
    std::int64_t number_;
    std::size_t walked_ = 0;
    std::vector<std::string> expected_;
    Known known_ = Known::Found;
    std::string listedIn_;
};

// The chunks of the series that are there now, up to the first gap, with
// their sizes (-1 for one that cannot be sized).
struct FoundChunk {
    std::string path;
    std::int64_t size = 0;
};
std::vector<FoundChunk> FindSeries(const ChunkSeries& series, const PathRules& rules);
// The bytes a join of `chunks` reads. A chunk that cannot be sized (no read
// access, locked) still belongs to the series, and adds nothing.
std::int64_t SeriesBytes(const std::vector<FoundChunk>& chunks);

// The numbers above `after` that chunks of the series have in the first
// chunk's folder, written in the series' style, in rising order.
std::vector<std::int64_t> ChunkNumbersAbove(const ChunkSeries& series, const PathRules& rules, std::int64_t after);
// The lowest of them; nothing when there is none. A series found up to a gap
// with such a chunk beyond it has lost a chunk, and does not end there.
std::optional<std::int64_t> NextChunkAbove(const ChunkSeries& series, const PathRules& rules, std::int64_t after);

// Every chunk but the last that is shorter than the first: in a series a
// split made, only the last chunk is, so a shorter one was most likely cut
// short on its way.
std::vector<std::string> ShortChunks(const std::vector<FoundChunk>& chunks);
// A warning for each of ShortChunks().
std::vector<std::string> ShortChunkWarnings(const std::vector<FoundChunk>& chunks);

} // namespace tolvar
