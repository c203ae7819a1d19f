/*
 * Exercises a line-preserving INI document and the program settings built on it: parsing, typed
 * reads, edits, saves, defaults, clamping and the choice of file. The usual path is a file written
 * into a fresh temporary folder, read into memory, changed there, saved, and then compared either
 * as raw text or as reloaded values. Edits stay in memory until a save call, so the save has to
 * come before the file is checked. The tables hold one rule per row and feed parameterised suites.
 * Tests that depend on environment variables set them through guards, because the environment is
 * shared by the whole process.
 */
#include "CaseNames.h"
#include "Error.h"
#include "Privileges.h"
#include "ScopedEnv.h"
#include "TestSupport.h"
#include "files/SystemText.h"
#include "formats/IniFile.h"
#include "formats/Settings.h"
#include "text/AppInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tolvar;
using namespace tolvar::test;
namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// Inputs in these tests mostly use a plain LF, but a save writes the platform's line end, so
// expected texts have to be built with this constant.
const std::string NL = "\r\n";
#else
const std::string NL = "\n";
#endif

// Lines joined with the platform's line end, as the settings file is written.
std::string Lines(const std::vector<std::string>& lines) {
    // The last line gets its line end too, which is why the result can be compared directly with a
    // whole saved file.
    return JoinLines(lines, NL);
}

} // namespace

// --- IniFile ----------------------------------------------------------------

TEST(IniFile, MissingFileReadsAsEmpty) {
    // The folder is new and empty, so the file cannot exist. readValue reports absence as nullopt,
    // while the typed reads hand back the default they were given.
    TempDir dir;
    IniFile ini = ReadSettingsFile(dir.file("none.ini"));
    EXPECT_EQ(ini.text(), "");
    EXPECT_EQ(ini.readValue("S", "k"), std::nullopt);
    EXPECT_EQ(ini.readString("S", "k", "def"), "def");
    EXPECT_EQ(ini.readInteger("S", "k", 7), 7);
    EXPECT_TRUE(ini.readBool("S", "k", true));
}

TEST(IniFile, FolderInPlaceOfTheFileReadsAsEmpty) {
    TempDir dir;
    // The path handed over is the folder itself. Reading treats it like a missing file, whereas
    // writing to such a path raises an error, as a later test checks.
    IniFile ini = ReadSettingsFile(dir.path().string());
    EXPECT_EQ(ini.text(), "");
}

TEST(IniFile, SectionsAndKeysIgnoreCaseAndSurroundingBlanks) {
    TempDir dir;
    // Blanks sit before the header, inside its brackets, before a key and before the equals sign.
    // Each has to be trimmed from the name, or the lookups below would miss.
    WriteFile(dir.file("a.ini"), "  [ Tolvar Split Last ]  \nFileToSplit=C:\\x.zip\n\tChunk \t= 3\n");
    IniFile ini = ReadSettingsFile(dir.file("a.ini"));
    EXPECT_EQ(ini.readString("tolvar split last", "FILETOSPLIT", ""), "C:\\x.zip");
    // The name asked for is trimmed as well, not just the one in the file.
    EXPECT_EQ(ini.readString("TOLVAR SPLIT LAST", " filetosplit ", ""), "C:\\x.zip");
    EXPECT_EQ(ini.readValue("Tolvar Split Last", "chunk"), "3");
    EXPECT_EQ(ini.readInteger("Tolvar Split Last", "Chunk", 0), 3);
    // Blanks inside a name count: two spaces between the words make a different section.
    EXPECT_EQ(ini.readValue("Tolvar  Split Last", "FileToSplit"), std::nullopt);
    // Only ASCII letters fold: a byte of another code page must match exactly.
    WriteFile(dir.file("b.ini"), "[\xC4]\nk=1\n");
    IniFile other = ReadSettingsFile(dir.file("b.ini"));
    // The key still folds from K to k while the section byte matches exactly. 0xC4 and 0xE4 are a
    // capital and small letter pair in Latin-1, so folding by code page would make the next lookup
    // succeed.
    EXPECT_EQ(other.readValue("\xC4", "K"), "1");
    EXPECT_EQ(other.readValue("\xE4", "k"), std::nullopt);
}

// A value is stored as given, and read as the profile functions read it.
TEST(IniFile, ValuesReadBackAsTheProfileFunctionsReadThem) {
    TempDir dir;
    const std::string path = dir.file("v.ini");
    // Reading trims outer blanks first, then removes one pair of equal quotes, and does not trim
    // again; that is how the blanks inside quotes stay. Three double quotes therefore read as one,
    // and a single quote mark stays because it has no partner. Just the first and last characters
    // are compared, so "a" and "b" loses its outer two marks and keeps the inner ones. The text
    // a=b=c shows that the line is split at its first equals sign.
    const std::vector<std::pair<std::string, std::string>> cases = {
        // written, read back
        {"", ""},
        {" leading and trailing ", "leading and trailing"},
        {"\t tabs \t", "tabs"},
        {"inner  blanks stay", "inner  blanks stay"},
        {"\"quoted\"", "quoted"},
        {"'single'", "single"},
        {" \" blanks inside quotes \" ", " blanks inside quotes "},
        {"\"\"\"", "\""},
        {"\"\"", ""},
        {"\"", "\""},
        {"\"mixed'", "\"mixed'"},
        {"\"a\" and \"b\"", "a\" and \"b"},
        {"a=b=c", "a=b=c"},
        {"; not a comment", "; not a comment"},
        {"[not a section]", "[not a section]"},
        {"C:\\dir\\", "C:\\dir\\"},
        {"tab\there", "tab\there"},
        {"\xE4\xF6\xFC bytes", "\xE4\xF6\xFC bytes"},
    };
    // Gives each row its own key, k0, k1 and so on, so that one file can hold the whole table.
    const auto key = [](std::size_t i) { return std::string("k").append(std::to_string(i)); };
    {
        // The writing object lives in its own scope, so the values checked afterwards can come
        // from nowhere but the file.
        IniFile ini;
        for (std::size_t i = 0; i < cases.size(); ++i)
            ini.writeString("S", key(i), cases[i].first);
        WriteSettingsFile(path, ini);
    }
    IniFile ini = ReadSettingsFile(path);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        // An empty value must come back as an empty string, not as nullopt: the key is present.
        EXPECT_EQ(ini.readValue("S", key(i)), cases[i].second);
        // The raw text is searched for the value as written, quotes and blanks included, which
        // shows that the trimming belongs to reading and not to storing.
        EXPECT_NE(ReadFile(path).find(key(i) + "=" + cases[i].first + NL), std::string::npos);
    }
}

