#pragma once

#include "TestFiles.h"

#include <functional>
#include <optional>
#include <string>

namespace tolvar::test {

bool RunningAsRoot();

// Root may write any file and create files in any folder, so a test of
// missing rights proves nothing when it runs as root, as it does in CI. Run
// as root, `body` runs in a forked child that has dropped to the user and
// group nobody (65534) and owns a fresh folder, which it gets; its failures
// print as usual and its exit status carries the verdict back. Run as anyone
// else, `body` runs here, in a fresh folder.
// Returns why the body could not run at all (the test then skips), or nothing.
std::optional<std::string> RunWithoutRoot(const std::function<void(const TempDir&)>& body);

} // namespace tolvar::test
