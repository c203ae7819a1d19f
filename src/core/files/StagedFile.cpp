// The parts of StagedFile that are the same on every platform.
#include "files/StagedFile.h"

#include "rules/PathRules.h"

namespace tolvar {

std::string StagedFile::stagingNameOf(const std::string& target) {
    const PathRules& rules = PathRules::native();
    return rules.folderPart(target) + "." + rules.fileName(target) + ".tolvar-tmp";
}

StagedFile::~StagedFile() {
    discard();
}

void StagedFile::discard() noexcept {
    if (placed_ || discarded_)
        return;
    discarded_ = true;
    file_ = OutputFile(); // on Windows this alone deletes it
    DeleteFile(staging_);
}

} // namespace tolvar