TEST(IniFile, UnknownLinesSectionsAndKeysSurviveAWrite) {
    TempDir dir;
    const std::string path = dir.file("keep.ini");
    // The sample mixes what a parser might drop: a comment, a line without equals, a key before
    // the first header, unknown keys and foreign sections.
    const std::string before = "; a comment\n"
                               "stray line without equals\n"
                               "orphan=before any section\n"
                               "[Other App]\n"
                               "Path=D:\\x\n"
                               "\n"
                               "[Tolvar Split Last]\n"
                               "Unknown=kept\n"
                               "FileToSplit=old\n"
                               "Mystery line\n"
                               "\n"
                               "[Another]\n"
                               "x=1\n";
    WriteFile(path, before);
    IniFile ini = ReadSettingsFile(path);
    ini.writeString("Tolvar Split Last", "FileToSplit", "new");
    ini.writeString("Tolvar Split Last", "Added", "1");
    WriteSettingsFile(path, ini);
    // The changed key keeps its place; the new one follows the section's last
    // line, before the blank line that sets the section apart.
    EXPECT_EQ(ReadFile(path), Lines({"; a comment", "stray line without equals", "orphan=before any section",
                                     "[Other App]", "Path=D:\\x", "", "[Tolvar Split Last]", "Unknown=kept",
                                     "FileToSplit=new", "Mystery line", "Added=1", "", "[Another]", "x=1"}));
}

TEST(IniFile, EraseThenWriteMovesTheSectionToTheEnd) {
    TempDir dir;
    const std::string path = dir.file("order.ini");
    WriteFile(path, "[Last]\nDelete=1\nChunkSize=2000\nChunk=4\n[Other]\na=1\n");
    IniFile ini = ReadSettingsFile(path);
    // The name is given in another case than the file has it; erasing matches sections as reading
    // does.
    ini.eraseSection("LAST");
    // The erased section is gone, so this write appends a new one after [Other]. Its keys follow
    // the order of the calls, Chunk before Delete, although the old file had Delete first.
    // ChunkSize is not written again and so disappears.
    ini.writeInteger("Last", "Chunk", 0);
    ini.writeBool("Last", "Delete", false);
    WriteSettingsFile(path, ini);
    EXPECT_EQ(ReadFile(path), Lines({"[Other]", "a=1", "[Last]", "Chunk=0", "Delete=0"}));
}

TEST(IniFile, LongValuesReadBackTruncatedTo2047) {
    TempDir dir;
    const std::string path = dir.file("long.ini");
    // 3000 characters lie above the read limit of 2047, and the second value sits exactly on it,
    // so both sides of the boundary are covered.
    const std::string value(3000, 'v');
    IniFile ini;
    ini.writeString("S", "k", value);
    ini.writeString("S", "exact", std::string(2047, 'e'));
    WriteSettingsFile(path, ini);
    EXPECT_NE(ReadFile(path).find(value), std::string::npos); // stored whole
    IniFile again = ReadSettingsFile(path);
    // The cut happens on reading: the file still holds 3000 characters, and 953 of them are not
    // returned.
    EXPECT_EQ(again.readString("S", "k", ""), std::string(2047, 'v'));
    EXPECT_EQ(again.readString("S", "exact", ""), std::string(2047, 'e'));
}

TEST(IniFile, ValueWithALineBreakIsLeftOut) {
    TempDir dir;
    const std::string path = dir.file("break.ini");
    WriteFile(path, "[S]\nold=1\nkeep=2\n");
    IniFile ini = ReadSettingsFile(path);
    // A new key whose value holds a line break is simply not added.
    ini.writeString("S", "new", "a\nb");
    // Here the key already exists. The old line is removed rather than kept, so a later read gives
    // the default and not a stale 1. Written as it is, this value would have started a section of
    // its own.
    ini.writeString("S", "old", "x\r\n[Evil]\r\nChunk=3");
    // A lone CR is refused too, because the parser takes it as a line end.
    ini.writeString("S", "cr", "a\rb");
    WriteSettingsFile(path, ini);
    EXPECT_EQ(ReadFile(path), Lines({"[S]", "keep=2"}));
    IniFile again = ReadSettingsFile(path);
    EXPECT_EQ(again.readString("S", "old", "def"), "def");
    EXPECT_EQ(again.readValue("Evil", "Chunk"), std::nullopt);
}

TEST(IniFile, NamesThatCannotStandOnOneLineAreNotWritten) {
    IniFile ini;
    // A key with an equals sign would be split there on the next read, and a closing bracket would
    // end a header early. Such writes are dropped whole: the text stays empty, so not even the
    // section header is created.
    ini.writeString("S", "a=b", "1");
    ini.writeString("S]x", "k", "1");
    ini.writeString("S\n[T", "k", "1");
    ini.writeString("S", "k\nj", "1");
    EXPECT_EQ(ini.text(), "");
}

TEST(IniFile, DuplicateSectionsUseTheFirst) {
    TempDir dir;
    const std::string path = dir.file("dup.ini");
    // [S] and [s] are the same name once case is folded, so the file holds two copies of one
    // section.
    WriteFile(path, "[S]\na=1\n[T]\nt=1\n[s]\na=2\nb=3\n");
    IniFile ini = ReadSettingsFile(path);
    EXPECT_EQ(ini.readValue("S", "a"), "1");
    // The key b stands in the second copy alone. The copies are not merged, so it is not found.
    EXPECT_EQ(ini.readValue("S", "b"), std::nullopt);
    // The write also goes to the first copy and leaves b=3 in the second untouched.
    ini.writeString("S", "b", "x");
    EXPECT_EQ(ini.text(), Lines({"[S]", "a=1", "b=x", "[T]", "t=1", "[s]", "a=2", "b=3"}));
    // Erasing removes every copy, so that nothing stale is left to be read.
    ini.eraseSection("S");
    // Had erasing stopped at the first copy, the second would have become the first and b would
    // suddenly read as 3.
    EXPECT_EQ(ini.text(), Lines({"[T]", "t=1"}));
    EXPECT_EQ(ini.readValue("S", "b"), std::nullopt);
}

TEST(IniFile, GarbageBytesAndNulsSurvive) {
    TempDir dir;
    const std::string path = dir.file("garbage.ini");
    const std::string garbage = std::string("\0\xFF\xFE junk\x01\x02", 9);
    const std::string before = garbage + "\n[S]\nk=v" + std::string(1, '\0') + "w\n\x7F\x80=\x81\n[T\nz=1\n";
    WriteFile(path, before);
    IniFile ini = ReadSettingsFile(path);
    // The length is passed because a plain literal would end at the NUL. The value keeps the NUL
    // in its middle and is not cut short there.
    EXPECT_EQ(ini.readValue("S", "k"), std::string("v\0w", 3));
    // Bytes outside ASCII may form a key as well; they are matched as they are.
    EXPECT_EQ(ini.readValue("S", "\x7F\x80"), "\x81");
    EXPECT_EQ(ini.readValue("S", "z"), "1"); // "[T" without "]" is no header
    WriteSettingsFile(path, ini);
#ifndef _WIN32
    // Checked where the platform's line end is LF, as in the input. With CR LF the save would
    // change the line ends and the bytes would differ.
    EXPECT_EQ(ReadFile(path), before); // unchanged, byte for byte
#endif
}

