#include "LocaleText.h"

namespace tolvar::gui {

// The core opens files with the system's 8-bit file names: UTF-8 on POSIX,
// the ANSI code page on Windows.
std::string ToCore(const QString& text) {
#ifdef _WIN32
    return text.toLocal8Bit().toStdString();
#else
    return text.toStdString();
#endif
}

QString FromCore(const std::string& text) {
#ifdef _WIN32
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
#else
    return QString::fromStdString(text);
#endif
}

} // namespace tolvar::gui
