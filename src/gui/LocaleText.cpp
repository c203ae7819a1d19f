#include "LocaleText.h"

#include "TextRules.h"

#include <optional>

namespace tolvar::gui {

namespace {

std::optional<std::string>& separatorSlot() {
    static std::optional<std::string> separator;
    return separator;
}

} // namespace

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

const std::string& UserThousandsSeparator() {
    auto& slot = separatorSlot();
    if (!slot)
        slot = ThousandsSeparator();
    return *slot;
}

void SetUserThousandsSeparator(std::string separator) {
    separatorSlot() = std::move(separator);
}

} // namespace tolvar::gui
