/*
 * Checks the code that opens, measures, creates and writes files, and the stream that copies
 * between them, mostly on real files in temporary folders. The first tests pin how system error
 * numbers become short texts; the next probe paths, make folders and force failures through a full
 * device and a file size limit. The copy tests run once per copy method and feed one input through
 * several outputs in turn. The last ones check the size that reserved room and skipped holes
 * leave, and find the holes again when reading.
 */
#include "CaseNames.h"
#include "Error.h"
#include "TestSupport.h"
#include "copy/CopyStream.h"
#include "files/FileIO.h"
#include "files/SystemText.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The system's header names this as a macro; the file layer's is a function.
#undef DeleteFile
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace tolvar;
using namespace tolvar::test;
namespace fs = std::filesystem;

TEST(FileErrors, TextsByCode) {
    // All kinds are asked with the same system number, 32, and only Other shows it, so the named
    // kinds are also shown to ignore the number.
    const std::pair<FileErrorKind, const char*> codes[] = {
        {FileErrorKind::FileNotFound, "File not found"},
        {FileErrorKind::InvalidFilename, "Invalid filename"},
        {FileErrorKind::TooManyOpenFiles, "Too many open files"},
        {FileErrorKind::AccessDenied, "File access denied"},
        {FileErrorKind::ReadBeyondEnd, "Read beyond end of file"},
        {FileErrorKind::DiskFull, "Disk full"},
        {FileErrorKind::InvalidNumericInput, "Invalid numeric input"},
        {FileErrorKind::Other, "I/O error 32"}};
    for (const auto& [kind, text] : codes)
        EXPECT_EQ(FileErrorText(kind, 32), text);

#ifdef _WIN32
    // ERROR_NOT_READY is 21 and belongs to no named kind, so its text falls back to the number.
    const std::pair<int, const char*> systemErrors[] = {{ERROR_FILE_NOT_FOUND, "File not found"},
                                                        {ERROR_PATH_NOT_FOUND, "Invalid filename"},
                                                        {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
                                                        {ERROR_ACCESS_DENIED, "File access denied"},
                                                        {ERROR_DISK_FULL, "Disk full"},
                                                        {ERROR_HANDLE_DISK_FULL, "Disk full"},
                                                        {ERROR_SHARING_VIOLATION, "File access denied"},
                                                        {ERROR_NOT_READY, "I/O error 21"}};
#else
    const std::pair<int, const char*> systemErrors[] = {
        {ENOENT, "File not found"},     {ENOTDIR, "Invalid filename"},   {ENAMETOOLONG, "Invalid filename"},
        {EINVAL, "Invalid filename"},   {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
        {EACCES, "File access denied"}, {EPERM, "File access denied"},   {EROFS, "File access denied"},
        {ENOSPC, "Disk full"},          {EDQUOT, "Disk full"},           {EIO, "I/O error 5"},
        {EISDIR, "File access denied"}};
#endif
    for (const auto& [err, text] : systemErrors)
        EXPECT_EQ(ErrorOf([err = err] { ThrowSystemError(FileOperation::Open, "f", err); }), text) << err;
}

TEST(FileIO, ProbeFileSize) {
    TempDir dir;
    WriteFile(dir.file("empty"), "");
    WriteFile(dir.file("five"), "12345");
    const UnopenableFile unopenable(dir.file("pipe"));
    // An empty file gives 0, while a missing path, a folder and a file that cannot be opened all
    // give -1, so a caller has to test for a negative size and not for zero.
    EXPECT_EQ(ProbeFileSize(dir.file("empty")), 0);
    EXPECT_EQ(ProbeFileSize(dir.file("five")), 5);
    EXPECT_EQ(ProbeFileSize(dir.file("missing")), -1);
    EXPECT_EQ(ProbeFileSize(dir.path().string()), -1);
    EXPECT_EQ(ProbeFileSize(dir.file("pipe")), -1);
    // 5 GiB is 5,368,709,120 bytes, more than 32 bits hold: a size cut to 32 bits would come back
    // as 1,073,741,824.
    fs::resize_file(dir.file("five"), 5ull << 30); // sparse
    EXPECT_EQ(ProbeFileSize(dir.file("five")), static_cast<std::int64_t>(5ull << 30));
}

TEST(FileIO, ExistenceTests) {
    TempDir dir;
    WriteFile(dir.file("f"), "x");
    EXPECT_TRUE(FileExists(dir.file("f")));
    EXPECT_FALSE(FileExists(dir.path().string())); // a folder is no file
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(DirectoryExists(dir.path().string()));
    EXPECT_FALSE(DirectoryExists(dir.file("f")));
    EXPECT_TRUE(ForceDirectories(dir.file("a/b/c")));
    EXPECT_FALSE(ForceDirectories(dir.file("f/sub")));
    EXPECT_TRUE(DeleteFile(dir.file("f")));
    EXPECT_FALSE(DeleteFile(dir.file("f")));
}

TEST(FileIO, FoldersAreMadeUnderTheirOwnNames) {
    // Names outside ASCII, in and outside the common code pages, each made
    // under exactly the bytes given.
    TempDir dir;
    const std::string euro = "\xE2\x82\xAC", cafe = "caf\xC3\xA9", beetle = "\xD0\x96\xD1\x83\xD0\xBA";
    // One call makes three levels, and the slash at the end must not cause a failure. Each level
    // is then listed by itself, which compares the stored bytes of its name.
    EXPECT_TRUE(ForceDirectories(dir.file(euro + "/" + cafe + "/" + beetle + "/")));
    EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{euro});
    EXPECT_EQ(ListFolder(FsPath(dir.file(euro))), std::vector<std::string>{cafe});
    EXPECT_EQ(ListFolder(FsPath(dir.file(euro + "/" + cafe))), std::vector<std::string>{beetle});
    EXPECT_TRUE(DirectoryExists(dir.file(euro + "/" + cafe + "/" + beetle)));
}

TEST(FileIO, AbsolutePathHasNoLengthOfItsOwn) {
    // Ten names of 150 characters: far longer than any fixed buffer for a path.
    std::string relative;
    for (char c = 'a'; c < 'k'; ++c)
        relative += std::string(150, c) + (c < 'j' ? "/" : "");
    const std::string absolute = AbsolutePath(relative);
    const std::string expected = PathText((fs::current_path() / FsPath(relative)).make_preferred());
    EXPECT_EQ(absolute, expected);
    // Ten names of 150 characters and nine slashes make 1,509 characters before the current folder
    // is put in front.
    EXPECT_GT(absolute.size(), 1500u);
}

TEST(FileIO, OpenErrors) {
    TempDir dir;
    WriteFile(dir.file("f"), "x");
    // The second path uses the file f as a folder. On Linux a plain read-only open() accepts a
    // folder, so the third has to be refused by the constructor itself.
    const std::pair<std::string, const char*> inputs[] = {
        {dir.file("missing"), "File not found"},
        {dir.file("f/below"), "Invalid filename"},
        {dir.path().string(), "File access denied"}, // a folder
    };
    for (const auto& [path, text] : inputs) {
        try {
            InputFile in(path);
            ADD_FAILURE() << path;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), text) << path;
        }
    }
    try {
        OutputFile out(dir.file("none/x"));
        ADD_FAILURE();
    } catch (const Error& e) {
#ifdef _WIN32
        EXPECT_STREQ(e.what(), "Invalid filename"); // Windows reports a missing folder as a path not found (3)
#else
        EXPECT_STREQ(e.what(), "File not found");
#endif
    }
}

