/*
 * Shows a run's progress in a modeless dialog built from an empty template. The constructor hands
 * `this` to the dialog, and WM_INITDIALOG makes and places the controls before the window is
 * marked, titled and shown. The run reports through the ProgressView methods. In the other
 * direction, handleInput empties the thread's message queue while the run works, so that a click
 * on Cancel reaches `event` and then the run.
 */
#include "ProgressWindow.h"

#include "EmptyDialog.h"
#include "NativeDialogs.h"
#include "NativeText.h"
#include "WindowLayouts.h"
#include "WindowTexts.h"
#include "text/Messages.h"

#include <commctrl.h>

#include <string_view>
#include <system_error>
#include <utility>

namespace tolvar::win32 {

namespace {

namespace layout = app::layout;

constexpr int StatusId = 101;
constexpr int BarId = 102;

int ControlId(std::string_view name) {
    if (name == "CancelBtn")
        return IDCANCEL;
    return name == "txtProgress" ? StatusId : BarId;
}

} // namespace

ProgressWindow::ProgressWindow(HWND owner, NativeDialogs& dialogs, std::string thousandsSeparator,
                               const std::string& caption)
    : dialogs_(dialogs), run_(*this, std::move(thousandsSeparator)) {
    const EmptyDialog dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_TOPMOST | WS_EX_DLGMODALFRAME);
    // WM_INITDIALOG arrives before this call returns, so `event` sets window_ itself for
    // makeControls and arrange to use.
    window_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, event,
                                         reinterpret_cast<LPARAM>(this));
    if (!window_)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateDialogIndirectParamW");
    MarkProgramWindow(window_);
    SetWindowText(window_, caption);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    UpdateWindow(window_);
}

ProgressWindow::~ProgressWindow() {
    // The run is told while the window still exists. The members go after this body, so font_
    // outlives the controls that draw with it.
    run_.markFinished();
    DestroyWindow(window_);
}

void ProgressWindow::makeControls() {
    // Cancel first: it is first in the tab order, the bar second.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // The controls start with no size; arrange places them by their IDs. With IDCANCEL as its ID,
    // the button sends the same command as Escape.
    CreateWindowExW(0, L"BUTTON", Wide(app::texts::CancelButton).c_str(),
                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0, window_,
                    reinterpret_cast<HMENU>(IDCANCEL), instance, nullptr);
    // SS_NOPREFIX shows an ampersand in the status as it is, instead of underlining the next
    // character.
    CreateWindowExW(0, L"STATIC", Wide(tolvar::messages::InitializingStatus).c_str(),
                    WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 0, 0, 0, window_,
                    reinterpret_cast<HMENU>(StatusId), instance, nullptr);
    HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_,
                               reinterpret_cast<HMENU>(BarId), instance, nullptr);
    SendMessageW(bar, PBM_SETRANGE32, 0, 100);
    SendMessageW(bar, PBM_SETPOS, 0, 0);
    SendMessageW(window_, DM_SETDEFID, IDCANCEL, 0);
}

void ProgressWindow::arrange(const DpiScale& scale) {
    font_ = std::make_unique<WindowFont>(L"Tahoma", scale);
    SetFontOfChildren(window_, font_->handle());
    for (const auto& item : layout::ProgressWindow()) {
        const RECT box = scale.rect(item.box);
        MoveWindow(GetDlgItem(window_, ControlId(item.name)), box.left, box.top, box.right - box.left,
                   box.bottom - box.top, TRUE);
    }
    SetClientSize(window_, {scale(layout::ProgressClient.width), scale(layout::ProgressClient.height)}, scale.dpi());
}

INT_PTR CALLBACK ProgressWindow::event(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ProgressWindow* self = DialogOwner<ProgressWindow>(window, message, lParam);
    switch (message) {
    case WM_INITDIALOG: {
        self->window_ = window;
        self->makeControls();
        self->arrange(DpiScale(WindowDpi(window)));
        CentreOnWorkArea(window); // of the screen it is first shown on
        return TRUE;
    }
    case WM_DPICHANGED: {
        self->arrange(DpiScale(HIWORD(wParam)));
        // arrange has already set the size for the new DPI, so just the position is taken from the
        // suggested rectangle.
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)
            self->closeRequested();
        return TRUE;
    case WM_CLOSE: self->closeRequested(); return TRUE;
    default: return FALSE;
    }
}

void ProgressWindow::closeRequested() {
    // Visibility is tested first: once the window is hidden, the run is not asked again.
    if (IsWindowVisible(window_) && run_.closeRequested())
        hideWindow();
}

void ProgressWindow::showStatus(const std::string& text) {
    SetWindowText(GetDlgItem(window_, StatusId), text);
}

void ProgressWindow::showBar(int position, int maximum) {
    HWND bar = GetDlgItem(window_, BarId);
    // The range goes first because the bar limits a position to its current range: with 0 to 100
    // still set, position 150 of 200 would stop at 100.
    SendMessageW(bar, PBM_SETRANGE32, 0, maximum);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void ProgressWindow::drawStatusNow() {
    // Paints the label at once if it needs it, without waiting for a WM_PAINT from the queue.
    UpdateWindow(GetDlgItem(window_, StatusId));
}

// Whatever input waits is handled; Enter and Escape go to this window's
// Cancel. A request to quit is left for the main loop.
void ProgressWindow::handleInput() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PeekMessageW has removed the quit request, so it is posted again. Without the break
            // the loop would fetch it again and not end.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // IsDialogMessageW has already dispatched what it accepts, hence the `continue`. Once the
        // window is hidden, messages take the ordinary way below.
        if (IsWindowVisible(window_) && IsDialogMessageW(window_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void ProgressWindow::hideWindow() {
    ShowWindow(window_, SW_HIDE);
}

MessageAnswer ProgressWindow::ask(const app::Message& message) {
    // A hidden window cannot sensibly own a box; with no owner, ScreenDialogs::ask makes the box
    // modal for the whole thread.
    return dialogs_.ask(IsWindowVisible(window_) ? window_ : nullptr, message);
}

} // namespace tolvar::win32
