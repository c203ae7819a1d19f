// The main window's behaviour through a recording view, without a toolkit:
// the enabling rule, the typed size, Run, Analyze, About and Exit with their
// questions in their order, the settings, a file from outside, and the end
// of the program from outside.
#include "MainPresenter.h"
#include "RecordingView.h"
#include "WindowTexts.h"
#include "formats/Settings.h"
#include "text/AppInfo.h"

#include "CaseNames.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tolvar::app {
namespace {

using test::RecordingView;
using tolvar::test::ReadFile;
using tolvar::test::TempDir;
using tolvar::test::WriteFile;
using Strings = std::vector<std::string>;

// A name written with "/" as the system writes it.
std::string Native(std::string path) {
#ifdef _WIN32
    // Only Windows gets backslashes. Elsewhere the text comes back unchanged, so one table of "/"
    // paths serves both as input and as expected value.
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

// Gives each test a temporary folder, a view and a presenter of its own. The order of the members
// matters: `settingsFile` is built from `dir`, and since members are destroyed in reverse order,
// the presenter goes before the view it was given and before the folder that holds its settings.
class Presenter : public testing::Test {
protected:
    TempDir dir;
    RecordingView view;
    // Only a path: no file is there until a presenter saves, and `settingsSaved()` relies on this.
    std::string settingsFile = dir.file("TolvarApps.ini");
    std::unique_ptr<MainPresenter> presenter;

    void SetUp() override { start(); }

    // The window as the program starts it: built, then shown (settings loaded).
    void start() {
        // The separator "," is also the view's default, and sizes such as "2,000" and "28,800" in
        // the tables below depend on it. A test that needs other start conditions builds its own
        // presenter, as the reload test does.
        presenter = std::make_unique<MainPresenter>(view, SettingsLocation{settingsFile, {}}, ",");
        // The view's pointer to its presenter is null until this call, so it has to come before
        // any user action is played through the view.
        view.attach(*presenter);
        presenter->updateCommandStates();
        presenter->windowShown();
    }
    // Uses `type` rather than `setPath`, so the presenter hears of each change and the command
    // states follow it. The tab is chosen first, because those states depend on the active tab.
    void splitTab(const std::string& file, const std::string& folder) {
        view.chooseTab(Tab::Split);
        view.type(PathField::FileToSplit, file);
        view.type(PathField::DestFolderSplit, folder);
    }
    // The Delete box is set on each call, also to false, so a tick from an earlier call can't leak
    // into a later one.
    void joinTab(const std::string& chunk, const std::string& folder, bool deleteChunks = false) {
        view.chooseTab(Tab::Join);
        view.type(PathField::FileToJoin, chunk);
        view.type(PathField::DestFolderJoin, folder);
        view.check(Option::DeleteChunks, deleteChunks);
    }
    // Sends both halves of a mouse click, the press and then the click. It doesn't look at whether
    // the command is enabled, so a test that cares about that must check `commandEnabled` or
    // `view.commands` itself.
    void click(Command command) {
        presenter->commandPressed();
        presenter->commandClicked(command);
    }
    // True as soon as anything exists at the path, even a folder; the content isn't looked at.
    // Tests use it to see whether a command got as far as saving.
    bool settingsSaved() const { return std::filesystem::exists(settingsFile); }
};

// ---- The enabling rule ----

struct EnablingCase {
    // Becomes part of the test's name through `NameByWhat`, so it must differ from the other rows
    // of its table.
    const char* what;
    Tab tab;
    const char* file;
    const char* folder;
    int chunk;
    bool analyze;
    bool run;
    // Compared for rows of the Split tab only; in Join rows the value has no effect.
    bool sizeEdit;
};

class Enabling : public Presenter, public testing::WithParamInterface<EnablingCase> {};

TEST_P(Enabling, FollowsTheActiveTab) {
    const EnablingCase& c = GetParam();
    // The chunk is clicked before the tab is filled, so the states checked below are those left
    // after the last change of a path.
    view.clickChunk(c.chunk);
    if (c.tab == Tab::Split)
        splitTab(c.file, c.folder);
    else
        joinTab(c.file, c.folder);
    EXPECT_EQ(view.commands[Command::Analyze], c.analyze);
    EXPECT_EQ(view.commands[Command::Run], c.run);
    // Run's state is read in two ways, as told to the view and as answered by the presenter. The
    // two must agree for every row.
    EXPECT_EQ(presenter->commandEnabled(Command::Run), c.run);
    if (c.tab == Tab::Split) {
        EXPECT_EQ(view.sizeEditEnabled, c.sizeEdit);
    }
}

// On the Split tab Analyze needs a file, and Run needs a file and a folder. The texts aren't
// trimmed, so a single blank counts as filled. On the Join tab "a:\backup.zip.000" and "B" turn
// Analyze off while Run stays on, in either letter case, whereas "c:\x.001" leaves Analyze on.
INSTANTIATE_TEST_SUITE_P(
    Presenter, Enabling,
    testing::Values(EnablingCase{"split empty", Tab::Split, "", "", 0, false, false, false},
                    EnablingCase{"split file only", Tab::Split, "big.zip", "", 0, true, false, false},
                    EnablingCase{"split folder only", Tab::Split, "", "out", 0, false, false, false},
                    EnablingCase{"split both", Tab::Split, "big.zip", "out", 0, true, true, false},
                    EnablingCase{"split blanks count", Tab::Split, " ", " ", 0, true, true, false},
                    EnablingCase{"split custom", Tab::Split, "", "", ChunkCustom, false, false, true},
                    EnablingCase{"join empty", Tab::Join, "", "", 0, false, false, false},
                    EnablingCase{"join chunk only", Tab::Join, "c.zip.001", "", 0, true, false, false},
                    EnablingCase{"join both", Tab::Join, "c.zip.001", "out", 0, true, true, false},
                    EnablingCase{"join a drive", Tab::Join, "a:\\backup.zip.000", "out", 0, false, true, false},
                    EnablingCase{"join B drive", Tab::Join, "B", "out", 0, false, true, false},
                    EnablingCase{"join c drive", Tab::Join, "c:\\x.001", "", 0, true, false, false}),
    tolvar::test::NameByWhat{});

// ---- The chunk size ----

TEST_F(Presenter, PresetsSetTheSpinnerAndCustomKeepsIt) {
    // Chunk1440 stands last on purpose: the window starts with that preset and 1413 KB, so
    // clicking it first would pass even if the click did nothing. After 353 KB the size really has
    // to change back.
    const std::pair<int, int> presets[] = {{Chunk720, 706}, {Chunk1200, 1178}, {Chunk360, 353}, {Chunk1440, 1413}};
    for (const auto& [code, kb] : presets) {
        view.clickChunk(code);
        EXPECT_EQ(view.sizeKB(), kb);
        EXPECT_FALSE(view.sizeEditEnabled);
    }
    // Moves away from the starting size first, so that the 1178 KB found after choosing Custom can
    // only be the kept size of this preset.
    view.clickChunk(Chunk1200);
    view.clickChunk(ChunkCustom);
    EXPECT_EQ(view.sizeKB(), 1178);
    EXPECT_TRUE(view.sizeEditEnabled);
    EXPECT_TRUE(view.focusInSizeEdit); // enabled first: a disabled edit cannot take the focus
}

struct TypedSizeCase {
    const char* what;
    const char* typed;
    int kb;              // the size afterwards
    // An accepted size is written back with separators ("28,800"), while after a refusal the old
    // size stands there without them ("1413").
    const char* edit;    // the edit's text afterwards
    const char* refused; // the box's text; empty: none
};

class TypedSize : public Presenter, public testing::WithParamInterface<TypedSizeCase> {};

// Plays leaving the edit in two steps, one call before the focus moves and one after. The size
// must then be either accepted, pulled into the range, or refused with one box and the focus put
// back.
TEST_P(TypedSize, IsCheckedOnLeaving) {
    const TypedSizeCase& c = GetParam();
    view.clickChunk(ChunkCustom);
    view.typeSize(c.typed);
    presenter->sizeEditLosingFocus();
    // No toolkit moves the focus here, so the test clears the flag itself. Without this line the
    // focus check after a refusal would pass even if the presenter never gave the focus back.
    view.focusInSizeEdit = false;
    presenter->sizeEditLeft();
    EXPECT_EQ(view.sizeKB(), c.kb);
    EXPECT_EQ(view.sizeText(), c.edit);
    // Looks at the first character: an empty text has only its terminating zero, which means that
    // no box is expected.
    if (*c.refused) {
        // An ASSERT, because the next lines read `boxes[0]`, which must not happen on an empty
        // list.
        ASSERT_EQ(view.boxTexts(), Strings{c.refused});
        EXPECT_EQ(view.boxes[0].message.caption, "Error");
        EXPECT_EQ(view.boxes[0].message.icon, MessageIcon::Error);
        EXPECT_EQ(view.boxes[0].message.buttons, MessageButtons::Ok);
        EXPECT_TRUE(view.focusInSizeEdit);
    } else {
        EXPECT_TRUE(view.boxes.empty());
    }
    presenter->sizeEditLeft(); // checked once only
    EXPECT_EQ(view.boxes.size(), *c.refused ? 1u : 0u);
}

// The range is 32 to 28800 KB: 10 is raised to 32 and 70000 lowered to 28800, both without a box.
// "$100" is read as hexadecimal, 1 * 256 = 256. Separators go before the check, so "1,2a" is
// reported as "12a". A refused text leaves the starting size of 1413 KB.
INSTANTIATE_TEST_SUITE_P(Presenter, TypedSize,
                         testing::Values(TypedSizeCase{"grouped", "2,000", 2000, "2,000", ""},
                                         TypedSizeCase{"below the range", "10", 32, "32", ""},
                                         TypedSizeCase{"above the range", "70000", 28800, "28,800", ""},
                                         TypedSizeCase{"hexadecimal", "$100", 256, "256", ""},
                                         TypedSizeCase{"letters", "12a", 1413, "1413", "Invalid chunk size (\"12a\")."},
                                         TypedSizeCase{"empty", "", 1413, "1413", "Invalid chunk size (\"\")."},
                                         TypedSizeCase{"separators removed", "1,2a", 1413, "1413",
                                                       "Invalid chunk size (\"12a\")."}),
                         tolvar::test::NameByWhat{});

// A command started from the size edit checks the size first; a refused
// size stops it, before anything is saved.
TEST_F(Presenter, CommandsCheckTheTypedSizeFirst) {
    const std::string file = dir.file("big.bin");
    WriteFile(file, std::string(100, 'x'));
    // Both fields are filled, so nothing but the typed size can stop the command.
    splitTab(file, dir.path().string());
    view.clickChunk(ChunkCustom);
    view.typeSize("12a");
    click(Command::Analyze);
    EXPECT_EQ(view.boxTexts(), Strings{"Invalid chunk size (\"12a\")."});
    EXPECT_TRUE(view.splitSheets.empty());
    // No settings file means that the size check comes before the save, not just before the
    // dialog.
    EXPECT_FALSE(settingsSaved());

    view.typeSize("40");
    click(Command::Analyze);
    // The test sends no loss of focus here, so the 40 can only have been taken over by the click
    // itself.
    EXPECT_EQ(view.sizeKB(), 40);
    ASSERT_EQ(view.splitSheets.size(), 1u);
    EXPECT_EQ(view.splitSheets[0].chunkSize, "40 KB");
}

// ---- Run ----

TEST_F(Presenter, RunOfAMissingFileIsAnError) {
    for (const Tab tab : {Tab::Split, Tab::Join}) {
        // The view collects boxes over its whole life, so the second pass has to start from an
        // empty list to compare exactly one text.
        view.boxes.clear();
        const std::string missing = dir.file("missing.001");
        if (tab == Tab::Split)
            splitTab(missing, dir.path().string());
        else
            joinTab(missing, dir.path().string());
        click(Command::Run);
        ASSERT_EQ(view.boxTexts(), Strings{"File \"" + missing + "\" doesn't exist."});
        EXPECT_EQ(view.boxes[0].message.caption, "Error");
        EXPECT_TRUE(view.runs.empty());
        // The check for the file comes before the save, so a failed Run leaves no settings file
        // behind.
        EXPECT_FALSE(settingsSaved());
    }
}

struct FolderCase {
    const char* what;
    MessageAnswer answer;
    bool runs;
};

class MissingFolder : public Presenter, public testing::WithParamInterface<FolderCase> {};

// Follows one Run into a folder that doesn't exist. Yes must lead to the folder, the saved
// settings and the chunks; No must leave none of these and open no progress window.
TEST_P(MissingFolder, IsCreatedOnceTheUserAgrees) {
    const FolderCase& c = GetParam();
    const std::string file = dir.file("big.bin");
    // 40 KB in chunks of 32 KB gives two files, one of 32 KB and one of 8 KB.
    WriteFile(file, std::string(40 * 1024, 'x'));
    // Two levels are missing, so agreeing has to create the parent folder as well.
    const std::string folder = dir.file("new/deep");
    splitTab(file, folder);
    view.clickChunk(ChunkCustom);
    view.setSizeKB(32);
    // Rules match the start of a box's text, so only the folder question gets this answer. The
    // report after the run falls through to its default button.
    view.rules = {{"Folder", c.answer}};
    click(Command::Run);
    // A lower bound only: after Yes the report of the run adds another box behind the question.
    ASSERT_GE(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].message.text, "Folder \"" + folder + "\" doesn't exist.\rCreate new folder?");
    EXPECT_EQ(view.boxes[0].message.caption, "Confirm");
    EXPECT_EQ(view.boxes[0].message.buttons, MessageButtons::YesNo);
    EXPECT_EQ(view.boxes[0].message.defaultAnswer, MessageAnswer::Yes);
    // The question belongs to the preparation of the run, so it must appear before a progress
    // window is open.
    EXPECT_FALSE(view.boxes[0].runWindowOpen);
    EXPECT_EQ(view.runs.size(), c.runs ? 1u : 0u);
    EXPECT_EQ(settingsSaved(), c.runs);
    EXPECT_EQ(std::filesystem::exists(dir.file("new/deep/big.bin.001")), c.runs);
    if (c.runs) {
        EXPECT_EQ(view.runs[0].caption, "Splitting \"big.bin\"");
        EXPECT_TRUE(view.boxes.back().runWindowOpen); // the engine's report, over the progress window
        EXPECT_TRUE(view.mainEnabled);
    }
}

INSTANTIATE_TEST_SUITE_P(Presenter, MissingFolder,
                         testing::Values(FolderCase{"Yes", MessageAnswer::Yes, true},
                                         FolderCase{"No", MessageAnswer::No, false}),
                         tolvar::test::NameByWhat{});

struct JoinQuestionsCase {
    const char* what;
    bool folderExists;
    bool deleteChunks;
    MessageAnswer answer;
    // The folder question is written here as "folder", since its real text holds the path of the
    // temporary folder, which isn't known when the table is built.
    Strings questions;
    bool runs;
};

// Compared as a whole with the text of the box, so it must match the presenter's wording letter
// for letter.
const std::string DeleteQuestion = "Are you sure to delete splitted files after join completed?";

class JoinQuestions : public Presenter, public testing::WithParamInterface<JoinQuestionsCase> {};

// The folder question comes first, the delete question last; any answer but
// Yes ends the command silently.
TEST_P(JoinQuestions, ComeInTheirOrder) {
    const JoinQuestionsCase& c = GetParam();
    tolvar::test::MakeSeries(dir.path(), "big.bin", {3000, 1000});
    // An empty name gives the temporary folder itself, which exists; "joined" is never created
    // beforehand, so it brings up the folder question.
    const std::string folder = c.folderExists ? dir.file("") : dir.file("joined");
    joinTab(dir.file("big.bin.001"), folder, c.deleteChunks);
    // Both questions get the same answer, so a No stops at the first question asked. The row
    // "folder No" has the Delete box ticked, yet expects the folder question alone.
    view.rules = {{"Folder", c.answer}, {"Are you sure", c.answer}};
    click(Command::Run);
    Strings questions;
    for (const auto& box : view.boxes)
        if (box.message.buttons == MessageButtons::YesNo)
            questions.push_back(box.message.text.rfind("Folder", 0) == 0 ? "folder" : box.message.text);
    EXPECT_EQ(questions, c.questions);
    ASSERT_EQ(view.runs.size(), c.runs ? 1u : 0u);
    if (c.runs) {
        // A join names the whole path of the file it makes, while a split shows just the file name
        // in its caption.
        EXPECT_EQ(view.runs[0].caption, "Joining \"" + dir.file("big.bin") + "\"");
    }
}

// Each question appears only when its cause is present: a missing folder for the first, a ticked
// Delete box for the second. With neither, the join starts without asking.
INSTANTIATE_TEST_SUITE_P(
    Presenter, JoinQuestions,
    testing::Values(JoinQuestionsCase{"nothing to ask", true, false, MessageAnswer::Yes, {}, true},
                    JoinQuestionsCase{"folder Yes", false, false, MessageAnswer::Yes, {"folder"}, true},
                    JoinQuestionsCase{"both Yes", false, true, MessageAnswer::Yes, {"folder", DeleteQuestion}, true},
                    JoinQuestionsCase{"folder No", false, true, MessageAnswer::No, {"folder"}, false},
                    JoinQuestionsCase{"delete No", true, true, MessageAnswer::No, {DeleteQuestion}, false}),
    tolvar::test::NameByWhat{});

// Cancel pressed in the middle of a run asks first; No goes on, Yes stops the
// run, which removes what it made.
TEST_F(Presenter, CancelInMidRun) {
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        const std::string file = dir.file("big.bin");
        WriteFile(file, tolvar::test::Pattern(100 * 1024));
        // Each answer has its own folder, so the chunks kept after No can't make the folder look
        // filled in the pass with Yes.
        const std::string out = dir.file(answer == MessageAnswer::Yes ? "out-yes" : "out-no");
        std::filesystem::create_directories(out);
        splitTab(file, out);
        view.clickChunk(ChunkCustom);
        view.setSizeKB(32);
        view.rules = {{"Cancel process?", answer}};
        bool asked = false;
        view.onInput = [&](RunProgress& progress) {
            // The view calls this many times in a run, but only the first call asks to close:
            // `exchange` returns the old value, false, once and true from then on, which skips
            // `closeRequested`. That call brings up the question and returns true only if the
            // close was granted.
            if (!std::exchange(asked, true) && progress.closeRequested())
                view.runs.back().shown = false; // the view hides a window whose close was granted
        };
        click(Command::Run);
        // The callback refers to `asked`, which ends with this pass of the loop, so it must not
        // stay in the view.
        view.onInput = nullptr;
        // After No the finished chunks are there; after Yes the folder itself remains but is
        // empty.
        EXPECT_EQ(tolvar::test::ListFolder(out).empty(), answer == MessageAnswer::Yes);
        EXPECT_EQ(view.boxes.back().progressShown, answer == MessageAnswer::No); // the report
        view.boxes.clear();
    }
}

