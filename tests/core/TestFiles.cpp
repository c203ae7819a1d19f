/*
 * Gives tests throwaway folders, repeatable file contents and numbered chunk series, and looks at
 * what a run left on disk. MakeSeries writes its chunks through Pattern and WriteFile and returns
 * their joined bytes, which a test can compare with Concatenated over the result of ChunksOf.
 * WriteFile and ReadFile throw when the path cannot be opened, so a test does not go on without
 * its data.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvar::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so the template has to be a writable string.
    std::string templ = (fs::temp_directory_path() / "tolvar-test-XXXXXX").string();
    if (!::mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failure here instead of throwing, which in a
    // destructor would end the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string Pattern(std::size_t size, unsigned seed) {
    std::string data(size, '\0');
    // The standard fixes this generator's sequence, so a size and seed give the same bytes on
    // every platform.
    std::minstd_rand random(seed);
    for (auto& c : data)
        c = static_cast<char>(random() & 0xFF);
    return data;
}

void WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> ListFolder(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order; sorting makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string MakeSeries(const fs::path& folder, const std::string& name, const std::vector<std::size_t>& sizes,
                       const std::vector<std::string>& suffixes) {
    fs::create_directories(folder);
    std::string all;
    for (std::size_t k = 1; k <= sizes.size(); ++k) {
        char number[16];
        // Pads to at least three digits: 1 gives "001", 1000 gives "1000".
        std::snprintf(number, sizeof number, "%03zu", k);
        // Given suffixes must cover every size, or at() throws.
        const std::string suffix = suffixes.empty() ? number : suffixes.at(k - 1);
        // Seeds run 101, 102 and so on, so chunks of equal size still differ and a swapped pair
        // shows.
        const auto data = Pattern(sizes[k - 1], static_cast<unsigned>(100 + k));
        WriteFile((folder / (name + "." + suffix)).string(), data);
        all += data;
    }
    return all;
}

std::vector<std::string> ChunksOf(const fs::path& folder, const std::string& name) {
    std::vector<std::string> chunks;
    // For "big.bin" this takes "big.bin.001" but neither "big.bin.bat" nor "big.bin." with nothing
    // after the dot. The order is that of text, so unpadded "10" would come before "2".
    for (const auto& entry : ListFolder(folder))
        if (entry.size() > name.size() + 1 && entry.rfind(name + ".", 0) == 0 &&
            entry.find_first_not_of("0123456789", name.size() + 1) == std::string::npos)
            chunks.push_back((folder / entry).string());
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
    // A missing folder counts as holding no temporary files; listing it would throw.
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

std::int64_t StoredBytes(const std::string& path) {
    struct stat st {};
    // Linux counts st_blocks in units of 512 bytes whatever the file system's block size, so a
    // sparse file gives less than its length.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : -1;
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Drops the file type and keeps the permission, setuid, setgid and sticky bits.
    return st.st_mode & 07777;
}

} // namespace tolvar::test
