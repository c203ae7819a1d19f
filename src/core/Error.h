#pragma once

#include <stdexcept>
#include <string>

namespace tolvar {

// The one error type of the system. Its message is shown to the user exactly
// as it stands, so it is always a complete sentence or platform text.
// `code` is the file-error code for failed file operations (2 "File not
// found", 101 "Disk full", ... or an errno), 0 otherwise.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, int code = 0) : std::runtime_error(message), code_(code) {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

} // namespace tolvar
