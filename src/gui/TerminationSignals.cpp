/*
 * Turns process signals into a Qt signal through a non-blocking pipe: the handler writes one byte,
 * the notifier wakes the event loop, and readPipe() emits once for each byte. The constructor
 * saves the previous handling in file-level slots and the destructor restores it in the same
 * order, ignored signals first. On Windows the members do nothing.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace tolvar::gui {

#ifdef _WIN32

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}
TerminationSignals::~TerminationSignals() = default;
void TerminationSignals::readPipe() {}

#else

namespace {

constexpr int Ending[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int Ignored[] = {SIGPIPE, SIGXFSZ};
constexpr std::size_t Handled = std::size(Ending) + std::size(Ignored);

// What the handler may touch: the pipe's write end, set while an object lives.
volatile std::sig_atomic_t writeEnd = -1;
// The handling each signal had before, put back when the object goes.
struct sigaction earlier[Handled];

// Runs in signal context, so it calls only write(), which is allowed there, and puts errno back
// for the code it interrupted.
extern "C" void OnEndingSignal(int signal) {
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    if (writeEnd >= 0)
        (void)!::write(writeEnd, &number, 1); // a full pipe already holds a request to end
    errno = savedErrno;
}

// A blocking read end would hang readPipe() once the pipe is empty, and a blocking write end could
// hang the handler. Close-on-exec keeps both ends out of programs started from here.
bool MakeNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

void Handle(int signal, void (*handler)(int), struct sigaction* before) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, before);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    Q_ASSERT(writeEnd < 0);
    std::size_t slot = 0;
    for (const int signal : Ignored)
        Handle(signal, SIG_IGN, &earlier[slot++]);
    if (::pipe(pipe_.data()) != 0 || !MakeNonBlocking(pipe_[0]) || !MakeNonBlocking(pipe_[1])) {
        qWarning("TolvarSplit: no pipe for the signals (%s); they end the program at once", std::strerror(errno));
        return;
    }
    // A null notifier_ tells the destructor that the ending signals were not taken over and their
    // slots hold nothing.
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    // Set before the handlers go in, so the first signal already finds the pipe.
    writeEnd = pipe_[1];
    for (const int signal : Ending)
        Handle(signal, OnEndingSignal, &earlier[slot++]);
}

TerminationSignals::~TerminationSignals() {
    std::size_t slot = 0;
    for (const int signal : Ignored)
        ::sigaction(signal, &earlier[slot++], nullptr);
    if (notifier_) {
        for (const int signal : Ending)
            ::sigaction(signal, &earlier[slot++], nullptr);
        // Cleared after the handlers are gone and before the descriptors are closed.
        writeEnd = -1;
    }
    for (const int fd : pipe_)
        if (fd >= 0)
            ::close(fd);
}

void TerminationSignals::readPipe() {
    unsigned char numbers[16];
    ssize_t count = 0;
    while ((count = ::read(pipe_[0], numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            emit received(numbers[i]);
}

#endif

} // namespace tolvar::gui
