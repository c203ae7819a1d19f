/*
 * Turns the program's arguments into an Invocation, or into an exit status once a help text, the
 * version or an error has been written. ParseCommandLine first holds the first word against the
 * command names, then builds a Parser, whose CLI11 options write straight into its members, and
 * runs the parse. After that finish() picks the command, checks the rules between options and
 * works out the chunk size. The options keep references to the Parser's members, so the Parser
 * must stay in place from its construction until finish() has returned.
 */
#include "CommandLine.h"

#include "ChunkSize.h"
#include "ExitStatus.h"
#include "text/AppInfo.h"
#include "text/Messages.h"
#include "text/TextRules.h"

#include <CLI/CLI.hpp>

#include <algorithm>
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

// UnknownCommand() and ClosestCommand() read this list, while Parser adds the subcommands by names
// of its own. A command added there and not here would be refused before CLI11 sees it.
constexpr std::array<std::string_view, 5> CommandNames{"split", "join", "verify", "repair", "analyze"};

// One usage line with the command it belongs to. A command with two forms has two entries, and the
// help shows them in the order of the table.
struct SynopsisLine {
    std::string_view command; // empty: the program's own options
    std::string_view line;
};

// The count is written out: one entry too many does not compile, and one too few leaves an empty
// entry that the program's help would show as an empty line.
constexpr std::array<SynopsisLine, 8> Synopsis{{
    {"split", "tolvar-split split FILE [-d DIR] [-s SIZE | -p PRESET | -n N] [--plain] [--batch] [--script] "
              "[--checksum] [--recovery N] [-y] [-q]"},
    {"split", "tolvar-split split - --name NAME [-d DIR] [-s SIZE | -p PRESET] [--plain] [--batch] [--script] "
              "[--checksum] [--recovery N] [-q]"},
    {"join", "tolvar-split join FIRST_CHUNK [-d DIR | -o FILE] [--delete] [--no-verify] [--allow-short] [-y] [-q]"},
    {"verify", "tolvar-split verify FIRST_CHUNK"},
    {"repair", "tolvar-split repair FIRST_CHUNK [-q]"},
    {"analyze", "tolvar-split analyze FILE [-s SIZE | -p PRESET | -n N]"},
    {"analyze", "tolvar-split analyze --join FIRST_CHUNK"},
    {"", "tolvar-split -h | --help | -V | --version"},
}};

// Text only: the figures that count are in ChunkSize.h and ChunkSize.cpp, and a new preset or
// limit there has to be written here and in the description of -p as well.
constexpr const char* SizeNotes = "SIZE is a number of KiB (-s 1413) or a number with a unit: K, M, G or T (also\n"
                                  "KiB, MiB, GiB, TiB) in binary units, KB, MB, GB or TB in decimal ones; it may\n"
                                  "have a fraction (-s 1.5M, -s 700MB, -s 4G). A chunk holds at least 32 KiB.\n"
                                  "PRESET is a floppy disk, 1.44, 1.2, 720 or 360 (1413, 1178, 706 or 353 KiB;\n"
                                  "the default is 1.44), or fat32 (4,294,963,200 bytes, the largest FAT32 file\n"
                                  "in whole 4 KiB clusters), cd (700 MiB), dvd (4,480 MiB, a single-layer DVD\n"
                                  "less room for its file system) or email (17 MiB, which base64 makes less\n"
                                  "than a 25 MB attachment). -n N splits a file into N parts of one size, the\n"
                                  "last shorter where the size does not divide.\n";

constexpr const char* StreamNotes = "FILE - reads standard input (a pipe, a terminal, a socket) to its end; the\n"
                                    "chunks are named after --name NAME and go to DIR (default: the current\n"
                                    "folder). A failure or a cancel removes every chunk written.\n";

constexpr const char* ScriptNotes = "With --script the split writes FILE.sh beside the chunks: a POSIX shell script\n"
                                    "that checks every chunk (and, with --checksum, their checksums), then joins\n"
                                    "them with cat; it never writes over an existing file.\n";

constexpr const char* DirNotes = "DIR defaults to the folder of FILE or FIRST_CHUNK; a missing DIR is created\n"
                                 "with its parents.\n";