TEST(IniFile, ReadsCrLfLfALoneCrAndALastLineWithoutEnd) {
    TempDir dir;
    const std::string path = dir.file("ends.ini");
    // Each kind of line end appears once or more: CR LF after a=1, LF after b=2, a lone CR after
    // c=3, CR CR LF after d=4, and nothing after e=5.
    WriteFile(path, "[S]\r\na=1\r\nb=2\nc=3\rd=4\r\r\ne=5");
    IniFile ini = ReadSettingsFile(path);
    EXPECT_EQ(ini.readValue("S", "a"), "1");
    EXPECT_EQ(ini.readValue("S", "b"), "2");
    EXPECT_EQ(ini.readValue("S", "c"), "3");
    EXPECT_EQ(ini.readValue("S", "d"), "4");
    EXPECT_EQ(ini.readValue("S", "e"), "5");
    // Saving brings the mixed ends to the platform's one and closes the last line, which had no
    // end.
    WriteSettingsFile(path, ini);
    // CR CR LF is a lone CR and a CR LF: two line ends.
    EXPECT_EQ(ReadFile(path), Lines({"[S]", "a=1", "b=2", "c=3", "d=4", "", "e=5"}));
}

TEST(IniFile, AByteOrderMarkIsSkippedAndKept) {
    TempDir dir;
    const std::string path = dir.file("bom.ini");
    const std::string bom = "\xEF\xBB\xBF";
    // The three bytes stand directly before the bracket. Unless they are skipped, the first line
    // does not begin with a header and k belongs to no section S.
    WriteFile(path, bom + "[S]\nk=caf\xC3\xA9\n");
    IniFile ini = ReadSettingsFile(path);
    EXPECT_EQ(ini.readValue("S", "k"), "caf\xC3\xA9");
    ini.writeString("S", "n", "1");
    WriteSettingsFile(path, ini);
    // The mark is written back in front of the first line, once, and the new key goes to the end
    // of the section as usual.
    EXPECT_EQ(ReadFile(path), bom + Lines({"[S]", "k=caf\xC3\xA9", "n=1"}));
    // Only at the start: elsewhere the bytes belong to the line.
    const IniFile later = IniFile::parse("[S]\n" + bom + "k=1\n");
    // The three bytes are part of this key's name, so plain k is not found, while the name with
    // the bytes in front is.
    EXPECT_EQ(later.readValue("S", "k"), std::nullopt);
    EXPECT_EQ(later.readValue("S", bom + "k"), "1");
}

TEST(IniFile, WriteIntoAMissingSectionAppendsIt) {
    TempDir dir;
    const std::string path = dir.file("append.ini");
    WriteFile(path, "[A]\nx=1\n");
    IniFile ini = ReadSettingsFile(path);
    // The first write creates [B] at the end of the document and the next one finds it there, so
    // there is a single header for both keys.
    ini.writeInteger("B", "n", -42);
    ini.writeBool("B", "yes", true);
    ini.writeString("A", "X", "2"); // an existing key, other case: replaced in place, as the file spells it
    EXPECT_EQ(ini.text(), Lines({"[A]", "x=2", "[B]", "n=-42", "yes=1"}));
}

TEST(IniFile, SaveCreatesMissingFoldersAndLeavesNoTemporaryFile) {
    TempDir dir;
    // Neither a nor b exists yet; the save has to create the whole chain before it can write the
    // file.
    const std::string path = (dir.path() / "a" / "b" / "s.ini").string();
    IniFile ini;
    ini.writeString("S", "k", "v");
    WriteSettingsFile(path, ini);
    EXPECT_EQ(ReadFile(path), Lines({"[S]", "k=v"}));
    // The second save meets an existing file, which takes a different path from the first one and
    // could also leave something behind.
    ini.writeString("S", "k", "w");
    WriteSettingsFile(path, ini);
    EXPECT_EQ(ReadFile(path), Lines({"[S]", "k=w"}));
    // Comparing the whole listing, and not just looking for s.ini, is what shows that no helper
    // file remains.
    EXPECT_EQ(ListFolder(dir.path() / "a" / "b"), std::vector<std::string>{"s.ini"});
}

#ifndef _WIN32
TEST(IniFile, SaveKeepsTheFilesPermissions) {
    TempDir dir;
    const std::string path = dir.file("perm.ini");
    WriteFile(path, "[S]\nk=v\n");
    // 0640 differs from the 0644 that a new file gets under the common umask of 022, so a save
    // that put a fresh file in place without copying the mode would be noticed.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    IniFile ini = ReadSettingsFile(path);
    ini.writeString("S", "k", "w");
    WriteSettingsFile(path, ini);
    EXPECT_EQ(ModeOf(path), 0640u);
}

TEST(IniFile, SaveWritesThroughASymbolicLink) {
    TempDir dir;
    const std::string real = dir.file("real.ini");
    const std::string link = dir.file("link.ini");
    WriteFile(real, "[S]\nk=v\n");
    std::filesystem::create_symlink(real, link);
    IniFile ini = ReadSettingsFile(link);
    ini.writeString("S", "k", "w");
    WriteSettingsFile(link, ini);
    // Renaming a new file over the link would turn the link into a regular file and leave the real
    // one at k=v. Both checks are needed to rule that out.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(real), Lines({"[S]", "k=w"}));
}
#endif

TEST(IniFile, UnwritablePathsRaiseUnableToWrite) {
    TempDir dir;
    WriteFile(dir.file("plain"), "x");
    // A regular file where a folder should be: fails for root as well.
    const std::string underFile = dir.file("plain") + "/x.ini";
    IniFile ini;
    ini.writeString("S", "k", "v");
    // The message carries the path exactly as it was passed in.
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(underFile, ini); }), "Unable to write to " + underFile);

    // A folder where the file should be.
    std::filesystem::create_directory(dir.path() / "folder.ini");
    IniFile onFolder;
    onFolder.writeString("S", "k", "v");
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(dir.file("folder.ini"), onFolder); }),
              "Unable to write to " + dir.file("folder.ini"));
    // The failed save must not remove or replace the folder that stands in its way.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.ini"));
    // The exact listing also shows that neither failed save left a temporary file next to its
    // target.
    EXPECT_EQ(ListFolder(dir.path()), (std::vector<std::string>{"folder.ini", "plain"}));
}

#ifndef _WIN32
TEST(IniFile, ReadOnlyFileIsNotReplaced) {
    // Root is not held back by permission bits, so the body has to run as an ordinary user. Where
    // that cannot be arranged, a reason comes back and the test is skipped instead of passing
    // without having checked anything.
    const auto cannotRun = RunWithoutRoot([](const TempDir& dir) {
        const std::string path = dir.file("ro.ini");
        WriteFile(path, "[S]\nk=v\n");
        // Just the file is read-only; its folder still allows a rename over it. The save has to
        // respect the file's own mode, although replacing the file would work.
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        IniFile ini = ReadSettingsFile(path);
        ini.writeString("S", "k", "w");
        EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(path, ini); }), "Unable to write to " + path);
        EXPECT_EQ(ReadFile(path), "[S]\nk=v\n");
    });
    if (cannotRun)
        GTEST_SKIP() << *cannotRun;
}

