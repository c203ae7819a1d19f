// The native main window driven as a user drives it, through its controls:
// text typed into the edits, buttons clicked, tabs switched, the focus moved.
#include "MainControls.h"
#include "MainWindow.h"
#include "NativeText.h"
#include "RecordingDialogs.h"
#include "TestFiles.h"
#include "WindowTexts.h"
#include "formats/IniFile.h"
#include "formats/Settings.h"
#include "text/Messages.h"
#include "text/TextRules.h"
#include "text/Version.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace tolvar::test {
namespace {

// Thousands separator handed to the window. Expected texts such as "1,413" and "28,800" depend on
// it.
constexpr const char* Separator = ",";

// GoogleTest makes a new fixture for each test, so each starts in an empty folder with a window
// already open. A test that needs a restart calls closeWindow and then open, which uses the same
// folder again.
class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The classes of the tab, up-down and progress controls must be registered before a window
        // can create them. Once for the whole suite is enough.
        INITCOMMONCONTROLSEX controls{sizeof controls,
                                      ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
    }

    void SetUp() override { open(); }

    void open() {
        window = std::make_unique<win32::MainWindow>(dialogs, SettingsLocation{settingsFile(), {}}, Separator, false);
        // Shows the window without activating it.
        window->show(SW_SHOWNOACTIVATE);
        pump();
    }

    // Closes the window as its Exit button does.
    void closeWindow() {
        click("BtnExit");
        EXPECT_FALSE(window->open());
        // From here until the next open there is no window, so the helpers that look up a control
        // must not be called.
        window.reset();
    }

    std::string settingsFile() const { return dir.file("TolvarApps.ini"); }

