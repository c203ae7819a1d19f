/*
 * Sets the application's name, desktop entry, font and icon through Qt's application-wide setters,
 * so no window has to set them itself.
 */
#include "ApplicationLook.h"

#include "TabIcons.h"

#include <QApplication>
#include <QFontDatabase>

namespace tolvar::gui {

QFont ApplicationFont() {
    const QString tahoma = QStringLiteral("Tahoma");
    // Asked for a missing family, QFont would quietly substitute another one.
    if (QFontDatabase::hasFamily(tahoma))
        return QFont(tahoma, 8);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

void IdentifyApplication() {
    QApplication::setApplicationName(QStringLiteral("TolvarSplit"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopFileName));
}

void UseApplicationLook() {
    QApplication::setFont(ApplicationFont());
    QApplication::setWindowIcon(ApplicationIcon());
}

} // namespace tolvar::gui
