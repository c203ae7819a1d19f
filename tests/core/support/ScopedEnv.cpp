#include "ScopedEnv.h"

#include "files/SystemText.h"

#include <cstdlib>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace tolvar::test {

namespace {

// On Windows the process's environment block is changed, which is what the
// core reads there (the C runtime keeps a copy of its own).
void SetOrRemove(const std::string& name, const char* value) {
#ifdef _WIN32
    SetEnvironmentVariableW(WideText(name).c_str(), value ? WideText(value).c_str() : nullptr);
#else
    if (value)
        ::setenv(name.c_str(), value, 1);
    else
        ::unsetenv(name.c_str());
#endif
}

} // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name), saved_(EnvironmentValue(name)) {
    SetOrRemove(name_, value);
}

ScopedEnv::~ScopedEnv() {
    SetOrRemove(name_, saved_ ? saved_->c_str() : nullptr);
}

} // namespace tolvar::test