    HWND control(const char* name) const {
        // EXPECT does not stop the test: a missing control is reported by its name and the null
        // handle goes on to the caller.
        HWND found = window->control(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Handles what the window posted to itself, as its message loop would.
    static void pump() {
        MSG message;
        // PeekMessageW returns at once when the queue is empty, where GetMessageW would wait for
        // the next message. PM_REMOVE takes each message out, without which the loop would find
        // the same one again.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    void type(const char* edit, const std::string& text) {
        win32::SetWindowText(control(edit), text);
        pump();
    }

    std::string text(const char* name) const { return win32::WindowText(control(name)); }
    bool enabled(const char* name) const { return IsWindowEnabled(control(name)) != FALSE; }
    bool checked(const char* name) const { return SendMessageW(control(name), BM_GETCHECK, 0, 0) == BST_CHECKED; }

    void click(const char* button) {
        // The click is handled before SendMessageW returns. What its handler posted is still in
        // the queue, so pump runs before the test looks at the result.
        SendMessageW(control(button), BM_CLICK, 0, 0);
        pump();
    }

    // The focus moves to `name`, as a click on it or the Tab key moves it.
    void focus(const char* name) {
        // SetFocus also tells the control that loses the focus, which is what sets off the check
        // of a typed size.
        SetFocus(control(name));
        pump();
    }

    // A click on the tab: the tab control selects it and tells its window.
    void selectTab(int index) {
        HWND tabs = control("PageControl1");
        // TCM_SETCURSEL changes the tab without a TCN_SELCHANGE, so the notification of a real
        // click is built and sent by hand. It is sent and not posted because it points to a local
        // structure.
        SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
        NMHDR change{tabs, static_cast<UINT_PTR>(win32::MainControlId("PageControl1")),
                     static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(window->handle(), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
        pump();
    }

    // A key pressed with the window active, through its message loop's keyboard handling.
    void press(UINT key) {
        MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        // A key that the window's keyboard handling takes, such as Tab, must not be dispatched as
        // well. Any other key goes on to the focused control.
        if (!window->handleKeyboard(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        pump();
    }

    // Members are destroyed in reverse order: the window goes first, while the dialogs it was
    // given and the folder of its settings file still exist.
    TempDir dir;
    RecordingDialogs dialogs;
    std::unique_ptr<win32::MainWindow> window;
};

TEST_F(MainWindowTest, EveryControlOfTheDesignIsThereUnderItsName) {
    // Walks the table of controls itself, so a control added there is checked without a change
    // here.
    for (const win32::MainControl& named : win32::MainControls())
        EXPECT_NE(window->control(named.name), nullptr) << named.name;
    EXPECT_EQ(win32::WindowText(window->handle()), AppCaption);
    EXPECT_EQ(text("BtnRun"), "&Run");
    EXPECT_EQ(text("cbPaddedZero"), app::texts::MainControl("cbPaddedZero").caption);
    EXPECT_TRUE(checked("cb1440"));
    EXPECT_TRUE(checked("cbPaddedZero"));
    EXPECT_EQ(text("edSize"), "1,413");
    EXPECT_FALSE(enabled("edSize"));
    EXPECT_FALSE(enabled("BtnAnalyze"));
    EXPECT_FALSE(enabled("BtnRun"));
}

int Width(HWND control) {
    RECT box{};
    GetWindowRect(control, &box);
    return box.right - box.left;
}

TEST_F(MainWindowTest, MovedToAMonitorOfAnotherScaleTheWindowIsLaidOutAgain) {
    // This width holds at 96 DPI, the scale the test expects to start from. At 144 DPI it becomes
    // 262 * 144 / 96 = 393.
    EXPECT_EQ(Width(control("edFileToSplit")), 262);
    RECT suggested{100, 100, 700, 700};
    // The message carries the new DPI for both axes in its first parameter and a pointer to the
    // suggested window rectangle in the second.
    SendMessageW(window->handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(Width(control("edFileToSplit")), 393);
    EXPECT_EQ(Width(control("BtnRun")), 113);
}

TEST_F(MainWindowTest, CommandsFollowTheActiveTabsInputs) {
    type("edFileToSplit", "a.bin");
    // Analyze needs only the file, while Run needs the destination folder too.
    EXPECT_TRUE(enabled("BtnAnalyze"));
    EXPECT_FALSE(enabled("BtnRun"));
    type("edDestFolderSplit", "out");
    EXPECT_TRUE(enabled("BtnRun"));
    selectTab(1);
    EXPECT_FALSE(IsWindowVisible(control("edFileToSplit")));
    EXPECT_TRUE(IsWindowVisible(control("edFileToJoin")));
    // Run goes off again although the Split tab is still filled in, because the inputs of the
    // active tab decide.
    EXPECT_FALSE(enabled("BtnRun"));
    type("edFileToJoin", "b:\\backup.zip.001");
    type("edDestFolderJoin", "out");
    EXPECT_FALSE(enabled("BtnAnalyze")); // a first chunk on a floppy
    EXPECT_TRUE(enabled("BtnRun"));
}

TEST_F(MainWindowTest, TabFollowsTheDesignsOrderAndCtrlTabSwitchesTabs) {
    focus("edFileToSplit");
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), control("BtnFileToSplit"));
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), control("edDestFolderSplit"));
    focus("BtnDestFolderSplit");
    press(VK_TAB);
    // A group of radio buttons is a single stop for the Tab key, so the next press leaves the
    // whole group.
    EXPECT_EQ(GetFocus(), control("cb1440")); // the checked button of the group
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), control("cbCreateBatch")); // the size edit is disabled
}

TEST_F(MainWindowTest, SplitsAndJoinsFilesWithNamesBeyondAnyCodePage) {
    const std::string source = dir.file("café.bin");
    // 800 KB in chunks of 353 KB give 353, 353 and 94 KB, the three files expected below.
    const std::string data = Pattern(800 * 1024);
    WriteFile(source, data);
    type("edFileToSplit", source);
    type("edDestFolderSplit", dir.file("chunks"));
    click("cb360");
    EXPECT_EQ(text("edSize"), "353");
    // Only the first question takes this answer. Later ones find the queue empty and get their own
    // default answer.
    dialogs.answers = {MessageAnswer::Yes}; // create the folder
    click("BtnRun");
    ASSERT_EQ(dialogs.runs, 1);
    EXPECT_EQ(dialogs.messages.front().text, tolvar::messages::FolderDoesNotExist(dir.file("chunks")));
    const auto chunks = ChunksOf(dir.path() / "chunks", "café.bin");
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(Concatenated(chunks), data);
    EXPECT_TRUE(enabled("BtnRun")) << "the main window is enabled again";

    // MakeSeries writes the chunks and gives back their joined content, which the joined file must
    // equal.
    const std::string series = MakeSeries(dir.path() / "series", "Жук.bin", {5000, 5000, 12});
    selectTab(1);
    dialogs.messages.clear();
    type("edFileToJoin", dir.file("series\\Жук.bin.001"));
    type("edDestFolderJoin", dir.file("joined"));
    dialogs.answers = {MessageAnswer::Yes};
    click("BtnRun");
    EXPECT_EQ(dialogs.runs, 2);
    EXPECT_EQ(ReadFile(dir.file("joined\\Жук.bin")), series);
}

TEST_F(MainWindowTest, AnalyzeShowsTheSplitAndRunsItWhenConfirmed) {
    const std::string source = dir.file("big.bin");
    WriteFile(source, Pattern(1000000));
    type("edFileToSplit", source);
    click("BtnAnalyze");
    ASSERT_EQ(dialogs.splitSheets.size(), 1u);
    // 1000000 / 1024 is 976.6, shown as 977 KB. That is less than one chunk of 1,413 KB, so the
    // run at the end leaves a single file.
    EXPECT_EQ(dialogs.splitSheets[0].fileSize, "977 KB");
    EXPECT_EQ(dialogs.splitSheets[0].chunkSize, "1,413 KB");
    EXPECT_FALSE(dialogs.splitSheets[0].confirmEnabled) << "no destination folder yet";
    EXPECT_EQ(dialogs.runs, 0);

    type("edDestFolderSplit", dir.path().string());
    // Until now the sheet was closed without confirming, so nothing ran. With this set, the same
    // button goes on to the split.
    dialogs.confirmAnalysis = true;
    click("BtnAnalyze");
    ASSERT_EQ(dialogs.splitSheets.size(), 2u);
    EXPECT_TRUE(dialogs.splitSheets[1].confirmEnabled);
    EXPECT_EQ(dialogs.runs, 1);
    EXPECT_EQ(ChunksOf(dir.path(), "big.bin").size(), 1u);
}

TEST_F(MainWindowTest, AnalyzeCountsAJoinSeries) {
    MakeSeries(dir.path(), "set.bin", {2048, 2048, 100});
    selectTab(1);
    type("edFileToJoin", dir.file("set.bin.001"));
    click("BtnAnalyze");
    ASSERT_EQ(dialogs.joinSheets.size(), 1u);
    EXPECT_EQ(dialogs.joinSheets[0].chunkCount, "3 files");
    // 2048 + 2048 + 100 = 4196 bytes, or 4.1 KB, so the size is rounded to the nearest KB and not
    // up.
    EXPECT_EQ(dialogs.joinSheets[0].fileSize, "4 KB");
}

TEST_F(MainWindowTest, ACancelledSplitLeavesNoChunk) {
    const std::string source = dir.file("long.bin");
    // 3072 KB in chunks of 353 KB would make nine files, so the cancel comes with most of the work
    // still ahead.
    WriteFile(source, Pattern(3 * 1024 * 1024));
    type("edFileToSplit", source);
    type("edDestFolderSplit", dir.path().string());
    click("cb360");
    dialogs.cancelRuns = true;
    // The box's default is No, so without a queued Yes the run would go on to its end. The
    // destination exists, so this is the first question asked.
    dialogs.answers = {MessageAnswer::Yes}; // "Cancel process?"
    click("BtnRun");
    ASSERT_EQ(dialogs.runs, 1);
    EXPECT_EQ(dialogs.messages.front().text, tolvar::messages::ConfirmCancel);
    EXPECT_EQ(dialogs.messages.front().defaultAnswer, MessageAnswer::No);
    EXPECT_TRUE(ChunksOf(dir.path(), "long.bin").empty());
    EXPECT_TRUE(enabled("BtnRun"));
}

TEST_F(MainWindowTest, ATypedSizeIsCheckedWhenTheFocusLeavesIt) {
    click("cbCustom");
    EXPECT_TRUE(enabled("edSize"));
    EXPECT_EQ(GetFocus(), control("edSize"));
    type("edSize", "30000");
    focus("cbCreateBatch");
    // A number out of range is moved to the limit without a message, as the single message counted
    // further down shows.
    EXPECT_EQ(text("edSize"), "28,800");
    focus("edSize");
    type("edSize", "12a");
    focus("cbCreateBatch");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Invalid chunk size (\"12a\").");
    EXPECT_EQ(dialogs.messages[0].caption, "Error");
    // The refused text gives way to the last good size, here without the separator, and the focus
    // returns to the edit for another try.
    EXPECT_EQ(text("edSize"), "28800");
    EXPECT_EQ(GetFocus(), control("edSize"));
}

TEST_F(MainWindowTest, AMissingFolderAnsweredNoRunsNothingAndSavesNothing) {
    const std::string source = dir.file("a.bin");
    WriteFile(source, Pattern(4000));
    type("edFileToSplit", source);
    type("edDestFolderSplit", dir.file("missing"));
    dialogs.answers = {MessageAnswer::No};
    click("BtnRun");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Confirm");
    EXPECT_EQ(dialogs.runs, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    // The window is still open, so a settings file here could only have come from the refused run.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "TolvarApps.ini"));
}

TEST_F(MainWindowTest, TheSettingsAreWrittenOnCloseAndReadBack) {
    type("edFileToSplit", dir.file("café.bin"));
    type("edDestFolderSplit", dir.file("out"));
    click("cbCustom");
    type("edSize", "2,000");
    focus("cbCreateBatch");
    click("cbCreateBatch");
    // The Join tab is left active on purpose: the check after the reopening then shows that the
    // active tab is not restored.
    selectTab(1);
    type("edFileToJoin", dir.file("Жук.bin.001"));
    click("cbDelete");
    closeWindow();

    const IniFile ini = ReadSettingsFile(settingsFile());
    const std::string last = LastSection(AppCaption);
    EXPECT_EQ(ini.readString(last, "FileToSplit", ""), dir.file("café.bin"));
    EXPECT_EQ(ini.readString(last, "Chunk", ""), "4");
    EXPECT_EQ(ini.readString(last, "ChunkSize", ""), "2000");
    EXPECT_EQ(ini.readString(last, "CreateBatch", ""), "1");
    EXPECT_EQ(ini.readString(last, "Delete", ""), "1");
    // The window was never moved, so this is the position it opened at.
    EXPECT_EQ(ini.readString(WindowSection(AppCaption), "Left", ""), "192");

    // A new window on the same folder, so what it shows can only come from the file just written.
    open();
    EXPECT_EQ(text("edFileToSplit"), dir.file("café.bin"));
    EXPECT_EQ(text("edFileToJoin"), dir.file("Жук.bin.001"));
    EXPECT_TRUE(checked("cbCustom"));
    EXPECT_EQ(text("edSize"), "2,000");
    EXPECT_TRUE(checked("cbCreateBatch"));
    EXPECT_TRUE(checked("cbDelete"));
    EXPECT_EQ(TabCtrl_GetCurSel(control("PageControl1")), 0) << "the Split tab, whatever was active";
}

TEST_F(MainWindowTest, AFileDroppedFillsTheTabThatFitsIt) {
    // The number at the end of the name marks a chunk and sends it to the Join tab. The plain name
    // below goes to the Split tab.
    window->openFile(dir.file("Жук.bin.001"));
    EXPECT_EQ(text("edFileToJoin"), dir.file("Жук.bin.001"));
    EXPECT_EQ(TabCtrl_GetCurSel(control("PageControl1")), 1);
    window->openFile(dir.file("café.bin"));
    EXPECT_EQ(text("edFileToSplit"), dir.file("café.bin"));
}

TEST_F(MainWindowTest, TheEndOfTheSessionSavesTheSettings) {
    type("edFileToSplit", dir.file("x.bin"));
    // The window closes and saves on the system's question alone, without Exit being pressed. The
    // file is read only after pump has handled what was posted.
    SendMessageW(window->handle(), WM_QUERYENDSESSION, 0, 0);
    pump();
    EXPECT_FALSE(window->open());
    EXPECT_EQ(ReadSettingsFile(settingsFile()).readString(LastSection(AppCaption), "FileToSplit", ""),
              dir.file("x.bin"));
}

} // namespace
} // namespace tolvar::test
