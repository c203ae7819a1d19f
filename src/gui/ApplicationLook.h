#pragma once

#include <QFont>

namespace tolvar::gui {

// The desktop entry the windows belong to: the desktop takes the
// application's name and icon from it.
inline constexpr char DesktopFileName[] = "example.tolvar.TolvarSplit";

// Tahoma 8 pt where the machine has it, else the system's own UI font.
QFont ApplicationFont();

// The application's name and desktop entry; call once the application
// object exists.
void IdentifyApplication();

// The font and icon every window of the application is drawn with; call
// once the application object exists. The style is the desktop's own, or
// the one asked for with -style or QT_STYLE_OVERRIDE.
void UseApplicationLook();

} // namespace tolvar::gui
