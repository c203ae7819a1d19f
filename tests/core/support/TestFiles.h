#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tolvar::test {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // The path of `name` ("a/b" allowed) in this folder, as 8-bit text with
    // the platform's delimiters.
    std::string file(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// A file that exists but that the file layer cannot open to read, for the
// length of the object: on POSIX a named pipe in place of any file there
// (never read: it could block); on Windows the file there, made empty where
// there is none, held open by this process without sharing it, so that a
// chunk keeps its size.
class UnopenableFile {
public:
    explicit UnopenableFile(const std::string& path);
    ~UnopenableFile();
    UnopenableFile(const UnopenableFile&) = delete;
    UnopenableFile& operator=(const UnopenableFile&) = delete;

private:
    [[maybe_unused]] void* handle_ = nullptr; // Windows: the handle held
};

// Makes `path` such a file until the TempDir that holds it is removed.
void MakeUnopenable(const std::string& path);

// Bytes that differ from position to position, so misplaced blocks show.
std::string Pattern(std::size_t size, unsigned seed = 1);
// Paths are 8-bit text, as the core takes them.
void WriteFile(const std::string& path, const std::string& data);
std::string ReadFile(const std::string& path);
// Can symbolic links be made in `folder`? (Wine makes none; Windows only for
// some users.)
bool CanMakeSymlinks(const std::filesystem::path& folder);
// Takes away the write permission (on Windows: sets the read-only attribute).
void MakeReadOnly(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> ListFolder(const std::filesystem::path& folder);

// Writes the chunks `name`.001, `name`.002, ... (or `name`.<suffix> for each
// of `suffixes`) with the given sizes into `folder`, made where missing, and
// returns all their bytes in that order. The k-th chunk holds Pattern(size, 100 + k), so no two
// chunks, and no chunk and a source made with Pattern's first seeds, agree.
std::string MakeSeries(const std::filesystem::path& folder, const std::string& name,
                       const std::vector<std::size_t>& sizes, const std::vector<std::string>& suffixes = {});

// The chunk files of `name` in `folder` ("name.001", "name.1", ...: the name,
// a dot and digits only), with their folder, in name order, which is their
// number order up to 999.
std::vector<std::string> ChunksOf(const std::filesystem::path& folder, const std::string& name);
// The bytes of `files`, one after the other.
std::string Concatenated(const std::vector<std::string>& files);

// The names in `folder` that a file being written may carry: the file layer
// writes to ".tolvar-XXXXXX.tmp"; any name holding ".tolvar-" or ".tmp"
// counts, so that a left-over of another scheme shows as well. Empty where
// `folder` is no folder.
std::vector<std::string> TemporaryFilesIn(const std::filesystem::path& folder);
bool HasTemporaryFile(const std::filesystem::path& folder);

// The bytes a file takes on disk (its blocks), which holes do not add to;
// -1 where it cannot be read.
std::int64_t StoredBytes(const std::string& path);
// The number of names (hard links) a file has; 0 where it cannot be read.
// (The C++ library's count is always 1 on Windows.)
std::uint64_t LinkCount(const std::string& path);
// A file's permission bits (07777 at most); fails the test where it cannot be read.
unsigned ModeOf(const std::string& path);

} // namespace tolvar::test
