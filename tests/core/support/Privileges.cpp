#include "Privileges.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tolvar::test {

#ifdef _WIN32

// Windows has no root that every right check lets through, and no fork: the
// body runs here.
bool RunningAsRoot() {
    return false;
}

std::optional<std::string> RunWithoutRoot(const std::function<void(const TempDir&)>& body) {
    TempDir dir;
    body(dir);
    return std::nullopt;
}

#else

namespace {

constexpr uid_t NobodyUser = 65534;
constexpr gid_t NobodyGroup = 65534;

// Exit statuses of the child: the body ran and passed or failed, or it could
// not run, with the reason written to the pipe.
constexpr int BodyPassed = 0;
constexpr int BodyFailed = 1;
constexpr int CannotRun = 77;

// A pipe's two ends, each closed once.
class Pipe {
public:
    Pipe() {
        if (::pipe(fds_) != 0)
            fds_[0] = fds_[1] = -1;
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool ok() const { return fds_[0] >= 0; }
    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }
    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }

private:
    void closeEnd(int k) {
        if (fds_[k] >= 0)
            ::close(fds_[k]);
        fds_[k] = -1;
    }
    int fds_[2];
};

[[noreturn]] void ExitCannotRun(int reportFd, const std::string& why) {
    [[maybe_unused]] const auto written = ::write(reportFd, why.data(), why.size());
    std::fflush(nullptr);
    ::_exit(CannotRun);
}

// In the child: drops root, runs the body, and leaves without the parent's
// clean-up (the folder, the test framework's end) running twice.
[[noreturn]] void RunAsNobody(const TempDir& dir, const std::function<void(const TempDir&)>& body, int reportFd) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(NobodyGroup, NobodyGroup, NobodyGroup) != 0 ||
        ::setresuid(NobodyUser, NobodyUser, NobodyUser) != 0)
        ExitCannotRun(reportFd, "cannot become user 65534: " + std::string(std::strerror(errno)));
    if (::access(dir.path().c_str(), R_OK | W_OK | X_OK) != 0)
        ExitCannotRun(reportFd, "user 65534 cannot use " + dir.path().string() + ": " + std::strerror(errno));
    int status = BodyFailed;
    try {
        body(dir);
        status = testing::Test::HasFailure() ? BodyFailed : BodyPassed;
    } catch (const std::exception& e) {
        std::printf("exception as user 65534: %s\n", e.what());
    }
    std::fflush(nullptr);
    ::_exit(status);
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

} // namespace

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

std::optional<std::string> RunWithoutRoot(const std::function<void(const TempDir&)>& body) {
    TempDir dir;
    if (!RunningAsRoot()) {
        body(dir);
        return std::nullopt;
    }
    if (::chown(dir.path().c_str(), NobodyUser, NobodyGroup) != 0)
        return "cannot give " + dir.path().string() + " to user 65534: " + std::strerror(errno);
    Pipe report;
    if (!report.ok())
        return "cannot make a pipe: " + std::string(std::strerror(errno));
    std::fflush(nullptr); // or the child would print what is buffered again
    const pid_t child = ::fork();
    if (child < 0)
        return "cannot fork: " + std::string(std::strerror(errno));
    if (child == 0) {
        report.closeRead();
        RunAsNobody(dir, body, report.writeEnd());
    }
    report.closeWrite();
    const std::string why = ReadAll(report.readEnd());
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "lost the child run as user 65534: " << std::strerror(errno);
    } else if (WIFSIGNALED(status)) {
        ADD_FAILURE() << "the run as user 65534 ended by signal " << WTERMSIG(status);
    } else if (WEXITSTATUS(status) == CannotRun) {
        return why;
    } else if (WEXITSTATUS(status) != BodyPassed) {
        ADD_FAILURE() << "the run as user 65534 failed (its failures are shown above)";
    }
    return std::nullopt;
}

#endif

} // namespace tolvar::test