TEST(IniFile, FileInAReadOnlyFolderIsRewrittenInPlace) {
    const auto cannotRun = RunWithoutRoot([](const TempDir& dir) {
        const std::string path = dir.file("in-place.ini");
        WriteFile(path, "[S]\nk=v\n");
        // Without write permission on the folder no new file can be made there, so writing a
        // temporary file and renaming it is impossible. The file itself stays writable, which
        // leaves rewriting it in place.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        IniFile ini = ReadSettingsFile(path);
        ini.writeString("S", "k", "w");
        // An exception is recorded here and does not leave the body, so the next line still gives
        // the folder its write permission back. Without that, an ordinary user could not delete
        // what is in it.
        EXPECT_NO_THROW(WriteSettingsFile(path, ini));
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(ReadFile(path), "[S]\nk=w\n");
    });
    if (cannotRun)
        GTEST_SKIP() << *cannotRun;
}
#endif

// --- Settings ---------------------------------------------------------------

TEST(Settings, PresetsAndClamping) {
    EXPECT_EQ(PresetKB(Chunk1440), 1413);
    EXPECT_EQ(PresetKB(Chunk1200), 1178);
    EXPECT_EQ(PresetKB(Chunk720), 706);
    EXPECT_EQ(PresetKB(Chunk360), 353);
    // The custom code has no size of its own; 0 says that the size has to come from chunkSize.
    EXPECT_EQ(PresetKB(ChunkCustom), 0);
    // The range is 32 to 28800 with both ends included, and negative sizes rise to 32 like small
    // ones.
    EXPECT_EQ(ClampChunkKB(5), 32);
    EXPECT_EQ(ClampChunkKB(-1), 32);
    EXPECT_EQ(ClampChunkKB(32), 32);
    EXPECT_EQ(ClampChunkKB(2000), 2000);
    EXPECT_EQ(ClampChunkKB(28800), 28800);
    EXPECT_EQ(ClampChunkKB(28801), 28800);
    // The argument has to be clamped at its full 64-bit width. Cut to 32 bits first, this value
    // would be 0 and come out as 32 instead of 28800.
    EXPECT_EQ(ClampChunkKB(std::int64_t{1} << 40), 28800);
}

TEST(Settings, SectionNamesDropTheVersion) {
    EXPECT_EQ(WindowSection(AppCaption), "Tolvar Split Window");
    EXPECT_EQ(LastSection(AppCaption), "Tolvar Split Last");
    // A caption with this version leads to the same section as AppCaption, so settings stored
    // under one are found under the other.
    EXPECT_EQ(LastSection("Tolvar Split 2.0"), "Tolvar Split Last");
}

TEST(Settings, FirstStartWithoutAFileKeepsTheDesign) {
    TempDir dir;
    // With no file, the settings passed in come back unchanged. The values checked here are
    // therefore the defaults of the struct, and later tests lean on them: 192, 103, 1440, and
    // padding switched on.
    const Settings s = LoadSettings(dir.file("TolvarApps.ini"), AppCaption, Settings{});
    EXPECT_EQ(s.left, 192);
    EXPECT_EQ(s.top, 103);
    EXPECT_EQ(s.fileToSplit, "");
    EXPECT_EQ(s.destFolderSplit, "");
    EXPECT_EQ(s.chunk, Chunk1440);
    EXPECT_EQ(s.chunkSize, 1440);
    EXPECT_FALSE(s.createBatch);
    EXPECT_TRUE(s.paddedZero);
    EXPECT_EQ(s.fileToJoin, "");
    EXPECT_EQ(s.destFolderJoin, "");
    EXPECT_FALSE(s.deleteChunks);
}