// A size check that arrives while a run handles input does nothing: the run
// took its size when it started.
TEST_F(Presenter, SizeIsNotCheckedDuringARun) {
    const std::string file = dir.file("big.bin");
    WriteFile(file, tolvar::test::Pattern(40 * 1024));
    splitTab(file, dir.path().string());
    view.clickChunk(ChunkCustom);
    view.setSizeKB(32);
    view.onInput = [&](RunProgress&) {
        EXPECT_TRUE(presenter->running());
        // A text that would bring up a box and put the focus back if it were checked now. It is
        // typed anew on every call, so each moment of input in the run is covered.
        view.typeSize("12a");
        presenter->sizeEditLosingFocus();
        presenter->sizeEditLeft();
        // Takes the focus away again, so the edit doesn't count as being left with the wrong text
        // once the run is over.
        view.focusInSizeEdit = false;
    };
    click(Command::Run);
    EXPECT_FALSE(presenter->running());
    // The report of the run is a legitimate box, so the list isn't expected to be empty; each text
    // is searched instead.
    for (const std::string& text : view.boxTexts())
        EXPECT_EQ(text.find("Invalid chunk size"), std::string::npos) << text;
    EXPECT_EQ(view.sizeKB(), 32);
    // A second chunk exists only if the run kept its 32 KB: 40 KB fills the first file and leaves
    // 8 KB for this one.
    EXPECT_TRUE(std::filesystem::exists(dir.file("big.bin.002")));
}