constexpr const char* OutputNotes = "-o FILE names the joined file; -o - writes it to standard output, and the\n"
                                    "results and the progress go to standard error. A chunk that does not match\n"
                                    "its checksum then stops the output with an error: what was already written\n"
                                    "stays written. A reader that stops reading (| head) ends the join quietly.\n";

// Only the interruptions the platform has: Windows sends no signals but
// Ctrl+C, Ctrl+Break and the closing of the console.
#ifdef _WIN32
constexpr const char* ExitNotes = "Exit status: 0 success; 1 failure, aborted join, refused input or a chunk that\n"
                                  "does not match its checksum; 2 usage error; 130 cancelled (Ctrl+C, Ctrl+Break\n"
                                  "or closing the console); 141 the reader of standard output went away.\n";
#else
// The statuses are repeated here as text and returned elsewhere as constants such as ExitUsage. A
// change of one has to reach both the Windows wording and this one.
constexpr const char* ExitNotes = "Exit status: 0 success; 1 failure, aborted join, refused input or a chunk that\n"
                                  "does not match its checksum; 2 usage error; 130 cancelled (Ctrl-C, SIGTERM,\n"
                                  "SIGHUP or SIGQUIT); 141 the reader of standard output went away.\n";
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
        // Only the program's own app has no parent. Its help lists the whole table, while
        // "analyze" gets its two lines. The entry with an empty command equals no subcommand's
        // name, so it shows in the program's help alone.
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
    // "-d, --dest DIR": the short and the long form, then the value's name.
    std::string make_option_name(const CLI::Option* option, bool positional) const override {
        // CLI11 joins the names with a bare comma. Each search resumes two places after the last
        // comma, past the space just put in, so no comma is met twice: in "-d,--dest" the comma is
        // at 2, the space goes to 3 and the search goes on at 4.
        std::string names = CLI::Formatter::make_option_name(option, positional);
        for (std::size_t comma = names.find(','); comma != std::string::npos; comma = names.find(',', comma + 2))
            names.insert(comma + 1, " ");
        return names;
    }
    // An option shows its value's name alone; what it excludes and the values
    // it takes are said in its description.
    std::string make_option_opts(const CLI::Option* option) const override {
        // A flag has no type name and a positional is already shown by its name, so neither gets
        // anything after it.
        if (option->get_positional() || option->get_type_name().empty()) {
            return {};
        }
        return " " + option->get_type_name();
    }
};

std::string VersionText() {
    return std::string(ProgramName) + " " + AppVersion;
}

// The single form of a usage error. Both CLI11's errors, through UsageFailure(), and this
// program's own, through UsageError(), pass here, so a user cannot tell which of the two found the
// mistake.
std::string UsageFailureText(const std::string& message) {
    return std::string(ProgramName) + ": " + message + "\nRun with --help for more information.\n";
}

// Has the signature CLI11 asks of a failure_message callback; the app is not needed, as the
// message is the same for each command.
std::string UsageFailure(const CLI::App*, const CLI::Error& error) {
    return UsageFailureText(error.what());
}

// Writes the message and gives the status to return, so that a check can end with "return
// UsageError(...)" where the result is a variant of Invocation and int.
int UsageError(std::ostream& err, const std::string& message) {
    err << UsageFailureText(message);
    return ExitUsage;
}

// A CLI11 validator answers with an empty string for a good value and with the reason for a bad
// one. The last argument is its description, which CLI11 would add to the value's name in the
// help; it is empty to keep that name alone.
const CLI::Validator
    NotEmpty([](std::string& text) { return text.empty() ? std::string("the text is empty") : std::string(); }, "");

// Edits that turn one word into the other, a swap of two neighbours counting
// as one ("spilt" is one edit from "split").
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the least number of edits between the first i letters of a and the first j of b.
    // The extra row and column stand for the empty beginning of each word.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    // Against an empty word the distance is the number of letters: each is one removal, or one
    // insertion in the loop below.
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // The cheapest of three ways: remove a letter of a, insert a letter of b, or replace
            // one by the other, which is free where they are equal.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // The swap looks two letters back, hence the test that both indexes are above 1. For
            // "spilt" and "split" at i = j = 4 the letters "il" and "li" cross, so d[4][4] is
            // d[2][2] + 1 = 1 where two replacements would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// Options shared by the split and its analysis.
