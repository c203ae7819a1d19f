#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    // Join: what the chunks and the joined file were checked against.
    std::string checksumFile;        // empty: nothing was checked
    std::string checksumKind;        // "SHA-256" or "CRC-32"
    std::int64_t chunksVerified = 0; // chunks whose own checksum matched
    bool wholeVerified = false;      // the joined file's checksum matched
    std::string recordedName;        // the name a .crc file records for the file
    // Join: chunks rebuilt from the series' PAR2 recovery files first.
    std::string recoveryFile;             // NAME.par2; empty when none was used
    std::vector<std::string> rebuilt;     // the chunks rebuilt
    std::vector<std::string> keptDamaged; // where the damaged chunks were kept
    // Signs of a damaged series that did not stop the run.
    std::vector<std::string> warnings;
    // Join with delete: the chunks that could not be deleted, in order.
    std::vector<std::string> undeletedChunks;
};

} // namespace tolvar
