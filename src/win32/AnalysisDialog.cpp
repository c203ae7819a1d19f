/*
 * Shows the split and join analyses as one kind of modal dialog, built from a design table. The
 * two public functions fill an AnalysisPage and pass it to Show, which runs the dialog with
 * AnalysisEvent as its procedure. WM_INITDIALOG creates the controls and then arranges them; a DPI
 * change only arranges them again with a new font. The page lives on the caller's stack, which is
 * enough because the call returns only when the dialog has ended.
 */
#include "AnalysisDialog.h"

#include "DpiScale.h"
#include "EmptyDialog.h"
#include "NativeText.h"
#include "WindowLayouts.h"
#include "WindowTexts.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar::win32 {

namespace {

namespace layout = app::layout;
namespace texts = app::texts;

// One analysis dialog as it is filled: its caption, its design, the text of
// each control, and the note below the frame.
struct AnalysisPage {
    // The public functions fill these fields by position, so a change of order here must be made
    // there as well.
    const char* caption;
    std::span<const layout::DesignItem> items;
    layout::DesignSize client;
    // The design name of the button that gets IDOK, such as "BtnSplit".
    const char* confirmName;
    std::vector<std::pair<std::string_view, std::string>> texts;
    // When empty, no note control is made and the buttons keep their designed place.
    std::string note;
    bool confirmEnabled;
    // The controls only borrow this font, so it has to live as long as they use it.
    std::unique_ptr<WindowFont> font;
};

// Below 200, where the ids of the design items begin, so the two cannot clash.
constexpr int NoteId = 100;

// The buttons get the standard ids, which is how Enter and Escape reach WM_COMMAND as IDOK and
// IDCANCEL. Other items get 200 plus their index in the design, so the third one is 202; an
// unknown name gives 0.
int ControlId(const AnalysisPage& page, std::string_view name) {
    if (name == page.confirmName)
        return IDOK;
    if (name == "BtnClose")
        return IDCANCEL;
    for (std::size_t i = 0; i < page.items.size(); ++i)
        if (page.items[i].name == name)
            return 200 + static_cast<int>(i);
    return 0;
}

std::string TextOf(const AnalysisPage& page, std::string_view name) {
    for (const auto& [control, text] : page.texts)
        if (control == name)
            return text;
    return std::string(name); // a value label shows its name until filled
}

// Controls start with no place or size, as Arrange sets both. For a child window the menu argument
// carries its id.
HWND MakeControl(HWND dialog, const wchar_t* windowClass, const std::wstring& text, DWORD style, int id) {
    return CreateWindowExW(0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// The buttons first: they are first in the tab order.
void MakeControls(HWND dialog, const AnalysisPage& page) {
    for (const auto& item : page.items) {
        const std::string_view name = item.name;
        if (name == page.confirmName)
            MakeControl(dialog, L"BUTTON", Wide(name == "BtnSplit" ? texts::SplitButton : texts::JoinButton),
                        WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, IDOK);
        else if (name == "BtnClose")
            MakeControl(dialog, L"BUTTON", Wide(texts::CloseButton), WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
    }
    // An item whose name fits no branch in either loop gets no window.
    for (const auto& item : page.items) {
        const std::string_view name = item.name;
        if (name == "Bevel1")
            MakeControl(dialog, L"STATIC", L"", SS_ETCHEDFRAME, ControlId(page, name));
        else if (name.starts_with("Label") || name.starts_with("txt"))
            MakeControl(dialog, L"STATIC", Wide(TextOf(page, name)), SS_LEFTNOWORDWRAP | SS_NOPREFIX,
                        ControlId(page, name));
    }
    if (!page.note.empty())
        MakeControl(dialog, L"STATIC", Wide(page.note), SS_LEFT | SS_NOPREFIX, NoteId);
    EnableWindow(GetDlgItem(dialog, IDOK), page.confirmEnabled);
}

// The controls where the design puts them; a note moves the buttons down.
void Arrange(HWND dialog, AnalysisPage& page, const DpiScale& scale) {
    // The assignment deletes the font the controls had before, so they must be given the new one
    // straight away.
    page.font = std::make_unique<WindowFont>(L"MS Sans Serif", scale);
    SetFontOfChildren(dialog, page.font->handle());
    int noteHeight = 0;
    layout::DesignRect frame{};
    // The frame's box sets the note's left edge and width, and its top margin serves again as the
    // gap around the note.
    for (const auto& item : page.items)
        if (std::string_view(item.name) == "Bevel1")
            frame = item.box;
    if (HWND note = GetDlgItem(dialog, NoteId)) {
        RECT box{0, 0, scale(frame.width), 0};
        HDC dc = GetDC(dialog);
        HGDIOBJ old = SelectObject(dc, page.font->handle());
        // Only measures: the width stays fixed and box.bottom becomes the height of the wrapped
        // text. The font is selected first because the result depends on it.
        DrawTextW(dc, Wide(page.note).c_str(), -1, &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(dialog, dc);
        // One margin below the frame: a frame with y = 8 and height = 100 would put the note at
        // 116 before scaling.
        const int top = scale(frame.y + frame.height + frame.y);
        MoveWindow(note, scale(frame.x), top, scale(frame.width), box.bottom, FALSE);
        // The measured height is already in screen pixels, so only the gap is scaled.
        noteHeight = box.bottom + scale(frame.y);
    }
    for (const auto& item : page.items) {
        RECT box = scale.rect(item.box);
        const int id = ControlId(page, item.name);
        // Only the two buttons make room for the note; the client area below grows by the same
        // amount.
        if (id == IDOK || id == IDCANCEL)
            OffsetRect(&box, 0, noteHeight);
        MoveWindow(GetDlgItem(dialog, id), box.left, box.top, box.right - box.left, box.bottom - box.top, FALSE);
    }
    SetClientSize(dialog, {scale(page.client.width), scale(page.client.height) + noteHeight}, scale.dpi());
}

INT_PTR CALLBACK AnalysisEvent(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    AnalysisPage* page = DialogOwner<AnalysisPage>(dialog, message, lParam);
    switch (message) {
    case WM_INITDIALOG:
        SetWindowText(dialog, page->caption);
        MakeControls(dialog, *page);
        Arrange(dialog, *page, DpiScale(WindowDpi(dialog)));
        CentreOnWorkArea(dialog);
        // The first button that takes the focus: the confirm button, or Close.
        SetFocus(GetDlgItem(dialog, page->confirmEnabled ? IDOK : IDCANCEL));
        // A disabled button cannot answer Enter, so Close becomes the default instead.
        if (!page->confirmEnabled)
            SendMessageW(dialog, DM_SETDEFID, IDCANCEL, 0);
        // FALSE keeps the focus set above; TRUE would let the dialog manager choose it.
        return FALSE;
    case WM_DPICHANGED: {
        Arrange(dialog, *page, DpiScale(HIWORD(wParam)));
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        // Arrange has already set the size, including the note's height, so only the position is
        // taken from the suggested rectangle.
        SetWindowPos(dialog, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
    case WM_COMMAND:
        // Enter presses the confirm button only while it is enabled.
        if (LOWORD(wParam) == IDOK && IsWindowEnabled(GetDlgItem(dialog, IDOK)))
            EndDialog(dialog, IDOK);
        else if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, IDCANCEL);
        return TRUE;
    default: return FALSE;
    }
}

// True for IDOK alone: closing the dialog or failing to create it gives false.
bool Show(HWND owner, AnalysisPage& page) {
    const EmptyDialog dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_TOOLWINDOW);
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, AnalysisEvent,
                                   reinterpret_cast<LPARAM>(&page)) == IDOK;
}

} // namespace

// The sheet's refusal text becomes the note below the frame.
bool ShowSplitAnalysis(HWND owner, const app::SplitAnalysisSheet& sheet) {
    AnalysisPage page{texts::SplitAnalysisCaption,
                      layout::SplitAnalysisDialog(),
                      layout::SplitAnalysisClient,
                      "BtnSplit",
                      {{"Label1", texts::FileSizeCaption},
                       {"Label3", texts::ChunkSizeCaption},
                       {"Label5", texts::ChunkCountCaption},
                       {"txtFileSize", sheet.fileSize},
                       {"txtChunkSize", sheet.chunkSize},
                       {"txtChunkCount", sheet.chunkCount}},
                      sheet.refusal,
                      sheet.confirmEnabled,
                      nullptr};
    return Show(owner, page);
}

// The empty braces stand for the note, so this dialog has none.
bool ShowJoinAnalysis(HWND owner, const app::JoinAnalysisSheet& sheet) {
    AnalysisPage page{texts::JoinAnalysisCaption,
                      layout::JoinAnalysisDialog(),
                      layout::JoinAnalysisClient,
                      "BtnJoin",
                      {{"Label5", texts::ChunkCountCaption},
                       {"Label1", texts::FileSizeCaption},
                       {"txtChunkCount", sheet.chunkCount},
                       {"txtFileSize", sheet.fileSize}},
                      {},
                      sheet.confirmEnabled,
                      nullptr};
    return Show(owner, page);
}

} // namespace tolvar::win32
