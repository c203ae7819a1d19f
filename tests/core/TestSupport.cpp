/*
 * Implements the status filter of RecordingHost and the file helpers that the engine tests use. A
 * test makes its input with Pattern and WriteFile in a TempDir, runs an engine against the host,
 * then reads the results back with ReadFile and ListFolder. The TempDir has to outlive everything
 * that uses its paths, since its destructor deletes the whole tree.
 */
#include "TestSupport.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace tolvar::test {

std::vector<std::string> RecordingHost::statusesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start; an empty prefix matches
    // every status.
    for (const auto& s : statuses)
        if (s.rfind(prefix, 0) == 0)
            out.push_back(s);
    return out;
}

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "tolvar-test-XXXXXX").string();
    if (!::mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    // Takes the error here, because an exception leaving a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string Pattern(std::size_t size, unsigned seed) {
    std::string data(size, '\0');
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
    // An empty file inserts nothing and sets the fail bit on out, but str() still returns an empty
    // string.
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> ListFolder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tolvar::test
