#pragma once

#include "CommandLine.h"

namespace tolvar::cli {

// Carries out one call and gives the program's exit status. Errors are
// reported on the error stream as "tolvar-split: MESSAGE".
int RunCommand(const Invocation& invocation);

} // namespace tolvar::cli