struct SizeOptions {
    std::string size;
    std::string preset;
    // Stays 0 without -n, because the range check on the option starts at 1.
    std::int64_t parts = 0;
    // Null until addTo() has run, and owned by the command they were added to. chunkBytes() asks
    // them whether an option was given, so it may be called only after addTo() and the parse.
    CLI::Option* sizeOption = nullptr;
    CLI::Option* presetOption = nullptr;
    CLI::Option* partsOption = nullptr;

    void addTo(CLI::App& command) {
        sizeOption = command.add_option("-s,--size", size, "Chunk size (see SIZE below)")->type_name("SIZE");
        // The check refuses an unknown preset during the parse, from the same names
        // PresetChunkBytes() searches; chunkBytes() relies on that. The empty description keeps
        // CLI11 from adding the list of names to PRESET in the help.
        presetOption = command
                           .add_option("-p,--preset", preset,
                                       "Preset chunk size: 1.44, 1.2, 720, 360, fat32, cd, dvd or email (default 1.44)")
                           ->type_name("PRESET")
                           ->check(CLI::IsMember(PresetNames()).description(""));
        // As 0 is refused here, a parts value of 0 can stand for "no -n" later on.
        partsOption = command.add_option("-n,--number", parts, "Split into N parts of one size, the last shorter")
                          ->type_name("N")
                          ->check(CLI::Range(std::int64_t{1}, std::int64_t{65535}).description(""));
        // In CLI11 an exclusion works in both directions, so three calls cover the three pairs and
        // the order of the options on the command line does not matter.
        sizeOption->excludes(presetOption);
        partsOption->excludes(sizeOption);
        partsOption->excludes(presetOption);
    }
    // The chunk size in bytes (0 with -n, decided by the file's size), or
    // why SIZE is refused.
    std::variant<std::int64_t, std::string> chunkBytes() const {
        // At most one of the three options can have been given, so the order of these tests
        // decides nothing.
        if (partsOption->count() > 0)
            return std::int64_t{0};
        if (sizeOption->count() > 0)
            return ParseChunkSize(size);
        // The optional holds a value here: a given preset has passed the check of its option, and
        // the default is one of the known names. Without -s, -p and -n the result is that of
        // "1.44", 1413 * 1024 = 1,446,912 bytes.
        return *PresetChunkBytes(presetOption->count() > 0 ? preset : DefaultPreset);
    }
};

CLI::App* AddCommand(CLI::App& app, std::string name, std::string description) {
    // The app owns the new command; the pointer is good for as long as the app lives.
    CLI::App* command = app.add_subcommand(std::move(name), std::move(description));
    command->group("Commands");
    return command;
}

// For split and join. verify and analyze take neither flag, and repair adds a -q of its own with a
// narrower description.
void AddCommonFlags(CLI::App& command, Invocation& invocation) {
    command.add_flag("-y,--yes", invocation.assumeYes, "Answer OK to every insert-disk prompt");
    command.add_flag("-q,--quiet", invocation.quiet, "Show no progress and no result, only errors");
}

// Keeps the CLI11 app together with the variables its options fill. The first argument of all five
// commands goes to the same invocation.path, which works because no more than one command is
// accepted. The constructor declares everything; finish() may be called once the parse has
// succeeded.
struct Parser {
    CLI::App app{"Splits a file into numbered chunks of a chosen size, and joins such a series back.", ProgramName};
    Invocation invocation;
    CLI::App* split = nullptr;
    CLI::App* join = nullptr;
    CLI::App* verify = nullptr;
    CLI::App* repair = nullptr;
    CLI::App* analyze = nullptr;
    // One set for each command that takes a size, so that each keeps its own values and its own
    // option pointers.
    SizeOptions splitSize;
    SizeOptions analyzeSize;
    CLI::Option* analyzeJoin = nullptr;
    CLI::Option* nameOption = nullptr;
    // Not a field of Invocation: finish() turns it into Command::AnalyzeJoin.
    bool joinCensus = false;

