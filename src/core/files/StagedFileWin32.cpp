// StagedFile on Windows: the staged file is marked for deletion as soon as it
// is created, so that the system removes it should the process die with it
// open; the mark is taken back right before it is renamed onto its name. (A
// file opened with FILE_FLAG_DELETE_ON_CLOSE could never be kept.)
#include "files/StagedFile.h"

#include "files/SystemText.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The system's headers name this as a macro; ours is a function of our own.
#undef DeleteFile

namespace tolvar {

namespace {

bool MarkForDeletion(HANDLE h, bool doDelete) {
    // Its one member is named DeleteFile, which the headers turn into a macro.
    FILE_DISPOSITION_INFO info{static_cast<BOOLEAN>(doDelete ? TRUE : FALSE)};
    return ::SetFileInformationByHandle(h, FileDispositionInfo, &info, sizeof info) != 0;
}

} // namespace

StagedFile::StagedFile(const std::string& target) : target_(target), staging_(stagingNameOf(target)) {
    constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h = ::CreateFileW(WideText(staging_).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, ShareAll, nullptr,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        ThrowSystemError(FileOperation::Create, target, static_cast<int>(::GetLastError()));
    // A volume that cannot mark files for deletion still stages them; a
    // later run removes what a killed one left.
    (void)MarkForDeletion(h, true);
    file_ = OutputFile::adopt(h, target);
}

void StagedFile::finishWriting() {
    file_.settleSize();
}

void StagedFile::clearDeleteOnClose() {
    if (file_.isOpen() && !MarkForDeletion(file_.handle(), false))
        ThrowSystemError(FileOperation::Rename, target_, static_cast<int>(::GetLastError()));
}

// MOVEFILE_WRITE_THROUGH returns only once the move is on disk.
void StagedFile::putInPlace() {
    if (placed_)
        return;
    clearDeleteOnClose();
    file_.close();
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (!::MoveFileExW(WideText(staging_).c_str(), WideText(target_).c_str(), flags))
        ThrowSystemError(FileOperation::Rename, target_, static_cast<int>(::GetLastError()));
    placed_ = true;
}

} // namespace tolvar
