#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>

namespace tolvar::cli {

enum class Command { Split, Join, Verify, Repair, AnalyzeSplit, AnalyzeJoin };

// One call of the program, as its arguments ask for it. Paths are kept as
// typed; they are made absolute where a run starts.
struct Invocation {
    Command command = Command::Split;
    std::string path;       // FILE, or FIRST_CHUNK for a join
    std::string destFolder; // -d DIR; empty: the folder of `path`
    std::int64_t chunkKB = 0;
    bool plain = false;          // --plain
    bool createBatch = false;    // --batch
    bool createChecksum = false; // --checksum
    std::int64_t recovery = 0;   // --recovery N
    bool deleteChunks = false;   // --delete
    bool verify = true;          // not --no-verify
    bool allowShort = false;     // --allow-short
    bool assumeYes = false;      // -y
    bool quiet = false;          // -q
};

// Reads the arguments. When they call for no run (--help, --version) or are
// not usable, the matter is reported on `out` or `err` and the exit status is
// returned instead.
std::variant<Invocation, int> ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace tolvar::cli
