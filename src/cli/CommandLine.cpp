#include "CommandLine.h"

#include "ChunkSize.h"
#include "ExitStatus.h"
#include "text/AppInfo.h"
#include "text/Messages.h"
#include "text/TextRules.h"

#include <CLI/CLI.hpp>

#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvar::cli {

namespace {

constexpr const char* ProgramName = "tolvar-split";

struct SynopsisLine {
    std::string_view command; // empty: the program's own options
    std::string_view line;
};

constexpr std::array<SynopsisLine, 7> Synopsis{{
    {"split", "tolvar-split split FILE [-d DIR] [-s SIZE | -p PRESET] [--plain] [--batch] [--checksum] [--recovery N] "
              "[-y] [-q]"},
    {"join", "tolvar-split join FIRST_CHUNK [-d DIR] [--delete] [--no-verify] [--allow-short] [-y] [-q]"},
    {"verify", "tolvar-split verify FIRST_CHUNK"},
    {"repair", "tolvar-split repair FIRST_CHUNK [-q]"},
    {"analyze", "tolvar-split analyze FILE [-s SIZE | -p PRESET]"},
    {"analyze", "tolvar-split analyze --join FIRST_CHUNK"},
    {"", "tolvar-split --help | --version"},
}};

constexpr const char* SizeNotes = "SIZE is a whole number of KiB (-s 1413) or a number with K, M or G in binary\n"
                                  "units (-s 64K, -s 700M, -s 4G), at least 32 KiB. PRESET is 1.44, 1.2, 720 or\n"
                                  "360 (1413, 1178, 706 or 353 KiB); the default is 1.44.\n";

constexpr const char* DirNotes = "DIR defaults to the folder of FILE or FIRST_CHUNK; a missing DIR is created\n"
                                 "with its parents.\n";

// Only the interruptions the platform has: Windows sends no signals but
// Ctrl+C, Ctrl+Break and the closing of the console.
#ifdef _WIN32
constexpr const char* ExitNotes = "Exit status: 0 success; 1 failure, aborted join, refused input or a chunk that\n"
                                  "does not match its checksum; 2 usage error; 130 cancelled (Ctrl+C, Ctrl+Break\n"
                                  "or closing the console).\n";
#else
constexpr const char* ExitNotes = "Exit status: 0 success; 1 failure, aborted join, refused input or a chunk that\n"
                                  "does not match its checksum; 2 usage error; 130 cancelled (Ctrl-C, SIGTERM,\n"
                                  "SIGHUP or SIGQUIT).\n";
#endif

constexpr const char* ChecksumNotes =
    "With --checksum the split writes FILE.sha256 beside the chunks, in the format of\n"
    "sha256sum. A join checks every chunk and the joined file against it whenever\n"
    "it lies beside FIRST_CHUNK (or a .crc file of the same name, as commander-style\n"
    "file managers write).\n";

constexpr const char* SeriesNotes = "A series that is not whole is not joined: a chunk missing while chunks numbered\n"
                                    "above it are there, a chunk after the last one FILE.sha256 lists, or (unless\n"
                                    "--allow-short) a chunk other than the last that is shorter than the first.\n";

constexpr const char* RecoveryNotes = "With --recovery N the split also writes PAR2 recovery files, FILE.par2 and\n"
                                      "FILE.volA+B.par2, that rebuild any N lost or damaged chunks; the PAR2 tools\n"
                                      "(par2 verify FILE.par2, par2 repair FILE.par2) read them too. A join rebuilds\n"
                                      "missing or damaged chunks from them by itself; a damaged chunk is kept as\n"
                                      "CHUNK.damaged beside the rebuilt one.\n";

// CLI11 describes usage from the options it knows; this program shows its
// synopsis lines instead, all of them for the program, a command's own for it.
class SynopsisFormatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App* app, std::string) const override {
        const bool whole = app->get_parent() == nullptr;
        std::string text = "Usage:\n";
        for (const SynopsisLine& entry : Synopsis) {
            if (whole || entry.command == app->get_name()) {
                text.append("  ").append(entry.line).append("\n");
            }
        }
        return text;
    }
    std::string make_description(const CLI::App* app) const override { return app->get_description() + "\n\n"; }
    // An option shows its value's name alone; what it excludes and the values
    // it takes are said in its description.
    std::string make_option_opts(const CLI::Option* option) const override {
        if (option->get_positional() || option->get_type_name().empty()) {
            return {};
        }
        return " " + option->get_type_name();
    }
};

std::string VersionText() {
    return std::string(ProgramName) + " " + AppVersion;
}

std::string UsageFailureText(const std::string& message) {
    return std::string(ProgramName) + ": " + message + "\nRun with --help for more information.\n";
}

