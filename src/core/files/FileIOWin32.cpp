// The file layer on Windows. Paths are 8-bit text in the system's ANSI code
// page (UTF-8 under the program's manifest); each is converted the way the
// "A" functions convert it and handed to the wide functions, which know no
// length limit of their own and no code page but the one they are given.
#include "Error.h"
#include "files/FileIO.h"
#include "files/FileIONative.h"
#include "files/SystemText.h"
#include "rules/PathRules.h"
#include "text/Messages.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The system's headers name these as macros; ours are functions of our own.
#undef DeleteFile

#include <utility>
#include <vector>

namespace tolvar {

namespace {

constexpr DWORD ShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

DWORD AttributesOf(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str());
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    return ::CreateFileW(WideText(path).c_str(), access, share, nullptr, disposition, flags, nullptr);
}

} // namespace

// The system's own codes 2 to 5 are the ones users know; a full disk has
// two codes of its own.
FileErrorKind KindOfSystemError(int systemError) {
    switch (static_cast<DWORD>(systemError)) {
    case ERROR_FILE_NOT_FOUND: return FileErrorKind::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return FileErrorKind::InvalidFilename;
    case ERROR_TOO_MANY_OPEN_FILES: return FileErrorKind::TooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return FileErrorKind::AccessDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return FileErrorKind::DiskFull;
    default: return FileErrorKind::Other;
    }
}

std::string SystemErrorText(int systemError) {
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, static_cast<DWORD>(systemError), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string result =
        length > 0 && text ? NarrowText(std::wstring_view(text, length)) : "Error " + std::to_string(systemError);
    ::LocalFree(text);
    while (!result.empty() &&
           (result.back() == '\n' || result.back() == '\r' || result.back() == ' ' || result.back() == '.'))
        result.pop_back();
    return result;
}

[[noreturn]] static void ThrowLastError(FileOperation operation, const std::string& path) {
    ThrowSystemError(operation, path, static_cast<int>(::GetLastError()));
}

// ---- InputFile ----

InputFile::InputFile(const std::string& path) {
    HANDLE h =
        Open(path, GENERIC_READ, ShareReadWrite, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
    if (h == INVALID_HANDLE_VALUE)
        ThrowLastError(FileOperation::Open, path);
    *this = adopt(h, path);
}

InputFile InputFile::adopt(NativeHandle handle, const std::string& path) {
    InputFile file;
    file.handle_ = handle;
    file.path_ = path;
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        ThrowFileError(FileOperation::Open, path, FileErrorKind::AccessDenied, messages::NotARegularFileReason);
    LARGE_INTEGER size;
    BY_HANDLE_FILE_INFORMATION info;
    file.sizeAtOpen_ = ::GetFileSizeEx(handle, &size) ? size.QuadPart : 0;
    file.sparse_ = ::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_SPARSE_FILE);
    return file;
}

namespace {

// A handle of our own on a standard stream, closed with the object.
HANDLE DuplicateStandardHandle(DWORD which, FileOperation operation, const char* name) {
    HANDLE own = nullptr;
    const HANDLE process = ::GetCurrentProcess();
    const HANDLE standard = ::GetStdHandle(which);
    if (standard == INVALID_HANDLE_VALUE || standard == nullptr ||
        !::DuplicateHandle(process, standard, process, &own, 0, FALSE, DUPLICATE_SAME_ACCESS))
        ThrowSystemError(operation, name,
                         standard == nullptr ? ERROR_INVALID_HANDLE : static_cast<int>(::GetLastError()));
    return own;
}

} // namespace

InputFile InputFile::standardInput() {
    InputFile file;
    file.handle_ = DuplicateStandardHandle(STD_INPUT_HANDLE, FileOperation::Open, StandardInputName);
    file.path_ = StandardInputName;
    file.sizeAtOpen_ = -1;
    file.interruptible_ = true;
    return file;
}

std::int64_t InputFile::size() const {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(handle_, &size))
        ThrowLastError(FileOperation::Read, path_);
    return size.QuadPart;
}

