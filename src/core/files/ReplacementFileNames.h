#pragma once

#include <string>

namespace tolvar {

// A fresh name ".tolvar-XXXXXX.tmp" in `folder` for a file being written. Its
// length does not grow with any other name, so it fits wherever the file it
// stands in for fits, and it matches no chunk series.
std::string TemporaryNameIn(const std::string& folder);

// The folder the file at `path` is in; "." for a bare name.
std::string FolderOf(const std::string& path);

} // namespace tolvar