// The end of the session in mid-run cancels it without a question, closes
// the open dialogs, and closes the window once the run has unwound.
TEST_F(Presenter, EndOfSessionInMidRun) {
    const std::string file = dir.file("big.bin");
    WriteFile(file, tolvar::test::Pattern(100 * 1024));
    splitTab(file, dir.path().string());
    view.clickChunk(ChunkCustom);
    view.setSizeKB(32);
    view.onInput = [&](RunProgress&) {
        // Input is handled repeatedly, also after the end has been announced. The guard keeps it
        // to one announcement, on which the count of one `closeDialogs` call below depends.
        if (!presenter->ending()) {
            presenter->endSession();
            presenter->finishEnding(); // the run still goes on: nothing closes yet
            EXPECT_FALSE(view.closed);
        }
    };
    click(Command::Run);
    EXPECT_EQ(view.dialogsClosed, 1);
    // The test doesn't call `finishEnding` again after the run, so the presenter must close the
    // window by itself on the way out of the command.
    EXPECT_TRUE(view.closed);
    // Neither the cancel question nor a report may appear, since nobody is there to answer at the
    // end of a session.
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("big.bin.001")));
    EXPECT_TRUE(settingsSaved());
}

// The destination cannot be made (a file is in the way): the engine fails.
TEST_F(Presenter, EngineErrorIsShownAfterTheRunWindowCloses) {
    const std::string file = dir.file("big.bin");
    WriteFile(file, std::string(100, 'x'));
    WriteFile(dir.file("file.txt"), "x");
    // The path leads through a regular file, so no folder can be made there. No rules are set, so
    // the folder question is answered with its default, Yes, and the run really starts before it
    // fails.
    splitTab(file, dir.file("file.txt/sub"));
    click(Command::Run);
    ASSERT_EQ(view.runs.size(), 1u);
    ASSERT_FALSE(view.boxes.empty());
    EXPECT_EQ(view.boxes.back().message.caption, "Error");
    // Unlike the report of a successful run, which appears over the progress window, an error
    // waits until that window is gone.
    EXPECT_FALSE(view.boxes.back().runWindowOpen);
    EXPECT_TRUE(view.mainEnabled);
}