std::string UsageFailure(const CLI::App*, const CLI::Error& error) {
    return UsageFailureText(error.what());
}

int UsageError(std::ostream& err, const std::string& message) {
    err << UsageFailureText(message);
    return ExitUsage;
}

const CLI::Validator
    NotEmpty([](std::string& text) { return text.empty() ? std::string("the text is empty") : std::string(); }, "");

// Options shared by the split and its analysis.
struct SizeOptions {
    std::string size;
    std::string preset;
    CLI::Option* sizeOption = nullptr;
    CLI::Option* presetOption = nullptr;

    void addTo(CLI::App& command) {
        sizeOption = command.add_option("-s", size, "Chunk size (see SIZE below)")->type_name("SIZE");
        presetOption = command.add_option("-p", preset, "Floppy preset: 1.44, 1.2, 720 or 360 (default 1.44)")
                           ->type_name("PRESET")
                           ->check(CLI::IsMember(PresetNames()).description(""));
        sizeOption->excludes(presetOption);
    }
    // The chunk size in KiB; nothing when SIZE is not a valid size.
    std::optional<std::int64_t> chunkKB() const {
        if (sizeOption->count() > 0) {
            return ParseChunkSizeKB(size);
        }
        return PresetChunkKB(presetOption->count() > 0 ? preset : DefaultPreset);
    }
};

CLI::App* AddCommand(CLI::App& app, std::string name, std::string description) {
    CLI::App* command = app.add_subcommand(std::move(name), std::move(description));
    command->group("Commands");
    return command;
}

struct Parser {
    CLI::App app{"Splits a file into numbered chunks of a chosen size, and joins such a series back.", ProgramName};
    Invocation invocation;
    CLI::App* split = nullptr;
    CLI::App* join = nullptr;
    CLI::App* verify = nullptr;
    CLI::App* repair = nullptr;
    CLI::App* analyze = nullptr;
    SizeOptions splitSize;
    SizeOptions analyzeSize;
    CLI::Option* analyzeJoin = nullptr;
    bool joinCensus = false;

    Parser() {
        // Set before the commands are added, which copy them.
        app.formatter(std::make_shared<SynopsisFormatter>());
        app.failure_message(UsageFailure);
        app.allow_windows_style_options(false);
        app.set_help_flag("--help", "Show this help and exit");
        app.set_version_flag("--version", VersionText(), "Show the version and exit");
        // A missing command is reported after the parse, so that an unknown
        // word is named as such rather than taken for a missing command.
        app.require_subcommand(0, 1);
        app.footer(std::string(SizeNotes) + "\n" + DirNotes + "\n" + ChecksumNotes + "\n" + RecoveryNotes + "\n" +
                   ExitNotes + "\n" + "Run \"tolvar-split COMMAND --help\" for the options of a command.\n");
        addSplit();
        addJoin();
        addVerify();
        addRepair();
        addAnalyze();
    }

    void addSplit() {
        split = AddCommand(app, "split", "Split FILE into numbered chunks");
        split->add_option("FILE", invocation.path, "The file to split")->required()->check(NotEmpty);
        split->add_option("-d", invocation.destFolder, "Folder for the chunks (default: the folder of FILE)")
            ->type_name("DIR")
            ->check(NotEmpty);
        splitSize.addTo(*split);
        split->add_flag("--plain", invocation.plain, "Plain chunk numbers (FILE.1, FILE.2, ...), not FILE.001");
        split->add_flag("--batch", invocation.createBatch, "Write the join batch script FILE.bat beside the chunks");
        split->add_flag("--checksum", invocation.createChecksum,
                        "Write FILE.sha256 beside the chunks: the SHA-256 of every chunk and of FILE");
        split
            ->add_option("--recovery", invocation.recovery,
                         "Write PAR2 recovery files FILE.par2 and FILE.volA+B.par2 that rebuild any N lost chunks")
            ->type_name("N")
            ->check(CLI::Range(std::int64_t{0}, std::int64_t{65535}).description(""));
        split->add_flag("-y", invocation.assumeYes, "Answer OK to every insert-disk prompt");
        split->add_flag("-q", invocation.quiet, "Show no progress");
        split->footer(std::string(SizeNotes) + "\n" + DirNotes + "\n" + ChecksumNotes + "\n" + RecoveryNotes + "\n" +
                      ExitNotes);
    }

