/*
 * Runs the main window as a modeless dialog with controls made by hand from the control table, and
 * acts as the view that the presenter reads and changes. Messages enter through event, which finds
 * the object, and handle turns them into presenter calls; the presenter answers through the
 * getters and setters further down. WM_INITDIALOG arrives while the constructor is still running,
 * and there the controls are made first and arranged second. The size, the checked radio code and
 * the running and closed flags are kept in the object, so that repeated clicks and repeated
 * closing can be told from new ones. While a run's frame exists the window is disabled and refuses
 * to close.
 */
#include "MainWindow.h"

#include "EmptyDialog.h"
#include "MainControls.h"
#include "NativeDialogs.h"
#include "NativeText.h"
#include "ProgressWindow.h"
#include "WindowLayouts.h"
#include "WindowTexts.h"
#include "formats/Settings.h"
#include "text/TextRules.h"
#include "text/Version.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

namespace tolvar::win32 {

namespace {

namespace layout = app::layout;
namespace texts = app::texts;

// Work the window posts to itself, to run once the current event is done.
constexpr UINT SizeEditLeft = WM_APP + 1;
// Posted when the session is about to end, so that the system's question is answered before the
// presenter finishes.
constexpr UINT FinishEnding = WM_APP + 2;

// The window snaps to an edge of the work area dragged within this distance.
constexpr int SnapDistance = 10;

// There is no default label, so a compiler can warn about a field without a case. Until it has
// one, such a field would be taken for edDestFolderJoin.
const char* EditName(app::PathField field) {
    switch (field) {
    case app::PathField::FileToSplit: return "edFileToSplit";
    case app::PathField::DestFolderSplit: return "edDestFolderSplit";
    case app::PathField::FileToJoin: return "edFileToJoin";
    case app::PathField::DestFolderJoin: break;
    }
    return "edDestFolderJoin";
}

// The names must match the control table exactly: a misspelt one gives ID 0, and the check box
// calls would then reach no control.
const char* CheckName(app::Option option) {
    switch (option) {
    case app::Option::CreateBatch: return "cbCreateBatch";
    case app::Option::PaddedZero: return "cbPaddedZero";
    case app::Option::CreateChecksum: return "cbCreateChecksum";
    case app::Option::DeleteChunks: break;
    }
    return "cbDelete";
}

// The chunk size buttons with their codes, in the order they are tested.
struct ChunkButton {
    const char* name;
    int code;
};
// cb1200 stands before cb720 here and after it in the control table. The two orders need not
// agree, because buttons are looked up by name.
constexpr ChunkButton ChunkButtons[] = {
    {"cb1440", Chunk1440}, {"cb1200", Chunk1200}, {"cb720", Chunk720}, {"cb360", Chunk360}, {"cbCustom", ChunkCustom},
};

// Null for an ID outside the table, such as IDOK and IDCANCEL, which the dialog manager sends for
// Enter and Escape.
const MainControl* ControlById(int id) {
    for (const MainControl& control : MainControls())
        if (control.id == id)
            return &control;
    return nullptr;
}

// What CreateWindowExW needs to know about a kind of control; makeControls adds WS_CHILD and, for
// the first tab, WS_VISIBLE.
struct ClassAndStyle {
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
};

// WS_GROUP opens a group that lasts until the next control with that style, and automatic radio
// buttons clear each other within it. cb1440 opens the radio group and edSize, coming right after
// cbCustom, closes it.
ClassAndStyle Look(Kind kind) {
    switch (kind) {
    // The pages' controls are siblings of the tab control, not its children. WS_CLIPSIBLINGS keeps
    // it from painting over them.
    case Kind::Tabs: return {WC_TABCONTROLW, WS_TABSTOP | WS_CLIPSIBLINGS | TCS_HOTTRACK, 0};
    case Kind::Frame: return {L"STATIC", SS_ETCHEDFRAME, 0};
    case Kind::Label: return {L"STATIC", SS_LEFTNOWORDWRAP, 0};
    case Kind::Edit: return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case Kind::NumberEdit: return {L"EDIT", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case Kind::Browse: return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
    case Kind::Group: return {L"BUTTON", BS_GROUPBOX, 0};
    case Kind::FirstRadio: return {L"BUTTON", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0};
    case Kind::Radio: return {L"BUTTON", BS_AUTORADIOBUTTON, 0};
    // UDS_SETBUDDYINT makes the spinner write its position into the edit beside it, a text that
    // setSizeKB then replaces with its own grouping.
    case Kind::UpDown: return {UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ARROWKEYS, 0};
    case Kind::FirstCheck: return {L"BUTTON", WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 0};
    case Kind::Check: return {L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case Kind::Command: break;
    }
    return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
}

// Controls in the chunk size group are children of the main window, so hiding the group box would
// not hide them; they have to follow the Split tab themselves. Controls on the window belong to
// both tabs.
bool OnPage(const MainControl& control, app::Tab tab) {
    switch (control.place) {
    case Place::SplitPage:
    case Place::ChunkGroup: return tab == app::Tab::Split;
    case Place::JoinPage: return tab == app::Tab::Join;
    case Place::Window: break;
    }
    return true;
}

// Decides whether Tab may stop at a control. With cbCustom checked, Tab stops at cbCustom and
// passes over the other four radio buttons.
bool TakesFocus(const MainControl& control, HWND window) {
    switch (control.kind) {
    case Kind::Frame:
    case Kind::Label:
    case Kind::Group:
    case Kind::UpDown: return false;
    case Kind::FirstRadio:
    case Kind::Radio: // only the checked button of a group
        if (SendMessageW(window, BM_GETCHECK, 0, 0) != BST_CHECKED)
            return false;
        break;
    default: break;
    }
    // Leaves out the hidden tab's controls and disabled ones, such as edSize while its edit is
    // switched off.
    return IsWindowVisible(window) && IsWindowEnabled(window);
}

// The typed size without the separator, when it is plain digits.
std::optional<std::int64_t> PlainDigits(std::string text, const std::string& separator) {
    // An empty separator would be found at the same place again and again with nothing erased, and
    // the loop would not end.
    if (!separator.empty())
        for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, at))
            text.erase(at, separator.size());
    // Nine digits at most keep the value below 1,000,000,000, so it fits an int later. With a
    // comma as separator, "1,440" gives 1440, while "-5", "12a" and an empty text give nothing.
    // The lambda takes an unsigned char because isdigit is undefined for negative values.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::stoll(text);
}

// A run's frame: the main window disabled and the progress window shown.
class NativeRunWindow : public app::RunWindow {
public:
    // Takes the main window's own running flag by reference and holds it true for as long as this
    // object lives.
    NativeRunWindow(HWND mainWindow, bool& running, NativeDialogs& dialogs, const std::string& thousandsSeparator,
                    const std::string& caption)
        : mainWindow_(mainWindow), running_(running) {
        // Disabled before the progress window exists, so no second command can be started from the
        // main window in between.
        EnableWindow(mainWindow_, FALSE);
        running_ = true;
        try {
            progress_ = std::make_unique<ProgressWindow>(mainWindow_, dialogs, thousandsSeparator, caption);
        } catch (...) {
            // A destructor does not run for an object whose constructor threw, so without this
            // call the main window would stay disabled and refuse to close.
            end();
            throw;
        }
        dialogs.runStarted(progress_->handle());
    }
    ~NativeRunWindow() override { end(); }
    NativeRunWindow(const NativeRunWindow&) = delete;
    NativeRunWindow& operator=(const NativeRunWindow&) = delete;