TEST(FileIO, WritingToAFullDeviceSaysDiskFull) {
    // Linux's /dev/full can be opened but fails every write with ENOSPC, which gives a full disk
    // without filling one.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "/dev/full is missing";
    OutputFile out("/dev/full");
    try {
        out.write("abc", 3);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Disk full");
        EXPECT_EQ(e.kind(), FileErrorKind::DiskFull);
        EXPECT_EQ(e.describe(), "error writing '/dev/full': No space left on device");
    }
}

TEST(FileIO, AShortWriteIsContinuedAndItsFailureReported) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows sets no file size limit on a process, which is what makes a write short here";
#else
    // With a file size limit of 1,000 bytes the system stores 1,000 of 3,000
    // bytes without an error; the rest must not vanish silently.
    TempDir dir;
    const std::string path = dir.file("limited");
    // The limit holds for the whole process, and a lowered hard limit cannot be raised again
    // without privileges, so it is set in a child and the test program stays unlimited.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills a process that writes past its limit; ignored, the write
        // fails with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code carries the result to the parent: 0 for the expected EFBIG, 1 for no
        // error, 2 for another one. _exit() skips exit handlers and the destructors of what the
        // child inherited, so it cleans up nothing that the parent still needs.
        try {
            OutputFile out(path);
            const std::string data(3000, 'x');
            // The first system write stores 1,000 bytes and returns that count; asking for the
            // other 2,000 then fails, and this is the error that must reach the caller.
            out.write(data.data(), data.size());
            ::_exit(1); // silently short
        } catch (const Error& e) {
            ::_exit(e.systemError() == EFBIG ? 0 : 2);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fs::file_size(path), 1000u);
