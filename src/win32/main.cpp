/*
 * Starts the program: it registers the common controls, shows the main window with the on-screen
 * dialogs, opens a file given as an argument and runs the message loop until it ends.
 */
#include "MainWindow.h"
#include "NativeDialogs.h"
#include "NativeText.h"
#include "files/FileIO.h"
#include "formats/Settings.h"
#include "text/TextRules.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <optional>
#include <string>

namespace {

// The file named on the command line ("Open with", a shortcut's argument),
// made absolute against the current folder; nothing when there is none.
std::optional<std::string> CommandLineFile() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::optional<std::string> file;
    // Argument 0 is the program itself. The array is null when the command line could not be
    // split; LocalFree accepts that too.
    if (arguments && count >= 2 && arguments[1][0] != L'\0')
        file = tolvar::AbsolutePath(tolvar::win32::Narrow(arguments[1]));
    LocalFree(arguments);
    return file;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    using namespace tolvar::win32;
    const tolvar::SettingsLocation settingsLocation = tolvar::DefaultSettingsLocation();
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);

    // Declared before the window, which keeps a reference to it, and so destroyed after it.
    ScreenDialogs dialogs;
    MainWindow window(dialogs, settingsLocation, tolvar::ThousandsSeparator());
    window.show(show); // loads the settings
    if (const auto file = CommandLineFile())
        window.openFile(*file);
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.handleKeyboard(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