// ---- Analyze ----

struct SplitSheetCase {
    const char* what;
    std::int64_t fileSize;
    int kb;
    const char* size;
    const char* chunk;
    const char* count;
    bool refused;
};

class SplitAnalysisSheetTest : public testing::TestWithParam<SplitSheetCase> {};

TEST_P(SplitAnalysisSheetTest, ShowsTheNumbers) {
    const SplitSheetCase& c = GetParam();
    // The count is the size divided by the chunk, rounded up by adding the chunk less one byte
    // first. For 10,000,000 bytes and 1413 KB (1,446,912 bytes) the quotient is about 6.9, which
    // gives 7.
    const SplitAnalysis analysis{c.fileSize, std::int64_t{c.kb} * 1024,
                                 (c.fileSize + std::int64_t{c.kb} * 1024 - 1) / (std::int64_t{c.kb} * 1024)};
    // The confirm button needs both conditions, Run being enabled and the count being accepted, so
    // each row is tried with Run on and off.
    for (const bool runEnabled : {true, false}) {
        const SplitAnalysisSheet sheet = SplitSheet(analysis, ",", runEnabled);
        EXPECT_EQ(sheet.fileSize, c.size);
        EXPECT_EQ(sheet.chunkSize, c.chunk);
        EXPECT_EQ(sheet.chunkCount, c.count);
        EXPECT_EQ(sheet.refusal.empty(), !c.refused);
        EXPECT_EQ(sheet.confirmEnabled, runEnabled && !c.refused);
    }
}