    Parser() {
        // Set before the commands are added, which copy them.
        app.formatter(std::make_shared<SynopsisFormatter>());
        // Gives the errors CLI11 finds the same form as those of UsageError().
        app.failure_message(UsageFailure);
        // On Windows CLI11 would by default read a word that starts with a slash as an option.
        // Switched off, such a word stays an ordinary argument on each platform, which is also why
        // "/?" is handled by hand in ParseCommandLine().
        app.allow_windows_style_options(false);
        app.set_help_flag("-h,--help", "Show this help and exit");
        app.set_version_flag("-V,--version", VersionText(), "Show the version and exit");
        // A missing command is reported after the parse, so that an unknown
        // word is named as such rather than taken for a missing command.
        app.require_subcommand(0, 1);
        // Each note ends with its own line feed, so the "\n" between two of them makes an empty
        // line.
        app.footer(std::string(SizeNotes) + "\n" + StreamNotes + "\n" + DirNotes + "\n" + OutputNotes + "\n" +
                   ChecksumNotes + "\n" + ScriptNotes + "\n" + RecoveryNotes + "\n" + ExitNotes + "\n" +
                   "Run \"tolvar-split COMMAND --help\" for the options of a command.\n");
        // The help lists the commands in the order in which they are added.
        addSplit();
        addJoin();
        addVerify();
        addRepair();
        addAnalyze();
    }

    void addSplit() {
        split = AddCommand(app, "split", "Split FILE, or standard input (-), into numbered chunks");
        // CLI11 takes a lone "-" for a value and not for an option, so it arrives in
        // invocation.path like a file name.
        split->add_option("FILE", invocation.path, "The file to split; - reads standard input")
            ->required()
            ->check(NotEmpty);
        split->add_option("-d,--dest", invocation.destFolder, "Folder for the chunks (default: the folder of FILE)")
            ->type_name("DIR")
            ->check(NotEmpty);
        splitSize.addTo(*split);
        // The option is kept because streamProblem() has to know whether --name was given at all.
        nameOption = split->add_option("--name", invocation.name, "Name of the chunks when FILE is - (NAME.001, ...)")
                         ->type_name("NAME")
                         ->check(NotEmpty);
        split->add_flag("--plain", invocation.plain, "Plain chunk numbers (FILE.1, FILE.2, ...), not FILE.001");
        split->add_flag("--batch", invocation.createBatch, "Write the join batch script FILE.bat beside the chunks");
        split->add_flag("--script", invocation.createScript,
                        "Write the POSIX shell script FILE.sh beside the chunks, which joins them with cat");
        split->add_flag("--checksum", invocation.createChecksum,
                        "Write FILE.sha256 beside the chunks: the SHA-256 of every chunk and of FILE");
        // Unlike -n, this range includes 0.
        split
            ->add_option("--recovery", invocation.recovery,
                         "Write PAR2 recovery files FILE.par2 and FILE.volA+B.par2 that rebuild any N lost chunks")
            ->type_name("N")
            ->check(CLI::Range(std::int64_t{0}, std::int64_t{65535}).description(""));
        AddCommonFlags(*split, invocation);
        split->footer(std::string(SizeNotes) + "\n" + StreamNotes + "\n" + DirNotes + "\n" + ChecksumNotes + "\n" +
                      ScriptNotes + "\n" + RecoveryNotes + "\n" + ExitNotes);
    }

