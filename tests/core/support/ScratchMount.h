#pragma once

#include <filesystem>
#include <string>

namespace tolvar::test {

// A small tmpfs mounted over a folder for the length of a test, so that a
// disk can really be full or read-only. Mounting needs root; `skipReason`
// says why it is not available otherwise.
class ScratchMount {
public:
    ScratchMount(const std::filesystem::path& folder, const std::string& options);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& skipReason() const { return skipReason_; }
    // Makes the file system read-only from here on.
    void makeReadOnly() const;

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string skipReason_;
};

} // namespace tolvar::test

// Skips the test, saying why, where `mount` could not be made.
#define REQUIRE_MOUNT(mount)                                                                                           \
    do {                                                                                                               \
        if (!(mount).mounted())                                                                                        \
            GTEST_SKIP() << (mount).skipReason();                                                                      \
    } while (0)