// Sizes appear in whole KB: 1,000,000 / 1024 is about 976.6 and shows as 977, and 512 bytes show
// as 1 KB. A series may hold 65,535 files, so that row passes and the next one is refused. The LL
// suffix is needed because 65536 * 32 * 1024 is 2^31, one more than a 32-bit int can hold.
INSTANTIATE_TEST_SUITE_P(
    Presenter, SplitAnalysisSheetTest,
    testing::Values(
        SplitSheetCase{"one chunk", 1000000, 1413, "977 KB", "1,413 KB", "1 file(s)", false},
        SplitSheetCase{"seven chunks", 10000000, 1413, "9,766 KB", "1,413 KB", "7 file(s)", false},
        SplitSheetCase{"512 bytes", 512, 32, "1 KB", "32 KB", "1 file(s)", false},
        SplitSheetCase{"65,535 chunks", 65535LL * 32 * 1024, 32, "2,097,120 KB", "32 KB", "65,535 file(s)", false},
        SplitSheetCase{"65,536 chunks", 65536LL * 32 * 1024, 32, "2,097,152 KB", "32 KB", "65,536 file(s)", true}),
    tolvar::test::NameByWhat{});

// Sets just the two fields that the join sheet's numbers are checked against; the others keep
// their defaults.
JoinCensus Census(std::int64_t chunks, std::int64_t bytes) {
    JoinCensus census;
    census.chunkCount = chunks;
    census.totalBytes = bytes;
    return census;
}

