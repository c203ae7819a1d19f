// ReplacementFile on Windows: the new content has a short temporary name
// beside the target and replaces it with one MoveFileEx. Paths go to the wide
// functions, converted from the ANSI code page as the "A" functions would.
#include "files/ReplacementFile.h"

#include "files/ReplacementFileNames.h"
#include "files/SystemText.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The system's headers name this as a macro; ours is a function of our own.
#undef DeleteFile

namespace tolvar {

namespace {

constexpr int TemporaryNameAttempts = 100;
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A folder, or a read-only file, stands at `path`: nothing the user may
// replace.
bool IsUnwritable(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(WideText(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
}

// A file with more than one name (hard links) is rewritten in place, so that
// every name keeps seeing it; a move would give only this name the new file.
bool HasOtherNames(const std::string& path) {
    HANDLE h =
        ::CreateFileW(WideText(path).c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    return known && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && info.nNumberOfLinks > 1;
}

} // namespace

ReplacementFile::ReplacementFile(const std::string& target, Naming) : destination_(target) {
    if (IsUnwritable(destination_))
        ThrowSystemError(FileOperation::Create, target, ERROR_ACCESS_DENIED);
    const std::string folder = FolderOf(destination_);
    for (int attempt = 0;; ++attempt) {
        temporaryName_ = TemporaryNameIn(folder);
        // Readable too: a target with other names gets the content copied from here.
        HANDLE h =
            ::CreateFileW(WideText(temporaryName_).c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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
void ReplacementFile::putInPlace(bool durable) {
    if (done_)
        return;
    if (HasOtherNames(destination_)) {
        copyIntoPlace(durable);
        discard();
        return;
    }
    file_.close(); // an open file cannot be renamed
    renameIntoPlace(temporaryName_);
    done_ = true;
}

void ReplacementFile::renameIntoPlace(const std::string& from) {
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (!::MoveFileExW(WideText(from).c_str(), WideText(destination_).c_str(), flags)) {
        const DWORD err = ::GetLastError();
        DeleteFile(from);
        ThrowSystemError(FileOperation::Rename, file_.path(), static_cast<int>(err));
    }
}

} // namespace tolvar
