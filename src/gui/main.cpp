#include "ApplicationLook.h"
#include "CommandLineFile.h"
#include "MainWindow.h"
#include "ScreenDialogs.h"
#include "TerminationSignals.h"
#include "formats/Settings.h"
#include "text/TextRules.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    using namespace tolvar::gui;
    const tolvar::SettingsLocation settingsLocation = tolvar::DefaultSettingsLocation();

    QApplication app(argc, argv); // takes Qt's own options (-style, ...) out of argv
    IdentifyApplication();
    UseApplicationLook();
    TerminationSignals endingSignals;

    ScreenDialogs dialogs;
    MainWindow window(settingsLocation, dialogs, tolvar::ThousandsSeparator());
    QObject::connect(&endingSignals, &TerminationSignals::received, &window, &MainWindow::endSession);
#ifdef _WIN32
    // Windows ends the session (WM_QUERYENDSESSION): as the signals do elsewhere.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window] { window.endSession(); });
#endif
    window.show(); // loads the settings
    if (const auto file = CommandLineFile(argc, argv))
        window.openFile(*file);
    return QApplication::exec();
}
