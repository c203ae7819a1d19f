#pragma once

#include <csignal>

namespace tolvar::cli {

// Ctrl-C and SIGTERM act as the progress window's Cancel button: the handler
// only raises this flag, and the engine sees it through the host after the
// current block, so it can remove what it made before the program ends.
const volatile std::sig_atomic_t* CancelRequestFlag();

// Routes SIGINT and SIGTERM to the flag. Blocking reads (a floppy prompt) are
// not restarted after the signal, so a prompt is answered with Cancel.
void InstallCancelHandlers();

} // namespace tolvar::cli
