/*
 * Puts the program's questions to the user through the system's boxes and choosers, and turns the
 * results back into the program's own values. The folder chooser is the involved one: a
 * FolderChoice on pickFolder's stack travels to the callback, which notes a typed folder or a
 * failure in it for pickFolder to read once the dialog has closed. Closing the open dialogs works
 * from outside, by listing the thread's windows and passing over those that carry the program's
 * mark.
 */
#include "NativeDialogs.h"

#include "AnalysisDialog.h"
#include "Error.h"
#include "MainPresenter.h"
#include "NativeText.h"
#include "WindowTexts.h"
#include "files/FileIO.h"

#include <commdlg.h>
#include <shlobj.h>

#include <string_view>
#include <vector>

namespace tolvar::win32 {

namespace {

constexpr const wchar_t* ProgramWindowMark = L"TolvarSplit.ProgramWindow";

UINT IconStyle(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::Question: return MB_ICONQUESTION;
    case MessageIcon::Information: break;
    }
    return MB_ICONINFORMATION;
}

UINT ButtonStyle(const app::Message& message) {
    switch (message.buttons) {
    case MessageButtons::OkCancel:
        // Button 2 is Cancel here and No in the next case; without the flag the first button is
        // the default.
        return MB_OKCANCEL | (message.defaultAnswer == MessageAnswer::Cancel ? MB_DEFBUTTON2 : 0);
    case MessageButtons::YesNo: return MB_YESNO | (message.defaultAnswer == MessageAnswer::No ? MB_DEFBUTTON2 : 0);
    case MessageButtons::Ok: break;
    }
    return MB_OK;
}

MessageAnswer Answer(int pressed) {
    switch (pressed) {
    case IDYES: return MessageAnswer::Yes;
    case IDNO: return MessageAnswer::No;
    case IDCANCEL: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
    }
}

// What the folder dialog's callback needs, and what it found.
struct FolderChoice {
    ScreenDialogs* dialogs;
    // Held here so that the pointer sent to the dialog stays valid while it is open.
    std::wstring start;
    std::optional<std::string> typed; // a typed folder, created at the user's word
    // Empty when nothing failed. The text is carried out this way so that no exception for it has
    // to pass through the system's dialog code.
    std::string failure;
};

// For a failed validation, 1 keeps the dialog open and 0 lets it close.
int CALLBACK FolderDialogEvent(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
    auto* choice = reinterpret_cast<FolderChoice*>(data);
    if (message == BFFM_INITIALIZED) {
        SetWindowTextW(dialog, Wide(app::texts::SelectDirectoryCaption).c_str());
        // TRUE says that the last argument is a path, not an item list.
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(choice->start.c_str()));
    } else if (message == BFFM_VALIDATEFAILEDW) {
        // A typed name that is not a folder: created once the user agrees,
        // else the dialog stays open.
        const std::string typed = Narrow(reinterpret_cast<const wchar_t*>(lParam));
        // The question is owned by the folder dialog, so it appears over it and blocks it until
        // answered.
        const app::TypedFolder outcome = app::ConfirmTypedFolder(
            typed, [&](const app::Message& question) { return choice->dialogs->ask(dialog, question); });
        switch (outcome.outcome) {
        case app::TypedFolder::Outcome::StayOpen: return 1;
        case app::TypedFolder::Outcome::Failed: choice->failure = outcome.failure; break;
        case app::TypedFolder::Outcome::Taken: choice->typed = typed; break;
        }
    }
    return 0;
}

// The folder the dialog opens on: the edit's folder, else the current one.
std::wstring StartFolder(const std::string& start) {
    if (!start.empty() && DirectoryExists(start))
        return Wide(start);
    std::wstring current(MAX_PATH, L'\0');
    current.resize(GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data()));
    return current;
}

struct ItemList {
    PIDLIST_ABSOLUTE items;
    // The shell allocates the list with COM's allocator and leaves it to the caller. CoTaskMemFree
    // accepts null, which is what a cancelled dialog returns.
    ~ItemList() { CoTaskMemFree(items); }
};

} // namespace

void MarkProgramWindow(HWND window) {
    // The value just has to differ from null, since IsProgramWindow tests for the property's
    // presence.
    SetPropW(window, ProgramWindowMark, reinterpret_cast<HANDLE>(1));
}

bool IsProgramWindow(HWND window) {
    return GetPropW(window, ProgramWindowMark) != nullptr;
}

