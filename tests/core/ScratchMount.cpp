/*
 * Mounts a tmpfs on a folder for the lifetime of an object, or keeps the reason why it could not.
 */
#include "ScratchMount.h"

#include "Privileges.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace tolvar::test {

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
    // Set last, so that after a failed mount the destructor does not unmount something else at
    // this path.
    mounted_ = true;
}

ScratchMount::~ScratchMount() {
    // A lazy unmount detaches the folder at once, even while a file on it is open, where a plain
    // one would fail as busy.
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

void ScratchMount::makeReadOnly() const {
    ASSERT_EQ(::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
}

} // namespace tolvar::test
