// StagedFile on POSIX systems: a file at the staging name, renamed onto its
// own name.
#include "files/StagedFile.h"

#include "files/FileIONative.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace tolvar {

// A link planted at the staging name is not followed.
StagedFile::StagedFile(const std::string& target) : target_(target), staging_(stagingNameOf(target)) {
    const int fd = native::OpenRetrying(staging_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
    if (fd < 0)
        ThrowSystemError(FileOperation::Create, target, errno);
    file_ = OutputFile::adopt(fd, target);
}

void StagedFile::finishWriting() {
    file_.close();
}

void StagedFile::putInPlace() {
    if (placed_)
        return;
    if (file_.isOpen())
        file_.close();
    if (std::rename(staging_.c_str(), target_.c_str()) != 0)
        ThrowSystemError(FileOperation::Rename, target_, errno);
    placed_ = true;
}

void StagedFile::clearDeleteOnClose() {}

} // namespace tolvar