TEST(AnalysisSheet, RefusalSaysWhy) {
    // Uses "." as separator to show that the refusal text formats its numbers with the one passed
    // in, not with a fixed comma.
    const SplitAnalysisSheet sheet = SplitSheet({65536LL * 32 * 1024, 32 * 1024, 65536}, ".", true);
    EXPECT_EQ(sheet.refusal, "65.536 files are more than the 65.535 a series can hold. Choose a larger chunk size.");
    const JoinAnalysisSheet join = JoinSheet(Census(2, 8192), ",", false);
    EXPECT_EQ(join.chunkCount, "2 files");
    EXPECT_EQ(join.fileSize, "8 KB");
    EXPECT_FALSE(join.confirmEnabled);
}

// Analyze saves first, shows the sheet with Run's state, and runs at once
// when the user confirms; a file it cannot open is an error, no dialog.
TEST_F(Presenter, AnalyzeSplitThenRun) {
    const std::string file = dir.file("big.bin");
    WriteFile(file, std::string(1000, 'x'));
    // The destination stays empty: Analyze needs only the file, and this is what turns the confirm
    // button off.
    splitTab(file, "");
    click(Command::Analyze);
    ASSERT_EQ(view.splitSheets.size(), 1u);
    EXPECT_FALSE(view.splitSheets[0].confirmEnabled); // no destination: Run is off
    EXPECT_TRUE(settingsSaved());
    EXPECT_TRUE(view.runs.empty());

    view.type(PathField::DestFolderSplit, dir.file(""));
    // The recording view presses the button only when it is enabled, so this has an effect only
    // because the destination was filled in just before.
    view.confirmAnalysis = true;
    click(Command::Analyze);
    ASSERT_EQ(view.runs.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir.file("big.bin.001")));

    view.type(PathField::FileToSplit, dir.file("missing.bin"));
    click(Command::Analyze);
    // Still the two sheets of the earlier clicks: the file that can't be opened adds none,
    // although the view would confirm one.
    EXPECT_EQ(view.splitSheets.size(), 2u);
    EXPECT_EQ(view.boxes.back().message.text, "Unable to open \"" + dir.file("missing.bin") + "\".");
}

TEST_F(Presenter, AnalyzeJoinCountsTheSeries) {
    // The series has a gap at 003, so counting stops after two files: 5000 + 3192 = 8192 bytes,
    // exactly 8 KB. The 100 bytes of 004 are left out.
    tolvar::test::MakeSeries(dir.path(), "big.bin", {5000, 3192, 100}, {"001", "002", "004"});
    joinTab(dir.file("big.bin.001"), dir.file("joined"));
    click(Command::Analyze);
    ASSERT_EQ(view.joinSheets.size(), 1u);
    EXPECT_EQ(view.joinSheets[0].chunkCount, "2 files");
    EXPECT_EQ(view.joinSheets[0].fileSize, "8 KB");
    // The folder "joined" doesn't exist, but the button follows Run's state, which looks only at
    // whether the field is filled.
    EXPECT_TRUE(view.joinSheets[0].confirmEnabled);
}

// ---- About, browse, a file from outside ----

TEST_F(Presenter, AboutShowsTheAboutText) {
    presenter->showAbout();
    ASSERT_EQ(view.boxes.size(), 1u);
    const Message& box = view.boxes[0].message;
    EXPECT_EQ(box.caption, "About");
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    // `rfind` with position 0 can match only at the very start, so this checks how the text
    // begins.
    EXPECT_EQ(box.text.rfind(std::string(AppCaption) + "\r\rSplit and join large file", 0), 0u);
    EXPECT_NE(box.text.find("2001-2003"), std::string::npos);
}

