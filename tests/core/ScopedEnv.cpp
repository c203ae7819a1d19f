/*
 * Sets or removes an environment variable for the lifetime of an object, whose destructor puts the
 * earlier state back.
 */
#include "ScopedEnv.h"

#include <cstdlib>

namespace tolvar::test {

namespace {

void SetOrRemove(const std::string& name, const char* value) {
    if (value)
        ::setenv(name.c_str(), value, 1);
    else
        ::unsetenv(name.c_str());
}

} // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    // saved_ stays empty for an unset variable, so the destructor removes it instead of leaving an
    // empty value.
    if (const char* old = std::getenv(name))
        saved_ = old;
    SetOrRemove(name_, value);
}

ScopedEnv::~ScopedEnv() {
    SetOrRemove(name_, saved_ ? saved_->c_str() : nullptr);
}

} // namespace tolvar::test
