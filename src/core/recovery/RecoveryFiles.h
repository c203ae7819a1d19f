#pragma once

#include <string>
#include <vector>

namespace tolvar::recovery {

// The PAR2 files of the series NAME (`folderAndName`: the folder and the
// split file's name): NAME.par2 first when it is there, then every
// NAME.vol*.par2 in name order, as the PAR2 tools find a set's volumes.
std::vector<std::string> FindRecoveryFiles(const std::string& folderAndName);

} // namespace tolvar::recovery
