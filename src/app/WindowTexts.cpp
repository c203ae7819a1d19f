/*
 * Keeps the main window's control texts in one constant table and finds an entry by its object
 * name, in a linear search from the top. The result is a reference to static data, so a view may
 * hold on to it and to the strings in it for as long as the program runs.
 */
#include "WindowTexts.h"

#include <algorithm>
#include <iterator>

namespace tolvar::app::texts {

namespace {

const ControlText MainControls[] = {
    {"BtnAnalyze", "A&nalyze", ""},
    {"BtnRun", "&Run", ""},
    {"BtnAbout", "&About", ""},
    {"BtnExit", "E&xit", ""},
    // The Split tab.
    {"Label1", "&File to split:", ""},
    {"BtnFileToSplit", "...", "Browse for the file to split"},
    {"Label2", "Destination &directory for splitted files:", ""},
    {"BtnDestFolderSplit", "...", "Browse for the destination folder of the chunks"},
    {"gbChunkSize", " Chunk Size ", ""},
    {"cb1440", "1.&44 MB (3.5\" FD-HD)", ""},
    {"cb720", "&720 KB (3.5\" FD-DD)", ""},
    {"cb1200", "1.&2 MB (5\u00bc\" FD-HD)", ""},
    {"cb360", "&360 KB (5\u00bc\" FD-DD)", ""},
    {"cbCustom", "C&ustom:", ""},
    {"edSize", "", "Custom chunk size in KB"},
    {"UpDown1", "", "Custom chunk size in KB"},
    {"Label3", "KB", ""},
    {"cbCreateBatch", "Create &batch file for joining from command prompt", ""},
    {"cbPaddedZero", "Use padded &zero in file extension (ex: bigfile.zip.001)", ""},
    {"cbCreateChecksum", "Create &checksum file (SHA-256)", ""},
    // The Join tab.
    {"Label4", "&1st file to join:", ""},
    {"BtnFileToJoin", "...", "Browse for the first chunk to join"},
    {"Label5", "Destination &directory for joined file:", ""},
    {"BtnDestFolderJoin", "...", "Browse for the destination folder of the joined file"},
    {"cbDelete", "D&elete splitted files after joined", ""},
};

// The answer for an unknown name. Its texts are empty strings, not null pointers, so a caller can
// pass them on without a test.
const ControlText NoText{"", "", ""};

} // namespace

const ControlText& MainControl(std::string_view name) {
    // With a string_view on one side, == compares the characters, case included: "BtnRun" is
    // found, "btnrun" is not.
    const auto* found = std::find_if(std::begin(MainControls), std::end(MainControls),
                                     [name](const ControlText& control) { return control.name == name; });
    return found == std::end(MainControls) ? NoText : *found;
}

} // namespace tolvar::app::texts
