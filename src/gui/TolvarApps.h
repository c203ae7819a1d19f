#pragma once

#include <QFont>

#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

namespace tolvar::gui {

// The main window's caption, copied when the window is created; the batch
// script and the settings sections are named after it.
extern std::string AppTitle;
// Full path of the settings file, set once at start-up.
extern std::string SettingsFileName;

// The About box: the title, the description, the maker's lines and the years.
void ShowAbout(QWidget* parent, std::string_view description, std::uint16_t firstYear, std::uint16_t secondYear);

// Tahoma 8 pt where the machine has it, else the system's own UI font.
QFont ApplicationFont();

} // namespace tolvar::gui
