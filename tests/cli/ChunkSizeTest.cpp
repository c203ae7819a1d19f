/*
 * Checks three ways to arrive at a chunk size in bytes: a typed size with an optional unit, a
 * named preset, and a file divided into equal parts. Typed sizes and equal parts give either the
 * bytes or the text of a refusal, and the tests compare that text in full; an unknown preset gives
 * nothing. Most checks are rows of tables, so a new case is usually one more row. The remaining
 * tests tie the presets to the capacity of their media and pin one refusal message.
 */
#include "ChunkSize.h"
#include "CaseNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

namespace {

using tolvar::cli::EqualPartBytes;
using tolvar::cli::ParseChunkSize;
using tolvar::cli::PresetChunkBytes;

// Typed as 64 bits so that products with these constants do not overflow int, as 4 * GiB would.
constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = KiB * 1024;
constexpr std::int64_t GiB = MiB * 1024;
// Given for a well-formed number outside the range, whereas Syntax is for text that is no size at
// all. Both are compared word for word, so a change of wording has to be made here too.
const std::string Limits = "a chunk holds at least 32 KiB (32,768 bytes) and at most 1 PiB";
const std::string Syntax = "SIZE is a number with an optional unit, such as 1413 (KiB), 64K, 1.5M, 700MB or 4G";

struct SizeCase {
    const char* text;
    std::variant<std::int64_t, std::string> result; // bytes, or the reason it is refused
};

class ChunkSizeText : public testing::TestWithParam<SizeCase> {};

// GoogleTest needs unique case names of letters, digits and underscores, which texts such as
// "$1A", "64 " or "" are not, so they go through the shared helper.
std::string SizeCaseName(const testing::TestParamInfo<SizeCase>& info) {
    return tolvar::test::TextCaseName(info.param.text);
}

TEST_P(ChunkSizeText, GivesBytesOrTheReason) {
    const SizeCase& c = GetParam();
    // The quotes in the failure text make an empty input or a trailing blank visible.
    EXPECT_EQ(ParseChunkSize(c.text), c.result) << '"' << c.text << '"';
}

// Some rows sit right at an edge. "32KB" is 32,000 bytes and too small, while "32.768KB" is
// exactly the 32,768 allowed. "1024T" is 1 PiB and accepted, "1025T" is refused. "0.1M" is
// 104,857.6 bytes and loses the fraction. A number too long for 64 bits still counts as out of
// range and not as bad syntax.
INSTANTIATE_TEST_SUITE_P(Sizes, ChunkSizeText,
                         testing::Values(
                             // A bare number counts KiB, in the window's whole-number syntax (hexadecimal included).
                             SizeCase{"1413", 1413 * KiB}, SizeCase{"32", 32 * KiB}, SizeCase{"31", Limits},
                             SizeCase{"28801", 28801 * KiB}, // beyond the window's spinner
                             SizeCase{"0x40", 64 * KiB}, SizeCase{"0xFF", 255 * KiB}, SizeCase{"$1A", Limits},
                             SizeCase{"3000000000", std::int64_t{3000000000} * KiB}, SizeCase{"-64", Limits},
                             SizeCase{"0", Limits}, SizeCase{"1.5", Limits},
                             // Binary units, in either case and either spelling.
                             SizeCase{"32K", 32 * KiB}, SizeCase{"64k", 64 * KiB}, SizeCase{"31K", Limits},
                             SizeCase{"16K", Limits}, SizeCase{"700M", 700 * MiB}, SizeCase{"700MiB", 700 * MiB},
                             SizeCase{"1m", MiB}, SizeCase{"4G", 4 * GiB}, SizeCase{"4gib", 4 * GiB},
                             SizeCase{"1T", 1024 * GiB}, SizeCase{"1TiB", 1024 * GiB},
                             SizeCase{"1024T", 1024 * 1024 * GiB}, SizeCase{"1025T", Limits},
                             SizeCase{"2147483647G", Limits}, SizeCase{"99999999999999999999999G", Limits},
                             // Decimal units.
                             SizeCase{"64KB", 64000}, SizeCase{"700MB", 700000000}, SizeCase{"4.7GB", 4700000000},
                             SizeCase{"1TB", 1000000000000}, SizeCase{"32KB", Limits}, SizeCase{"32.768KB", 32768},
                             // Fractions, a fraction of a byte dropped.
                             SizeCase{"1.5M", 3 * MiB / 2}, SizeCase{"0.5G", GiB / 2}, SizeCase{".5M", MiB / 2},
                             SizeCase{"1.M", MiB}, SizeCase{"1.0000001M", MiB}, SizeCase{"0.1M", 104857},
                             // No size at all.
                             SizeCase{"", Syntax}, SizeCase{"K", Syntax}, SizeCase{"M.", Syntax},
                             SizeCase{".M", Syntax}, SizeCase{"0G", Limits}, SizeCase{"64 ", Syntax},
                             SizeCase{"1,413", Syntax}, SizeCase{"1.2.3M", Syntax}, SizeCase{"64X", Syntax},
                             SizeCase{"64KK", Syntax}, SizeCase{"abc", Syntax}, SizeCase{"1e6", Syntax}),
                         SizeCaseName);

// No value in `bytes` means that the name is not a preset.
struct PresetCase {
    const char* name;
    std::optional<std::int64_t> bytes;
};

class ChunkSizePreset : public testing::TestWithParam<PresetCase> {};

TEST_P(ChunkSizePreset, GivesItsSize) {
    EXPECT_EQ(PresetChunkBytes(GetParam().name), GetParam().bytes);
}

// Names match exactly: "FAT32" in capitals and "1440" without the point are unknown, as is the
// empty name.
INSTANTIATE_TEST_SUITE_P(Presets, ChunkSizePreset,
                         testing::Values(PresetCase{"1.44", 1413 * KiB}, PresetCase{"1.2", 1178 * KiB},
                                         PresetCase{"720", 706 * KiB}, PresetCase{"360", 353 * KiB},
                                         PresetCase{"fat32", std::int64_t{4294963200}}, PresetCase{"cd", 734003200},
                                         PresetCase{"dvd", std::int64_t{4697620480}}, PresetCase{"email", 17825792},
                                         PresetCase{"1440", std::nullopt}, PresetCase{"FAT32", std::nullopt},
                                         PresetCase{"", std::nullopt}),
                         [](const testing::TestParamInfo<PresetCase>& caseInfo) {
                             return tolvar::test::TextCaseName(caseInfo.param.name);
                         });

// DefaultPreset is a name and not a size, so this also fails if that name stops being a known
// preset.
TEST(ChunkSizePreset, TheDefaultIsTheLargestFloppy) {
    EXPECT_EQ(PresetChunkBytes(tolvar::cli::DefaultPreset), 1413 * KiB);
}

TEST(ChunkSizePreset, MediaPresetsFitTheirMedia) {
    EXPECT_LT(*PresetChunkBytes("fat32"), 4 * GiB);                    // FAT32: at most 4 GiB - 1
    // 4,294,963,200 is 4 GiB less 4,096: the last multiple of a 4 KiB cluster below the limit.
    EXPECT_EQ(*PresetChunkBytes("fat32") % (4 * KiB), 0);              // in whole clusters
    // 360,000 sectors of 2,048 bytes are 737,280,000 bytes; the preset's 734,003,200 leaves some
    // room for the file system.
    EXPECT_LT(*PresetChunkBytes("cd"), std::int64_t{360000} * 2048);   // 80-minute CD-R
    EXPECT_LT(*PresetChunkBytes("dvd"), std::int64_t{2295104} * 2048); // DVD±R single layer
    const std::int64_t email = *PresetChunkBytes("email");
    // 57 bytes become 76 characters plus CR LF, 78 in all. 17,825,792 bytes need 312,734 such
    // lines, rounded up, which makes 24,393,252 bytes, below the 25,000,000 tested for.
    EXPECT_LT((email + 56) / 57 * 78, 25000000); // base64 in lines of 76 characters and CR LF
}

struct PartsCase {
    std::int64_t fileSize;
    std::int64_t parts;
    std::optional<std::int64_t> bytes; // nothing: refused
};

class EqualParts : public testing::TestWithParam<PartsCase> {};

TEST_P(EqualParts, MakeExactlyThatManyParts) {
    const PartsCase& c = GetParam();
    const auto result = EqualPartBytes(c.fileSize, c.parts);
    // A refused row checks just that a reason came back, and returns because there is no size to
    // go on with; the wording is tested separately below.
    if (!c.bytes) {
        EXPECT_TRUE(std::holds_alternative<std::string>(result));
        return;
    }
    // The extra parentheses keep the comma of the template arguments from splitting the macro's
    // arguments.
    ASSERT_EQ(result, (std::variant<std::int64_t, std::string>(*c.bytes)));
    const std::int64_t part = *c.bytes;
    // Division rounded up gives the number of chunks the file really makes. For 7 MiB + 1 in parts
    // of 1 MiB + 1 it is 7, the last chunk being shorter.
    EXPECT_EQ((c.fileSize + part - 1) / part, c.parts);
}

// The part size is rounded up, which decides the cases near the minimum: 7 * 32 KiB - 1 still
// gives 32,768, but 7 * 32 KiB - 7 divides evenly into 32,767 and is refused. An empty file and
// zero parts are refused as well.
INSTANTIATE_TEST_SUITE_P(Parts, EqualParts,
                         testing::Values(PartsCase{7 * MiB, 7, MiB}, PartsCase{7 * MiB + 1, 7, MiB + 1},
                                         PartsCase{7 * MiB - 1, 7, MiB}, PartsCase{MiB, 1, MiB},
                                         PartsCase{7 * 32 * KiB, 7, 32 * KiB}, PartsCase{7 * 32 * KiB - 1, 7, 32 * KiB},
                                         PartsCase{7 * 32 * KiB - 7, 7, std::nullopt}, PartsCase{0, 3, std::nullopt},
                                         PartsCase{MiB, 0, std::nullopt},
                                         // 65,535 parts of 32 KiB and one byte would fill the file after 65,534
                                         PartsCase{65535 * 32 * KiB + 1, 65535, std::nullopt}));

// 100,000 / 7 is 14,285.7; the message names the size rounded up, 14,286.
TEST(EqualParts, SayWhyTheyAreRefused) {
    EXPECT_EQ(
        EqualPartBytes(100000, 7),
        (std::variant<std::int64_t, std::string>(
            "each of 7 parts would hold 14286 bytes, less than the 32 KiB (32,768 bytes) a chunk holds at least")));
}

} // namespace