namespace {

// A settings file and what loading it over the design gives.
struct LoadRule {
    // NameByWhat is given to the suite to name its cases. GoogleTest wants those names distinct,
    // so two rows should not share a text.
    const char* what;
    std::string file;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must do
    // their checks on the argument alone.
    void (*expect)(const Settings&);
};

// Each row is loaded over default settings. Chunk 1 to 3 select presets, and other whole numbers
// such as 4, 7 or -1 mean custom. Just a custom chunk takes ChunkSize, which is then clamped: 5
// becomes 32. Numbers may be hexadecimal with $ or 0x, so $7D0 is 7*256 + 13*16 = 2000. A checkbox
// is on for a number other than 0; text that is no number keeps the value from before, as "yes"
// leaves CreateBatch off and an empty PaddedZero leaves it on.
const LoadRule LoadRules[] = {
    {"Chunk 1 is the 1.2 MB preset", "[Tolvar Split Last]\nChunk=1\nChunkSize=2000\n",
     [](const Settings& s) {
         EXPECT_EQ(s.chunk, Chunk1200);
         EXPECT_EQ(s.chunkSize, 1440); // a preset ignores ChunkSize
     }},
    {"Chunk 2 is the 720 KB preset", "[Tolvar Split Last]\nChunk=2\n",
     [](const Settings& s) { EXPECT_EQ(s.chunk, Chunk720); }},
    {"Chunk 3 is the 360 KB preset", "[Tolvar Split Last]\nChunk=3\n",
     [](const Settings& s) { EXPECT_EQ(s.chunk, Chunk360); }},
    {"Chunk abc is the default preset", "[Tolvar Split Last]\nChunk=abc\nChunkSize=2000\n",
     [](const Settings& s) {
         // The text is no number, so the first preset stays. Being a preset, it also leaves the
         // stored 2000 unused.
         EXPECT_EQ(s.chunk, Chunk1440);
         EXPECT_EQ(s.chunkSize, 1440);
     }},
    {"Chunk 4 without ChunkSize keeps the spinner", "[Tolvar Split Last]\nChunk=4\n",
     [](const Settings& s) {
         // Custom is accepted without a size; the size already in the settings then remains.
         EXPECT_EQ(s.chunk, ChunkCustom);
         EXPECT_EQ(s.chunkSize, 1440);
     }},
    {"Chunk 7 is custom", "[Tolvar Split Last]\nChunk=7\nChunkSize=2000\n",
     [](const Settings& s) {
         // The loaded code becomes ChunkCustom and does not stay 7, so later code has one value to
         // test for.
         EXPECT_EQ(s.chunk, ChunkCustom);
         EXPECT_EQ(s.chunkSize, 2000);
     }},
    {"Chunk minus 1 is custom", "[Tolvar Split Last]\nChunk=-1\nChunkSize=100\n",
     [](const Settings& s) {
         // A negative code is custom as well, and 100 lies inside the allowed range, so it is
         // taken as it is.
         EXPECT_EQ(s.chunk, ChunkCustom);
         EXPECT_EQ(s.chunkSize, 100);
     }},
    {"ChunkSize 5 loads as 32", "[Tolvar Split Last]\nChunk=4\nChunkSize=5\n",
     [](const Settings& s) { EXPECT_EQ(s.chunkSize, 32); }},
    {"ChunkSize above 28800 loads as 28800", "[Tolvar Split Last]\nChunk=4\nChunkSize=28801\n",
     [](const Settings& s) { EXPECT_EQ(s.chunkSize, 28800); }},
    {"ChunkSize at full width", "[Tolvar Split Last]\nChunk=4\nChunkSize=65568\n",
     [](const Settings& s) { EXPECT_EQ(s.chunkSize, 28800); }}, // not 32 as a 16-bit 65568 would be
    {"ChunkSize in hex", "[Tolvar Split Last]\nChunk=4\nChunkSize=$7D0\n",
     [](const Settings& s) { EXPECT_EQ(s.chunkSize, 2000); }},
    {"ChunkSize not a number keeps the spinner", "[Tolvar Split Last]\nChunk=4\nChunkSize=big\n",
     [](const Settings& s) { EXPECT_EQ(s.chunkSize, 1440); }},
    {"CreateBatch 2 is checked", "[Tolvar Split Last]\nCreateBatch=2\n",
     [](const Settings& s) { EXPECT_TRUE(s.createBatch); }},
    {"CreateBatch yes keeps the default", "[Tolvar Split Last]\nCreateBatch=yes\n",
     [](const Settings& s) { EXPECT_FALSE(s.createBatch); }},
    {"PaddedZero 0 is unchecked", "[Tolvar Split Last]\nPaddedZero=0\n",
     [](const Settings& s) { EXPECT_FALSE(s.paddedZero); }},
    {"PaddedZero empty keeps the default", "[Tolvar Split Last]\nPaddedZero=\n",
     [](const Settings& s) { EXPECT_TRUE(s.paddedZero); }},
    {"Delete minus 1 is checked", "[Tolvar Split Last]\nDelete=-1\n",
     [](const Settings& s) { EXPECT_TRUE(s.deleteChunks); }},
    {"Left 0x20 loads as 32", "[Tolvar Split Window]\nLeft=0x20\nTop=-50\n",
     [](const Settings& s) {
         // 0x20 is 2*16 = 32. Window positions have no lower limit here, unlike chunk sizes.
         EXPECT_EQ(s.left, 32);
         EXPECT_EQ(s.top, -50); // applied as it is
     }},
    {"Left not a number keeps the window", "[Tolvar Split Window]\nLeft=abc\nTop=\n",
     [](const Settings& s) {
         // Left holds text and Top is empty; both count as no number, so the default position
         // stands.
         EXPECT_EQ(s.left, 192);
         EXPECT_EQ(s.top, 103);
     }},
    {"Keys in any case, texts without the blanks around them",
     "[tolvar split last]\nfiletosplit= C:\\a b \nDESTFOLDERSPLIT=A:\\\nFileToJoin=x.001\nDestFolderJoin=E:\\out\n",
     [](const Settings& s) {
         // The blanks around the path go, the one inside it stays.
         EXPECT_EQ(s.fileToSplit, "C:\\a b");
         EXPECT_EQ(s.destFolderSplit, "A:\\");
         EXPECT_EQ(s.fileToJoin, "x.001");
         EXPECT_EQ(s.destFolderJoin, "E:\\out");
     }},
    {"Keys of another section are not read", "[Tolvar Split Window]\nChunk=3\n[Tolvar Split Last]\n",
     [](const Settings& s) { EXPECT_EQ(s.chunk, Chunk1440); }},
};

class SettingsLoad : public testing::TestWithParam<LoadRule> {};

} // namespace

TEST_P(SettingsLoad, Rules) {
    const LoadRule& c = GetParam();
    TempDir dir;
    WriteFile(dir.file("TolvarApps.ini"), c.file);
    // Fields that the row's file does not mention keep their defaults, which is what the "keeps"
    // rows compare with.
    c.expect(LoadSettings(dir.file("TolvarApps.ini"), AppCaption, Settings{}));
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsLoad, testing::ValuesIn(LoadRules), NameByWhat());

TEST(Settings, MissingKeysKeepTheCurrentState) {
    TempDir dir;
    WriteFile(dir.file("s.ini"), "[Tolvar Split Last]\nChunk=4\n");
    // The values set below differ from the struct's defaults, so falling back to those instead of
    // to the current state would show up.
    Settings current;
    current.left = 10;
    current.fileToSplit = "typed";
    current.chunkSize = 3000;
    current.createBatch = true;
    current.paddedZero = false;
    current.deleteChunks = true;
    const Settings s = LoadSettings(dir.file("s.ini"), AppCaption, current);
    EXPECT_EQ(s.left, 10);
    EXPECT_EQ(s.fileToSplit, "typed");
    // Chunk=4 makes the chunk custom without giving a size. The result is the current 3000, not
    // the 1440 of the design.
    EXPECT_EQ(s.chunkSize, 3000);
    EXPECT_TRUE(s.createBatch);
    EXPECT_FALSE(s.paddedZero);
    EXPECT_TRUE(s.deleteChunks);
}

TEST(Settings, SaveAfterA144Setup) {
    TempDir dir;
    const std::string path = dir.file("TolvarApps.ini");
    Settings s;
    s.fileToSplit = "C:\\data\\video.avi";
    s.destFolderSplit = "A:\\";
    s.chunk = Chunk1440;
    s.createBatch = true;
    s.paddedZero = true;
    // The last argument says whether the window position is saved too; with false that section is
    // left alone, as a later test shows.
    SaveSettings(path, AppCaption, s, true);
    // The whole file is compared, which pins down order and spelling. A preset writes no ChunkSize
    // line, checkboxes are stored as 1 or 0, and empty texts still get their key.
    EXPECT_EQ(ReadFile(path),
              Lines({"[Tolvar Split Window]", "Left=192", "Top=103", "[Tolvar Split Last]",
                     "FileToSplit=C:\\data\\video.avi", "DestFolderSplit=A:\\", "Chunk=0", "CreateBatch=1",
                     "PaddedZero=1", "FileToJoin=", "DestFolderJoin=", "Delete=0", "CreateChecksum=0", "Recovery=0"}));
}

// The checksum option is remembered as the batch option is: "1" or "0", and
// read as a whole number where anything but 0 is checked.
TEST(Settings, CreateChecksumIsReadAsCreateBatchIs) {
    // "yes" and the empty text give false because both options are off by default, not because
    // they mean no.
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"0", false}, {"2", true}, {"yes", false}, {"", false}};
    for (const auto& [stored, checked] : cases) {
        SCOPED_TRACE(stored);
        TempDir dir;
        const std::string path = dir.file("TolvarApps.ini");
        // Both keys get the same text, so a difference in how they are read shows in the two
        // checks below.
        WriteFile(path,
                  std::string("[Tolvar Split Last]\nCreateChecksum=") + stored + "\nCreateBatch=" + stored + "\n");
        const Settings loaded = LoadSettings(path, AppCaption, Settings{});
        EXPECT_EQ(loaded.createChecksum, checked);
        EXPECT_EQ(loaded.createBatch, checked);
    }
}

