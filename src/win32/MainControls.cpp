/*
 * Holds the fixed table of the main window's controls and answers lookups in it by name. A name
 * leads to an ID and the ID leads through GetDlgItem to the live window, so this table ties the
 * names used in the window code to the system's control IDs. The table is constant and lookups may
 * come in any order, but a handle is found only once the window has made its controls with these
 * IDs.
 */
#include "MainControls.h"

#include <algorithm>
#include <iterator>

namespace tolvar::win32 {

namespace {

// IDs are nonzero because 0 means "not found". The radio buttons hold the unbroken run 1110 to
// 1114, which CheckRadioButton needs as a range.
const MainControl Controls[] = {
    {"PageControl1", 1000, Kind::Tabs, Place::Window},
    // The Split tab.
    {"Bevel1", 1100, Kind::Frame, Place::SplitPage},
    {"Label1", 1101, Kind::Label, Place::SplitPage},
    {"edFileToSplit", 1102, Kind::Edit, Place::SplitPage},
    {"BtnFileToSplit", 1103, Kind::Browse, Place::SplitPage},
    {"Label2", 1104, Kind::Label, Place::SplitPage},
    {"edDestFolderSplit", 1105, Kind::Edit, Place::SplitPage},
    {"BtnDestFolderSplit", 1106, Kind::Browse, Place::SplitPage},
    {"gbChunkSize", 1107, Kind::Group, Place::SplitPage},
    {"cb1440", 1110, Kind::FirstRadio, Place::ChunkGroup},
    {"cb720", 1111, Kind::Radio, Place::ChunkGroup},
    {"cb1200", 1112, Kind::Radio, Place::ChunkGroup},
    {"cb360", 1113, Kind::Radio, Place::ChunkGroup},
    {"cbCustom", 1114, Kind::Radio, Place::ChunkGroup},
    {"edSize", 1115, Kind::NumberEdit, Place::ChunkGroup},
    {"UpDown1", 1116, Kind::UpDown, Place::ChunkGroup},
    {"Label3", 1117, Kind::Label, Place::ChunkGroup},
    {"cbCreateBatch", 1120, Kind::FirstCheck, Place::SplitPage},
    {"cbPaddedZero", 1121, Kind::Check, Place::SplitPage},
    {"cbCreateChecksum", 1122, Kind::Check, Place::SplitPage},
    // The Join tab.
    {"Bevel2", 1200, Kind::Frame, Place::JoinPage},
    {"Label4", 1201, Kind::Label, Place::JoinPage},
    {"edFileToJoin", 1202, Kind::Edit, Place::JoinPage},
    {"BtnFileToJoin", 1203, Kind::Browse, Place::JoinPage},
    {"Label5", 1204, Kind::Label, Place::JoinPage},
    {"edDestFolderJoin", 1205, Kind::Edit, Place::JoinPage},
    {"BtnDestFolderJoin", 1206, Kind::Browse, Place::JoinPage},
    {"cbDelete", 1207, Kind::FirstCheck, Place::JoinPage},
    // Below the tabs.
    {"BtnAnalyze", 1300, Kind::Command, Place::Window},
    {"BtnRun", 1301, Kind::Command, Place::Window},
    {"BtnAbout", 1302, Kind::Command, Place::Window},
    {"BtnExit", 1303, Kind::Command, Place::Window},
};

} // namespace

// The span views static data, so pointers to its entries stay valid after the call.
std::span<const MainControl> MainControls() {
    return Controls;
}

// Compares the text exactly, case included: "BtnRun" gives 1301 and "btnrun" gives 0.
int MainControlId(std::string_view name) {
    const auto* found = std::find_if(std::begin(Controls), std::end(Controls),
                                     [name](const MainControl& control) { return control.name == name; });
    return found == std::end(Controls) ? 0 : found->id;
}

// Null for an unknown name, and also for a known one whose control has not been created yet.
HWND FindMainControl(HWND window, std::string_view name) {
    const int id = MainControlId(name);
    return id ? GetDlgItem(window, id) : nullptr;
}

} // namespace tolvar::win32
