#include "formats/IniFile.h"

#include "text/TextRules.h"

#include <algorithm>

namespace tolvar {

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

// A value as the profile functions read it: without the blanks around it and
// without one pair of double or single quotes around what is left.
std::string_view valueAsRead(std::string_view stored) {
    std::string_view value = trim(stored);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

IniFile IniFile::parse(std::string_view content) {
    IniFile ini;
    // A UTF-8 byte-order mark is no part of the first line; text() puts it back.
    ini.byteOrderMark_ = content.substr(0, ByteOrderMark.size()) == ByteOrderMark;
    if (ini.byteOrderMark_)
        content.remove_prefix(ByteOrderMark.size());
    // Lines end in CR LF, LF or a lone CR, as the profile functions read them.
    while (!content.empty()) {
        const std::size_t end = std::min(content.find_first_of("\r\n"), content.size());
        ini.lines_.emplace_back(content.substr(0, end));
        const bool crLf = content.compare(end, 2, "\r\n") == 0;
        content.remove_prefix(std::min(content.size(), end + (crLf ? 2 : 1)));
    }
    return ini;
}

std::string IniFile::text() const {
    std::string result(byteOrderMark_ ? ByteOrderMark : std::string_view());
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
    const std::string_view text = lines_[*line];
    return std::string(valueAsRead(text.substr(text.find('=') + 1)).substr(0, MaxValueLength));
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
    // A key already there keeps the spelling it has in the file.
    const std::string_view spelling = existing ? trim(*keyName(lines_[*existing])) : key;
    std::string line = std::string(spelling) + "=" + std::string(value);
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
        std::string sectionHeader = "[";
        sectionHeader.append(section).append("]");
        lines_.push_back(std::move(sectionHeader));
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