namespace {

class EveryChunkCode : public testing::TestWithParam<int> {};

// Names each case after its chunk code, such as Chunk2, so that a failure tells which code broke.
std::string ChunkCodeName(const testing::TestParamInfo<int>& info) {
    return "Chunk" + std::to_string(info.param);
}

} // namespace

TEST_P(EveryChunkCode, SurvivesASaveAndLoad) {
    const int code = GetParam();
    TempDir dir;
    const std::string path = dir.file("TolvarApps.ini");
    Settings s;
    s.chunk = code;
    // A preset gets its own size here, 706 for Chunk720 for example, to show that this number is
    // not what ends up in the file.
    s.chunkSize = code == ChunkCustom ? 2000 : PresetKB(code);
    SaveSettings(path, AppCaption, s, true);
    const std::string text = ReadFile(path);
    // The line end is part of the search, so a longer number that merely starts with the code does
    // not match.
    EXPECT_NE(text.find("Chunk=" + std::to_string(code) + NL), std::string::npos);
    // For the custom code the first ChunkSize key must be the one holding 2000; for a preset there
    // must be none. The reload below also tells a stored 2000 from a missing key, which would give
    // 1440.
    EXPECT_EQ(text.find("ChunkSize="), code == ChunkCustom ? text.find("ChunkSize=2000" + NL) : std::string::npos);
    const Settings loaded = LoadSettings(path, AppCaption, Settings{});
    EXPECT_EQ(loaded.chunk, code);
    // A preset's size is not stored, so loading leaves the default 1440 whatever the preset is.
    // For presets, chunk alone decides.
    EXPECT_EQ(loaded.chunkSize, code == ChunkCustom ? 2000 : 1440);
}

// Range leaves out its end, so the + 1 is needed to include ChunkCustom. The int{} conversions
// give both ends the parameter type of the suite.
INSTANTIATE_TEST_SUITE_P(Settings, EveryChunkCode, testing::Range(int{Chunk1440}, int{ChunkCustom} + 1), ChunkCodeName);

TEST(Settings, EveryFieldSurvivesASaveAndLoad) {
    TempDir dir;
    const std::string path = dir.file("TolvarApps.ini");
    Settings s;
    // A negative position and one beyond usual screens must both come back unchanged.
    s.left = -5;
    s.top = 7000;
    // An equals sign and a semicolon inside a value must neither split it nor start a comment.
    s.fileToSplit = "C:\\my data\\a=b;c.zip";
    s.destFolderSplit = "\\\\server\\share";
    // Custom is needed here: with a preset, chunkSize would not be written and could not be
    // compared.
    s.chunk = ChunkCustom;
    s.chunkSize = 28800;
    s.createBatch = true;
    s.paddedZero = false;
    s.fileToJoin = "/in/movie.avi.1";
    // Text that looks like a header is harmless after its key, since the line does not begin with
    // a bracket.
    s.destFolderJoin = "[not a section]";
    s.deleteChunks = true;
    SaveSettings(path, AppCaption, s, true);
    const Settings loaded = LoadSettings(path, AppCaption, Settings{});
    EXPECT_EQ(loaded.left, s.left);
    EXPECT_EQ(loaded.top, s.top);
    EXPECT_EQ(loaded.fileToSplit, s.fileToSplit);
    EXPECT_EQ(loaded.destFolderSplit, s.destFolderSplit);
    EXPECT_EQ(loaded.chunk, s.chunk);
    EXPECT_EQ(loaded.chunkSize, s.chunkSize);
    EXPECT_EQ(loaded.createBatch, s.createBatch);
    EXPECT_EQ(loaded.paddedZero, s.paddedZero);
    EXPECT_EQ(loaded.fileToJoin, s.fileToJoin);
    EXPECT_EQ(loaded.destFolderJoin, s.destFolderJoin);
    EXPECT_EQ(loaded.deleteChunks, s.deleteChunks);
}

TEST(Settings, SavingAPresetDropsChunkSize) {
    TempDir dir;
    const std::string path = dir.file("TolvarApps.ini");
    Settings s;
    s.chunk = ChunkCustom;
    s.chunkSize = 2000;
    // This first save puts ChunkSize=2000 into the file, so the second one has something to drop.
    // The struct still holds 2000 by then; the preset alone decides.
    SaveSettings(path, AppCaption, s, true);
    s.chunk = Chunk720;
    SaveSettings(path, AppCaption, s, true);
    EXPECT_EQ(ReadFile(path).find("ChunkSize"), std::string::npos);
}

TEST(Settings, WindowSectionLeftAloneWhenNotNormal) {
    TempDir dir;
    const std::string path = dir.file("TolvarApps.ini");
    WriteFile(path, "[Tolvar Split Window]\nLeft=1\nTop=2\nExtra=x\n");
    Settings s;
    // Differs from the stored 1, so a position written by mistake would be seen.
    s.left = 500;
    SaveSettings(path, AppCaption, s, false);
    const std::string text = ReadFile(path);
    // rfind with position 0 can match at the very start alone, which makes this a test for the
    // beginning of the text. The foreign key Extra has to survive as well.
    EXPECT_EQ(text.rfind(Lines({"[Tolvar Split Window]", "Left=1", "Top=2", "Extra=x", "[Tolvar Split Last]"}), 0), 0u);
    EXPECT_EQ(LoadSettings(path, AppCaption, Settings{}).left, 1);

    // Without an earlier file there is nothing to keep, and the window section must not be created
    // either.
    TempDir empty;
    SaveSettings(empty.file("TolvarApps.ini"), AppCaption, s, false);
    EXPECT_EQ(ReadFile(empty.file("TolvarApps.ini")).find("Window"), std::string::npos);
}

TEST(Settings, OtherSectionsSurviveASave) {
    TempDir dir;
    const std::string path = dir.file("TolvarApps.ini");
    // The file is shared with other sections: one before and one after the program's own. Stale
    // and ChunkSize are leftovers that the save has to clear.
    WriteFile(path, "[Tolvar Mail Last]\nChunk=3\n[Tolvar Split Last]\nStale=1\nChunkSize=999\n[Zeta]\nz=26\n");
    SaveSettings(path, AppCaption, Settings{}, true);
    const std::string text = ReadFile(path);
    // Foreign sections keep their order and move to the front, because the program's own sections
    // are erased and written again at the end.
    EXPECT_EQ(text.rfind(Lines({"[Tolvar Mail Last]", "Chunk=3", "[Zeta]", "z=26", "[Tolvar Split Window]"}), 0), 0u);
    EXPECT_EQ(text.find("Stale"), std::string::npos); // the section is rewritten whole
    EXPECT_EQ(text.find("ChunkSize"), std::string::npos);
}