TEST_F(Presenter, BrowseButtonsAskTheirQuestions) {
    view.type(PathField::FileToSplit, Native("/old/a.bin"));
    // One queue serves both kinds of chooser, so the entries must stand in the order of the browse
    // calls below: a cancel, two files, then a folder.
    view.choices = {std::nullopt, Native("/new/b.bin"), Native("/dl/big.zip.001"), Native("/other")};
    presenter->browseFileToSplit();
    EXPECT_EQ(view.path(PathField::FileToSplit), Native("/old/a.bin")); // cancelled
    presenter->browseFileToSplit();
    EXPECT_EQ(view.path(PathField::FileToSplit), Native("/new/b.bin"));
    presenter->browseFileToJoin();
    EXPECT_EQ(view.path(PathField::FileToJoin), Native("/dl/big.zip.001"));
    // Choosing a chunk also fills the destination with the chunk's folder, including the final
    // separator.
    EXPECT_EQ(view.path(PathField::DestFolderJoin), Native("/dl/"));
    presenter->browseDestFolderSplit();
    EXPECT_EQ(view.path(PathField::DestFolderSplit), Native("/other"));
    // The cancelled chooser is recorded too, so index 0 is the cancelled one, 2 the join file and
    // 3 the folder.
    ASSERT_EQ(view.choosers.size(), 4u);
    EXPECT_EQ(view.choosers[0].question.title, "Select File to Split");
    EXPECT_EQ(view.choosers[0].question.start, Native("/old/a.bin"));
    EXPECT_EQ(view.choosers[0].question.filter, texts::AllFilesFilter);
    EXPECT_EQ(view.choosers[2].question.title, "Select 1st File to Join");
    EXPECT_EQ(view.choosers[2].question.filter, "1st files (*.000 *.001 *.1)");
    EXPECT_TRUE(view.choosers[3].folder);
}

struct OpenCase {
    const char* what;
    const char* path;
    bool join;
};

class OpenedFile : public Presenter, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenedFile, FillsTheTabThatFitsIt) {
    const OpenCase& c = GetParam();
    const std::string path = Native(c.path);
    // Starts from either tab, so the file must bring its own tab to the front and not just fill
    // the one that is active.
    for (const Tab active : {Tab::Split, Tab::Join}) {
        // Clears what the previous pass left; otherwise the checks for an empty field, and for the
        // filled ones, could see old values.
        view.setPath(PathField::FileToSplit, "");
        view.setPath(PathField::FileToJoin, "");
        view.setPath(PathField::DestFolderJoin, "");
        view.chooseTab(active);
        presenter->openFile(path);
        EXPECT_EQ(IsFirstChunkName(path), c.join);
        EXPECT_EQ(view.activeTab(), c.join ? Tab::Join : Tab::Split);
        EXPECT_EQ(view.path(c.join ? PathField::FileToJoin : PathField::FileToSplit), path);
        EXPECT_EQ(view.path(c.join ? PathField::FileToSplit : PathField::FileToJoin), "");
        // Only a first chunk sets the join destination; a file to split leaves it alone.
        EXPECT_EQ(view.path(PathField::DestFolderJoin), c.join ? Native("/dl/") : "");
    }
}

// Just the extensions 000, 001 and 1 make a first chunk. Later numbers and longer forms such as
// 0001 go to the Split tab, and so does "/dl.001/big", whose dot belongs to the folder.
INSTANTIATE_TEST_SUITE_P(
    Presenter, OpenedFile,
    testing::Values(OpenCase{"001", "/dl/big.zip.001", true}, OpenCase{"000", "/dl/big.zip.000", true},
                    OpenCase{"1", "/dl/big.zip.1", true}, OpenCase{"002", "/dl/big.zip.002", false},
                    OpenCase{"0001", "/dl/big.zip.0001", false}, OpenCase{"10", "/dl/big.zip.10", false},
                    OpenCase{"no extension", "/dl/big", false}, OpenCase{"dot in folder", "/dl.001/big", false},
                    OpenCase{"plain", "/dl/video.avi", false}),
    tolvar::test::NameByWhat{});

// ---- The folder dialog's typed folder ----

TEST(TypedFolderChoice, CreatesAConfirmedFolder) {
    TempDir dir;
    WriteFile(dir.file("file.txt"), "x");
    struct Case {
        std::string folder;
        MessageAnswer answer;
        bool asked;
        TypedFolder::Outcome outcome;
    };
    // The order counts: "new/deep" is declined first and created in the next row. The other way
    // round it would already exist and be taken without a question. The existing folder is paired
    // with No to show that the answer isn't needed there.
    const Case cases[] = {
        {"", MessageAnswer::Yes, false, TypedFolder::Outcome::StayOpen},
        {dir.file(""), MessageAnswer::No, false, TypedFolder::Outcome::Taken},
        {dir.file("new/deep"), MessageAnswer::No, true, TypedFolder::Outcome::StayOpen},
        {dir.file("new/deep"), MessageAnswer::Yes, true, TypedFolder::Outcome::Taken},
        {dir.file("file.txt/sub"), MessageAnswer::Yes, true, TypedFolder::Outcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::vector<Message> asked;
        const TypedFolder typed = ConfirmTypedFolder(c.folder, [&](const Message& question) {
            asked.push_back(question);
            return c.answer;
        });
        EXPECT_EQ(typed.outcome, c.outcome);
        ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(asked[0].text, "Folder \"" + c.folder + "\" doesn't exist.\rCreate new folder?");
        }
        if (c.outcome == TypedFolder::Outcome::Failed) {
            EXPECT_EQ(typed.failure, "Unable to create folder \"" + c.folder + "\".");
        }
    }
    // Made by the row that answered Yes; no other row creates it.
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("new/deep")));
}