#endif
}

namespace {

// Each test runs with the copy the stream picks itself and with plain reads and writes.
class CopyStreamMethod : public testing::TestWithParam<CopyStream::Method> {};

std::string MethodName(const testing::TestParamInfo<CopyStream::Method>& info) {
    return info.param == CopyStream::Method::Auto ? "Auto" : "ReadWrite";
}

} // namespace

TEST_P(CopyStreamMethod, CarriesBlocksAcrossSpansAndOutputs) {
    const CopyStream::Method method = GetParam();
    TempDir dir;
    const auto data = Pattern(10000);
    WriteFile(dir.file("in"), data);
    InputFile in(dir.file("in"));
    CopyStream stream(4096, method); // small spans, so blocks straddle them
    stream.setInput(in);
    for (int part = 0; part < 4; ++part) {
        const auto name = dir.file("out" + std::to_string(part));
        OutputFile out(name);
        stream.setOutput(&out);
        for (int block = 0; block < 3; ++block)
            stream.transfer(1000);
        if (part == 1) {
            stream.dropOutput(); // a dropped output still moves the source on
        } else {
            stream.finishOutput();
        }
        out.close();
        // The fourth part starts at 9,000 with only 1,000 bytes left; substr() stops at the end,
        // and the last two transfers of that part move nothing.
        const auto expected = data.substr(static_cast<std::size_t>(part) * 3000, 3000);
        // For the dropped part a shorter beginning is enough. compare() cuts its range at the
        // 3,000 expected bytes, so a file longer than that would still differ.
        const auto written = ReadFile(name);
        if (part == 1) // what a span had already written may stay; it is removed with the output
            EXPECT_TRUE(expected.compare(0, written.size(), written) == 0) << part;
        else
            EXPECT_TRUE(written == expected) << part;
    }
    EXPECT_EQ(stream.inputPosition(), 10000);
    EXPECT_EQ(stream.transfer(1000), 0u);
}

TEST_P(CopyStreamMethod, ASourceThatShrinksEndsCleanly) {
    // Read/write sees the new end; the kernel copy reports the bytes that vanished.
    const CopyStream::Method method = GetParam();
    TempDir dir;
    WriteFile(dir.file("in"), Pattern(100000));
    InputFile in(dir.file("in"));
    OutputFile out(dir.file("out"));
    CopyStream stream(1 << 20, method);
    stream.setInput(in);
    stream.setOutput(&out);
    std::size_t taken = stream.transfer(1024);
    // The new end, 500, lies before the 1,024 bytes already taken, so the stream stands beyond the
    // end of its source.
    fs::resize_file(dir.file("in"), 500);
    try {
        // Each non-zero transfer is counted as a full block, so a copy of all 100,000 bytes counts
        // 98 blocks or 100,352; the min() below brings that back to the real size.
        while (stream.transfer(1024) != 0)
            taken += 1024;
        stream.finishOutput();
        EXPECT_EQ(fs::file_size(dir.file("out")), std::min<std::size_t>(taken, 100000));
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Read beyond end of file");
    }
}

