#pragma once

#include <QString>

#include <string>

namespace tolvar::gui {

// The core works on 8-bit text; these are the only two places where the
// windows' texts cross over to it and back.
std::string ToCore(const QString& text);
QString FromCore(const std::string& text);

} // namespace tolvar::gui
