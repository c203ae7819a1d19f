#pragma once

namespace tolvar::cli {

enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFailure = 1,      // an error, an aborted join, refused input
    ExitUsage = 2,        // the arguments cannot be used
    ExitCancelled = 130,  // Ctrl-C or SIGTERM (128 + SIGINT, as shells report it)
    ExitReaderGone = 141, // the reader of standard output went away (128 + SIGPIPE, as for cat)
};

} // namespace tolvar::cli
