#pragma once

#include <cstdint>
#include <string>

namespace tolvar {

enum class RunOutcome {
    Completed, // split done / join done
    Cancelled,
    Aborted,  // join: only one chunk found
    NotFound, // join: not even the first chunk of the series exists
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Completed;
    std::int64_t chunks = 0;     // chunks written (split) or joined (join)
    std::int64_t totalBytes = 0; // bytes copied
    std::string outputPath;      // join: the joined file
};

// The most chunks one split may make: chunk numbers are 16-bit.
constexpr std::int64_t MaxChunkCount = 65535;

} // namespace tolvar
