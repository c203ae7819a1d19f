/*
 * Mounts a tmpfs over a folder when run as root and detaches it in the destructor. A refused mount
 * is no error: it leaves `mounted_` false and the reason in `skipReason_`, so a test checks these
 * before it relies on the folder or calls makeReadOnly.
 */
#include "ScratchMount.h"

#include "Privileges.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#ifndef _WIN32
#include <sys/mount.h>
#endif

namespace tolvar::test {

#ifdef _WIN32

ScratchMount::ScratchMount(const std::filesystem::path& folder, const std::string&)
    : folder_(folder), skipReason_("Windows mounts no small file system for a test") {}

ScratchMount::~ScratchMount() = default;

void ScratchMount::makeReadOnly() const {}

#else

ScratchMount::ScratchMount(const std::filesystem::path& folder, const std::string& options) : folder_(folder) {
    if (!RunningAsRoot()) {
        skipReason_ = "mounting a small file system needs root";
        return;
    }
    std::filesystem::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        skipReason_ = "cannot mount a tmpfs here: " + std::string(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

ScratchMount::~ScratchMount() {
    // MNT_DETACH takes the mount away even while a file in it is open, where a plain unmount fails
    // with EBUSY.
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

void ScratchMount::makeReadOnly() const {
    ASSERT_EQ(::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
}

#endif

} // namespace tolvar::test