    void addJoin() {
        join = AddCommand(app, "join", "Join the chunk series that starts at FIRST_CHUNK");
        join->add_option("FIRST_CHUNK", invocation.path,
                         "The first chunk: FILE.001 (or FILE.000) for padded numbers, FILE.1 for plain ones")
            ->required()
            ->check(NotEmpty);
        join->add_option("-d", invocation.destFolder, "Folder for the joined file (default: the folder of FIRST_CHUNK)")
            ->type_name("DIR")
            ->check(NotEmpty);
        join->add_flag("--delete", invocation.deleteChunks, "Delete the chunks after a successful join");
        join->add_flag(
            "--no-verify", [this](std::int64_t) { invocation.verify = false; },
            "Do not check the chunks against a checksum file beside them");
        join->add_flag("--allow-short", invocation.allowShort,
                       "Join even when a chunk other than the last is shorter than the first");
        join->add_flag("-y", invocation.assumeYes, "Answer OK to every insert-disk prompt");
        join->add_flag("-q", invocation.quiet, "Show no progress");
        join->footer(std::string(DirNotes) + "\n" + SeriesNotes + "\n" + ChecksumNotes + "\n" + RecoveryNotes + "\n" +
                     ExitNotes);
    }

    void addVerify() {
        verify = AddCommand(app, "verify", "Check the chunks of a series against its checksum file, without joining");
        verify->add_option("FIRST_CHUNK", invocation.path, "The first chunk of the series")
            ->required()
            ->check(NotEmpty);
        verify->footer("The checksum file is FILE.sha256 beside the chunks, FILE being FIRST_CHUNK without its last\n"
                       "extension. Its line for the whole file is checked on the chunks read in order, as a\n"
                       "join reads them. Exit status: 0 everything listed matches; 1 a chunk is missing or\n"
                       "does not match (each is named), the joined file would not match, there is nothing to\n"
                       "check, or there is no checksum file; 2 usage error.\n");
    }

    void addRepair() {
        repair =
            AddCommand(app, "repair", "Rebuild missing or damaged chunks from the series' PAR2 files, without joining");
        repair->add_option("FIRST_CHUNK", invocation.path, "The first chunk of the series")
            ->required()
            ->check(NotEmpty);
        repair->add_flag("-q", invocation.quiet, "Show no progress");
        repair->footer("The recovery files are FILE.par2 and FILE.volA+B.par2 beside the chunks. A missing chunk is\n"
                       "written under its name; a damaged one is first renamed CHUNK.damaged. Exit status: 0 every\n"
                       "chunk is intact or was rebuilt; 1 too little recovery data (nothing is changed), or no\n"
                       "recovery files; 2 usage error.\n");
    }

    void addAnalyze() {
        analyze = AddCommand(app, "analyze", "Show what a split of FILE would make, or count a chunk series");
        analyze
            ->add_option("FILE", invocation.path,
                         "The file to split; with --join, the first chunk of the series to count")
            ->required()
            ->check(NotEmpty);
        analyzeJoin =
            analyze->add_flag("--join", joinCensus, "Count the chunk series that starts at FILE and its size");
        analyzeSize.addTo(*analyze);
        analyzeJoin->excludes(analyzeSize.sizeOption);
        analyzeJoin->excludes(analyzeSize.presetOption);
        analyze->footer(SizeNotes);
    }

    // After a successful parse: the command and its chunk size.
    std::variant<Invocation, int> finish(std::ostream& err) {
        const SizeOptions* size = nullptr;
        if (app.get_subcommands().empty()) {
            return UsageError(err, "A command is required: split, join, verify, repair or analyze");
        }
        if (split->parsed()) {
            invocation.command = Command::Split;
            size = &splitSize;
        } else if (join->parsed()) {
            invocation.command = Command::Join;
        } else if (verify->parsed()) {
            invocation.command = Command::Verify;
        } else if (repair->parsed()) {
            invocation.command = Command::Repair;
        } else if (joinCensus) {
            invocation.command = Command::AnalyzeJoin;
        } else {
            invocation.command = Command::AnalyzeSplit;
            size = &analyzeSize;
        }
        if (size != nullptr) {
            const std::optional<std::int64_t> kb = size->chunkKB();
            if (!kb) {
                return UsageError(err, messages::InvalidChunkSize(size->size));
            }
            invocation.chunkKB = *kb;
        }
        return invocation;
    }
};

} // namespace

std::variant<Invocation, int> ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                               std::ostream& err) {
    Parser parser;
    // Windows programs show their help for "/?".
    std::vector<const char*> args(argv, argv + argc);
#ifdef _WIN32
    for (std::size_t i = 1; i < args.size(); ++i)
        if (std::string_view(args[i]) == "/?")
            args[i] = "--help";
#endif
    try {
        parser.app.parse(static_cast<int>(args.size()), args.data());
    } catch (const CLI::ParseError& error) {
        const int status = parser.app.exit(error, out, err);
        return status == 0 ? ExitSuccess : ExitUsage;
    }
    return parser.finish(err);
}

} // namespace tolvar::cli
