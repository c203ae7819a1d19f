#pragma once

#include <QString>

#include <string>

namespace tolvar::gui {

// The core works on the system's 8-bit file names; these are the only two
// places where the windows' texts cross over to it and back. A name that is
// not valid in the system's encoding shows with replacement characters and
// does not come back the same: keep the core's bytes where they must
// survive (see PathEdit).
std::string ToCore(const QString& text);
QString FromCore(const std::string& text);

} // namespace tolvar::gui
