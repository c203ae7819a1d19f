#include "CancelSignal.h"

#ifndef _WIN32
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

void InstallCancelHandlers() {
#ifdef _WIN32
    std::signal(SIGINT, OnCancelSignal);
    std::signal(SIGTERM, OnCancelSignal);
    std::signal(SIGBREAK, OnCancelSignal);
#else
    struct sigaction action {};
    action.sa_handler = OnCancelSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a prompt waiting for input must wake up
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

} // namespace tolvar::cli
