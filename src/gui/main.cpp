#include "Settings.h"
#include "TFormMain.h"
#include "TabIcons.h"
#include "TolvarApps.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    using namespace tolvar::gui;
    SettingsFileName = tolvar::DefaultSettingsFileName();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TolvarSplit"));
#ifndef _WIN32
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
#endif
    QApplication::setFont(ApplicationFont());
    QApplication::setWindowIcon(ApplicationIcon());

    TFormMain formMain;
    formMain.show();
    return QApplication::exec();
}
