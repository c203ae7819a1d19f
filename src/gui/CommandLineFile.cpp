#include "CommandLineFile.h"

#include <filesystem>
#include <system_error>

namespace tolvar::gui {

std::optional<std::string> CommandLineFile(int argc, const char* const argv[]) {
    if (argc < 2 || argv[1] == nullptr || argv[1][0] == '\0')
        return std::nullopt;
    const std::filesystem::path given(argv[1]);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(given, error);
    return error ? given.string() : absolute.string();
}

} // namespace tolvar::gui
