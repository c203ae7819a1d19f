/*
 * Builds the folders and files that tests work on and reads back what a run left there. A TempDir
 * owns what is made inside it, so on Windows its destructor first drops the handles that
 * MakeUnopenable parked in HeldFiles, which would block the removal. The chunk helpers are layered
 * on WriteFile, ReadFile and ListFolder, which report failure by throwing, so that a broken setup
 * ends the test. StoredBytes, LinkCount and ModeOf ask the system directly and have one version
 * for each platform.
 */
#include "TestFiles.h"

#include "files/SystemText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tolvar::test {

namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

// The files MakeUnopenable holds open, each let go when its folder goes.
std::vector<std::pair<fs::path, std::unique_ptr<UnopenableFile>>>& HeldFiles() {
    static std::vector<std::pair<fs::path, std::unique_ptr<UnopenableFile>>> held;
    return held;
}

void LetGoOfFilesIn(const fs::path& folder) {
    auto& held = HeldFiles();
    // Compares whole path components, not characters: the folder "tolvar-test-12" does not claim a
    // file in "tolvar-test-123". The end of the entry is passed too, so a path shorter than the
    // folder is no match.
    const auto inFolder = [&](const auto& entry) {
        return std::mismatch(folder.begin(), folder.end(), entry.first.begin(), entry.first.end()).first ==
               folder.end();
    };
    held.erase(std::remove_if(held.begin(), held.end(), inFolder), held.end());
}

} // namespace

TempDir::TempDir() {
    std::random_device seed;
    std::mt19937 random(seed());
    const auto base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = base / ("tolvar-test-" + std::to_string(random() % 100000000));
        // False means that the folder was there already, perhaps from another process, and the
        // next number is tried. Other failures throw.
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made under " + PathText(base));
}

