#include "formats/Settings.h"

#include "Error.h"
#include "files/FileIO.h"
#include "files/ReplacementFile.h"
#include "files/SystemText.h"
#include "text/AppInfo.h"
#include "text/TextRules.h"

#include <algorithm>
#include <cstdlib>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace tolvar {

namespace {

constexpr const char* SettingsFile = "TolvarApps.ini";

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// The settings file in `folder`, one `delimiter` between them.
std::string settingsFileIn(std::string folder, char delimiter) {
    if (folder.back() != delimiter)
        folder += delimiter;
    return folder + SettingsFile;
}

int chunkCodeOf(int chunk) {
    return (chunk >= Chunk1440 && chunk <= Chunk360) ? chunk : ChunkCustom;
}

#ifndef _WIN32
// HOME can be missing for programs started by services; the password
// database still knows the user's home folder.
std::string homeFromPasswordDatabase() {
    std::string buffer(16384, '\0');
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}
#endif

} // namespace

int PresetKB(int chunkCode) {
    for (const ChunkPreset& preset : ChunkPresets)
        if (preset.code == chunkCode)
            return preset.kb;
    return 0;
}

int ClampChunkKB(std::int64_t kb) {
    return static_cast<int>(std::clamp<std::int64_t>(kb, MinChunkKB, MaxChunkKB));
}

std::string WindowSection(const std::string& appTitle) {
    return StripLastWord(appTitle) + " Window";
}

std::string LastSection(const std::string& appTitle) {
    return StripLastWord(appTitle) + " Last";
}

IniFile ReadSettingsFile(const std::string& path) {
    if (!FileExists(path))
        return {};
    return IniFile::parse(ReadWholeFile(path));
}

void WriteSettingsFile(const std::string& path, const IniFile& ini) {
    try {
        WriteWholeFile(path, ini.text(), {.durable = true, .rewriteInPlaceWhenFolderIsClosed = true});
    } catch (const Error&) {
        throw Error(FormatWithText("Unable to write to %s", path));
    }
}

Settings LoadSettings(const std::string& path, const std::string& appTitle, const Settings& current) {
    IniFile ini;
    try {
        ini = ReadSettingsFile(path);
    } catch (const Error&) {
        // An unreadable file gives every value its default, as a missing one.
    }
    const std::string window = WindowSection(appTitle);
    const std::string last = LastSection(appTitle);

    Settings s = current;
    s.left = ini.readInteger(window, "Left", current.left);
    s.top = ini.readInteger(window, "Top", current.top);
    s.fileToSplit = ini.readString(last, "FileToSplit", current.fileToSplit);
    s.destFolderSplit = ini.readString(last, "DestFolderSplit", current.destFolderSplit);
    s.chunk = chunkCodeOf(ini.readInteger(last, "Chunk", Chunk1440));
    if (s.chunk == ChunkCustom)
        s.chunkSize = ClampChunkKB(ini.readInteger(last, "ChunkSize", current.chunkSize));
    s.createBatch = ini.readBool(last, "CreateBatch", current.createBatch);
    s.paddedZero = ini.readBool(last, "PaddedZero", current.paddedZero);
    s.fileToJoin = ini.readString(last, "FileToJoin", current.fileToJoin);
    s.destFolderJoin = ini.readString(last, "DestFolderJoin", current.destFolderJoin);
    s.deleteChunks = ini.readBool(last, "Delete", current.deleteChunks);
    s.createChecksum = ini.readBool(last, "CreateChecksum", current.createChecksum);
    s.recovery = std::clamp(ini.readInteger(last, "Recovery", current.recovery), 0, MaxRecoveryChunks);
    return s;
}

