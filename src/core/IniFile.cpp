#include "IniFile.h"

#include "Error.h"
#include "TextRules.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tolvar {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr const char* LineEnd = "\r\n";
#else
constexpr const char* LineEnd = "\n";
#endif

constexpr std::string_view Blanks = " \t";

std::string_view trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(Blanks) - first + 1);
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// The name of a "[name]" line, or nothing when the line is no section header.
std::optional<std::string_view> sectionName(std::string_view line) {
    const std::string_view t = trim(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return t.substr(1, close - 1);
}

// The key of a "key=value" line, or nothing for any other line.
std::optional<std::string_view> keyName(std::string_view line) {
    if (sectionName(line))
        return std::nullopt;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return line.substr(0, eq);
}

// --- Writing the file -------------------------------------------------------

#ifdef _WIN32
int openNew(const std::string& path) {
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int openTruncate(const std::string& path) {
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int writeSome(int fd, const char* data, std::size_t count) {
    return _write(fd, data, static_cast<unsigned>(count > 0x40000000 ? 0x40000000 : count));
}
bool syncFd(int fd) {
    return _commit(fd) == 0;
}
int closeFd(int fd) {
    return _close(fd);
}
bool existsReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}
void copyPermissions(const std::string&, int) {}
bool replaceByRename(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
unsigned long processId() {
    return static_cast<unsigned long>(_getpid());
}
#else
int openNew(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
int openTruncate(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}
int writeSome(int fd, const char* data, std::size_t count) {
    return static_cast<int>(::write(fd, data, count > 0x40000000 ? 0x40000000 : count));
}
bool syncFd(int fd) {
    return ::fsync(fd) == 0;
}
int closeFd(int fd) {
    return ::close(fd);
}
bool existsReadOnly(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0;
}
// The new file takes over the permissions of the one it replaces.
void copyPermissions(const std::string& from, int fd) {
    struct stat st {};
    if (::stat(from.c_str(), &st) == 0)
        (void)::fchmod(fd, st.st_mode & 07777);
}
bool replaceByRename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return false;
    // Make the new directory entry durable too; the data already is.
    const std::string folder = fs::path(to).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}
unsigned long processId() {
    return static_cast<unsigned long>(::getpid());
}
#endif

// A file descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            closeFd(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, reporting the result; a failed close may mean lost data.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return closeFd(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const int written = writeSome(fd, data.data() + done, data.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool writeDurably(Fd& fd, const std::string& data) {
    return writeAll(fd.get(), data) && syncFd(fd.get()) && fd.close();
}

// A name for the new copy beside the file. It starts with a dot and ends in
// ".tmp" so that no chunk series and no listing mistakes it for real data.
std::string tempNameBeside(const fs::path& target, unsigned attempt) {
    static std::mt19937 generator{std::random_device{}()};
    const std::string name = "." + target.filename().string() + "." + std::to_string(processId()) + "-" +
                             std::to_string(generator() % 1000000) + "-" + std::to_string(attempt) + ".tmp";
    return (target.parent_path() / name).string();
}

bool rewriteInPlace(const std::string& path, const std::string& data) {
    Fd fd(openTruncate(path));
    return fd.valid() && writeDurably(fd, data);
}

// Writes `data` as the whole content of `path` so that a crash leaves either
// the old file or the new one: a new copy is written, synced and renamed over
// the old. Where no file can be created beside it (a folder the user may not
// add to, holding a file the user may change), the file is rewritten in place.
bool writeFileAtomically(const std::string& path, const std::string& data) {
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        const fs::path real = fs::canonical(target, ec);
        if (!ec)
            target = real;
    }
    const fs::path parent = target.parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (!fs::is_directory(parent, ec))
            return false;
    }
    const std::string targetText = target.string();
    if (existsReadOnly(targetText))
        return false;

    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        const std::string temp = tempNameBeside(target, attempt);
        bool written = false;
        {
            Fd fd(openNew(temp));
            if (!fd.valid()) {
                if (errno == EEXIST)
                    continue;
                // Only a folder that refuses new files calls for rewriting in
                // place. On a full disk, or after any other failure, the
                // truncation would lose what the file held.
                if (errno != EACCES && errno != EPERM)
                    return false;
                return rewriteInPlace(targetText, data);
            }
            copyPermissions(targetText, fd.get());
            written = writeDurably(fd, data);
        } // closed here: Windows cannot rename or delete a file still open
        if (written && replaceByRename(temp, targetText))
            return true;
        fs::remove(temp, ec);
        return false;
    }
    return false;
}

// The whole content of a regular file; empty when it is missing, is no
// regular file (a folder, a pipe that would block) or cannot be read.
std::string readWholeFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {};
    std::string content;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? std::string() : content;
}

} // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

void IniFile::load() {
    lines_.clear();
    const std::string content = readWholeFile(path_);
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        // Every CR before the LF goes, not only one: a file converted to CR LF
        // twice ends its lines in CR CR LF, and a CR kept at the end of a line
        // would be dropped by the next save, changing a value nobody wrote.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(std::move(line));
        start = end + 1;
    }
}

void IniFile::save() const {
    if (!writeFileAtomically(path_, text()))
        throw Error(FormatWithText("Unable to write to %s", path_));
}

std::string IniFile::text() const {
    std::string result;
    for (const std::string& line : lines_) {
        result += line;
        result += LineEnd;
    }
    return result;
}

std::optional<std::size_t> IniFile::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (name && sameName(*name, section))
            return i;
    }
    return std::nullopt;
}

std::size_t IniFile::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && !sectionName(lines_[i]))
        ++i;
    return i;
}

std::optional<std::size_t> IniFile::findKey(std::string_view section, std::string_view key) const {
    const auto header = findSection(section);
    if (!header)
        return std::nullopt;
    const std::size_t end = sectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        const auto name = keyName(lines_[i]);
        if (name && sameName(*name, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::readValue(std::string_view section, std::string_view key) const {
    const auto line = findKey(section, key);
    if (!line)
        return std::nullopt;
    const std::string& text = lines_[*line];
    const std::string value = text.substr(text.find('=') + 1);
    return value.substr(0, MaxValueLength);
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const {
    auto value = readValue(section, key);
    return value ? std::move(*value) : std::string(def);
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key, std::int32_t def) const {
    const auto value = readValue(section, key);
    if (!value)
        return def;
    return ParseWholeNumber(*value).value_or(def);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    // Names that cannot stand on one header or key line are not written.
    if (hasLineBreak(section) || section.find(']') != std::string_view::npos || hasLineBreak(key) ||
        key.find('=') != std::string_view::npos)
        return;
    const auto existing = findKey(section, key);
    std::string line = std::string(key) + "=" + std::string(value);
    if (hasLineBreak(value) || sectionName(line)) {
        // Written out, the value would become several lines, or the line
        // ("[a]=1", "[a=]") would read as a section header: either could add
        // keys or sections. A stale old value would be just as wrong.
        if (existing)
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*existing));
        return;
    }
    if (existing) {
        lines_[*existing] = std::move(line);
        return;
    }
    const auto header = findSection(section);
    if (!header) {
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::move(line));
        return;
    }
    // After the section's last non-blank line, so that blank lines that set
    // it apart from the next section stay where they are.
    std::size_t insertAt = sectionEnd(*header);
    while (insertAt > *header + 1 && trim(lines_[insertAt - 1]).empty())
        --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int64_t value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseSection(std::string_view section) {
    // Every copy of the section goes: were a later duplicate left, the keys
    // written next would land in it beside its stale ones.
    while (const auto header = findSection(section)) {
        const std::size_t end = sectionEnd(*header);
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

} // namespace tolvar
