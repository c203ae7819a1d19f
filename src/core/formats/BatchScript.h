#pragma once

#include "engine/SplitEngine.h"
#include "rules/PathRules.h"

#include <string>
#include <vector>

namespace tolvar {

// The join batch script of a split: `fileList` holds the run's chunk paths in
// creation order; the script rejoins them with COPY /B at a command prompt
// opened in the chunks' folder. Its lines, without line ends, in the code page
// the command prompt reads them in.
std::vector<std::string> BatchScriptLines(const SplitRequest& request, const std::vector<std::string>& fileList,
                                          const PathRules& rules = PathRules::native());

// Refuses, saying that the split was not started, a split whose names
// cannot be written safely into a script: a double quote or a control
// character would end a command line early, and a character the command
// prompt's code page cannot hold would name another file. Checked before
// anything is made.
void CheckBatchScriptNames(const SplitRequest& request, const PathRules& rules = PathRules::native());

// Writes the script beside the chunks, CombinePath(destFolder, name + ".bat"),
// with CR LF after every line, and returns its path. Throws tolvar::Error.
//
// What is on disk afterwards: on success, the new script, replacing one of
// that name; on any failure, no script of that name (a script cut off by a
// full disk would join only some of the chunks and still report success).
std::string CreateBatchFile(const SplitRequest& request, const std::vector<std::string>& fileList,
                            const PathRules& rules = PathRules::native());

} // namespace tolvar
