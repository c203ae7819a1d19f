#include "ApplicationLook.h"
#include "MainWindow.h"
#include "ScreenDialogs.h"
#include "Settings.h"
#include "TextRules.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    using namespace tolvar::gui;
    const std::string settingsFile = tolvar::DefaultSettingsFileName();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TolvarSplit"));
    UseApplicationLook();

    ScreenDialogs dialogs;
    MainWindow window(settingsFile, dialogs, tolvar::ThousandsSeparator());
    window.show();
    return QApplication::exec();
}
