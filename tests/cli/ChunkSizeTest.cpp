#include "ChunkSize.h"
#include "CaseNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using tolvar::cli::ParseChunkSizeKB;
using tolvar::cli::PresetChunkKB;

struct SizeCase {
    const char* text;
    std::optional<std::int64_t> kb;
};

class ChunkSizeText : public testing::TestWithParam<SizeCase> {};

std::string SizeCaseName(const testing::TestParamInfo<SizeCase>& info) {
    return tolvar::test::TextCaseName(info.param.text);
}

TEST_P(ChunkSizeText, GivesKiBOrNothing) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(ParseChunkSizeKB(c.text), c.kb) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ChunkSizeText,
    testing::Values(SizeCase{"1413", 1413}, SizeCase{"32", 32}, SizeCase{"31", std::nullopt}, SizeCase{"28800", 28800},
                    SizeCase{"28801", 28801}, // beyond the window's spinner
                    SizeCase{"32K", 32}, SizeCase{"64k", 64}, SizeCase{"31K", std::nullopt},
                    SizeCase{"700M", 700 * 1024}, SizeCase{"1m", 1024}, SizeCase{"4G", 4 * 1024 * 1024},
                    SizeCase{"2147483647G", std::int64_t{2147483647} * 1024 * 1024},
                    SizeCase{"0x40", 64}, // the window's whole-number syntax, hexadecimal included
                    SizeCase{"", std::nullopt}, SizeCase{"K", std::nullopt}, SizeCase{"1.5M", std::nullopt},
                    SizeCase{"-64", std::nullopt}, SizeCase{"0G", std::nullopt}, SizeCase{"64KB", std::nullopt},
                    SizeCase{"64 ", std::nullopt}, SizeCase{"1,413", std::nullopt},
                    SizeCase{"3000000000", std::nullopt}, SizeCase{"abc", std::nullopt}),
    SizeCaseName);

TEST(ChunkSizePreset, NamesTheFloppySizes) {
    EXPECT_EQ(PresetChunkKB("1.44"), 1413);
    EXPECT_EQ(PresetChunkKB("1.2"), 1178);
    EXPECT_EQ(PresetChunkKB("720"), 706);
    EXPECT_EQ(PresetChunkKB("360"), 353);
    EXPECT_EQ(PresetChunkKB(tolvar::cli::DefaultPreset), 1413);
    EXPECT_EQ(PresetChunkKB("1440"), std::nullopt);
    EXPECT_EQ(PresetChunkKB(""), std::nullopt);
}

} // namespace
