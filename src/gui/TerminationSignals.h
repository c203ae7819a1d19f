#pragma once

#include <QObject>

#include <array>

class QSocketNotifier;

namespace tolvar::gui {

// The signals that ask the program to end (SIGTERM at logout or shutdown,
// SIGHUP when the session goes, SIGINT, SIGQUIT) arrive in the event loop as
// received(), so the window can end the way its Exit does instead of dying
// in the middle of a run. The handler only writes the signal's number to a
// pipe that the event loop watches.
//
// SIGPIPE and SIGXFSZ are ignored: a closed pipe or the file size limit then
// fails the write like a full disk, with the clean-up of any failure.
//
// One object at a time; it puts back the signals' earlier handling when it
// goes. Where there are no such signals (Windows) it does nothing.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void received(int signal);

private:
    void readPipe();

    std::array<int, 2> pipe_{-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tolvar::gui
