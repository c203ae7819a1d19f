#pragma once

#include <optional>
#include <string>

namespace tolvar::gui {

// The file named on the window's command line (`TolvarSplit FILE`, as a
// desktop entry's %f passes it): the first argument, in the system's bytes,
// made absolute against the current folder; nothing when there is none.
// Call it with what the application object left of argv, without Qt's own
// options.
std::optional<std::string> CommandLineFile(int argc, const char* const argv[]);

} // namespace tolvar::gui
