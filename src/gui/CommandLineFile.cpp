/*
 * Gives the first program argument as an absolute path, and nothing when it is missing or empty.
 */
#include "CommandLineFile.h"

#include "files/FileIO.h"

namespace tolvar::gui {

std::optional<std::string> CommandLineFile(int argc, const char* const argv[]) {
    if (argc < 2 || argv[1] == nullptr || argv[1][0] == '\0')
        return std::nullopt;
    return AbsolutePath(argv[1]);
}

} // namespace tolvar::gui