    app::RunProgress& progress() override { return progress_->run(); }

private:
    // The main window takes the activation (and the keyboard) back as the
    // progress window goes.
    void end() {
        running_ = false;
        // Enabling comes before the progress window is destroyed. A disabled window cannot be
        // activated, and the system would otherwise hand the activation to some other window,
        // perhaps another program's. After a failed creation progress_ is empty and its reset does
        // nothing.
        EnableWindow(mainWindow_, TRUE);
        SetActiveWindow(mainWindow_);
        progress_.reset();
    }

    HWND mainWindow_;
    // Refers to a member of the main window's object, which must therefore outlive the run.
    bool& running_;
    std::unique_ptr<ProgressWindow> progress_;
};

} // namespace

// The dialog is created in the body, once the members are initialized, because WM_INITDIALOG
// already uses the presenter before the creating call returns.
MainWindow::MainWindow(NativeDialogs& dialogs, SettingsLocation settingsLocation, std::string thousandsSeparator,
                       bool quitOnClose)
    : dialogs_(dialogs), presenter_(*this, std::move(settingsLocation), std::move(thousandsSeparator)),
      quitOnClose_(quitOnClose) {
    // Without WS_VISIBLE the window stays hidden until show. WS_EX_ACCEPTFILES is what makes
    // WM_DROPFILES arrive.
    const EmptyDialog dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                             WS_EX_APPWINDOW | WS_EX_ACCEPTFILES | WS_EX_CONTROLPARENT);
    // The returned handle is only tested: event has stored it in window_ by then, from the pointer
    // passed as the last argument.
    if (!CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), nullptr, event,
                                    reinterpret_cast<LPARAM>(this)))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateDialogIndirectParamW");
}

