// The settings file layer on arbitrary bytes: load, read every way, write,
// erase, save and load again. Values written read back as the profile
// functions read them; a save and a new load give the same file; settings
// load from any file without a crash.
#include "FuzzReport.h"
#include "formats/IniFile.h"
#include "formats/Settings.h"
#include "text/AppInfo.h"
#include "text/TextRules.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace tolvar;
using tolvar::fuzz::PrintText;

namespace {

// The folder for the file under test: TOLVAR_FUZZ_DIR when set (the run
// script makes and removes one), else one per process. A memory file system
// is best, since every save syncs.
const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = [] {
        if (const char* given = std::getenv("TOLVAR_FUZZ_DIR"); given && *given)
            return std::filesystem::path(given);
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        auto path = base / ("tolvar-fuzz-ini-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

[[noreturn]] void Fail(const char* what, std::string_view section = {}, std::string_view key = {},
                       std::string_view value = {}) {
    std::fprintf(stderr, "IniFile invariant broken: %s\n", what);
    PrintText("section", section);
    PrintText("key", key);
    PrintText("value", value);
    std::abort();
}

// Can the section stand on a header line of its own, and key=value on a key
// line that reads back as that key (not as a header such as "[a]=1")?
bool Writable(std::string_view section, std::string_view key, std::string_view value) {
    const auto breaks = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
    const std::string line = std::string(key) + "=" + std::string(value);
    const std::size_t first = line.find_first_not_of(" \t");
    const bool looksLikeHeader =
        first != std::string::npos && line[first] == '[' && line.find(']') != std::string::npos;
    return !breaks(section) && !breaks(key) && !breaks(value) && section.find(']') == std::string_view::npos &&
           key.find('=') == std::string_view::npos && !looksLikeHeader;
}

// A stored value as the profile functions read it back: without the blanks
// and tabs around it, and without one pair of double or single quotes around
// what is left.
std::string AsRead(std::string_view value) {
    const std::size_t first = value.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    value = value.substr(first, value.find_last_not_of(" \t") - first + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

void CheckReads(const IniFile& ini, const std::string& section, const std::string& key) {
    const auto value = ini.readValue(section, key);
    if (value && value->size() > IniFile::MaxValueLength)
        Fail("value longer than the limit", section, key, *value);
    const std::int32_t def = 4711;
    const std::int32_t number = ini.readInteger(section, key, def);
    const std::int32_t expected = value ? ParseWholeNumber(*value).value_or(def) : def;
    if (number != expected)
        Fail("readInteger differs from ParseWholeNumber", section, key, value.value_or(""));
    if (ini.readBool(section, key, false) != (ini.readInteger(section, key, 0) != 0))
        Fail("readBool differs from readInteger", section, key, value.value_or(""));
    if (ini.readString(section, key, "default") != value.value_or("default"))
        Fail("readString differs from readValue", section, key, value.value_or(""));
}

void ApplyOperations(FuzzedDataProvider& input, IniFile& ini) {
    const int operations = input.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < operations && input.remaining_bytes() > 0; ++i) {
        const std::string section = input.ConsumeRandomLengthString(24);
        const std::string key = input.ConsumeRandomLengthString(24);
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const std::string value = input.ConsumeRandomLengthString(64);
            const auto before = ini.readValue(section, key);
            ini.writeString(section, key, value);
            const auto after = ini.readValue(section, key);
            if (Writable(section, key, value) && after != AsRead(value).substr(0, IniFile::MaxValueLength))
                Fail("a written value does not read back", section, key, value);
            if (!Writable(section, key, value) && after && after != before)
                Fail("a value that cannot be written changed the key", section, key, value);
            break;
        }
        case 1: {
            const auto value = input.ConsumeIntegral<std::int32_t>();
            ini.writeInteger(section, key, value);
            if (Writable(section, key, std::to_string(value)) &&
                ini.readInteger(section, key, value == 0 ? 1 : 0) != value)
                Fail("a written integer does not read back", section, key, std::to_string(value));
            break;
        }
        case 2:
            ini.eraseSection(section);
            if (ini.readValue(section, key))
                Fail("a key survived the erase of its section", section, key);
            break;
        default: CheckReads(ini, section, key); break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string content = input.ConsumeRandomLengthString(4096);
    const std::string path = (WorkFolder() / "TolvarApps.ini").string();
    WriteBytes(path, content);

    IniFile ini = ReadSettingsFile(path);
    ApplyOperations(input, ini);
    WriteSettingsFile(path, ini);

    const IniFile again = ReadSettingsFile(path);
    if (again.text() != ini.text())
        Fail("a saved file loads back differently", "", "", ini.text());

    // The settings load never fails and keeps every value within its range.
    const Settings loaded = LoadSettings(path, AppCaption, Settings{});
    if (loaded.chunk < Chunk1440 || loaded.chunk > ChunkCustom || loaded.chunkSize < MinChunkKB ||
        loaded.chunkSize > MaxChunkKB)
        Fail("loaded settings out of range");
    SaveSettings(path, AppCaption, loaded, true);
    // A text holding a line break is not stored, so it reads back as the
    // default; any other reads back as the profile functions read it.
    const auto stored = [](const std::string& text) {
        return text.find_first_of("\r\n") == std::string::npos ? AsRead(text) : std::string();
    };
    const Settings reloaded = LoadSettings(path, AppCaption, Settings{});
    if (reloaded.left != loaded.left || reloaded.top != loaded.top || reloaded.chunk != loaded.chunk ||
        reloaded.chunkSize != loaded.chunkSize || reloaded.createBatch != loaded.createBatch ||
        reloaded.paddedZero != loaded.paddedZero || reloaded.deleteChunks != loaded.deleteChunks ||
        reloaded.fileToSplit != stored(loaded.fileToSplit) ||
        reloaded.destFolderSplit != stored(loaded.destFolderSplit) ||
        reloaded.fileToJoin != stored(loaded.fileToJoin) || reloaded.destFolderJoin != stored(loaded.destFolderJoin))
        Fail("saved settings load back differently");
    return 0;
}