TempDir::~TempDir() {
    // Windows deletes no file that is open, and no read-only file: the held
    // files are let go and the write permission comes back first.
    LetGoOfFilesIn(path_);
    // Errors go into `ec` and are dropped, because an exception leaving a destructor would end the
    // program.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(path_, ec))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

UnopenableFile::UnopenableFile(const std::string& path)
    : handle_(CreateFileW(WideText(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot hold " + path + " open");
}

UnopenableFile::~UnopenableFile() {
    CloseHandle(handle_);
}

void MakeUnopenable(const std::string& path) {
    // The path must start with the TempDir's own path, as file() gives it; LetGoOfFilesIn would
    // not find a relative one.
    HeldFiles().emplace_back(FsPath(path), std::make_unique<UnopenableFile>(path));
}

#else

TempDir::TempDir() {
    // mkdtemp writes the chosen letters over the six X's in this buffer, so the string must be
    // writable and holds the real path afterwards.
    std::string templ = (fs::temp_directory_path() / "tolvar-test-XXXXXX").string();
    if (!::mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

UnopenableFile::UnopenableFile(const std::string& path) {
    ::unlink(path.c_str());
    // mkfifo fails with EEXIST on a taken name, hence the unlink before it. That unlink may fail
    // harmlessly where no file was there.
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the named pipe " + path);
}

UnopenableFile::~UnopenableFile() = default;

void MakeUnopenable(const std::string& path) {
    UnopenableFile pipe(path); // the named pipe outlives the object
}

#endif

std::string TempDir::file(const std::string& name) const {
    return PathText((path_ / FsPath(name)).make_preferred());
}

bool CanMakeSymlinks(const fs::path& folder) {
    std::error_code ec;
    const auto probe = folder / "symlink-probe";
    // The target need not exist: a link can be made to a missing name, so the probe needs no
    // second file.
    fs::create_symlink("nowhere", probe, ec);
    if (ec)
        return false;
    fs::remove(probe, ec);
    return true;
}

void MakeReadOnly(const std::string& path) {
    fs::permissions(FsPath(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

std::string Pattern(std::size_t size, unsigned seed) {
    std::string data(size, '\0');
    // The standard fixes this generator's sequence, so a size and seed give the same bytes on each
    // platform. A shorter pattern is the start of a longer one with the same seed, and seeds 0 and
    // 1 give the same bytes.
    std::minstd_rand random(seed);
    for (auto& c : data)
        c = static_cast<char>(random() & 0xFF);
    return data;
}

void WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(FsPath(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream out;
    // For an empty file this inserts nothing and sets failbit on `out`, which does no harm: the
    // result is an empty string.
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> ListFolder(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(PathText(entry.path().filename()));
    // A directory iterator promises no order. This one is by character, so "d.10" comes before
    // "d.2".
    std::sort(names.begin(), names.end());
    return names;
}

std::string MakeSeries(const fs::path& folder, const std::string& name, const std::vector<std::size_t>& sizes,
                       const std::vector<std::string>& suffixes) {
    fs::create_directories(folder);
    std::string all;
    for (std::size_t k = 1; k <= sizes.size(); ++k) {
        char number[16];
        // Three digits are the least, not the most: 7 gives "007" and 1000 gives "1000".
        std::snprintf(number, sizeof number, "%03zu", k);
        // at() throws when `suffixes` is not empty but shorter than `sizes`.
        const std::string suffix = suffixes.empty() ? number : suffixes.at(k - 1);
        const auto data = Pattern(sizes[k - 1], static_cast<unsigned>(100 + k));
        WriteFile(PathText(folder / FsPath(name + "." + suffix)), data);
        all += data;
    }
    return all;
}

std::vector<std::string> ChunksOf(const fs::path& folder, const std::string& name) {
    std::vector<std::string> chunks;
    // At least one character must follow the dot, and digits only: for the name "x", "x.001"
    // counts, while "x." and "x.001.bak" do not.
    for (const auto& entry : ListFolder(folder))
        if (entry.size() > name.size() + 1 && entry.rfind(name + ".", 0) == 0 &&
            entry.find_first_not_of("0123456789", name.size() + 1) == std::string::npos)
            chunks.push_back(PathText(folder / FsPath(entry)));
    return chunks;
}

std::string Concatenated(const std::vector<std::string>& files) {
    std::string all;
    for (const auto& f : files)
        all += ReadFile(f);
    return all;
}

std::vector<std::string> TemporaryFilesIn(const fs::path& folder) {
    std::vector<std::string> found;
    // ListFolder would throw on a missing folder, and a run that made none left no temporary file
    // either.
    if (!fs::is_directory(folder))
        return found;
    for (const auto& name : ListFolder(folder))
        if (name.find(".tolvar-") != std::string::npos || name.find(".tmp") != std::string::npos)
            found.push_back(name);
    return found;
}

bool HasTemporaryFile(const fs::path& folder) {
    return !TemporaryFilesIn(folder).empty();
}

#ifdef _WIN32

std::int64_t StoredBytes(const std::string& path) {
    DWORD high = 0;
    // INVALID_FILE_SIZE can also be the low half of a real size, so only the error code tells a
    // failure. The halves are joined below: high 1 and low 0 make 4 GiB.
    const DWORD low = GetCompressedFileSizeW(WideText(path).c_str(), &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return -1;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

std::uint64_t LinkCount(const std::string& path) {
    // Access 0 asks for the file's metadata only, so no right to read its contents is needed.
    HANDLE h = CreateFileW(WideText(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return known ? info.nNumberOfLinks : 0;
}

unsigned ModeOf(const std::string& path) {
    struct _stat64 st {};
    // EXPECT_EQ lets the function go on, so after a failure the zeroed `st` gives mode 0.
    EXPECT_EQ(::_wstat64(WideText(path).c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

#else

std::int64_t StoredBytes(const std::string& path) {
    struct stat st {};
    // st_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks are 4096
    // bytes.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : -1;
}

std::uint64_t LinkCount(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_nlink) : 0;
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

#endif

} // namespace tolvar::test
