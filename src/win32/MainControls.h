#pragma once

#include <windows.h>

#include <span>
#include <string_view>

namespace tolvar::win32 {

// Where a control of the main window lives: on the window itself, on a tab's
// page, or in the Split tab's chunk size group.
enum class Place { Window, SplitPage, JoinPage, ChunkGroup };

enum class Kind {
    Tabs,
    Frame,
    Label,
    Edit,
    NumberEdit,
    Browse,
    Group,
    FirstRadio,
    Radio,
    UpDown,
    FirstCheck,
    Check,
    Command
};

// One control of the main window: its object name, its control ID (which
// names it to the system and to the tests), what it is and where it lives.
// The table is in the window's tab order, which is also the order the
// controls are made in.
struct MainControl {
    const char* name;
    int id;
    Kind kind;
    Place place;
};

std::span<const MainControl> MainControls();
// The ID of the control named `name`; 0 when there is none.
int MainControlId(std::string_view name);
// The control named `name` of the main window `window`.
HWND FindMainControl(HWND window, std::string_view name);

} // namespace tolvar::win32
