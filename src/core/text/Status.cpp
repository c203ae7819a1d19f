#include "text/Status.h"

#include "rules/ProgressRange.h"
#include "text/TextRules.h"

#include <string>

namespace tolvar {

namespace {

std::string withBlock(const char* verb, const Status& s, std::string_view separator) {
    return std::string(verb) + " file #" + std::to_string(s.number) + " (" + std::to_string(s.percent()) + "% of " +
           FormatKB(s.maxBytes, separator) + " KB)...";
}

std::string chunkOnly(const char* verb, const Status& s) {
    return std::string(verb) + " file #" + std::to_string(s.number) + "...";
}

} // namespace

int Status::percent() const {
    return ProgressRange::PercentOf(position, maxBytes);
}

std::string Status::format(std::string_view thousandsSeparator) const {
    switch (kind) {
    case Kind::CreatingFile: return chunkOnly("Creating", *this);
    case Kind::CreatingFileBlock: return withBlock("Creating", *this, thousandsSeparator);
    case Kind::JoiningFile: return chunkOnly("Joining", *this);
    case Kind::JoiningFileBlock: return withBlock("Joining", *this, thousandsSeparator);
    case Kind::Plain: break;
    }
    return text ? std::string(text) : std::string();
}

} // namespace tolvar
