// The parts of StagedFile that are the same on every platform.
#include "files/StagedFile.h"

#include "rules/PathRules.h"

namespace tolvar {

// The name keeps its length, so it fits wherever the file's own name fits.
std::string StagedFile::stagingNameOf(const std::string& target) {
    const PathRules& rules = PathRules::native();
    const std::string folder = rules.folderPart(target);
    std::string name = rules.fileName(target);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        name += '~';
    else
        name[dot] = '~';
    return folder + name;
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
