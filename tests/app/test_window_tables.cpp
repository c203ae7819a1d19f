// The windows' texts and layout tables: each control once, each inside its
// window, the accelerators of a tab distinct.
#include "WindowLayouts.h"
#include "WindowTexts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace tolvar::app {
namespace {

using layout::DesignItem;

// `items` is a function pointer, so the table is fetched when the test runs; `client` is the area
// its boxes must stay within.
struct TableCase {
    const char* what;
    std::span<const DesignItem> (*items)();
    layout::DesignSize client;
};

class LayoutTable : public testing::TestWithParam<TableCase> {};

TEST_P(LayoutTable, NamesEachControlOnceInsideTheWindow) {
    const TableCase& c = GetParam();
    std::set<std::string> names;
    for (const DesignItem& item : c.items()) {
        // insert reports false in `second` when the name is already in the set, which is how a
        // control listed twice is found.
        EXPECT_TRUE(names.insert(item.name).second) << item.name;
        EXPECT_GE(item.box.x, 0) << item.name;
        EXPECT_GE(item.box.y, 0) << item.name;
        // The far edge may touch the border: x 10 with width 90 just fits a client width of 100.
        EXPECT_LE(item.box.x + item.box.width, c.client.width) << item.name;
        EXPECT_LE(item.box.y + item.box.height, c.client.height) << item.name;
        // Width 0 and Fit::Text must go together, in both directions. For such an item the
        // right-edge check above covers no more than its x.
        EXPECT_EQ(item.box.width == 0, item.fit == layout::Fit::Text) << item.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LayoutTable,
    testing::Values(TableCase{"Main", &layout::MainWindow, layout::MainClient},
                    TableCase{"Progress", &layout::ProgressWindow, layout::ProgressClient},
                    TableCase{"SplitAnalysis", &layout::SplitAnalysisDialog, layout::SplitAnalysisClient},
                    TableCase{"JoinAnalysis", &layout::JoinAnalysisDialog, layout::JoinAnalysisClient}),
    [](const auto& testInfo) { return std::string(testInfo.param.what); });

// Every control of the main window that shows a text has its place.
TEST(WindowTexts, EveryCaptionedControlHasABox) {
    for (const char* name : {"BtnAnalyze", "BtnRun", "BtnAbout", "BtnExit", "Label1", "Label2", "Label3", "Label4",
                             "Label5", "cb1440", "cb720", "cb1200", "cb360", "cbCustom", "cbCreateBatch",
                             "cbPaddedZero", "cbCreateChecksum", "cbDelete", "gbChunkSize"}) {
        // An unknown name yields an empty caption, as the "nothing" lookup below shows, so a
        // misspelt or missing control fails here.
        EXPECT_STRNE(texts::MainControl(name).caption, "") << name;
        const layout::DesignRect box = layout::MainWindowBox(name);
        // The height is checked and not the width, because a box fitted to its text has width 0 in
        // the table.
        EXPECT_GT(box.height, 0) << name;
    }
    EXPECT_STREQ(texts::MainControl("nothing").caption, "");
    EXPECT_STREQ(texts::MainControl("BtnFileToJoin").description, "Browse for the first chunk to join");
}

// Alt+letter reaches one control per tab (the buttons below the tabs count
// on both).
TEST(WindowTexts, AcceleratorsOfATabDiffer) {
    const char* common[] = {"BtnAnalyze", "BtnRun", "BtnAbout", "BtnExit"};
    // Both sets are kept by hand: a new control with an accelerator is checked only once its name
    // is added to its tab.
    const std::set<std::string> split{"Label1", "Label2",   "cb1440",        "cb720",        "cb1200",
                                      "cb360",  "cbCustom", "cbCreateBatch", "cbPaddedZero", "cbCreateChecksum"};
    const std::set<std::string> join{"Label4", "Label5", "cbDelete"};
    for (const auto* tab : {&split, &join}) {
        // Starts empty for each tab, so the two tabs may use the same letter.
        std::set<char> taken;
        std::set<std::string> names(*tab);
        names.insert(std::begin(common), std::end(common));
        for (const std::string& name : names) {
            const std::string caption = texts::MainControl(name).caption;
            const auto mark = caption.find('&');
            // Has to stop the test: npos + 1 wraps to 0, and the first letter of the caption would
            // be taken for the accelerator.
            ASSERT_NE(mark, std::string::npos) << name;
            // Lower case makes "&A" and "&a" the same key. The cast to unsigned char is needed
            // because tolower is undefined for negative char values.
            const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(caption[mark + 1])));
            EXPECT_TRUE(taken.insert(letter).second) << name << " takes " << letter << " again";
        }
    }
}

} // namespace
} // namespace tolvar::app
