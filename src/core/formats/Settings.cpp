#include "formats/Settings.h"

#include "Error.h"
#include "files/FileIO.h"
#include "files/ReplacementFile.h"
#include "files/SystemText.h"
#include "text/AppInfo.h"
#include "text/Messages.h"
#include "text/TextRules.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <variant>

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

enum class SettingsSection { Window, Last };

// How a key's value is read and written beyond its type.
enum class KeyRule {
    Plain,
    ChunkCode,  // 0..3 a preset, anything else custom; a missing key reads as the first preset
    CustomSize, // only for a custom chunk code (read after it), kept MinChunkKB..MaxChunkKB
    Recovery,   // kept 0..MaxRecoveryChunks
};

struct SettingsKey {
    SettingsSection section;
    const char* name;
    std::variant<int Settings::*, bool Settings::*, std::string Settings::*> field;
    KeyRule rule = KeyRule::Plain;
};

// Every key of the settings file, in the order it is written.
const std::array<SettingsKey, 13> SettingsKeys{{
    {SettingsSection::Window, "Left", &Settings::left},
    {SettingsSection::Window, "Top", &Settings::top},
    {SettingsSection::Last, "FileToSplit", &Settings::fileToSplit},
    {SettingsSection::Last, "DestFolderSplit", &Settings::destFolderSplit},
    {SettingsSection::Last, "Chunk", &Settings::chunk, KeyRule::ChunkCode},
    {SettingsSection::Last, "ChunkSize", &Settings::chunkSize, KeyRule::CustomSize},
    {SettingsSection::Last, "CreateBatch", &Settings::createBatch},
    {SettingsSection::Last, "PaddedZero", &Settings::paddedZero},
    {SettingsSection::Last, "FileToJoin", &Settings::fileToJoin},
    {SettingsSection::Last, "DestFolderJoin", &Settings::destFolderJoin},
    {SettingsSection::Last, "Delete", &Settings::deleteChunks},
    {SettingsSection::Last, "CreateChecksum", &Settings::createChecksum},
    {SettingsSection::Last, "Recovery", &Settings::recovery, KeyRule::Recovery},
}};

std::string sectionName(SettingsSection section, const std::string& appTitle) {
    return section == SettingsSection::Window ? WindowSection(appTitle) : LastSection(appTitle);
}

// Reads `key` into `s`; a value missing or not valid keeps the one in `current`.
void readKey(const IniFile& ini, const std::string& section, const SettingsKey& key, const Settings& current,
             Settings& s) {
    if (const auto* text = std::get_if<std::string Settings::*>(&key.field)) {
        s.*(*text) = ini.readString(section, key.name, current.*(*text));
    } else if (const auto* flag = std::get_if<bool Settings::*>(&key.field)) {
        s.*(*flag) = ini.readBool(section, key.name, current.*(*flag));
    } else {
        const auto number = std::get<int Settings::*>(key.field);
        if (key.rule == KeyRule::ChunkCode)
            s.*number = chunkCodeOf(ini.readInteger(section, key.name, Chunk1440));
        else if (key.rule == KeyRule::CustomSize && s.chunk != ChunkCustom)
            return;
        else if (key.rule == KeyRule::CustomSize)
            s.*number = ClampChunkKB(ini.readInteger(section, key.name, current.*number));
        else if (key.rule == KeyRule::Recovery)
            s.*number = std::clamp(ini.readInteger(section, key.name, current.*number), 0, MaxRecoveryChunks);
        else
            s.*number = ini.readInteger(section, key.name, current.*number);
    }
}

void writeKey(IniFile& ini, const std::string& section, const SettingsKey& key, const Settings& settings) {
    if (const auto* text = std::get_if<std::string Settings::*>(&key.field)) {
        ini.writeString(section, key.name, settings.*(*text));
    } else if (const auto* flag = std::get_if<bool Settings::*>(&key.field)) {
        ini.writeBool(section, key.name, settings.*(*flag));
    } else {
        const int value = settings.*std::get<int Settings::*>(key.field);
        if (key.rule == KeyRule::ChunkCode)
            ini.writeInteger(section, key.name, chunkCodeOf(value));
        else if (key.rule != KeyRule::CustomSize || chunkCodeOf(settings.chunk) == ChunkCustom)
            ini.writeInteger(section, key.name, value);
    }
}

// Erases the section and writes its keys afresh.
void writeSection(IniFile& ini, SettingsSection section, const std::string& appTitle, const Settings& settings) {
    const std::string name = sectionName(section, appTitle);
    ini.eraseSection(name);
    for (const SettingsKey& key : SettingsKeys)
        if (key.section == section)
            writeKey(ini, name, key, settings);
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

std::string WindowSection(const std::string& appTitle) {
    return StripLastWord(appTitle) + " Window";
}

std::string LastSection(const std::string& appTitle) {
    return StripLastWord(appTitle) + " Last";
}

// Throws a plain tolvar::Error (no file operation) for a file too large to
// be a settings file, a file failure when it cannot be read.
IniFile ReadSettingsFile(const std::string& path) {
    if (!FileExists(path))
        return {};
    const auto text = ReadFileUpTo(path, MaxSettingsFileBytes);
    if (!text)
        throw Error(messages::SettingsFileTooLarge(path, GroupDigits(MaxSettingsFileBytes, ",")));
    return IniFile::parse(*text);
}

void WriteSettingsFile(const std::string& path, const IniFile& ini) {
    try {
        WriteWholeFile(path, ini.text(), {.durable = true, .rewriteInPlaceWhenFolderIsClosed = true});
    } catch (const Error&) {
        throw Error(messages::UnableToWriteTo(path));
    }
}

Settings LoadSettings(const std::string& path, const std::string& appTitle, const Settings& current) {
    IniFile ini;
    try {
        ini = ReadSettingsFile(path);
    } catch (const Error& error) {
        // An unreadable file gives every value its default, as a missing one;
        // one too large to read is named, as the user would not know why.
        if (error.operation() == FileOperation::None)
            throw;
    }
    Settings s = current;
    for (const SettingsKey& key : SettingsKeys)
        readKey(ini, sectionName(key.section, appTitle), key, current, s);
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
        throw Error(messages::UnableToWriteTo(path));
    }
    // Erasing first drops keys that are no longer written, such as the
    // ChunkSize of a custom size once a preset is chosen.
    if (saveWindowPosition)
        writeSection(ini, SettingsSection::Window, appTitle, settings);
    writeSection(ini, SettingsSection::Last, appTitle, settings);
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
