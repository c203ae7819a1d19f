/*
 * Holds the fixed positions and sizes of the controls in the main window, the progress window and
 * the two analysis dialogs, as constant tables of a name, a box and, where needed, a fit. Callers
 * get a whole table as a span, or one main window box by its name. The tables are never written
 * and last as long as the program, so a returned span stays valid. Names are unique only within a
 * table: Label1 stands in three of them with different boxes.
 */
#include "WindowLayouts.h"

#include <algorithm>
#include <iterator>

namespace tolvar::app::layout {

namespace {

// Edits end one pixel before the "..." button beside them, so nothing overlaps.
const DesignItem MainItems[] = {
    {"PageControl1", {8, 8, 315, 277}},
    {"BtnAnalyze", {8, 294, 75, 25}},
    {"BtnRun", {88, 294, 75, 25}},
    {"BtnAbout", {168, 294, 75, 25}},
    {"BtnExit", {248, 294, 75, 25}},
    // The Split tab.
    {"Label1", {12, 12, 0, 13}, Fit::Text},
    {"edFileToSplit", {12, 28, 262, 21}},
    {"BtnFileToSplit", {274, 28, 21, 21}},
    {"Label2", {12, 56, 0, 13}, Fit::Text},
    {"edDestFolderSplit", {12, 72, 262, 21}},
    {"BtnDestFolderSplit", {274, 72, 21, 21}},
    {"gbChunkSize", {12, 100, 283, 93}},
    {"cb1440", {12, 20, 129, 17}},
    {"cb720", {144, 20, 125, 17}},
    {"cb1200", {12, 40, 129, 17}},
    {"cb360", {144, 40, 125, 17}},
    {"cbCustom", {12, 61, 64, 17}},
    {"edSize", {76, 60, 65, 21}},
    {"UpDown1", {141, 60, 15, 21}},
    {"Label3", {164, 65, 0, 13}, Fit::Text},
    {"cbCreateBatch", {12, 204, 265, 17}},
    {"cbPaddedZero", {12, 224, 281, 17}},
    {"cbCreateChecksum", {12, 244, 281, 17}},
    // The Join tab.
    {"Label4", {12, 12, 0, 13}, Fit::Text},
    {"edFileToJoin", {12, 28, 262, 21}},
    {"BtnFileToJoin", {274, 28, 21, 21}},
    {"Label5", {12, 56, 0, 13}, Fit::Text},
    {"edDestFolderJoin", {12, 72, 262, 21}},
    {"BtnDestFolderJoin", {274, 72, 21, 21}},
    {"cbDelete", {12, 224, 173, 17}},
};

// The text and the bar share the right edge 8 + 293 = 301, which leaves 10 pixels before the
// button at 311.
const DesignItem ProgressItems[] = {
    {"txtProgress", {8, 8, 293, 13}, Fit::Clip},
    {"ProgressBar1", {8, 24, 293, 16}},
    {"CancelBtn", {311, 24, 75, 25}},
};

// A row's caption starts at x 20 and ends 8 pixels before its value at 92;
// the value reaches to 4 pixels before the frame's right edge.
const DesignItem SplitAnalysisItems[] = {
    {"Bevel1", {8, 8, 169, 77}},         {"Label1", {20, 20, 64, 13}},       {"txtFileSize", {92, 20, 81, 13}},
    {"Label3", {20, 40, 64, 13}},        {"txtChunkSize", {92, 40, 81, 13}}, {"Label5", {20, 60, 64, 13}},
    {"txtChunkCount", {92, 60, 81, 13}}, {"BtnSplit", {15, 96, 75, 25}},     {"BtnClose", {95, 96, 75, 25}},
};

// One row fewer than the split table, at the same 20 pixel step: the frame is 57 high instead of
// 77, and the buttons sit at 76 instead of 96.
const DesignItem JoinAnalysisItems[] = {
    {"Bevel1", {8, 8, 169, 57}},    {"Label5", {20, 20, 64, 13}},      {"txtChunkCount", {92, 20, 81, 13}},
    {"Label1", {20, 40, 64, 13}},   {"txtFileSize", {92, 40, 81, 13}}, {"BtnJoin", {15, 76, 75, 25}},
    {"BtnClose", {95, 76, 75, 25}},
};

} // namespace

std::span<const DesignItem> MainWindow() {
    return MainItems;
}

// Searches from the top and returns a copy of the first match's box. An unknown or misspelt name
// raises no error but gives a default DesignRect, so renaming an entry means changing its callers
// too.
DesignRect MainWindowBox(std::string_view name) {
    const auto* found = std::find_if(std::begin(MainItems), std::end(MainItems),
                                     [name](const DesignItem& item) { return item.name == name; });
    return found == std::end(MainItems) ? DesignRect{} : found->box;
}

std::span<const DesignItem> ProgressWindow() {
    return ProgressItems;
}

std::span<const DesignItem> SplitAnalysisDialog() {
    return SplitAnalysisItems;
}

std::span<const DesignItem> JoinAnalysisDialog() {
    return JoinAnalysisItems;
}

} // namespace tolvar::app::layout
