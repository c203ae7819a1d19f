#pragma once

#include "CommandLine.h"

namespace tolvar::cli {

// Carries out one call and gives the program's exit status. Errors are
// reported on the error stream as "tolvar-split: MESSAGE".
int RunCommand(const Invocation& invocation);

// Flushes the results on standard output: when they could not all be
// written (a closed pipe, a full disk), says so and turns `status` into a
// failure.
int FinishOutput(int status);

} // namespace tolvar::cli
