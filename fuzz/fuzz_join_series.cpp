// The join's series rule: from any first chunk the names of the series keep
// its folder and stem and differ only in their number, the joined file's
// temporary name is never a member, and the joined file is one only in the
// case the join engine refuses.
#include "FuzzRules.h"
#include "rules/ChunkNames.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

using namespace tolvar;
using namespace tolvar::fuzz;

namespace {

struct Checker {
    const PathRules& rules;
    std::string_view firstChunk, destFolder;

    void require(bool holds, const char* what) const {
        if (holds)
            return;
        PrintText("firstChunk", firstChunk);
        PrintText("destFolder", destFolder);
        Fail(rules, what);
    }
};

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The join writes into "." + name + ".tolvar-NNNNNN.tmp" beside the output.
std::string TemporaryName(const PathRules& rules, const std::string& output, unsigned number) {
    return rules.folderPart(output) + "." + rules.fileName(output) + ".tolvar-" + std::to_string(number % 1000000) +
           ".tmp";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const PathRules rules = PickRules(input.ConsumeIntegral<std::uint8_t>());
    const auto number = input.ConsumeIntegralInRange<std::int64_t>(0, 2'000'000);
    const auto tempNumber = input.ConsumeIntegral<unsigned>();
    const std::string destFolder = input.ConsumeRandomLengthString(64);
    const std::string firstChunk = input.ConsumeRemainingBytesAsString();
    const Checker check{rules, firstChunk, destFolder};

    const ChunkSeries series = ChunkSeries::of(rules, firstChunk);
    const std::string ext = rules.extension(firstChunk);
    check.require(series.padded == (ext != ".1"), "style is not chosen by the extension");
    check.require(series.firstNumber == (ext == ".000" ? 0 : 1), "first number is not chosen by the extension");

    const std::string stem = rules.changeExtension(firstChunk, "");
    const std::string first = series.nameOf(rules, series.firstNumber);
    check.require(rules.folderPart(first) == rules.folderPart(firstChunk), "first name moved to another folder");
    check.require(first.substr(0, stem.size()) == stem, "first name lost the stem");
    check.require(first == stem + "." + FormatChunkNumber(series.firstNumber, series.padded),
                  "first name is not stem + first number");
    if (ext == ".1" || ext == ".000" || ext == ".001")
        check.require(first == firstChunk, "the named first chunk is not the series' first");

    const std::string member = series.nameOf(rules, number);
    const std::string digits = FormatChunkNumber(number, series.padded);
    check.require(member == stem + "." + digits, "member name is not stem + number");
    check.require(AllDigits(digits) && (series.padded ? digits.size() >= 3 : digits == std::to_string(number)),
                  "number is not written in the series' style");
    if (!EndsInsideCharacter(rules, stem)) {
        check.require(rules.extension(member) == "." + digits, "a member's number is not its extension");
        // A padded series may be picked through any member; a plain one only through ".1".
        if (series.padded)
            check.require(ChunkSeries::of(rules, member).nameOf(rules, number) == member,
                          "a padded member does not name itself in the series it starts");
    }

    const std::string output = JoinOutputPath(rules, destFolder, firstChunk);
    const std::string temp = TemporaryName(rules, output, tempNumber);
    check.require(rules.extension(temp) == ".tmp", "temporary name has no .tmp extension");
    check.require(temp != member && temp != first, "temporary name is a member of the series");
    // The joined file is named up to the last dot anywhere in the path, so a
    // first chunk whose own name has no dot ("y.001.b/y") can name a member
    // ("y.001.b/y.001") as the joined file; the join engine refuses to run
    // then. Where the name has a dot, the two can never meet.
    if (output == member || output == first)
        check.require(rules.fileName(firstChunk).find('.') == std::string::npos,
                      "joined file is a member of its own series, though the first chunk's name has a dot");
    return 0;
}