void SaveSettings(const std::string& path, const std::string& appTitle, const Settings& settings,
                  bool saveWindowPosition) {
    // The file is rewritten whole, so a file that cannot be read would lose
    // every other program's sections: it is left alone.
    IniFile ini;
    try {
        ini = ReadSettingsFile(path);
    } catch (const Error&) {
        throw Error(FormatWithText("Unable to write to %s", path));
    }
    if (saveWindowPosition) {
        const std::string window = WindowSection(appTitle);
        ini.eraseSection(window);
        ini.writeInteger(window, "Left", settings.left);
        ini.writeInteger(window, "Top", settings.top);
    }
    // Erasing first drops keys that are no longer written, such as the
    // ChunkSize of a custom size once a preset is chosen.
    const std::string last = LastSection(appTitle);
    ini.eraseSection(last);
    ini.writeString(last, "FileToSplit", settings.fileToSplit);
    ini.writeString(last, "DestFolderSplit", settings.destFolderSplit);
    const int code = chunkCodeOf(settings.chunk);
    ini.writeInteger(last, "Chunk", code);
    if (code == ChunkCustom)
        ini.writeInteger(last, "ChunkSize", settings.chunkSize);
    ini.writeBool(last, "CreateBatch", settings.createBatch);
    ini.writeBool(last, "PaddedZero", settings.paddedZero);
    ini.writeString(last, "FileToJoin", settings.fileToJoin);
    ini.writeString(last, "DestFolderJoin", settings.destFolderJoin);
    ini.writeBool(last, "Delete", settings.deleteChunks);
    ini.writeBool(last, "CreateChecksum", settings.createChecksum);
    ini.writeInteger(last, "Recovery", settings.recovery);
    WriteSettingsFile(path, ini);
}

std::string SettingsFileNameFrom(const char* windir, const char* xdgConfigHome, const char* home, bool windowsRules) {
    // The platform's own delimiter: on POSIX a "\\" would be part of the file's name.
    if (isSet(windir))
        return settingsFileIn(windir, windowsRules ? '\\' : '/');
    if (windowsRules)
        return std::string("\\") + SettingsFile;
    if (isSet(xdgConfigHome))
        return std::string(xdgConfigHome) + "/" + SettingsFile;
    if (isSet(home))
        return std::string(home) + "/.config/" + SettingsFile;
    return SettingsFile;
}

std::string DefaultSettingsFileName() {
#ifdef _WIN32
    const auto windir = EnvironmentValue("windir");
    return SettingsFileNameFrom(windir ? windir->c_str() : nullptr, nullptr, nullptr, true);
#else
    const char* home = std::getenv("HOME");
    std::string fallbackHome;
    if (!isSet(home)) {
        fallbackHome = homeFromPasswordDatabase();
        home = fallbackHome.c_str();
    }
    return SettingsFileNameFrom(std::getenv("windir"), std::getenv("XDG_CONFIG_HOME"), home, false);
#endif
}

std::string PersonalSettingsFileNameFrom(const char* appData, bool windowsRules) {
    if (!windowsRules || !isSet(appData))
        return {};
    return settingsFileIn(appData, '\\');
}

SettingsLocation DefaultSettingsLocation() {
#ifdef _WIN32
    const auto appData = EnvironmentValue("APPDATA");
    return {DefaultSettingsFileName(), PersonalSettingsFileNameFrom(appData ? appData->c_str() : nullptr, true)};
#else
    return {DefaultSettingsFileName(), {}};
#endif
}

std::string SettingsFileToLoad(const SettingsLocation& location) {
    if (!location.personal.empty() && FileExists(location.personal))
        return location.personal;
    return location.shared;
}

std::string SaveSettings(const SettingsLocation& location, const std::string& appTitle, const Settings& settings,
                         bool saveWindowPosition) {
    const std::string first = SettingsFileToLoad(location);
    try {
        SaveSettings(first, appTitle, settings, saveWindowPosition);
        return first;
    } catch (const Error&) {
        if (first != location.shared || location.personal.empty())
            throw;
    }
    SaveSettings(location.personal, appTitle, settings, saveWindowPosition);
    return location.personal;
}

} // namespace tolvar