MessageAnswer ScreenDialogs::ask(HWND owner, const app::Message& message) {
    // With no owner to disable, MB_TASKMODAL disables the thread's top-level windows instead.
    const int pressed = MessageBoxW(owner, WithLineBreaks(message.text).c_str(), Wide(message.caption).c_str(),
                                    IconStyle(message.icon) | ButtonStyle(message) | (owner ? 0 : MB_TASKMODAL));
    return Answer(pressed);
}

std::wstring FileFilter(const std::string& filter) {
    std::wstring name = Wide(filter);
    std::wstring patterns = L"*.*";
    // The last parentheses are taken, so a name may contain others before them. With no such pair,
    // the pattern stays "*.*".
    const auto open = name.rfind(L'(');
    const auto close = name.rfind(L')');
    if (open != std::wstring::npos && close != std::wstring::npos && close > open) {
        patterns = name.substr(open + 1, close - open - 1);
        for (wchar_t& c : patterns)
            if (c == L' ')
                c = L';';
    }
    // "Text (*.txt *.md)" gives the whole name, NUL, "*.txt;*.md", NUL, NUL. The NULs are added as
    // single characters because one inside a literal would end it.
    return name + L'\0' + patterns + L'\0' + L'\0';
}

std::optional<std::string> ScreenDialogs::pickFile(HWND owner, const app::FileQuestion& question) {
    // The buffer carries the starting name in and the chosen path out. A start too long to leave
    // room for its NUL is not copied, and the name field then opens empty.
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring start = Wide(question.start);
    if (start.size() < file.size())
        std::copy(start.begin(), start.end(), file.begin());
    const std::wstring filter = FileFilter(question.filter);
    const std::wstring title = Wide(question.title);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING |
                   OFN_NOCHANGEDIR | OFN_LONGNAMES;
    if (!GetOpenFileNameW(&dialog))
        return std::nullopt;
    return Narrow(file.data());
}

std::optional<std::string> ScreenDialogs::pickFolder(HWND owner, const std::string& start) {
    FolderChoice choice{this, StartFolder(start), std::nullopt, {}};
    BROWSEINFOW dialog{};
    dialog.hwndOwner = owner;
    dialog.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_VALIDATE | BIF_NEWDIALOGSTYLE;
    dialog.lpfn = FolderDialogEvent;
    dialog.lParam = reinterpret_cast<LPARAM>(&choice);
    // The new dialog style needs COM on this thread. Each successful initialization, even of a
    // thread already initialized, must be matched by one CoUninitialize; a failed one must not be.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const ItemList chosen{SHBrowseForFolderW(&dialog)};
    if (SUCCEEDED(com))
        CoUninitialize();
    // What the callback noted comes before the dialog's own result: first a failure, then a typed
    // folder, and then the list.
    if (!choice.failure.empty())
        throw Error(choice.failure);
    if (choice.typed)
        return choice.typed;
    if (!chosen.items)
        return std::nullopt;
    std::vector<wchar_t> path(32768, L'\0');
    if (!SHGetPathFromIDListEx(chosen.items, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT))
        return std::nullopt;
    return Narrow(path.data());
}

bool ScreenDialogs::confirmSplitAnalysis(HWND owner, const app::SplitAnalysisSheet& sheet) {
    return ShowSplitAnalysis(owner, sheet);
}

bool ScreenDialogs::confirmJoinAnalysis(HWND owner, const app::JoinAnalysisSheet& sheet) {
    return ShowJoinAnalysis(owner, sheet);
}

// A message box or dialog of this thread is closed with its Cancel, or its No
// where it has no Cancel. The main and progress windows are closed by the
// program itself.
void ScreenDialogs::closeDialogs() {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) {
            wchar_t className[16]{};
            GetClassNameW(window, className, 16);
            // "#32770" is the system's class for dialogs and message boxes. The progress window is
            // a dialog too, so the class alone would not spare it; the mark does.
            if (!IsWindowVisible(window) || std::wstring_view(className) != L"#32770" || IsProgramWindow(window))
                return TRUE;
            const int answer = GetDlgItem(window, IDCANCEL) ? IDCANCEL : IDNO;
            // Posted, not sent, so the enumeration goes on without waiting for a dialog to act on
            // it.
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
            return TRUE;
        },
        0);
}

} // namespace tolvar::win32
