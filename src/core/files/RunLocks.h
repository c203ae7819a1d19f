#pragma once

#include "files/FileIO.h"

#include <chrono>
#include <string>

namespace tolvar {

// How long a run waits for another run to let go of a file before it
// refuses: long enough for a run that is just finishing.
inline constexpr std::chrono::milliseconds RunLockWait{1500};

// Locks the first chunk of a series that a split is about to write (created
// empty when missing), or a file a join reads or replaces (a missing one is
// not locked). Throws tolvar::Error naming the file when another run of the
// program still holds it after RunLockWait.
FileLock LockForWriting(const std::string& path);
FileLock LockForReading(const std::string& path);

} // namespace tolvar
