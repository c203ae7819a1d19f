/*
 * Gives each failure two texts: a short one fixed at construction as what(), and a fuller one that
 * describe() assembles on demand from the stored operation, path and reason. fileFailure() takes
 * the short text from FileErrorText(); withWindowText() replaces only that text, so for a failed
 * file operation describe() still reports the same file and cause.
 */
#include "Error.h"

#include "text/TextRules.h"

#include <utility>

namespace tolvar {

namespace {

const char* Verb(FileOperation operation) {
    switch (operation) {
    case FileOperation::Open: return "cannot open";
    case FileOperation::Create: return "cannot create";
    case FileOperation::Read: return "error reading";
    case FileOperation::Write: return "error writing";
    case FileOperation::Close: return "error closing";
    case FileOperation::Sync: return "error syncing";
    case FileOperation::Delete: return "cannot remove";
    case FileOperation::Rename: return "cannot move the finished file onto";
    case FileOperation::CreateFolder: return "cannot create folder";
    case FileOperation::Lock: return "cannot lock";
    case FileOperation::None: break;
    }
    // describe() deals with None before it asks for a verb, so this is a fallback that gives every
    // path a return value. With no default label above, a compiler can warn about an operation
    // that lacks a case.
    return "error with";
}

} // namespace

// These texts hold no line breaks of their own, so every control character
// in one comes from a name; escaped, a NUL cannot end the text early nor a CR
// start a line in the window's message.
Error::Error(const std::string& text) : std::runtime_error(EscapeControlCharacters(text)) {}

// Unlike the constructor above, this one keeps the window text as given, so carriage returns
// passed to withWindowText() survive as line breaks. The path is stored raw too, and path()
// returns the real name; escaping waits until describe().
Error::Error(const std::string& windowText, FileOperation operation, std::string path, FileErrorKind kind,
             int systemError, std::string reason)
    : std::runtime_error(windowText), operation_(operation), path_(std::move(path)), kind_(kind),
      systemError_(systemError), reason_(std::move(reason)) {}

Error Error::fileFailure(FileOperation operation, const std::string& path, FileErrorKind kind, int systemError,
                         const std::string& reason) {
    return Error(FileErrorText(kind, systemError), operation, path, kind, systemError, reason);
}

Error Error::withWindowText(const std::string& text) const {
    return Error(text, operation_, path_, kind_, systemError_, reason_);
}

std::string Error::describe() const {
    if (operation_ == FileOperation::None)
        return EscapeControlCharacters(what());
    std::string reason = reason_;
    // The caller's own reason wins, then the system's text for a nonzero code, then the wording
    // for the kind. A Read of 'a.001' with ReadBeyondEnd, code 0 and no reason gives "error
    // reading 'a.001': Read beyond end of file".
    if (reason.empty())
        reason = systemError_ != 0 ? SystemErrorText(systemError_) : FileErrorText(kind_, systemError_);
    return std::string(Verb(operation_)) + " '" + EscapeControlCharacters(path_) + "': " + reason;
}

std::string FileErrorText(FileErrorKind kind, int systemError) {
    switch (kind) {
    case FileErrorKind::FileNotFound: return "File not found";
    case FileErrorKind::InvalidFilename: return "Invalid filename";
    case FileErrorKind::TooManyOpenFiles: return "Too many open files";
    case FileErrorKind::AccessDenied: return "File access denied";
    case FileErrorKind::ReadBeyondEnd: return "Read beyond end of file";
    case FileErrorKind::DiskFull: return "Disk full";
    case FileErrorKind::InvalidNumericInput: return "Invalid numeric input";
    case FileErrorKind::None:
    case FileErrorKind::Other: break;
    }
    // Only here does the code show in the text: Other with 28 gives "I/O error 28".
    return "I/O error " + std::to_string(systemError);
}

} // namespace tolvar