// Holes are not asked for here: everything reads as data.
InputFile::Extent InputFile::extentAt(std::int64_t) {
    return {};
}

void InputFile::adviseSequential() {} // FILE_FLAG_SEQUENTIAL_SCAN at open says it

// ---- OutputFile ----

OutputFile::OutputFile(const std::string& path, Mode mode) : path_(path) {
    const DWORD disposition =
        mode == Mode::CreateNew ? CREATE_NEW : (mode == Mode::Overwrite ? OPEN_EXISTING : CREATE_ALWAYS);
    HANDLE h = Open(path, GENERIC_WRITE, ShareReadWrite, disposition, FILE_ATTRIBUTE_NORMAL);
    if (h == INVALID_HANDLE_VALUE)
        ThrowLastError(FileOperation::Create, path);
    handle_ = h;
}

OutputFile OutputFile::standardOutput() {
    return adopt(DuplicateStandardHandle(STD_OUTPUT_HANDLE, FileOperation::Create, StandardOutputName),
                 StandardOutputName);
}

bool IsBrokenPipe(int systemError) {
    return systemError == ERROR_NO_DATA || systemError == ERROR_BROKEN_PIPE;
}

void OutputFile::write(const void* data, std::size_t count) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (count > 0) {
        const DWORD ask = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!::WriteFile(handle_, p, ask, &written, nullptr))
            ThrowLastError(FileOperation::Write, path_);
        if (written == 0) // nothing stored and nothing reported: the disk is full
            ThrowFileError(FileOperation::Write, path_, FileErrorKind::DiskFull, messages::NothingWrittenReason);
        p += written;
        count -= written;
    }
}

bool OutputFile::reserve(std::int64_t) {
    return false;
}

// ---- Handle operations ----

namespace native {

namespace {

int LastErrorUnless(BOOL ok) {
    return ok ? 0 : static_cast<int>(::GetLastError());
}

} // namespace

int Close(HANDLE handle) noexcept {
    return LastErrorUnless(::CloseHandle(handle));
}

int Flush(HANDLE handle) noexcept {
    return LastErrorUnless(::FlushFileBuffers(handle));
}

int Read(HANDLE handle, void* buffer, std::size_t count, std::size_t& got, bool) noexcept {
    const DWORD ask = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
    DWORD n = 0;
    const int err = LastErrorUnless(::ReadFile(handle, buffer, ask, &n, nullptr));
    got = n;
    return err == ERROR_BROKEN_PIPE ? 0 : err; // a pipe whose writer is gone has ended
}

// A handle opened for synchronous use reads and writes at the offset an
// OVERLAPPED names, and returns once done.
OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return at;
}

int ReadAt(HANDLE handle, std::int64_t offset, void* buffer, std::size_t count, std::size_t& done) noexcept {
    const DWORD ask = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
    DWORD n = 0;
    OVERLAPPED at = At(offset);
    int err = LastErrorUnless(::ReadFile(handle, buffer, ask, &n, &at));
    if (err == ERROR_HANDLE_EOF)
        err = 0;
    done = n;
    return err;
}

int WriteAt(HANDLE handle, std::int64_t offset, const void* data, std::size_t count, std::size_t& done) noexcept {
    const DWORD ask = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
    DWORD n = 0;
    OVERLAPPED at = At(offset);
    const int err = LastErrorUnless(::WriteFile(handle, data, ask, &n, &at));
    done = n;
    return err;
}

int MoveBy(HANDLE handle, std::int64_t count) noexcept {
    LARGE_INTEGER distance;
    distance.QuadPart = count;
    return LastErrorUnless(::SetFilePointerEx(handle, distance, nullptr, FILE_CURRENT));
}

int Rewind(HANDLE handle) noexcept {
    const LARGE_INTEGER start{};
    return LastErrorUnless(::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN));
}

int SizeOf(HANDLE handle, std::int64_t& size) noexcept {
    LARGE_INTEGER value{};
    const int err = LastErrorUnless(::GetFileSizeEx(handle, &value));
    size = value.QuadPart;
    return err;
}

