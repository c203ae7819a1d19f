#pragma once

#include <optional>
#include <string>

namespace tolvar::test {

// Sets an environment variable (or, given nullptr, removes it) for one scope
// and puts the old value back, whatever the scope changed it to meanwhile.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

} // namespace tolvar::test