// ---- The settings ----

TEST_F(Presenter, FirstStartShowsTheDesign) {
    EXPECT_EQ(view.where.left, 192);
    EXPECT_EQ(view.where.top, 103);
    EXPECT_EQ(view.chunkCode(), Chunk1440);
    // The view itself starts with 1440, so 1413 proves that the presenter applied the preset when
    // the window was shown.
    EXPECT_EQ(view.sizeKB(), 1413);
    EXPECT_TRUE(view.option(Option::PaddedZero));
    EXPECT_FALSE(view.option(Option::CreateBatch));
    EXPECT_EQ(view.activeTab(), Tab::Split);
    EXPECT_FALSE(settingsSaved()); // showing the window writes nothing
}

// Every input and the position are written in the file's fixed order; a
// custom size takes the focus when it is loaded again.
TEST_F(Presenter, SavedSettingsAreTheFileAndComeBack) {
    // A section of another owner is there before the save and must survive it.
    WriteFile(settingsFile, "[Other]\r\nKey=1\r\n");
    view.where = {50, 60};
    splitTab("/data/big.bin", "/out");
    view.clickChunk(ChunkCustom);
    view.setSizeKB(2000);
    view.check(Option::CreateBatch, true);
    view.check(Option::PaddedZero, false);
    view.check(Option::CreateChecksum, true);
    joinTab("/dl/big.zip.001", "/joined", true);
    presenter->windowClosing();
    const std::string saved = ReadFile(settingsFile);
    EXPECT_NE(saved.find("[Other]"), std::string::npos);
    const char* keys[] = {"Left=50",
                          "Top=60",
                          "FileToSplit=/data/big.bin",
                          "DestFolderSplit=/out",
                          "Chunk=4",
                          "ChunkSize=2000",
                          "CreateBatch=1",
                          "PaddedZero=0",
                          "FileToJoin=/dl/big.zip.001",
                          "DestFolderJoin=/joined",
                          "Delete=1",
                          "CreateChecksum=1"};
    std::size_t at = 0;
    for (const char* key : keys) {
        // Each search starts at the previous hit, so a key that stands too early in the file isn't
        // found. This checks the order together with the values.
        const auto found = saved.find(key, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }

    // A new view with its own defaults, so the values checked below can have come only from the
    // file.
    RecordingView fresh;
    MainPresenter again(fresh, SettingsLocation{settingsFile, {}}, ",");
    fresh.attach(again);
    again.windowShown();
    EXPECT_EQ(fresh.where.left, 50);
    EXPECT_EQ(fresh.path(PathField::FileToSplit), "/data/big.bin");
    EXPECT_EQ(fresh.chunkCode(), ChunkCustom);
    EXPECT_EQ(fresh.sizeKB(), 2000);
    EXPECT_TRUE(fresh.focusInSizeEdit);
    EXPECT_TRUE(fresh.option(Option::DeleteChunks));
    EXPECT_FALSE(fresh.option(Option::PaddedZero));
    // The tab isn't restored: Join was active when the settings were saved, yet the window opens
    // on Split.
    EXPECT_EQ(fresh.activeTab(), Tab::Split);
}

TEST_F(Presenter, PresetSavedWithoutItsSize) {
    view.clickChunk(Chunk720);
    view.keepPosition = false; // maximized: the Window section stays as it was
    presenter->saveSettings();
    const std::string saved = ReadFile(settingsFile);
    EXPECT_NE(saved.find("Chunk=2"), std::string::npos);
    // The size follows from the code of a preset, so only a custom chunk stores it.
    EXPECT_EQ(saved.find("ChunkSize"), std::string::npos);
    // There was no settings file before, so a section left as it was means that no position is
    // written at all.
    EXPECT_EQ(saved.find("Left="), std::string::npos);
}

// A settings file that cannot be written stops Run and Analyze before they
// do anything; closing reports it and still closes.
TEST_F(Presenter, UnwritableSettingsStopTheCommand) {
    std::filesystem::create_directories(settingsFile); // a folder where the file should be
    const std::string file = dir.file("big.bin");
    WriteFile(file, std::string(100, 'x'));
    // Everything else the two commands need is present, so only the failed save can stop them.
    splitTab(file, dir.path().string());
    for (const Command command : {Command::Analyze, Command::Run}) {
        view.boxes.clear();
        click(command);
        ASSERT_EQ(view.boxTexts(), Strings{"Unable to write to " + settingsFile});
        EXPECT_TRUE(view.splitSheets.empty());
        EXPECT_TRUE(view.runs.empty());
    }
    view.boxes.clear();
    presenter->windowClosing();
    EXPECT_EQ(view.boxTexts(), Strings{"Unable to write to " + settingsFile});
}

} // namespace
} // namespace tolvar::app
