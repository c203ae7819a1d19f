#pragma once

#include <string_view>

// Every caption and text of the windows' own controls, in UTF-8, each once:
// the views take them from here, so that every window says the same. The
// texts of message boxes, status lines and run captions are the core's
// (text/Messages.h).
namespace tolvar::app::texts {

// The main window's controls by their object names: the caption (with its
// accelerator mark) and, for a control whose caption says nothing by itself
// (a "..." button, the size edit), what it is for, as its tooltip and the
// name a screen reader says.
struct ControlText {
    const char* name;
    const char* caption;
    const char* description;
};
// The control of `name`; one with empty texts where there is none.
const ControlText& MainControl(std::string_view name);

// The main window.
inline constexpr const char* SplitTab = "Split";
inline constexpr const char* JoinTab = "Join";
inline constexpr const char* SelectFileToSplit = "Select File to Split";
inline constexpr const char* SelectFirstChunk = "Select 1st File to Join";
// "*.*" would hide names without a dot where the system does not treat it
// as every name.
#ifdef _WIN32
inline constexpr const char* AllFilesFilter = "All files (*.*)";
#else
inline constexpr const char* AllFilesFilter = "All files (*)";
#endif
inline constexpr const char* FirstChunkFilter = "1st files (*.000 *.001 *.1)";

// The progress window before a run names it, and its button. Its status
// lines, the run captions and every message box's caption and text are the
// core's (text/Messages.h).
inline constexpr const char* ProgressCaption = "Dialog";
inline constexpr const char* CancelButton = "Cancel";

// The analysis dialogs; a value label shows its own name until it is filled.
inline constexpr const char* SplitAnalysisCaption = "Split Analyze Result";
inline constexpr const char* JoinAnalysisCaption = "Join Analyze Result";
inline constexpr const char* SplitButton = "Split";
inline constexpr const char* JoinButton = "Join";
inline constexpr const char* CloseButton = "Close";
inline constexpr const char* FileSizeCaption = "File size:";
inline constexpr const char* ChunkSizeCaption = "Chunk size:";
inline constexpr const char* ChunkCountCaption = "Chunk count:";

// The folder dialog.
inline constexpr const char* SelectDirectoryCaption = "Select Directory";
inline constexpr const char* FolderLabel = "&Folder:";
inline constexpr const char* OkButton = "OK";

} // namespace tolvar::app::texts
