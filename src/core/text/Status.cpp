/*
 * Turns the numbers held in a Status into the line a user reads, at the moment it is asked for.
 * The kind picks the verb and decides between the short form and the one with percentage and size;
 * Plain leaves the switch for the stored text.
 */
#include "text/Status.h"

#include "rules/ProgressRange.h"
#include "text/Messages.h"
#include "text/TextRules.h"

#include <string>

namespace tolvar {

namespace {

std::string withBlock(const char* verb, const Status& s, std::string_view separator) {
    return messages::ChunkBlockStatus(verb, s.number, s.percent(), FormatKB(s.maxBytes, separator));
}

} // namespace

int Status::percent() const {
    return ProgressRange::PercentOf(position, maxBytes);
}

std::string Status::format(std::string_view thousandsSeparator) const {
    switch (kind) {
    case Kind::CreatingFile: return messages::ChunkStatus(messages::CreatingVerb, number);
    case Kind::CreatingFileBlock: return withBlock(messages::CreatingVerb, *this, thousandsSeparator);
    case Kind::JoiningFile: return messages::ChunkStatus(messages::JoiningVerb, number);
    case Kind::JoiningFileBlock: return withBlock(messages::JoiningVerb, *this, thousandsSeparator);
    case Kind::Plain: break;
    }
    // A null text gives an empty line, because a std::string must not be built from a null
    // pointer.
    return text ? std::string(text) : std::string();
}

} // namespace tolvar