// WM_NCDESTROY clears window_, so a window that was closed earlier is not destroyed twice.
// Destroying it here does not pass through close, so the presenter hears nothing of it.
MainWindow::~MainWindow() {
    if (window_)
        DestroyWindow(window_);
}

HWND MainWindow::control(std::string_view name) const {
    return FindMainControl(window_, name);
}

// Makes the controls without position or size, which arrange supplies, and sets their first state
// without telling the presenter.
void MainWindow::makeControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND tooltips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance, nullptr);
    // Creation order becomes the order of the child windows, which the dialog manager follows when
    // it moves within a group.
    for (const MainControl& control : MainControls()) {
        const ClassAndStyle look = Look(control.kind);
        const std::wstring caption = Wide(texts::MainControl(control.name).caption);
        HWND made =
            CreateWindowExW(look.exStyle, look.windowClass, caption.c_str(),
                            WS_CHILD | look.style | (OnPage(control, app::Tab::Split) ? WS_VISIBLE : 0), 0, 0, 0, 0,
                            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), instance, nullptr);
        const std::string description = texts::MainControl(control.name).description;
        if (!description.empty() && control.kind == Kind::Browse) {
            std::wstring tip = Wide(description);
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            // TTF_IDISHWND says that uId is a window handle. TTF_SUBCLASS lets the tooltip watch
            // the button's mouse messages itself, so none have to be relayed to it.
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = window_;
            tool.uId = reinterpret_cast<UINT_PTR>(made);
            tool.lpszText = tip.data();
            SendMessageW(tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    HWND tabs = control("PageControl1");
    // The count is read before each insertion: Split gets position and icon 0, Join gets 1.
    // activeTab relies on Split being 0.
    for (const char* tab : {texts::SplitTab, texts::JoinTab}) {
        std::wstring text = Wide(tab);
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = text.data();
        item.iImage = TabCtrl_GetItemCount(tabs);
        TabCtrl_InsertItem(tabs, TabCtrl_GetItemCount(tabs), &item);
    }
    // Drawn below the pages' controls, which lie on it.
    SetWindowPos(tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    HWND spinner = control("UpDown1");
    // The buddy and the range come before the first size: the spinner writes into its buddy and
    // limits a position to its range, which by default ends at 100.
    SendMessageW(spinner, UDM_SETBUDDY, reinterpret_cast<WPARAM>(control("edSize")), 0);
    SendMessageW(spinner, UDM_SETRANGE32, MinChunkKB, MaxChunkKB);
    setSizeKB(layout::DesignSizeKB);
    CheckDlgButton(window_, MainControlId("cb1440"), BST_CHECKED);
    // Set directly, as checking a button from code sends no click. It must match the button
    // checked above, or the first real click could be taken for a repeat.
    checkedCode_ = Chunk1440;
    CheckDlgButton(window_, MainControlId("cbPaddedZero"), BST_CHECKED);
    setSizeEditEnabled(false);
}

// The design's pixels for the monitor's DPI. The tab control's own parts
// (the tab row, its frame) do not scale with the design: it grows where its
// pages would not hold their controls, and the checksum box's row adds its
// height to it and to the window, moving the buttons below it down.
void MainWindow::arrange(const DpiScale& scale) {
    // Kept for snapToWorkArea, which needs the same scale between DPI changes.
    scale_ = scale;
    // Controls do not own the font or the image list given to them, so both are held in members
    // while the controls use them.
    font_ = std::make_unique<WindowFont>(L"Tahoma", scale);
    SetFontOfChildren(window_, font_->handle());

    HWND tabs = control("PageControl1");
    tabIcons_ = std::make_unique<TabIcons>(scale(layout::TabIconSize));
    TabCtrl_SetImageList(tabs, tabIcons_->list());
    const int optionRow = scale(layout::OptionRow);
    RECT tabBox = scale.rect(layout::MainWindowBox("PageControl1"));
    tabBox.bottom += optionRow;
    // Font, icons and outer size are set before the page is measured, since the height of the tab
    // row depends on them.
    MoveWindow(tabs, tabBox.left, tabBox.top, tabBox.right - tabBox.left, tabBox.bottom - tabBox.top, FALSE);
    RECT page = tabBox;
    // With FALSE this turns the tab control's outer box into the area left for a page.
    TabCtrl_AdjustRect(tabs, FALSE, &page);
    // How far the page falls short of its content, or 0 when it is large enough. If the page ran
    // from 14 to 410 and the scaled content and margin took 400, the need would be 414 and growX
    // 4.
    const int growX = std::max(0L, page.left + scale(layout::PageContentRight + layout::PageLeftMargin) - page.right);
    const int growY = std::max(
        0L, page.top + scale(layout::PageContentBottom + layout::OptionRow + layout::PageMargin) - page.bottom);
    // The tab row and frame keep their size, so the outer box and the page grow by the same
    // amount.
    tabBox.right += growX;
    tabBox.bottom += growY;
    page.right += growX;
    page.bottom += growY;
    MoveWindow(tabs, tabBox.left, tabBox.top, tabBox.right - tabBox.left, tabBox.bottom - tabBox.top, FALSE);

    const layout::DesignRect group = layout::MainWindowBox("gbChunkSize");
    const POINT pageOrigin{page.left, page.top};
    // Controls in the group are designed from the group's corner, so its scaled offset is added to
    // the page's corner once here.
    const POINT groupOrigin{page.left + scale(group.x), page.top + scale(group.y)};
    for (const MainControl& control : MainControls()) {
        HWND made = GetDlgItem(window_, control.id);
        RECT box{};
        if (control.kind == Kind::Tabs)
            continue;
        if (control.kind == Kind::Frame) {
            // The etched frame has no design box of its own here; it fills the whole page.
            box = page;
        } else {
            const layout::DesignRect design = layout::MainWindowBox(control.name);
            switch (control.place) {
            case Place::Window:
                box = scale.rect(design);
                // Controls below the tabs move down by all the added height. Only Exit also moves
                // right, keeping its distance from the widened right edge.
                OffsetRect(&box, std::string_view(control.name) == "BtnExit" ? growX : 0, optionRow + growY);
                break;
            case Place::ChunkGroup: box = scale.rect(design, groupOrigin); break;
            case Place::SplitPage:
            case Place::JoinPage: box = scale.rect(design, pageOrigin); break;
            }
            // A design width of 0 marks a control measured by its caption in the current font, so
            // its right edge is known only now.
            if (design.width == 0) // as wide as its text
                box.right =
                    box.left + CaptionWidth(window_, font_->handle(), Wide(texts::MainControl(control.name).caption));
        }
        MoveWindow(made, box.left, box.top, box.right - box.left, box.bottom - box.top, FALSE);
    }
    // The client area grows by the same amounts as the tab control, which keeps the margins around
    // it.
    SetClientSize(window_,
                  {scale(layout::MainClient.width) + growX, scale(layout::MainClient.height) + optionRow + growY},
                  scale.dpi());
    // The moves above were made without repainting; the whole window is redrawn once, when
    // everything is in place.
    InvalidateRect(window_, nullptr, TRUE);
}

// The presenter is told once, before the window first appears, so whatever it changes then is not
// seen happening.
void MainWindow::show(int show) {
    if (!shown_) {
        shown_ = true;
        presenter_.windowShown();
    }
    // Remembers a minimized start until WM_SIZE reports a restored window; positionKept answers
    // false in the meantime.
    leftMinimized_ = show == SW_SHOWMINIMIZED || show == SW_MINIMIZE || show == SW_SHOWMINNOACTIVE;
    ShowWindow(window_, show);
    UpdateWindow(window_);
}

void MainWindow::openFile(const std::string& path) {
    presenter_.openFile(path);
}

INT_PTR CALLBACK MainWindow::event(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MainWindow* self = DialogOwner<MainWindow>(window, message, lParam);
    // Messages that come before WM_INITDIALOG find no object yet and are left to the dialog
    // manager.
    if (!self)
        return FALSE;
    // Stored before handle runs, because the handlers work on window_ and not on the handle passed
    // in.
    if (message == WM_INITDIALOG)
        self->window_ = window;
    return self->handle(message, wParam, lParam);
}

// TRUE tells the dialog manager that the message is dealt with, FALSE leaves it the default
// handling. Messages that return a value need more, as WM_QUERYENDSESSION shows.
INT_PTR MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        MarkProgramWindow(window_);
        SetWindowText(window_, AppCaption);
        for (const auto& [kind, metric] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
            const int side = GetSystemMetricsForDpi(metric, WindowDpi(window_));
            // LR_SHARED leaves the icon with the system, so it is not destroyed here.
            HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, LR_SHARED);
            SendMessageW(window_, WM_SETICON, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(icon));
        }
        makeControls();
        arrange(DpiScale(WindowDpi(window_)));
        // Also records the normal position, so position has an answer before the window has ever
        // been moved.
        placeAt({layout::DesignLeft, layout::DesignTop});
        presenter_.updateCommandStates();
        return FALSE; // the focus stays where the system puts it: the tab control
    }
    case WM_DPICHANGED: {
        arrange(DpiScale(HIWORD(wParam)));
        // Only the suggested corner is used. The size was just set by arrange, which knows how
        // much the tabs had to grow.
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    case WM_COMMAND: command(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // The tab control sends this when the user changes tabs, not when code does, so
        // setActiveTab repeats these two steps itself.
        if (header->idFrom == static_cast<UINT_PTR>(MainControlId("PageControl1")) && header->code == TCN_SELCHANGE) {
            showPage(activeTab());
            presenter_.updateCommandStates();
        }
        return FALSE;
    }
    case WM_VSCROLL: // the spinner's arrows
        if (reinterpret_cast<HWND>(lParam) == control("UpDown1")) {
            BOOL failed = FALSE;
            const int value =
                static_cast<int>(SendMessageW(control("UpDown1"), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
            // Reading the position fails when the edit's text is no number within the range; the
            // last size then stays.
            if (!failed)
                setSizeKB(value);
        }
        return TRUE;
    case SizeEditLeft: {
        HWND focus = GetFocus();
        // GetFocus gives null when the focus went to another program. The edit counts as left only
        // when another control of this window has the focus.
        if (focus && focus != control("edSize") && IsChild(window_, focus))
            presenter_.sizeEditLeft();
        return TRUE;
    }
    case WM_DROPFILES: {
        HDROP drop = reinterpret_cast<HDROP>(wParam);
        // The first call gives the length without the terminating null, so one more character is
        // reserved; the second gives the number copied, and resizing drops the null. A path of 12
        // characters uses a buffer of 13 and ends at 12. Only the first of several dropped files
        // is taken.
        std::wstring path(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
        // The path is copied by now, so the drop is released whether or not the file is opened.
        DragFinish(drop);
        // A drop is ignored while the window is disabled, as it is during a run.
        if (!path.empty() && IsWindowEnabled(window_))
            openFile(Narrow(path));
        return TRUE;
    }
    // The system takes over the changed rectangle only when TRUE is returned.
    case WM_MOVING: snapToWorkArea(*reinterpret_cast<RECT*>(lParam)); return TRUE;
    case WM_MOVE:
        // A minimized window is moved far off the screen and a maximized one to the monitor's
        // edges; neither is a place to come back to.
        if (!IsIconic(window_) && !IsZoomed(window_)) {
            RECT frame{};
            GetWindowRect(window_, &frame);
            normalPosition_ = {frame.left, frame.top};
        }
        return FALSE;
    case WM_SIZE:
        if (wParam == SIZE_RESTORED)
            leftMinimized_ = false;
        return FALSE;
    case WM_QUERYENDSESSION:
        // Windows is ending the session: the run stops quietly, open boxes
        // close, and the window closes as Exit closes it once no command runs.
        presenter_.endSession();
        PostMessageW(window_, FinishEnding, 0, 0);
        // A dialog procedure's own return value says only that the message was handled. The answer
        // to the question, that the session may end, goes into DWLP_MSGRESULT.
        SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case FinishEnding: presenter_.finishEnding(); return TRUE;
    case WM_ENDSESSION:
        // The process ends once this returns: the settings are saved now
        // if the window has not closed yet.
        if (wParam && !closed_) {
            closed_ = true;
            presenter_.windowClosing();
        }
        return TRUE;
    case WM_CLOSE: close(); return TRUE;
    case WM_NCDESTROY:
        // This is the window's last message; from here on the destructor and handleKeyboard see
        // that there is no window.
        window_ = nullptr;
        if (quitOnClose_)
            PostQuitMessage(0);
        return FALSE;
    default: return FALSE;
    }
}

// Sorts notifications by the kind of control first and by its name only for buttons. Check boxes
// do nothing here: the presenter reads their state through option.
void MainWindow::command(int id, int notification) {
    const MainControl* control = ControlById(id);
    if (!control)
        return; // Enter and Escape press no button of this window
    const std::string_view name = control->name;
    switch (control->kind) {
    case Kind::Edit:
        // Comes for typing and also when setPath writes the text, so the command states follow
        // both.
        if (notification == EN_CHANGE)
            presenter_.updateCommandStates();
        return;
    case Kind::NumberEdit:
        // Changes of the text are not acted on, so setSizeKB can rewrite the edit without starting
        // a round of updates.
        if (notification == EN_KILLFOCUS) {
            presenter_.sizeEditLosingFocus();
            PostMessageW(window_, SizeEditLeft, 0, 0); // once the focus has landed
        }
        return;
    case Kind::FirstRadio:
    case Kind::Radio:
        // An automatic radio button has already moved the check when it sends this, so chunkCode
        // reads the new choice.
        if (notification == BN_CLICKED)
            radioClicked(chunkCode());
        return;
    default: break;
    }
    if (notification != BN_CLICKED)
        return;
    if (name == "BtnAnalyze" || name == "BtnRun") {
        presenter_.commandPressed();
        presenter_.commandClicked(name == "BtnRun" ? app::Command::Run : app::Command::Analyze);
    } else if (name == "BtnFileToSplit") {
        presenter_.browseFileToSplit();
    } else if (name == "BtnDestFolderSplit") {
        presenter_.browseDestFolderSplit();
    } else if (name == "BtnFileToJoin") {
        presenter_.browseFileToJoin();
    } else if (name == "BtnDestFolderJoin") {
        presenter_.browseDestFolderJoin();
    } else if (name == "BtnAbout") {
        presenter_.showAbout();
    } else if (name == "BtnExit") {
        // Goes through WM_CLOSE, so Exit and the title bar's button share the same path.
        closeWindow();
    }
}

void MainWindow::radioClicked(int code) {
    // Clicking the button that is already checked reports nothing. At the start cb1440 is checked:
    // clicking it ends here, while clicking cb720 stores its code and tells the presenter.
    if (code == checkedCode_)
        return;
    // Stored before the call, so a setChunkCode with the same code from within the presenter stops
    // at the test above.
    checkedCode_ = code;
    presenter_.chunkCodeChosen(code);
}

// While a run goes on its Cancel is in the progress window; a settings file
// that cannot be written is reported, and the window closes all the same.
void MainWindow::close() {
    if (running_)
        return;
    if (!closed_) {
        // Set before the call, so a second close message arriving during windowClosing does not
        // start it again.
        closed_ = true;
        presenter_.windowClosing();
    }
    DestroyWindow(window_);
}

void MainWindow::showPage(app::Tab tab) {
    // Read before anything is hidden, while it still tells which control the user was in.
    HWND focus = GetFocus();
    bool focusHidden = false;
    for (const MainControl& control : MainControls()) {
        HWND made = GetDlgItem(window_, control.id);
        const bool visible = OnPage(control, tab);
        if (!visible && made == focus)
            focusHidden = true;
        // SW_SHOWNA shows a control without activating it.
        ShowWindow(made, visible ? SW_SHOWNA : SW_HIDE);
    }
    // Otherwise the keyboard would stay with a control that can no longer be seen.
    if (focusHidden)
        SetFocus(control("PageControl1"));
}

// True means the message is used up and must not be translated or dispatched again. Messages for
// other windows, or while this one is disabled, are turned down.
bool MainWindow::handleKeyboard(MSG& message) {
    if (!window_ || !IsWindowEnabled(window_) || (message.hwnd != window_ && !IsChild(window_, message.hwnd)))
        return false;
    if (message.message == WM_KEYDOWN) {
        const bool control = GetKeyState(VK_CONTROL) < 0;
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        // Tested before plain Tab, whose test would also match Ctrl+Tab.
        if (message.wParam == VK_TAB && control) {
            switchTab(shift);
            return true;
        }
        if (message.wParam == VK_TAB) {
            moveFocus(shift);
            return true;
        }
        // Ctrl+Page Down and Ctrl+Page Up change tabs too.
        if (control && (message.wParam == VK_NEXT || message.wParam == VK_PRIOR)) {
            switchTab(message.wParam == VK_PRIOR);
            return true;
        }
    }
    // The dialog manager gets the rest: arrow keys within a group, accelerators, and Enter and
    // Escape, whose commands find no control in the table.
    return IsDialogMessageW(window_, &message);
}

// The design's tab order, over the controls that are shown and enabled.
void MainWindow::moveFocus(bool backwards) {
    // Built anew for each key press, since the tab shown, the checked radio button and the enabled
    // controls may have changed.
    std::vector<HWND> order;
    for (const MainControl& control : MainControls()) {
        HWND made = GetDlgItem(window_, control.id);
        if (TakesFocus(control, made))
            order.push_back(made);
    }
    if (order.empty())
        return;
    const auto current = std::find(order.begin(), order.end(), GetFocus());
    std::size_t next = 0;
    // With the focus on none of the stops, Tab starts at the first and Shift+Tab at the last.
    if (current == order.end())
        next = backwards ? order.size() - 1 : 0;
    else {
        const std::size_t at = static_cast<std::size_t>(current - order.begin());
        // Wraps at both ends. With 5 stops, back from 0 gives (0 + 5 - 1) % 5 = 4 and forward from
        // 4 gives 5 % 5 = 0. Adding the size first keeps the unsigned value from dropping below
        // zero.
        next = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    }
    // Windows may hide focus rectangles and underlined letters until the keyboard is used. Tab
    // does not reach IsDialogMessageW here, so they are switched on by hand.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    SetFocus(order[next]);
    wchar_t className[8]{};
    // The system reports the class as "Edit" although the controls were created as "EDIT", and the
    // comparison minds case. Longer names are cut to seven characters and cannot match.
    GetClassNameW(order[next], className, 8);
    if (std::wstring_view(className) == L"Edit")
        SendMessageW(order[next], EM_SETSEL, 0, -1);
}

// Two tabs: either way is the other one.
void MainWindow::switchTab(bool) {
    // The focus moves after the switch, so it ends on the tab control whatever showPage did with
    // it.
    setActiveTab(activeTab() == app::Tab::Split ? app::Tab::Join : app::Tab::Split);
    SetFocus(control("PageControl1"));
}

void MainWindow::snapToWorkArea(RECT& frame) const {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The nearest monitor is used, so a frame dragged partly off the screen still has a work area
    // to snap to.
    GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const int distance = scale_(SnapDistance);
    int dx = 0;
    int dy = 0;
    // The left edge is tried before the right and the top before the bottom. With a distance of 10
    // and the work area starting at 0, a left edge at 6 gives dx = -6, while one at 10 stays.
    if (std::abs(frame.left - area.left) < distance)
        dx = area.left - frame.left;
    else if (std::abs(area.right - frame.right) < distance)
        dx = area.right - frame.right;
    if (std::abs(frame.top - area.top) < distance)
        dy = area.top - frame.top;
    else if (std::abs(area.bottom - frame.bottom) < distance)
        dy = area.bottom - frame.bottom;
    // Shifts opposite edges together, so snapping moves the window and leaves its size alone.
    OffsetRect(&frame, dx, dy);
}

std::string MainWindow::path(app::PathField field) const {
    return WindowText(control(EditName(field)));
}

void MainWindow::setPath(app::PathField field, const std::string& path) {
    SetWindowText(control(EditName(field)), path);
}

bool MainWindow::option(app::Option option) const {
    return IsDlgButtonChecked(window_, MainControlId(CheckName(option))) == BST_CHECKED;
}

// Sets the mark without a click notification, so command is not called.
void MainWindow::setOption(app::Option option, bool checked) {
    CheckDlgButton(window_, MainControlId(CheckName(option)), checked ? BST_CHECKED : BST_UNCHECKED);
}

app::Tab MainWindow::activeTab() const {
    // Any answer but 0 counts as Join, including -1 for no selection.
    return TabCtrl_GetCurSel(control("PageControl1")) == 0 ? app::Tab::Split : app::Tab::Join;
}

void MainWindow::setActiveTab(app::Tab tab) {
    // The enum value serves as the tab's index and must follow the order of insertion in
    // makeControls. Selecting comes first, so activeTab is already right when the presenter asks.
    TabCtrl_SetCurSel(control("PageControl1"), static_cast<int>(tab));
    showPage(tab);
    presenter_.updateCommandStates();
}

int MainWindow::chunkCode() const {
    for (const ChunkButton& button : ChunkButtons)
        if (IsDlgButtonChecked(window_, MainControlId(button.name)) == BST_CHECKED)
            return button.code;
    // Reached only when none of the buttons is checked.
    return ChunkCustom;
}

void MainWindow::setChunkCode(int code) {
    const auto* button = std::find_if(std::begin(ChunkButtons), std::end(ChunkButtons),
                                      [code](const ChunkButton& candidate) { return candidate.code == code; });
    // A code that no button has selects cbCustom.
    const char* name = button == std::end(ChunkButtons) ? "cbCustom" : button->name;
    // Checks one button and clears the others in the ID range, without a click notification;
    // radioClicked is therefore called by hand, and it ignores an unchanged code.
    CheckRadioButton(window_, MainControlId("cb1440"), MainControlId("cbCustom"), MainControlId(name));
    radioClicked(chunkCode());
}

int MainWindow::sizeKB() const {
    return sizeKB_;
}

// Takes 64 bits, so a value too large for an int is clamped and not cut off.
void MainWindow::setSizeKB(std::int64_t kb) {
    sizeKB_ = ClampChunkKB(kb);
    // The spinner goes first because it writes its own text into the edit; the grouped text must
    // come last to remain.
    SendMessageW(control("UpDown1"), UDM_SETPOS32, 0, sizeKB_);
    SetWindowText(control("edSize"), GroupDigits(sizeKB_, presenter_.thousandsSeparator()));
}

// Takes over a typed size within the limits and leaves the text and the spinner as they are.
// Anything else, such as "12a", keeps the last good size.
void MainWindow::takeTypedSize() {
    if (const auto typed = PlainDigits(sizeText(), presenter_.thousandsSeparator()))
        if (*typed >= MinChunkKB && *typed <= MaxChunkKB)
            sizeKB_ = static_cast<int>(*typed);
}

std::string MainWindow::sizeText() const {
    return WindowText(control("edSize"));
}

void MainWindow::setSizeText(const std::string& text) {
    SetWindowText(control("edSize"), text);
}

void MainWindow::focusSizeEdit() {
    HWND edit = control("edSize");
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

bool MainWindow::sizeEditHasFocus() const {
    return GetFocus() == control("edSize");
}

// The spinner is switched along with the edit, or its arrows could still change a disabled size.
void MainWindow::setSizeEditEnabled(bool enabled) {
    EnableWindow(control("edSize"), enabled);
    EnableWindow(control("UpDown1"), enabled);
}

void MainWindow::setCommandEnabled(app::Command command, bool enabled) {
    EnableWindow(control(command == app::Command::Run ? "BtnRun" : "BtnAnalyze"), enabled);
}

// The last place of the window in its normal state, also while it is minimized or maximized.
app::WindowPosition MainWindow::position() const {
    return {normalPosition_.x, normalPosition_.y};
}

void MainWindow::placeAt(app::WindowPosition position) {
    // Recorded here as well, because no WM_MOVE comes when the window already stands at that
    // place.
    normalPosition_ = {position.left, position.top};
    SetWindowPos(window_, nullptr, position.left, position.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// False for a maximized window and for one started minimized and not restored since.
bool MainWindow::positionKept() const {
    return !IsZoomed(window_) && !leftMinimized_;
}

MessageAnswer MainWindow::ask(const app::Message& message) {
    return dialogs_.ask(window_, message);
}

std::optional<std::string> MainWindow::pickFile(const app::FileQuestion& question) {
    return dialogs_.pickFile(window_, question);
}

std::optional<std::string> MainWindow::pickFolder(const std::string& start) {
    return dialogs_.pickFolder(window_, start);
}

bool MainWindow::confirmSplitAnalysis(const app::SplitAnalysisSheet& sheet) {
    return dialogs_.confirmSplitAnalysis(window_, sheet);
}

bool MainWindow::confirmJoinAnalysis(const app::JoinAnalysisSheet& sheet) {
    return dialogs_.confirmJoinAnalysis(window_, sheet);
}

// The run lasts as long as the returned object: destroying it enables the main window again and
// removes the progress window.
std::unique_ptr<app::RunWindow> MainWindow::beginRun(const std::string& caption) {
    return std::make_unique<NativeRunWindow>(window_, running_, dialogs_, presenter_.thousandsSeparator(), caption);
}

void MainWindow::closeDialogs() {
    dialogs_.closeDialogs();
}

void MainWindow::closeWindow() {
    // Sent and not posted, so the closing is done when this returns; window_ is then null, unless
    // a run refused it.
    SendMessageW(window_, WM_CLOSE, 0, 0);
}

} // namespace tolvar::win32
