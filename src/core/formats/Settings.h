#pragma once

#include "formats/IniFile.h"
#include "rules/Limits.h"

#include <array>
#include <cstdint>
#include <string>

namespace tolvar {

// Chunk size codes as stored under "Chunk".
enum ChunkCode : int { Chunk1440 = 0, Chunk1200 = 1, Chunk720 = 2, Chunk360 = 3, ChunkCustom = 4 };

// The four floppy presets: the code stored for each, its size in KB (a
// little less than the disk holds, for the file system's own use), and its
// name on the command line.
struct ChunkPreset {
    ChunkCode code;
    int kb;
    const char* name;
};
inline constexpr std::array<ChunkPreset, 4> ChunkPresets{{
    {Chunk1440, 1413, "1.44"},
    {Chunk1200, 1178, "1.2"},
    {Chunk720, 706, "720"},
    {Chunk360, 353, "360"},
}};

// The preset size in KB of a chunk code (1413, 1178, 706, 353); 0 for custom.
int PresetKB(int chunkCode);

// Everything the settings file remembers: the window position and every input
// of both tabs. The initial values are the window's design.
struct Settings {
    int left = 192;
    int top = 103;
    std::string fileToSplit;
    std::string destFolderSplit;
    int chunk = Chunk1440; // the checked radio button's code, 0..4
    int chunkSize = 1440;  // the custom size in KB, kept MinChunkKB..MaxChunkKB
    bool createBatch = false;
    bool paddedZero = true;
    std::string fileToJoin;
    std::string destFolderJoin;
    bool deleteChunks = false;
    bool createChecksum = false; // written after the keys older versions know
    int recovery = 0;            // "Recovery": lost chunks the recovery files survive, 0..MaxRecoveryChunks
};

// The most lost chunks the window's recovery spinner offers: as many as a
// PAR2 set holds chunks.
inline constexpr int MaxRecoveryChunks = 32768;

// Section names: StripLastWord(appTitle) + " Window" / " Last".
std::string WindowSection(const std::string& appTitle);
std::string LastSection(const std::string& appTitle);

// The settings file as it is on disk: a missing file reads as empty. Throws
// tolvar::Error when a file is there but cannot be read.
// A settings file holds a few short sections; this is far more than any
// holds, and little enough to read into memory.
inline constexpr std::int64_t MaxSettingsFileBytes = 16 * 1024 * 1024;

IniFile ReadSettingsFile(const std::string& path);
// Writes the whole settings file so that a crash leaves the old one or the
// new (see WriteWholeFile; where the folder takes no new file, the file is
// rewritten in place). A missing folder is created. Throws
// tolvar::Error("Unable to write to <path>"), also when the file is
// read-only.
void WriteSettingsFile(const std::string& path, const IniFile& ini);

// Reads the settings file at `path`; a file that cannot be read counts as
// empty. One larger than MaxSettingsFileBytes is not read: tolvar::Error
// names it and says why. Every value missing or not valid keeps
// the one in `current` (the controls' state when the window is first shown).
// A chunk code other than 0..3 selects custom, whose size is then read from
// "ChunkSize" and clamped; for a preset `chunkSize` is left as in `current`
// (the window sets the preset's value itself).
Settings LoadSettings(const std::string& path, const std::string& appTitle, const Settings& current);

// Writes the settings: when `saveWindowPosition` (the window's own state is
// normal) the Window section is erased and Left and Top written; the Last
// section is always erased and rewritten in its fixed key order, ChunkSize
// only for custom; every other section stays. A file that is there but
// cannot be read is not replaced. Throws
// tolvar::Error("Unable to write to <path>").
void SaveSettings(const std::string& path, const std::string& appTitle, const Settings& settings,
                  bool saveWindowPosition);

// Where the settings file lives. With "windir" set (on any platform): its
// value, the platform's delimiter ("\" on Windows, "/" on POSIX) unless it
// ends in one, then "TolvarApps.ini". Otherwise on Windows "\TolvarApps.ini"
// (the root of the current drive); on POSIX $XDG_CONFIG_HOME/TolvarApps.ini
// or ~/.config/TolvarApps.ini.
std::string DefaultSettingsFileName();
// The same rule from given environment values (unset = nullptr).
std::string SettingsFileNameFrom(const char* windir, const char* xdgConfigHome, const char* home, bool windowsRules);

// Where the settings are read and saved. `shared` is the file named above.
// On Windows a standard user may not write to the Windows folder, so a save
// that cannot go there goes to `personal`, the user's own copy, and from then
// on that copy is the one read and saved. Where there is no such copy
// (`personal` empty: POSIX, or no APPDATA), only `shared` is used.
struct SettingsLocation {
    std::string shared;
    std::string personal;
};

// The location from the environment: DefaultSettingsFileName(), and on
// Windows %APPDATA%\TolvarApps.ini.
SettingsLocation DefaultSettingsLocation();
// %APPDATA%\TolvarApps.ini from the given value (unset = nullptr); empty
// when it is not set or not `windowsRules`.
std::string PersonalSettingsFileNameFrom(const char* appData, bool windowsRules);

// The file a load reads: the personal copy once it exists, else the shared file.
std::string SettingsFileToLoad(const SettingsLocation& location);
// Saves as SaveSettings(path, ...) does, to SettingsFileToLoad(location);
// when that is the shared file and it cannot be written, to the personal
// copy instead. Returns the file written. Throws tolvar::Error("Unable to
// write to <path>") naming the last file tried.
std::string SaveSettings(const SettingsLocation& location, const std::string& appTitle, const Settings& settings,
                         bool saveWindowPosition);

} // namespace tolvar
