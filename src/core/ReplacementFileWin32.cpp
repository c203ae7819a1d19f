// ReplacementFile on Windows: the new content has a short temporary name
// beside the target and replaces it with one MoveFileEx.
#include "ReplacementFile.h"

#include "PathRules.h"
#include "ReplacementFileNames.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace tolvar {

namespace {

constexpr int TemporaryNameAttempts = 100;

bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

ReplacementFile::ReplacementFile(const std::string& target, Naming) : destination_(target) {
    if (IsFolder(destination_))
        ThrowSystemError(FileOperation::Create, target, ERROR_ACCESS_DENIED);
    if (FileExists(destination_) && !CanWriteFile(destination_))
        ThrowSystemError(FileOperation::Create, target, ERROR_ACCESS_DENIED);
    std::string folder = PathRules::native().folderPart(destination_);
    if (folder.empty())
        folder = ".";
    for (int attempt = 0;; ++attempt) {
        temporaryName_ = TemporaryNameIn(folder);
        HANDLE h = ::CreateFileA(temporaryName_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            file_ = OutputFile::adopt(h, target);
            return;
        }
        const DWORD err = ::GetLastError();
        temporaryName_.clear();
        if ((err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) || attempt >= TemporaryNameAttempts)
            ThrowSystemError(FileOperation::Create, target, static_cast<int>(err));
    }
}

// MOVEFILE_WRITE_THROUGH returns only once the move is on disk; that costs
// little next to the data, so every move asks for it.
void ReplacementFile::putInPlace(bool) {
    if (done_)
        return;
    file_.close(); // an open file cannot be renamed
    renameIntoPlace(temporaryName_);
    done_ = true;
}

void ReplacementFile::linkIntoPlace() {}
void ReplacementFile::copyIntoPlace(bool) {}

void ReplacementFile::renameIntoPlace(const std::string& from) {
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (!::MoveFileExA(from.c_str(), destination_.c_str(), flags)) {
        const DWORD err = ::GetLastError();
        ::DeleteFileA(from.c_str());
        ThrowSystemError(FileOperation::Rename, file_.path(), static_cast<int>(err));
    }
}

void ReplacementFile::discard() noexcept {
    if (done_)
        return;
    done_ = true;
    file_ = OutputFile();
    if (!temporaryName_.empty())
        ::DeleteFileA(temporaryName_.c_str());
}

} // namespace tolvar
