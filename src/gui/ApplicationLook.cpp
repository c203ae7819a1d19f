#include "ApplicationLook.h"

#include "TabIcons.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyleFactory>

namespace tolvar::gui {

QFont ApplicationFont() {
    const QString tahoma = QStringLiteral("Tahoma");
    if (QFontDatabase::hasFamily(tahoma))
        return QFont(tahoma, 8);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

void UseApplicationLook() {
#ifndef _WIN32
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
#endif
    QApplication::setFont(ApplicationFont());
    QApplication::setWindowIcon(ApplicationIcon());
}

} // namespace tolvar::gui
