#pragma once

#include <QFont>

namespace tolvar::gui {

// Tahoma 8 pt where the machine has it, else the system's own UI font.
QFont ApplicationFont();

// The style, font and icon every window of the application is drawn with;
// call once the application object exists.
void UseApplicationLook();

} // namespace tolvar::gui
