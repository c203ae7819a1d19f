#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>

namespace tolvar::cli {

enum class Command { Split, Join, Verify, Repair, AnalyzeSplit, AnalyzeJoin };

// The word for standard input (split) or standard output (join -o).
inline constexpr const char* StandardStream = "-";

// One call of the program, as its arguments ask for it. Paths are kept as
// typed; they are made absolute where a run starts.
struct Invocation {
    Command command = Command::Split;
    std::string path;       // FILE ("-": standard input), or FIRST_CHUNK for a join
    std::string destFolder; // --dest DIR; empty: the folder of `path`
    std::string outputPath; // join --output FILE ("-": standard output); empty: named after the chunks
    std::string name;       // split --name NAME: the chunks' name when reading standard input
    std::int64_t chunkBytes = 0;
    std::int64_t parts = 0;      // --number N: N parts of one size; 0: by chunkBytes
    bool plain = false;          // --plain
    bool createBatch = false;    // --batch
    bool createScript = false;   // --script
    bool createChecksum = false; // --checksum
    std::int64_t recovery = 0;   // --recovery N
    bool deleteChunks = false;   // --delete
    bool verify = true;          // not --no-verify
    bool allowShort = false;     // --allow-short
    bool assumeYes = false;      // --yes
    bool quiet = false;          // --quiet
};

// Reads the arguments. When they call for no run (--help, --version) or are
// not usable, the matter is reported on `out` or `err` and the exit status is
// returned instead.
std::variant<Invocation, int> ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The command nearest to a mistyped `word` ("spilt" -> "split"); empty when
// none is near enough to be what was meant.
std::string ClosestCommand(const std::string& word);

} // namespace tolvar::cli