    void addJoin() {
        join = AddCommand(app, "join", "Join the chunk series that starts at FIRST_CHUNK");
        join->add_option("FIRST_CHUNK", invocation.path,
                         "The first chunk: FILE.001 (or FILE.000) for padded numbers, FILE.1 for plain ones")
            ->required()
            ->check(NotEmpty);
        CLI::Option* dest = join->add_option("-d,--dest", invocation.destFolder,
                                             "Folder for the joined file (default: the folder of FIRST_CHUNK)")
                                ->type_name("DIR")
                                ->check(NotEmpty);
        // With -o the place of the joined file is already settled, so a folder from -d beside it
        // would contradict it; the two exclude each other.
        join->add_option("-o,--output", invocation.outputPath,
                         "The joined file (default: FIRST_CHUNK without its number); - is standard output")
            ->type_name("FILE")
            ->check(NotEmpty)
            ->excludes(dest);
        join->add_flag("--delete", invocation.deleteChunks, "Delete the chunks after a successful join");
        // The flag clears a field instead of setting one, which a bound bool cannot do, hence the
        // callback. CLI11 runs it only when the flag is given, and the count it passes is of no
        // use here.
        join->add_flag(
            "--no-verify", [this](std::int64_t) { invocation.verify = false; },
            "Do not check the chunks against a checksum file beside them");
        join->add_flag("--allow-short", invocation.allowShort,
                       "Join even when a chunk other than the last is shorter than the first");
        AddCommonFlags(*join, invocation);
        join->footer(std::string(DirNotes) + "\n" + OutputNotes + "\n" + SeriesNotes + "\n" + ChecksumNotes + "\n" +
                     RecoveryNotes + "\n" + ExitNotes);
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
        repair->add_flag("-q,--quiet", invocation.quiet, "Show no progress");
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
        // A flag without a value: in "analyze --join big.001" the name that follows is still free
        // to become FILE, which stays required in both forms.
        analyzeJoin =
            analyze->add_flag("--join", joinCensus, "Count the chunk series that starts at FILE and its size");
        analyzeSize.addTo(*analyze);
        // Counting a series leaves no chunk size to choose. These calls need the three pointers,
        // so they have to come after addTo().
        analyzeJoin->excludes(analyzeSize.sizeOption);
        analyzeJoin->excludes(analyzeSize.presetOption);
        analyzeJoin->excludes(analyzeSize.partsOption);
        analyze->footer(SizeNotes);
    }

    // The rules between options that CLI11 cannot say.
    std::optional<std::string> streamProblem() const {
        const bool stream = invocation.path == StandardStream;
        // NotEmpty refuses an empty --name during the parse, so an empty name means here that the
        // option was not given.
        if (stream && invocation.name.empty())
            return "Reading standard input needs --name NAME, the name of the chunks";
        if (!stream && nameOption->count() > 0)
            return "--name names the chunks of standard input (FILE -) only";
        // The size of N equal parts comes from dividing the file's size, and a stream shows its
        // size only at its end.
        if (stream && splitSize.partsOption->count() > 0)
            return "-n needs the size of a file: standard input has none up front";
        if (stream && invocation.name.find_first_of(NameSeparators) != std::string::npos)
            return FormatWithText("--name takes a file name without a folder (\"%s\")", invocation.name);
        return std::nullopt;
    }

#ifdef _WIN32
    // The colon counts as well, because "C:big" names a file on a certain drive without any slash.
    static constexpr const char* NameSeparators = "\\/:";
#else
    // Elsewhere a backslash and a colon are ordinary characters of a file name.
    static constexpr const char* NameSeparators = "/";
#endif

