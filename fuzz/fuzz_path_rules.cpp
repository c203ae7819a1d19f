// The path rules of both sets: the parts of a path always put it back
// together, a new extension is found again where it was put, a combined
// path splits into its folder and name, and nothing crashes.
#include "FuzzRules.h"
#include "rules/PathRules.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

using namespace tolvar;
using namespace tolvar::fuzz;

namespace {

bool HasDelimiter(const PathRules& rules, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (rules.isDelimiterAt(text, i))
            return true;
    return false;
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

struct Checker {
    const PathRules& rules;
    std::string_view path, folder, name;

    void require(bool holds, const char* what) const {
        if (holds)
            return;
        PrintText("path", path);
        PrintText("folder", folder);
        PrintText("name", name);
        Fail(rules, what);
    }

    void partsOfAPath() const {
        const std::string head = rules.folderPart(path);
        const std::string tail = rules.fileName(path);
        require(head + tail == path, "folderPart + fileName != path");
        require(!HasDelimiter(rules, tail), "fileName holds a delimiter");
        require(head.empty() || rules.isDelimiterAt(path, head.size() - 1), "folderPart does not end at a delimiter");

        const std::string ext = rules.extension(path);
        require(EndsWith(tail, ext), "extension is not the end of the file name");
        require(ext.empty() || (ext.front() == '.' && rules.extension(ext) == ext),
                "extension does not start at its own last dot");
        require(rules.changeExtension(path, ext) == path, "changeExtension(path, extension) != path");
        const std::string stem = rules.changeExtension(path, "");
        require(stem == path.substr(0, path.size() - ext.size()), "changeExtension(path, \"\") is not the stem");
    }

    void newExtension(const std::string& ext) const {
        const std::string stem = rules.changeExtension(path, "");
        const std::string renamed = rules.changeExtension(path, ext);
        require(renamed == stem + ext, "changeExtension is not stem + extension");
        if (EndsInsideCharacter(rules, stem))
            return;
        require(rules.extension(renamed) == ext, "a new extension is not found again");
        require(rules.folderPart(renamed) == rules.folderPart(path), "a new extension moved the folder");
    }

    void combined() const {
        const std::string withDelimiter = rules.withTrailingDelimiter(folder);
        const std::string joined = rules.combinePath(folder, name);
        require(withDelimiter == folder || withDelimiter == std::string(folder) + rules.delimiter(),
                "withTrailingDelimiter changed the folder");
        require(joined == withDelimiter + std::string(name), "combinePath is not folder + delimiter + name");
        if (EndsInsideCharacter(rules, folder))
            return;
        require(rules.isSeparatorAt(withDelimiter, withDelimiter.size() - 1),
                "withTrailingDelimiter does not end in a delimiter");
        if (HasDelimiter(rules, name))
            return;
        require(rules.fileName(joined) == name, "fileName(combinePath(folder, name)) != name");
        require(rules.folderPart(joined) == withDelimiter, "folderPart(combinePath(folder, name)) is not the folder");
    }

    void textRules() const {
        const std::string stripped = StripExtension(path);
        const std::size_t dot = path.rfind('.');
        require(stripped == (dot == std::string_view::npos ? path : path.substr(0, dot)),
                "StripExtension is not everything before the last dot");
        const bool driveAOrB = !path.empty() && (UpperAscii(path[0]) == 'A' || UpperAscii(path[0]) == 'B');
        require(IsSplitFloppy(path) == driveAOrB, "split floppy test");
        require(IsJoinFloppy(path) == (driveAOrB && path.size() >= 2 && path[1] == ':'), "join floppy test");
        require(JoinAnalyzeAllowed(path) == (!path.empty() && !driveAOrB), "join analysis test");
        for (char c : path) {
            const char up = UpperAscii(c);
            require(c >= 'a' && c <= 'z' ? up == c - 'a' + 'A' : up == c, "UpperAscii changed more than a to z");
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const PathRules rules = PickRules(input.ConsumeIntegral<std::uint8_t>());
    const std::string folder = input.ConsumeRandomLengthString(64);
    const std::string name = input.ConsumeRandomLengthString(64);
    const std::string ext = "." + input.ConsumeRandomLengthString(8);
    const std::string path = input.ConsumeRemainingBytesAsString();

    const Checker checker{rules, path, folder, name};
    checker.partsOfAPath();
    if (rules.fileName(ext) == ext && rules.extension(ext) == ext)
        checker.newExtension(ext);
    checker.combined();
    checker.textRules();
    return 0;
}
