#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvar {

// One status line of a run. It is kept as its numbers and formatted only when
// someone shows it, because the engines set it before every 1 KiB block.
struct Status {
    enum class Kind {
        Plain,             // `text` as it stands ("Done", "Cancelled", ...)
        CreatingFile,      // "Creating file #%d..."
        CreatingFileBlock, // "Creating file #%d (%d%% of %1.0n KB)..."
        JoiningFile,       // "Joining file #%d..."
        JoiningFileBlock,  // "Joining file #%d (%d%% of %1.0n KB)..."
    };
    Kind kind = Kind::Plain;
    const char* text = "";     // for Plain: a string with static lifetime
    std::int64_t number = 0;   // chunk number or count
    std::int64_t position = 0; // the bar's position before the block
    std::int64_t maxBytes = 0; // the bar's maximum, shown in KB; the percentage is position of it

    static Status plain(const char* t) { return {Kind::Plain, t, 0, 0, 0}; }
    int percent() const;
    std::string format(std::string_view thousandsSeparator) const;
};

} // namespace tolvar