TEST(Settings, TextWithALineBreakCannotInjectKeys) {
    TempDir dir;
    const std::string path = dir.file("TolvarApps.ini");
    Settings s;
    // Stored as it is, this text would add a second header and a Chunk line that selects another
    // preset on the next load.
    s.fileToSplit = "x\n[Tolvar Split Last]\nChunk=3";
    s.destFolderSplit = "ok";
    SaveSettings(path, AppCaption, s, true);
    Settings current;
    // A value other than the empty default shows that the key is really missing from the file, and
    // not stored empty.
    current.fileToSplit = "before";
    const Settings loaded = LoadSettings(path, AppCaption, current);
    EXPECT_EQ(loaded.fileToSplit, "before"); // left out, so the default applies
    EXPECT_EQ(loaded.destFolderSplit, "ok");
    EXPECT_EQ(loaded.chunk, Chunk1440);
}

TEST(Settings, UnwritableFileRaisesUnableToWrite) {
    TempDir dir;
    WriteFile(dir.file("plain"), "x");
    // The path runs through a regular file, so no user, root included, can create it.
    const std::string path = dir.file("plain") + "/TolvarApps.ini";
    EXPECT_EQ(ErrorOf([&] { SaveSettings(path, AppCaption, Settings{}, true); }), "Unable to write to " + path);
}

namespace {

// Where the settings file is, from windir, XDG_CONFIG_HOME and HOME (nullptr:
// not set), under the Windows rules and the others.
struct FileNameRule {
    const char* what;
    const char* windir;
    const char* xdg;
    const char* home;
    // The rules are chosen by this flag and not by the build, so both sets are tested on each
    // platform.
    bool windows;
    std::string expected;
};

// Outside Windows the order is windir, then XDG_CONFIG_HOME, then .config below HOME, then the
// bare file name. An empty variable counts as not set, so an empty windir falls through to the
// next one. On Windows just windir is looked at, and without it the path starts at the root. A
// separator is added when the folder does not already end in one.
const FileNameRule FileNameRules[] = {
    {"windows: windir", "C:\\WINDOWS", nullptr, nullptr, true, "C:\\WINDOWS\\TolvarApps.ini"},
    {"windows: windir with a backslash", "C:\\WINDOWS\\", nullptr, nullptr, true, "C:\\WINDOWS\\TolvarApps.ini"},
    {"windows: nothing set", nullptr, nullptr, nullptr, true, "\\TolvarApps.ini"},
    {"windows: windir empty", "", nullptr, nullptr, true, "\\TolvarApps.ini"},
    {"windows: only the others set", nullptr, "/xdg", "/home/u", true, "\\TolvarApps.ini"},
    {"windir first", "/srv/win", "/xdg", "/home/u", false, "/srv/win/TolvarApps.ini"},
    {"windir with a slash", "/srv/win/", nullptr, nullptr, false, "/srv/win/TolvarApps.ini"},
    {"xdg", nullptr, "/xdg", "/home/u", false, "/xdg/TolvarApps.ini"},
    {"windir empty, xdg", "", "/xdg", "/home/u", false, "/xdg/TolvarApps.ini"},
    {"xdg empty, home", nullptr, "", "/home/u", false, "/home/u/.config/TolvarApps.ini"},
    {"home", nullptr, nullptr, "/home/u", false, "/home/u/.config/TolvarApps.ini"},
    {"nothing set", nullptr, nullptr, nullptr, false, "TolvarApps.ini"},
};

class SettingsFileName : public testing::TestWithParam<FileNameRule> {};

} // namespace

