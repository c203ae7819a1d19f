#pragma once

#include <csignal>

namespace tolvar::cli {

// Every signal that asks the program to end (Ctrl-C, SIGTERM, a closed
// terminal's SIGHUP, SIGQUIT) acts as the progress window's Cancel button:
// the handler only raises this flag, and the engine sees it through the host
// after the current block, so it can remove what it made before the program
// ends.
const volatile std::sig_atomic_t* CancelRequestFlag();

// Routes those signals to the flag. Blocking reads (a floppy prompt) are not
// restarted after the signal, so a prompt is answered with Cancel.
void InstallCancelHandlers();

// Signals that would end the program in the middle of a write are turned
// into errors of that write: a closed pipe (SIGPIPE) and the file size limit
// (SIGXFSZ) then fail the write like a full disk, with the clean-up of any
// failure. Called first thing.
void IgnoreWriteSignals();

} // namespace tolvar::cli