    // After a successful parse: the command and its chunk size.
    std::variant<Invocation, int> finish(std::ostream& err) {
        // Set for a split and its analysis only. For the other commands it stays null, and
        // chunkBytes and parts keep the values they had.
        const SizeOptions* size = nullptr;
        // Without an argument get_subcommands() gives the commands that were parsed, not those
        // that were added.
        if (app.get_subcommands().empty()) {
            return UsageError(err, "A command is required: split, join, verify, repair or analyze");
        }
        if (split->parsed()) {
            invocation.command = Command::Split;
            size = &splitSize;
            if (const auto problem = streamProblem())
                return UsageError(err, *problem);
        } else if (join->parsed()) {
            invocation.command = Command::Join;
            if (invocation.outputPath == StandardStream && invocation.deleteChunks)
                return UsageError(err, "--delete is refused with -o -: the chunks are the only copy kept");
        } else if (verify->parsed()) {
            invocation.command = Command::Verify;
        } else if (repair->parsed()) {
            invocation.command = Command::Repair;
        } else if (joinCensus) {
            invocation.command = Command::AnalyzeJoin;
        } else {
            // Only analyze is left here: a missing command has returned above, and the other four
            // have been tested.
            invocation.command = Command::AnalyzeSplit;
            size = &analyzeSize;
        }
        if (size != nullptr) {
            const auto bytes = size->chunkBytes();
            // The text of -s is the right one to quote, as nothing else can fail at this point: -n
            // gives 0 and a preset was checked in the parse. With "-s 16K" the size is 16,384
            // bytes, below the 32,768 of the smallest chunk, and the reason names the limits.
            if (const std::string* problem = std::get_if<std::string>(&bytes))
                return UsageError(err, FormatWithText("Invalid chunk size (\"%s\"): ", size->size) + *problem + ".");
            invocation.chunkBytes = std::get<std::int64_t>(bytes);
            // Exactly one of the two fields is above 0: "-n 4" gives chunkBytes 0 and parts 4, "-s
            // 64K" gives 65,536 and 0. Code that uses chunkBytes has to look at parts first.
            invocation.parts = size->parts;
        }
        return invocation;
    }
};

// The first argument names the command; a word there that is none is told
// apart from the arguments CLI11 would call unexpected.
std::optional<std::string> UnknownCommand(int argc, const char* const* argv) {
    // No argument, or an option in front such as -h, is left to CLI11 and to finish(). An empty
    // first argument is not: it starts with no dash and is reported as an unknown command.
    if (argc < 2 || argv[1][0] == '-')
        return std::nullopt;
    const std::string word = argv[1];
#ifdef _WIN32
    // Has to pass here, because ParseCommandLine() puts --help in its place only after this check.
    if (word == "/?") // the help, as Windows programs show it
        return std::nullopt;
#endif
    // The match is exact, case included: "Split" is unknown, but one edit away from "split", so it
    // is suggested below.
    if (std::find(CommandNames.begin(), CommandNames.end(), word) != CommandNames.end())
        return std::nullopt;
    const std::string closest = ClosestCommand(word);
    if (!closest.empty())
        return FormatWithText("Unknown command \"%s\"", word) + "; did you mean \"" + closest + "\"?";
    return FormatWithText("Unknown command \"%s\"", word) +
           "; the commands are split, join, verify, repair and analyze";
}

} // namespace

// Gives the command with the fewest edits to the word, or an empty string when none is within two.
// "vrfy" lacks two letters of "verify" and finds it; "copy" is three edits from "join" and further
// from the rest, so it finds nothing.
std::string ClosestCommand(const std::string& word) {
    std::string closest;
    std::size_t best = 3; // more edits than two make another word
    for (std::string_view name : CommandNames) {
        const std::size_t distance = EditDistance(word, name);
        // A strict comparison, so that of two names equally close the earlier one in CommandNames
        // stays.
        if (distance < best) {
            best = distance;
            closest = name;
        }
    }
    return closest;
}

std::variant<Invocation, int> ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                               std::ostream& err) {
    if (const auto unknown = UnknownCommand(argc, argv))
        return UsageError(err, *unknown);
    Parser parser;
    // Windows programs show their help for "/?".
    std::vector<const char*> args(argv, argv + argc);
#ifdef _WIN32
    // Works on a copy of the pointers, since those of argv are const, and starts after the
    // program's name.
    for (std::size_t i = 1; i < args.size(); ++i)
        if (std::string_view(args[i]) == "/?")
            args[i] = "--help";
#endif
    // CLI11 reports by exception, and not only mistakes: --help and --version also leave the parse
    // this way.
    try {
        parser.app.parse(static_cast<int>(args.size()), args.data());
    } catch (const CLI::ParseError& error) {
        // Writes the help or the version to `out` and an error to `err`, and gives 0 for the first
        // two only. CLI11 has a different number for each kind of error; the next line makes them
        // all the one usage status the help promises.
        const int status = parser.app.exit(error, out, err);
        return status == 0 ? ExitSuccess : ExitUsage;
    }
    return parser.finish(err);
}

} // namespace tolvar::cli