// A larger allocation size reserves the clusters without moving the end of
// the file (a smaller one would cut the file, so a file that does not grow
// asks for nothing). Where the volume refuses the request, the free space of
// the volume is checked instead.
int ReserveRoom(HANDLE handle, std::int64_t size) noexcept {
    std::int64_t current = 0;
    if (const int err = SizeOf(handle, current))
        return err;
    if (size <= current)
        return 0;
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = size;
    if (::SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation))
        return 0;
    const DWORD err = ::GetLastError();
    if (err == ERROR_DISK_FULL || err == ERROR_HANDLE_DISK_FULL)
        return static_cast<int>(err);
    FILE_STANDARD_INFO standard{};
    ULARGE_INTEGER available{};
    if (!::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard))
        return static_cast<int>(::GetLastError());
    // The folder's volume: the file's own path is not known here, but its
    // final path is.
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()), 0);
    if (length >= name.size()) {
        name.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()), 0);
    }
    if (length == 0 || length >= name.size())
        return 0; // nothing to check against: the writes will tell
    name.resize(length);
    const std::size_t slash = name.find_last_of(L'\\');
    const std::wstring folder = name.substr(0, slash == std::wstring::npos ? name.size() : slash + 1);
    if (!::GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr))
        return 0;
    const std::int64_t need = size - standard.AllocationSize.QuadPart;
    return need > 0 && static_cast<std::uint64_t>(need) > available.QuadPart ? ERROR_DISK_FULL : 0;
}

int SetSizeToPosition(HANDLE handle) noexcept {
    return LastErrorUnless(::SetEndOfFile(handle));
}

} // namespace native

// Windows offers no stream-to-stream copy between open handles: the caller
// reads and writes.
std::optional<std::size_t> KernelCopy(InputFile&, OutputFile&, std::size_t) {
    return std::nullopt;
}

// ---- Whole-file operations ----

