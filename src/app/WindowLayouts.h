#pragma once

#include <span>
#include <string_view>

// Where every control of every window stands, in design pixels: the windows
// are designed at 96 dpi for an 8 pt font of 11 pixels, and a view stretches
// the design where its font needs more room (see the Qt view's DesignLayout).
// One table per window; a control is named by its object name, its box is
// relative to its parent control (a tab page, the chunk size group).
namespace tolvar::app::layout {

struct DesignRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DesignSize {
    int width = 0;
    int height = 0;
};

// How a control's text sets its width.
enum class Fit {
    Box,  // the text must fit the design box
    Text, // a label without a design width: as wide as its text
    Clip, // a fixed box that clips a longer text at the right
};

struct DesignItem {
    const char* name;
    DesignRect box;
    Fit fit = Fit::Box;
};

// The main window: the tab control and the buttons below it, the pages'
// controls and the chunk size group's.
std::span<const DesignItem> MainWindow();
// The design box of `name` in MainWindow(); a zero box when there is none.
DesignRect MainWindowBox(std::string_view name);
inline constexpr DesignSize MainClient{331, 326};
inline constexpr int TabIconSize = 16;
// The pages' controls reach to PageContentRight and PageContentBottom, with
// PageMargin below them and PageLeftMargin mirrored on the right; the tab
// control's own frame adds PageFrame around a page. Below that the Split tab
// has one more OptionRow, for the checksum box.
inline constexpr int PageContentRight = 295;
inline constexpr int PageContentBottom = 241;
inline constexpr int OptionRow = 20;
inline constexpr int PageLeftMargin = 12;
inline constexpr int PageMargin = 8;
inline constexpr int PageFrame = 4;
// Where the window stands before the settings say otherwise (screen pixels).
inline constexpr int DesignLeft = 192;
inline constexpr int DesignTop = 103;
// The spinner's value in the design, before any preset is applied.
inline constexpr int DesignSizeKB = 1440;

// The progress window.
std::span<const DesignItem> ProgressWindow();
inline constexpr DesignSize ProgressClient{394, 57};

// The analysis dialogs: a framed block of "caption: value" rows above a
// confirm and a Close button. A note (the split's refusal) goes below the
// frame, as wide as it, with the frame's top margin above it.
std::span<const DesignItem> SplitAnalysisDialog();
inline constexpr DesignSize SplitAnalysisClient{184, 128};
std::span<const DesignItem> JoinAnalysisDialog();
inline constexpr DesignSize JoinAnalysisClient{186, 110};
// Room in a dialog's title bar for its icon and buttons beside the caption.
inline constexpr int TitleBarRoom = 110;

// The folder dialog is laid out by its toolkit; it opens at this size.
inline constexpr DesignSize FolderDialogSize{360, 420};

} // namespace tolvar::app::layout
