#pragma once

#include "engine/SplitEngine.h"
#include "rules/PathRules.h"

#include <string>
#include <vector>

namespace tolvar {

// The POSIX shell script of a split, NAME.sh, for a receiver with a shell and
// cat but not this program. Run as "sh NAME.sh", it works in its own folder:
// it checks that every chunk of `fileList` is there (and, with the checksum
// file `checksumName` when not empty, their SHA-256 sums through sha256sum or
// shasum), refuses to write over an existing NAME, joins the chunks with cat
// in the order of `fileList` (each named, so that NAME.1000 follows
// NAME.999), checks the joined file against the checksum file's last line,
// and says what failed with a status other than 0: 1 for a failure (a joined
// file that fails its check is removed), 130 when interrupted (the partial
// file is removed).
std::string ShellScriptText(const SplitRequest& request, const std::vector<std::string>& fileList,
                            const std::string& checksumName, const PathRules& rules = PathRules::native());

// The script's path beside the chunks: CombinePath(destFolder, NAME + ".sh").
std::string ShellScriptPath(const SplitRequest& request, const PathRules& rules = PathRules::native());

// Writes the script and returns its path. Throws tolvar::Error. What is on
// disk afterwards: on success, the new script, replacing one of that name; on
// any failure, no script of that name.
std::string CreateShellScript(const SplitRequest& request, const std::vector<std::string>& fileList,
                              const std::string& checksumName, const PathRules& rules = PathRules::native());

} // namespace tolvar