INSTANTIATE_TEST_SUITE_P(CopyStream, CopyStreamMethod,
                         testing::Values(CopyStream::Method::Auto, CopyStream::Method::ReadWrite), MethodName);

namespace {

constexpr std::int64_t MiB = 1 << 20;

// Whatever was reserved or skipped, a file ends where the writing stopped: a
// reservation never shows in the size, and its unused room is given back on
// close; a skip at the end still counts.
struct Ending {
    const char* what;
    std::int64_t reserve;
    std::int64_t skipAfter;
    // False leaves the closing to the destructor, which must give back the reservation too.
    bool closeExplicitly;
    std::string expected;
};

// The zero bytes are appended through a counted string, as a literal would end at the first of
// them.
const Ending Endings[] = {
    {"reserved more than written", 10 * MiB, 0, true, "abc"},
    {"reserved, dropped without close", 10 * MiB, 0, false, "abc"},
    {"hole at the end", 0, 5, true, std::string("abc") + std::string(5, '\0')},
    {"reserved, then a hole inside it", 100, 5, true, std::string("abc") + std::string(5, '\0')},
    {"reserved less than written", 1, 0, true, "abc"},
};

class ReservedRoomAndSkippedHoles : public testing::TestWithParam<Ending> {};

} // namespace

TEST_P(ReservedRoomAndSkippedHoles, EndAtTheWritePosition) {
    const Ending& c = GetParam();
    TempDir dir;
    const auto path = dir.file("out");
    bool reserved = false;
    {
        OutputFile out(path);
        if (c.reserve > 0)
            reserved = out.reserve(c.reserve); // may be refused; the result is the same
        out.write("abc", 3);
        if (reserved) {
            EXPECT_EQ(fs::file_size(path), 3u) << "the size is what was written, even while reserved";
        }
        if (c.skipAfter > 0)
            out.skip(c.skipAfter);
        if (c.closeExplicitly)
            out.close();
    }
    EXPECT_EQ(ReadFile(path), c.expected);
    const auto stored = StoredBytes(path);
    // A negative answer would pass the next check, so it stops the test here.
    ASSERT_GE(stored, 0);
    EXPECT_LT(stored, MiB) << "unused reserved room is given back";
}

INSTANTIATE_TEST_SUITE_P(OutputFile, ReservedRoomAndSkippedHoles, testing::ValuesIn(Endings), NameByWhat());

TEST(InputFile, ExtentsOfASparseFile) {
    TempDir dir;
    const auto path = dir.file("sparse");
    {
        OutputFile out(path);
        out.write("data", 4);
        out.skip(2 * MiB);
        out.write("more", 4);
        out.skip(MiB);
        out.close();
    }
    InputFile in(path);
    ASSERT_EQ(in.sizeAtOpen(), 3 * MiB + 8);
    if (!in.isSparse())
        GTEST_SKIP() << "this file system stores no holes";
    const auto first = in.extentAt(0);
    EXPECT_FALSE(first.hole);
    EXPECT_GE(first.length, 4);
    // Holes are kept in whole blocks. With blocks of 4,096 bytes the first extent is 4,096 long
    // although only 4 bytes were written, and the hole runs from there to 2 MiB, where the block
    // holding "more" begins; hence the loose bounds.
    const auto hole = in.extentAt(first.length);
    EXPECT_TRUE(hole.hole);
    const auto dataAgain = first.length + hole.length; // the start of the block holding "more"
    EXPECT_LE(dataAgain, 2 * MiB + 4);
    EXPECT_GT(dataAgain, MiB);
    const auto tail = in.extentAt(2 * MiB + 8 + 4096);
    EXPECT_TRUE(tail.hole) << "the hole up to the end";
    EXPECT_EQ(in.extentAt(3 * MiB + 8).length, 0) << "nothing at the end";
    char buffer[4];
    // The answer is ignored; the call is made for the read position it leaves at "more".
    in.extentAt(2 * MiB + 4);
    EXPECT_EQ(in.read(buffer, 4), 4u) << "asking moves the read position there";
    EXPECT_EQ(std::string(buffer, 4), "more");
}
