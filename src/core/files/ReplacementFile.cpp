// The parts of ReplacementFile that are the same on every platform.
#include "files/ReplacementFile.h"

#include "files/FileIONative.h"
#include "files/ReplacementFileNames.h"
#include "rules/PathRules.h"

#include <random>

namespace tolvar {

std::string TemporaryNameIn(const std::string& folder) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string name = ".tolvar-";
    for (int i = 0; i < 6; ++i)
        name += Letters[pick(random)];
    name += ".tmp";
    return PathRules::native().combinePath(folder, name);
}

std::string FolderOf(const std::string& path) {
    std::string folder = PathRules::native().folderPart(path);
    return folder.empty() ? std::string(".") : folder;
}

ReplacementFile::~ReplacementFile() {
    discard();
}

void ReplacementFile::finishWriting(bool durable) {
    if (done_)
        return;
    file_.settleSize();
    if (durable)
        file_.sync();
}

// The old file's other names keep seeing it: its content is replaced byte for
// byte, from the complete new content. The room for it is made sure of
// before the first old byte is written over, so that a full disk leaves the
// old content whole.
void ReplacementFile::copyIntoPlace(bool durable) {
    const NativeHandle source = file_.handle();
    std::int64_t size = 0;
    if (const int err = native::SizeOf(source, size))
        ThrowSystemError(FileOperation::Read, file_.path(), err);
    if (const int err = native::Rewind(source))
        ThrowSystemError(FileOperation::Read, file_.path(), err);
    OutputFile target(destination_, OutputFile::Mode::Overwrite);
    target.reserveWhole(size);
    char buffer[1 << 16];
    for (;;) {
        std::size_t got = 0;
        if (const int err = native::Read(source, buffer, sizeof buffer, got))
            ThrowSystemError(FileOperation::Read, file_.path(), err);
        if (got == 0)
            break;
        target.write(buffer, got);
    }
    if (durable)
        target.sync();
    target.close();
}

void ReplacementFile::discard() noexcept {
    if (done_)
        return;
    done_ = true;
    file_ = OutputFile(); // closes the handle; an unnamed file is gone with it
    if (!temporaryName_.empty())
        DeleteFile(temporaryName_);
}

namespace {

void WriteInPlace(const std::string& path, std::string_view content, bool durable) {
    OutputFile file(path);
    file.write(content.data(), content.size());
    if (durable)
        file.sync();
    file.close();
}

bool FolderRefusedNewFile(const Error& error) {
    return error.operation() == FileOperation::Create && error.kind() == FileErrorKind::AccessDenied;
}

} // namespace

void WriteWholeFile(const std::string& path, std::string_view content, const WholeFileOptions& options) {
    const std::string folder = PathRules::native().folderPart(path);
    if (!folder.empty() && !DirectoryExists(folder))
        ForceDirectories(folder); // a failure shows when the file is created
    try {
        ReplacementFile replacement(path);
        replacement.file().write(content.data(), content.size());
        replacement.commit(options.durable);
    } catch (const Error& error) {
        // A folder the user may not add to can still hold a file the user may
        // change; only then, and never after a full disk or any other failure,
        // is the file truncated and written again.
        if (!options.rewriteInPlaceWhenFolderIsClosed || !FolderRefusedNewFile(error) || !FileExists(path) ||
            !CanWriteFile(path))
            throw;
        WriteInPlace(path, content, options.durable);
    }
}

} // namespace tolvar
