/*
 * Holds the parts of the test support that need no template: filters over the statuses a
 * RecordingHost collected, a callback that acts at one chosen call, and small helpers for
 * requests, programs and text.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <memory>

namespace tolvar::test {

std::vector<std::string> RecordingHost::statusesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& s : statuses)
        if (s.rfind(prefix, 0) == 0)
            out.push_back(s);
    return out;
}

std::vector<int> RecordingHost::percentsOf(const std::string& prefix) const {
    std::vector<int> out;
    // stoi stops at the percent sign, so "(40% of 2 KB)" gives 40. A status without a number after
    // its first "(" makes it throw.
    for (const auto& s : statusesStartingWith(prefix))
        out.push_back(std::stoi(s.substr(s.find('(') + 1)));
    return out;
}

std::function<void(RecordingHost&)> AtCall(int call, std::function<void()> action) {
    // std::function copies its target, so the counter is shared: copies of the callback count on
    // together instead of each starting at 0.
    auto calls = std::make_shared<int>(0);
    return [=](RecordingHost&) {
        if (++*calls == call)
            action();
    };
}

SplitRequest SplitOf(const std::string& source, const std::string& destFolder, SplitOptions options) {
    SplitRequest r;
    r.source = source;
    r.destFolder = destFolder;
    r.chunkKB = options.chunkKB;
    r.padded = options.padded;
    r.createBatch = options.batch;
    r.createChecksum = options.checksum;
    r.recovery = options.recovery;
    return r;
}

bool HasProgram(const std::string& program) {
    return std::system((program + " --version >/dev/null 2>&1").c_str()) == 0;
}

bool StartsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

std::string JoinLines(const std::vector<std::string>& lines, const std::string& lineEnd) {
    std::string text;
    for (const auto& line : lines)
        text += line + lineEnd;
    return text;
}

} // namespace tolvar::test
