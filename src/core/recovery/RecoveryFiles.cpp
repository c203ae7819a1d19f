/*
 * Lists the recovery files beside a split file by testing for the index file and then matching the
 * names in the folder against the pattern of the volumes.
 */
#include "recovery/RecoveryFiles.h"

#include "files/FileIO.h"
#include "recovery/RecoveryPlan.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tolvar::recovery {

std::vector<std::string> FindRecoveryFiles(const std::string& folderAndName) {
    std::vector<std::string> found;
    const std::string index = IndexPath(folderAndName);
    if (FileExists(index))
        found.push_back(index);
    const auto slash = folderAndName.find_last_of("/\\");
    // "a/b.7z" gives the folder "a/" and the prefix "b.7z.vol"; without a slash the current folder
    // is searched and the paths come back as bare names.
    const std::string folder = slash == std::string::npos ? "." : folderAndName.substr(0, slash + 1);
    const std::string prefix = (slash == std::string::npos ? folderAndName : folderAndName.substr(slash + 1)) + ".vol";
    std::vector<std::string> volumes;
    std::error_code error;
    // An error while listing ends the search quietly: a missing folder gives no volumes.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The length test comes first so that size() - 5 cannot wrap; being strict, it also
        // refuses "b.7z.vol.par2".
        if (name.size() > prefix.size() + 5 && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - 5, 5, ".par2") == 0) {
            const std::string path = slash == std::string::npos ? name : folder + name;
            if (FileExists(path))
                volumes.push_back(path);
        }
    }
    std::sort(volumes.begin(), volumes.end());
    found.insert(found.end(), volumes.begin(), volumes.end());
    return found;
}

} // namespace tolvar::recovery