std::int64_t ProbeFileSize(const std::string& path) {
    HANDLE h = Open(path, GENERIC_READ, ShareReadWrite, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    LARGE_INTEGER size;
    const std::int64_t result = ::GetFileSizeEx(h, &size) ? size.QuadPart : -1;
    ::CloseHandle(h);
    return result;
}

std::optional<std::int64_t> ListedFileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !::GetFileAttributesExW(WideText(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool FileExists(const std::string& path) {
    if (path.empty())
        return false;
    const DWORD attributes = AttributesOf(WideText(path));
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
    return !path.empty() && IsFolder(WideText(path));
}

namespace {

bool IsDelimiter(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// The folder that holds `path` ("C:\a" for "C:\a\b", "" for "b"), without the
// delimiters between them.
std::wstring ParentOf(const std::wstring& path) {
    std::size_t end = path.size();
    while (end > 0 && !IsDelimiter(path[end - 1]))
        --end;
    while (end > 0 && IsDelimiter(path[end - 1]))
        --end;
    return path.substr(0, end);
}

// Each folder of `path` that is missing, the outermost first; nothing when a
// file stands where one of them should be.
std::optional<std::vector<std::wstring>> MissingFolders(std::wstring path) {
    std::vector<std::wstring> missing;
    for (;;) {
        while (path.size() > 1 && IsDelimiter(path.back()))
            path.pop_back();
        const DWORD attributes = AttributesOf(path);
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
                return std::nullopt;
            break;
        }
        missing.push_back(path);
        path = ParentOf(path);
        if (path.empty() || path.back() == L':') // relative, or a drive's root
            break;
    }
    return std::vector<std::wstring>(missing.rbegin(), missing.rend());
}

} // namespace

// The folders are made one by one with the wide function, each name in the
// ANSI code page as given (the C++ library would read the bytes in a locale
// of its own).
bool ForceDirectories(const std::string& path) {
    if (path.empty())
        return false;
    const std::wstring wide = WideText(path);
    const auto missing = MissingFolders(wide);
    if (!missing)
        return false;
    for (const auto& folder : *missing) {
        if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return IsFolder(wide);
}

namespace {

FileIdentity IdentityOfHandle(HANDLE h, bool& known) {
    BY_HANDLE_FILE_INFORMATION info{};
    known = ::GetFileInformationByHandle(h, &info) != 0;
    return {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

} // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    HANDLE h = Open(path, 0, ShareReadWrite | FILE_SHARE_DELETE, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    bool known = false;
    const FileIdentity identity = IdentityOfHandle(h, known);
    ::CloseHandle(h);
    return known ? std::optional<FileIdentity>(identity) : std::nullopt;
}

FileIdentity InputFile::identity() const {
    bool known = false;
    const FileIdentity identity = IdentityOfHandle(handle_, known);
    if (!known)
        ThrowLastError(FileOperation::Read, path_);
    return identity;
}

// Windows locks are mandatory for the bytes they cover, so the lock covers a
// byte far past any end a file can have: readers of the data never meet it.
int native::IdentityOfHandle(HANDLE handle, FileIdentity& identity) noexcept {
    bool known = false;
    identity = tolvar::IdentityOfHandle(handle, known);
    return known ? 0 : static_cast<int>(::GetLastError());
}

std::optional<FileLock> FileLock::lockOnce(const std::string& path, std::chrono::milliseconds wait, Missing missing) {
    FileLock lock;
    const DWORD disposition = missing == Missing::Create ? OPEN_ALWAYS : OPEN_EXISTING;
    HANDLE h = Open(path, GENERIC_READ, ShareReadWrite | FILE_SHARE_DELETE, disposition, FILE_ATTRIBUTE_NORMAL);
    if (h == INVALID_HANDLE_VALUE)
        return lock; // nothing to lock: the run's own open of the file reports why
    lock.created_ = missing == Missing::Create && ::GetLastError() != ERROR_ALREADY_EXISTS;
    lock.handle_ = h;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        OVERLAPPED at{};
        at.Offset = 0xFFFFFFFE;
        at.OffsetHigh = 0x7FFFFFFF;
        if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return lock;
        if (::GetLastError() != ERROR_LOCK_VIOLATION && ::GetLastError() != ERROR_IO_PENDING)
            return lock; // no locks on this volume: nothing to coordinate with
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        ::Sleep(20);
    }
}

bool DeleteFile(const std::string& path) {
    return ::DeleteFileW(WideText(path).c_str()) != 0;
}

bool CanWriteFile(const std::string& path) {
    const DWORD attributes = AttributesOf(WideText(path));
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

// The system's own comparison of names without regard to case, for every
// letter it knows, not just A to Z.
bool SameNameOnDisk(std::string_view a, std::string_view b) {
    const std::wstring wideA = WideText(a);
    const std::wstring wideB = WideText(b);
    return ::CompareStringOrdinal(wideA.c_str(), static_cast<int>(wideA.size()), wideB.c_str(),
                                  static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

// A folder lists one spelling of each name, which the user may have typed
// in another case (or in its short 8.3 form); the listing gives it back.
std::string NameOnDisk(const std::string& path) {
    const std::string name = PathRules::native().fileName(path);
    if (name.empty() || name.find_first_of("*?") != std::string::npos)
        return path;
    WIN32_FIND_DATAW found{};
    HANDLE h = ::FindFirstFileW(WideText(path).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return path;
    ::FindClose(h);
    const std::string listed = NarrowText(found.cFileName);
    return listed.empty() ? path : path.substr(0, path.size() - name.size()) + listed;
}

// The full path can be of any length the system allows: the call says how
// much room it needs, and is asked again should the current folder have
// changed meanwhile.
std::string AbsolutePath(const std::string& path) {
    if (path.empty())
        return path;
    const std::wstring wide = WideText(path);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return path;
        if (n < full.size()) {
            full.resize(n);
            return NarrowText(full);
        }
        full.resize(n);
    }
}

} // namespace tolvar