TEST_P(SettingsFileName, Rules) {
    const FileNameRule& c = GetParam();
    EXPECT_EQ(SettingsFileNameFrom(c.windir, c.xdg, c.home, c.windows), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsFileName, testing::ValuesIn(FileNameRules), NameByWhat());

namespace {

// The personal copy's path from APPDATA (nullptr: not set), under the Windows
// rules and the others.
struct PersonalFileNameRule {
    const char* what;
    const char* appData;
    bool windows;
    // An empty path means that there is no personal copy.
    std::string expected;
};

// Unlike the shared file, the copy has no fallback: without APPDATA, or off Windows, the result is
// empty rather than a path at the root.
const PersonalFileNameRule PersonalFileNameRules[] = {
    {"windows: appdata", "C:\\Users\\u\\AppData\\Roaming", true, "C:\\Users\\u\\AppData\\Roaming\\TolvarApps.ini"},
    {"windows: appdata with a backslash", "C:\\Users\\u\\AppData\\Roaming\\", true,
     "C:\\Users\\u\\AppData\\Roaming\\TolvarApps.ini"},
    {"windows: appdata not set", nullptr, true, ""},
    {"windows: appdata empty", "", true, ""},
    {"no copy elsewhere", "/home/u/appdata", false, ""},
};

class PersonalSettingsFileName : public testing::TestWithParam<PersonalFileNameRule> {};

// Where a save goes and what a load reads then: the shared file and the
// personal copy each writable, blocked (a folder below a regular file, which
// no user can write), already there, or not given.
enum class Place { Writable, Blocked, Existing, None };

struct SaveRule {
    const char* what;
    Place shared;
    Place personal;
    const char* savedTo; // "shared", "personal", or the file an error names
};

// The shared file comes first unless a personal copy already exists; then the copy wins even if
// the shared file could be written. A copy is first made when the shared file refuses the write.
const SaveRule SaveRules[] = {
    {"the shared file first", Place::Writable, Place::Writable, "shared"},
    {"an existing shared file first", Place::Existing, Place::Writable, "shared"},
    {"the copy where the shared file cannot be written", Place::Blocked, Place::Writable, "personal"},
    {"the copy once it exists", Place::Writable, Place::Existing, "personal"},
    {"no copy where the shared file cannot be written", Place::Blocked, Place::None, "error: shared"},
    {"the copy cannot be written either", Place::Blocked, Place::Blocked, "error: personal"},
};

class SettingsSaveTarget : public testing::TestWithParam<SaveRule> {};

// The settings path in dir/folder for `place`; dir/plain is a regular file.
std::string Prepare(const TempDir& dir, Place place, const std::string& folder) {
    switch (place) {
    case Place::None: return "";
    // Needs dir/plain to exist as a regular file by the time of the save; the test that calls this
    // writes it first.
    case Place::Blocked: return dir.file("plain/" + folder + "/TolvarApps.ini");
    case Place::Existing:
        // The folder has to be made here, since the next line writes into it directly.
        std::filesystem::create_directory(FsPath(dir.file(folder)));
        // Chunk=3 differs from the Chunk720 that the test saves, so old content cannot be mistaken
        // for the new.
        WriteFile(dir.file(folder + "/TolvarApps.ini"), "[Tolvar Split Last]\nChunk=3\n");
        break;
    // Nothing is created: the path lies in a folder that does not exist yet, and the save has to
    // make it.
    case Place::Writable: break;
    }
    return dir.file(folder + "/TolvarApps.ini");
}

} // namespace

TEST_P(PersonalSettingsFileName, Rules) {
    const PersonalFileNameRule& c = GetParam();
    EXPECT_EQ(PersonalSettingsFileNameFrom(c.appData, c.windows), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, PersonalSettingsFileName, testing::ValuesIn(PersonalFileNameRules), NameByWhat());

TEST_P(SettingsSaveTarget, ASaveTheSharedFileRefusesGoesToThePersonalCopy) {
    const SaveRule& c = GetParam();
    TempDir dir;
    WriteFile(dir.file("plain"), "x");
    const SettingsLocation location{Prepare(dir, c.shared, "windows"), Prepare(dir, c.personal, "appdata")};
    // Before a save, the copy is read just when it exists. Otherwise the shared path is named,
    // even if no file is there.
    EXPECT_EQ(SettingsFileToLoad(location), c.personal == Place::Existing ? location.personal : location.shared);
    Settings settings;
    settings.chunk = Chunk720;
    const std::string savedTo = c.savedTo;
    if (StartsWith(savedTo, "error: ")) {
        // When both writes fail, the error names the personal copy, the place tried last.
        const std::string& failed = savedTo == "error: shared" ? location.shared : location.personal;
        EXPECT_EQ(ErrorOf([&] { SaveSettings(location, AppCaption, settings, true); }), "Unable to write to " + failed);
        return;
    }
    const std::string& expected = savedTo == "shared" ? location.shared : location.personal;
    // This form of SaveSettings returns the path it wrote to, which is how a caller learns that
    // the copy was used.
    EXPECT_EQ(SaveSettings(location, AppCaption, settings, true), expected);
    EXPECT_EQ(SettingsFileToLoad(location), expected) << "the next load reads what was saved";
    EXPECT_EQ(LoadSettings(SettingsFileToLoad(location), AppCaption, Settings{}).chunk, Chunk720);
    settings.chunk = Chunk360;
    // The second save has to stay with the same file. If it went back to the other one, loads
    // would keep reading the older settings.
    EXPECT_EQ(SaveSettings(location, AppCaption, settings, true), expected) << "and the next save goes there too";
    // This is the row where a copy already exists: the shared path could be written, yet must stay
    // untouched.
    if (savedTo == "personal" && c.shared == Place::Writable) {
        EXPECT_FALSE(std::filesystem::exists(FsPath(location.shared))) << "the shared file is not made";
    }
    if (savedTo == "shared") {
        EXPECT_FALSE(std::filesystem::exists(FsPath(location.personal))) << "no copy is made";
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsSaveTarget, testing::ValuesIn(SaveRules), NameByWhat());

#ifdef _WIN32
TEST(Settings, DefaultLocationFromTheEnvironment) {
    TempDir dir;
    WriteFile(dir.file("plain"), "x");
    const std::string windir = dir.file("plain"); // a folder nobody can write to
    // This folder does not exist yet; the save below has to create it.
    const std::string appData = dir.file("Roaming");
    // Each variable gets its old value back at the end, whatever happens between.
    ScopedEnv windirVariable("windir", windir.c_str());
    ScopedEnv appDataVariable("APPDATA", appData.c_str());
    const SettingsLocation location = DefaultSettingsLocation();
    EXPECT_EQ(location.shared, windir + "\\TolvarApps.ini");
    EXPECT_EQ(location.personal, appData + "\\TolvarApps.ini");
    // windir points at a regular file, so the shared path cannot be written and the save moves on
    // to the copy.
    EXPECT_EQ(SaveSettings(location, AppCaption, Settings{}, true), location.personal);
    // The location is worked out afresh, as a new start of the program would do, and the copy is
    // found because it now exists.
    EXPECT_EQ(SettingsFileToLoad(DefaultSettingsLocation()), location.personal);
    // A second guard on the same variable. Guards are destroyed in reverse order, so this one ends
    // first and the outer one then restores the value from before the test.
    ScopedEnv noAppData("APPDATA", nullptr);
    EXPECT_EQ(DefaultSettingsLocation().personal, "");
}
#endif

#ifndef _WIN32
TEST(Settings, DefaultFileNameFromTheEnvironment) {
    // Each variable gets its old value back at the end, whatever happens between.
    ScopedEnv windir("windir", nullptr);
    // This variable is consulted because windir, which would come first, has been cleared.
    ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
    ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(DefaultSettingsFileName(), "/cfg/TolvarApps.ini");
    // Removed directly, without a second guard; the guard above still puts the original value
    // back.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(DefaultSettingsFileName(), "/home/u/.config/TolvarApps.ini");
    unsetenv("HOME"); // the password database still knows a home folder
    const std::string fallback = DefaultSettingsFileName();
    // The home folder of the account is not known here, so just the tail is compared: 9 characters
    // for "/.config/" and 14 for the file name make 23.
    EXPECT_EQ(fallback.substr(fallback.size() - 23), "/.config/TolvarApps.ini");
    setenv("windir", "/srv/win", 1);
    EXPECT_EQ(DefaultSettingsFileName(), "/srv/win/TolvarApps.ini");
    {
        // APPDATA is set on purpose, so the empty personal path below comes from the platform and
        // not from a missing variable.
        ScopedEnv appData("APPDATA", "/srv/appdata");
        EXPECT_EQ(DefaultSettingsLocation().shared, "/srv/win/TolvarApps.ini");
        EXPECT_EQ(DefaultSettingsLocation().personal, "") << "only Windows keeps a personal copy";
    }
}
#endif

// A file far larger than any settings file is not read into memory: loading
// names it and says why, and a save leaves it (and its other sections) alone.
TEST(SettingsFile, OneTooLargeToReadIsNamedAndLeftAlone) {
    TempDir dir;
    const std::string path = dir.file("TolvarApps.ini");
    WriteFile(path, "[Tolvar Split Last]\nChunk=2\n");
    // Grows the file to one byte over the limit, the smallest size that is refused. The valid
    // section at its start would load as Chunk 2 if the file were read after all.
    fs::resize_file(fs::u8path(path), MaxSettingsFileBytes + 1);
    // Loading raises an error here, unlike for a missing file, which quietly gives the defaults.
    EXPECT_EQ(ErrorOf([&] { LoadSettings(path, AppCaption, Settings{}); }),
              "The settings file \"" + path +
                  "\" was not read: it is larger than 16,777,216 bytes, more than any "
                  "settings file needs.");
    // A save has to read the file first to keep the other sections. Since that is refused, writing
    // would lose them, so the save fails instead.
    EXPECT_EQ(ErrorOf([&] { SaveSettings(path, AppCaption, Settings{}, true); }), "Unable to write to " + path);
    // The unchanged size shows that the file was neither cut short nor replaced.
    EXPECT_EQ(fs::file_size(fs::u8path(path)), static_cast<std::uintmax_t>(MaxSettingsFileBytes + 1));
}
