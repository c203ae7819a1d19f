/*
 * Defines the title and settings path shared across the program, shows the About box under that
 * title and picks the interface font.
 */
#include "TolvarApps.h"

#include "AppInfo.h"
#include "LocaleText.h"
#include "MessageBoxes.h"

#include <QFontDatabase>

namespace tolvar::gui {

std::string AppTitle;
std::string SettingsFileName;

void ShowAbout(QWidget* parent, std::string_view description, std::uint16_t firstYear, std::uint16_t secondYear) {
    MessageBoxes::show(parent, FromCore(AboutText(AppTitle, description, firstYear, secondYear)),
                       QStringLiteral("About"), MessageIcon::Information, MessageButtons::Ok);
}

QFont ApplicationFont() {
    const QString tahoma = QStringLiteral("Tahoma");
    // Asked first because QFont accepts an unknown family and quietly substitutes another.
    if (QFontDatabase::hasFamily(tahoma))
        return QFont(tahoma, 8);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

} // namespace tolvar::gui
