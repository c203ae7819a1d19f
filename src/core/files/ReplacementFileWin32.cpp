// ReplacementFile on Windows: the new content has a short temporary name
// beside the target and replaces it with one MoveFileEx. Paths go to the wide
// functions, converted from the ANSI code page as the "A" functions would.
#include "files/ReplacementFile.h"

#include "files/ReplacementFileNames.h"
#include "files/SystemText.h"
#include "rules/PathRules.h"

#include <string_view>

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

// While the new content is written, the system deletes it when its handle
// closes, also when the process dies, so a crash or a kill leaves no
// temporary file behind; the commit clears that before it closes the file.
// A volume that cannot do this keeps the name, as before.
bool SetDeleteOnClose(HANDLE h, bool deleteOnClose) {
    // Its one member is named after a macro of the system's headers.
    FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(deleteOnClose ? TRUE : FALSE)};
    return ::SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// ".tolvar-" six letters or digits ".tmp": the temporary names of this program.
bool IsTemporaryName(const std::wstring& name) {
    constexpr std::wstring_view Prefix = L".tolvar-";
    constexpr std::wstring_view Suffix = L".tmp";
    if (name.size() != Prefix.size() + 6 + Suffix.size() || name.compare(0, Prefix.size(), Prefix) != 0 ||
        name.compare(name.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
        return false;
    for (std::size_t i = Prefix.size(); i < Prefix.size() + 6; ++i)
        if (!((name[i] >= L'a' && name[i] <= L'z') || (name[i] >= L'0' && name[i] <= L'9')))
            return false;
    return true;
}

} // namespace

// A file still being written is open without sharing its deletion, so
// deleting it fails and only what no run holds open any more goes.
void RemoveLeftoverTemporaries(const std::string& folder) {
    const std::wstring prefix =
        folder.empty() ? std::wstring() : WideText(PathRules::native().withTrailingDelimiter(folder));
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((prefix + L".tolvar-*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsTemporaryName(found.cFileName))
            (void)::DeleteFileW((prefix + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

ReplacementFile::ReplacementFile(const std::string& target, Naming) : destination_(target) {
    if (IsUnwritable(destination_))
        ThrowSystemError(FileOperation::Create, target, ERROR_ACCESS_DENIED);
    const std::string folder = FolderOf(destination_);
    for (int attempt = 0;; ++attempt) {
        temporaryName_ = TemporaryNameIn(folder);
        // Readable too: a target with other names gets the content copied from here.
        HANDLE h =
            ::CreateFileW(WideText(temporaryName_).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            deleteOnClose_ = SetDeleteOnClose(h, true);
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
    if (deleteOnClose_ && !SetDeleteOnClose(file_.handle(), false))
        ThrowSystemError(FileOperation::Rename, file_.path(), static_cast<int>(::GetLastError()));
    deleteOnClose_ = false;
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
