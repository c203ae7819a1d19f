#pragma once

#include <QString>

#include <string>

namespace tolvar::gui {

// The core works on 8-bit text; these are the only two places where the
// windows' texts cross over to it and back.
std::string ToCore(const QString& text);
QString FromCore(const std::string& text);

// The user's thousands separator for every "%1.0n" size and the chunk size
// edit. Read from the locale once; tests set it to a known character.
const std::string& UserThousandsSeparator();
void SetUserThousandsSeparator(std::string separator);

} // namespace tolvar::gui
