#pragma once

#include <stdexcept>
#include <string>

namespace tolvar {

// The kinds of file failure the program tells apart, numbered as the
// platform's file error codes that users know from its messages. Every other
// failure the system reports is Other, shown as "I/O error <system code>".
enum class FileErrorKind : int {
    None = 0,
    FileNotFound = 2,
    InvalidFilename = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    ReadBeyondEnd = 100,
    DiskFull = 101,
    InvalidNumericInput = 106,
    Other = -1,
};

// What the program was doing with a file when it failed.
enum class FileOperation {
    None,
    Open,   // an existing file, for reading
    Create, // a new file, or one replaced
    Read,
    Write,
    Close,
    Sync, // making written data durable
    Delete,
    Rename, // moving a finished file onto its name
    CreateFolder,
    Lock,
};

// The one error type of the system. Its window text (what()) is what the
// desktop window shows, unchanged; describe() says what failed, where and
// why, for the command line: "cannot create 'out/f.002': Is a directory".
class Error : public std::runtime_error {
public:
    // A failure that concerns no single file operation; the text says it all.
    // Control characters in it (from the names it quotes) are escaped.
    explicit Error(const std::string& text);

    // A failed file operation. `systemError` is errno on POSIX and
    // GetLastError() on Windows, 0 when the system reported nothing (a read
    // that came back short, a write that stored nothing); `reason` then says
    // why instead of the system's own text.
    static Error fileFailure(FileOperation operation, const std::string& path, FileErrorKind kind, int systemError,
                             const std::string& reason = {});

    FileErrorKind kind() const noexcept { return kind_; }
    FileOperation operation() const noexcept { return operation_; }
    const std::string& path() const noexcept { return path_; }
    int systemError() const noexcept { return systemError_; }

    // The same failure, shown in the window under another text.
    Error withWindowText(const std::string& text) const;

    // "cannot <operation> '<path>': <reason>", the name with its control
    // characters escaped; the window text for a failure without a file.
    std::string describe() const;

private:
    Error(const std::string& windowText, FileOperation operation, std::string path, FileErrorKind kind, int systemError,
          std::string reason);

    FileOperation operation_ = FileOperation::None;
    std::string path_;
    FileErrorKind kind_ = FileErrorKind::None;
    int systemError_ = 0;
    std::string reason_;
};

// The window's text for a file failure: 2 "File not found", 3 "Invalid
// filename", 4 "Too many open files", 5 "File access denied", 100 "Read
// beyond end of file", 101 "Disk full", 106 "Invalid numeric input"; Other
// gives "I/O error <systemError>".
std::string FileErrorText(FileErrorKind kind, int systemError);

// The system's own text for an error code ("No space left on device").
std::string SystemErrorText(int systemError);

} // namespace tolvar
