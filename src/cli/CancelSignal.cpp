#include "CancelSignal.h"

#include <csignal>
#include <initializer_list>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <signal.h>
#endif

namespace tolvar::cli {

namespace {

volatile std::sig_atomic_t cancelRequested = 0;

extern "C" void OnCancelSignal(int) {
    cancelRequested = 1;
}

} // namespace

const volatile std::sig_atomic_t* CancelRequestFlag() {
    return &cancelRequested;
}

#ifdef _WIN32
namespace {

// Closing the console (or logging off) ends the process once this handler
// returns, or after a few seconds: it raises the cancel flag and waits, so
// that the run removes what it wrote and the process ends on its own.
BOOL WINAPI OnConsoleClosing(DWORD event) {
    if (event != CTRL_CLOSE_EVENT && event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT)
        return FALSE; // Ctrl+C and Ctrl+Break go to the signal handlers
    cancelRequested = 1;
    ::Sleep(INFINITE);
    return TRUE;
}

} // namespace
#endif

void InstallCancelHandlers() {
#ifdef _WIN32
    std::signal(SIGINT, OnCancelSignal);
    std::signal(SIGTERM, OnCancelSignal);
    std::signal(SIGBREAK, OnCancelSignal);
    ::SetConsoleCtrlHandler(OnConsoleClosing, TRUE);
#else
    struct sigaction action {};
    action.sa_handler = OnCancelSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a prompt waiting for input must wake up
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(signal, &action, nullptr);
#endif
}

void IgnoreWriteSignals() {
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace tolvar::cli
