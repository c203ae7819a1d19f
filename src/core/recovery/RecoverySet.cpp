/*
 * Brings a damaged series back from its PAR2 files in three stages, each feeding the next. Loading
 * scans the files and gathers their intact packets into a LoadedSet; checking compares the chunks
 * on disk with that description by size and MD5; rebuilding solves for the lost slices and writes
 * them out. A chunk is tied to its description by its index in the set's file list, which also
 * fixes the numbering of the input slices, so that list must keep its order between the stages.
 * The check's own list is sorted for display and leads back through ChunkState::file.
 */
#include "recovery/RecoverySet.h"

#include "Error.h"
#include "files/FileIO.h"
#include "files/ReplacementFile.h"
#include "recovery/GaloisField.h"
#include "recovery/Par2Scan.h"
#include "recovery/RecoveryFiles.h"
#include "recovery/RecoveryMatrix.h"
#include "recovery/RecoveryPlan.h"
#include "recovery/StripedSum.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace tolvar::recovery {

namespace {

// Both separators count, so "a/b\x.001" gives "x.001"; a path without one is returned whole.
std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the closing separator, so that a file name can be appended directly: "a/x.par2" gives
// "a/". A bare name gives an empty folder, and the joined path then stays relative.
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Copies 16 bytes without a bounds check; the caller must have made sure that the body reaches to
// at + 16.
Md5Hash HashAt(std::string_view body, std::size_t at) {
    Md5Hash hash;
    std::memcpy(hash.data(), body.data() + at, hash.size());
    return hash;
}

// The packets of every file, gathered by what they describe.
struct Gathered {
    // Its set ID and slice size decide which other packets are accepted, so nothing is gathered
    // before it is found.
    std::optional<ScannedPacket> main;
    std::map<Md5Hash, std::string> descriptions; // file ID -> FileDesc body
    std::map<Md5Hash, std::string> checksums;    // file ID -> IFSC body
    std::map<std::uint32_t, RecoverySliceAt> recovery;
};

// The body is an 8-byte slice size, a 4-byte file count and 16 bytes of file ID per file: 3 files
// need 12 + 48 = 60 bytes. The length is tested first because the reads after it rely on it, and
// the count is widened to 64 bits so that 16 * count cannot overflow. A PAR2 set ID is the MD5 of
// this body, which ties the packet to its set.
bool ValidMain(const ScannedPacket& packet) {
    if (packet.body.size() < 12 || Md5Of(packet.body) != packet.setId)
        return false;
    const std::uint64_t count = GetU32(packet.body, 8);
    return GetU64(packet.body, 0) > 0 && GetU64(packet.body, 0) % 4 == 0 && packet.body.size() >= 12 + 16 * count;
}

// The first valid main packet settles the set for all later calls, and packets with another set ID
// are passed over. The same packets are repeated across volumes; emplace keeps the first copy, so
// gathering a file twice changes nothing.
void Gather(const std::string& path, const ScannedFile& scanned, Gathered& into) {
    for (const ScannedPacket& packet : scanned.packets)
        if (packet.type == PacketType::Main && !into.main && ValidMain(packet))
            into.main = packet;
    if (!into.main)
        return;
    for (const ScannedPacket& packet : scanned.packets) {
        if (packet.setId != into.main->setId)
            continue; // another set's, or an older one's
        // 56 bytes are the fixed part of a description: file ID, MD5, MD5 of the first 16 KiB (16
        // bytes each) and the 8-byte length. The name follows.
        if (packet.type == PacketType::FileDescription && packet.body.size() >= 56)
            into.descriptions.emplace(HashAt(packet.body, 0), packet.body);
        else if (packet.type == PacketType::SliceChecksums && packet.body.size() >= 16)
            into.checksums.emplace(HashAt(packet.body, 0), packet.body);
        else if (packet.type == PacketType::RecoverySlice && packet.bodyBytes == 4 + GetU64(into.main->body, 0) &&
                 packet.body.size() == 4)
            into.recovery.emplace(GetU32(packet.body, 0),
                                  RecoverySliceAt{path, packet.bodyOffset + 4, GetU32(packet.body, 0)});
    }
}

// Joins the description and the slice checksums of one file ID. A missing description is fatal,
// since without name and length the chunk can be neither found nor numbered; missing checksums are
// not.
SourceFile DescribedFile(const Md5Hash& id, const Gathered& gathered, const std::string& indexPath,
                         std::uint64_t sliceSize) {
    const auto description = gathered.descriptions.find(id);
    if (description == gathered.descriptions.end())
        throw Error("The recovery files \"" + indexPath +
                    "\" and its volumes lack the description of a chunk: they are too damaged to use.");
    const std::string& body = description->second;
    SourceFile file;
    file.id = id;
    file.hash = HashAt(body, 16);
    file.hashFirst16k = HashAt(body, 32);
    file.length = GetU64(body, 48);
    file.name = body.substr(56);
    // PAR2 pads names with zero bytes to a multiple of 4, so "x.001" is stored as 8 bytes; the
    // name ends at the first zero.
    file.name.erase(std::find(file.name.begin(), file.name.end(), '\0'), file.name.end());
    const auto checks = gathered.checksums.find(id);
    // Rounds up: 2500 bytes in slices of 1000 make 3. The checksum list must then be exactly 16 +
    // 20 * 3 = 76 bytes, an MD5 and a CRC-32 per slice; a list of another size is ignored and
    // file.slices stays empty.
    const std::uint64_t slices = (file.length + sliceSize - 1) / sliceSize;
    if (checks != gathered.checksums.end() && checks->second.size() == 16 + 20 * slices)
        for (std::uint64_t s = 0; s < slices; ++s)
            file.slices.push_back({HashAt(checks->second, 16 + 20 * s), GetU32(checks->second, 16 + 20 * s + 16)});
    // The name is later joined to the set's folder for reading, renaming and writing, so it has to
    // denote an entry directly in that folder.
    if (file.name.empty() || file.name.find_first_of("/\\") != std::string::npos || file.name == "." ||
        file.name == "..")
        throw Error("The recovery files \"" + indexPath + "\" name a chunk \"" + file.name +
                    "\" that is no file name beside them.");
    return file;
}

// Comparing lengths first puts "x.9" before "x.10", which a plain comparison would reverse; names
// of equal length compare by character.
bool SeriesOrder(const ChunkState& a, const ChunkState& b) {
    const std::string nameA = NameOf(a.path);
    const std::string nameB = NameOf(b.path);
    return nameA.size() != nameB.size() ? nameA.size() < nameB.size() : nameA < nameB;
}

// The MD5 of a whole file, or nothing when it cannot be read to its end.
std::optional<Md5Hash> FileMd5(const std::string& path, std::uint64_t length, std::atomic<std::uint64_t>& done,
                               const std::atomic<bool>& stop) {
    try {
        InputFile file(path);
        file.adviseSequential();
        Md5 md5;
        std::vector<char> buffer(1 << 20);
        std::uint64_t total = 0;
        // A stop ends the loop early, and the short total then normally gives nothing. CheckChunks
        // discards its results after a stop, so such a chunk is not reported as damaged.
        while (!stop) {
            const std::size_t got = file.read(buffer.data(), buffer.size());
            if (got == 0)
                break;
            md5.update(buffer.data(), got);
            total += got;
            // Shared by all workers, so progress moves within a large chunk and not just between
            // chunks.
            done += got;
        }
        if (total != length)
            return std::nullopt;
        return md5.finish();
    } catch (const Error&) {
        return std::nullopt;
    }
}

// Tries CHUNK.damaged, then CHUNK.damaged.2, .3 and so on. Directories count as taken too, as a
// file could not be renamed onto one.
std::string FreeDamagedName(const std::string& path) {
    std::string name = path + ".damaged";
    for (int n = 2; FileExists(name) || DirectoryExists(name); ++n)
        name = path + ".damaged." + std::to_string(n);
    return name;
}

void RenameFile(const std::string& from, const std::string& to) {
    // The error_code overload reports failure without throwing std::filesystem's own exception, so
    // callers deal with one kind of error.
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error)
        ThrowSystemError(FileOperation::Rename, from, error.value());
}

} // namespace

std::optional<LoadedSet> LoadRecoverySet(const std::string& folderAndName, bool checkRecoveryData) {
    const std::vector<std::string> files = FindRecoveryFiles(folderAndName);
    if (files.empty())
        return std::nullopt;
    LoadedSet set;
    set.indexPath = IndexPath(folderAndName);
    Gathered gathered;
    std::vector<ScannedFile> scanned;
    for (const auto& path : files) {
        scanned.push_back(ScanPar2File(path, checkRecoveryData));
        if (scanned.back().damaged)
            set.damagedFiles.push_back(path);
    }
    // Finds the main packet first. Files passed before it contribute nothing in this round, since
    // their packets could not be matched to a set; the second loop goes over all files again to
    // pick those up.
    for (std::size_t i = 0; i < files.size() && !gathered.main; ++i)
        Gather(files[i], scanned[i], gathered);
    if (!gathered.main)
        throw Error("The recovery files \"" + set.indexPath +
                    "\" and its volumes hold no intact description of the series: they are too damaged to use.");
    for (std::size_t i = 0; i < files.size(); ++i)
        Gather(files[i], scanned[i], gathered);
    const std::string& main = gathered.main->body;
    set.description.setId = gathered.main->setId;
    set.description.sliceSize = GetU64(main, 0);
    // The order of the IDs in the main packet becomes the order of description.files and so the
    // numbering of the input slices. IDs beyond the count are not read.
    const std::uint32_t count = GetU32(main, 8);
    for (std::uint32_t i = 0; i < count; ++i)
        set.description.files.push_back(
            DescribedFile(HashAt(main, 12 + 16 * i), gathered, set.indexPath, set.description.sliceSize));
    // The map hands the slices over by ascending exponent, one for each.
    for (auto& [exponent, slice] : gathered.recovery)
        set.recovery.push_back(slice);
    return set;
}

// The pointers lead into `chunks`, so they hold only while this SetCheck lives and its list is
// left unchanged.
std::vector<const ChunkState*> SetCheck::bad() const {
    std::vector<const ChunkState*> result;
    for (const auto& chunk : chunks)
        if (chunk.kind != ChunkState::Kind::Intact)
            result.push_back(&chunk);
    return result;
}

std::optional<SetCheck> CheckChunks(const LoadedSet& set, const CheckProgress& progress) {
    const std::string folder = FolderOf(set.indexPath);
    const auto& files = set.description.files;
    SetCheck check;
    std::uint64_t total = 0;
    for (std::size_t f = 0; f < files.size(); ++f) {
        ChunkState state;
        state.file = f;
        state.path = folder + files[f].name;
        // Size is the cheap test and comes first: a missing chunk or one of the wrong size is
        // settled here and not hashed. `total` counts just the bytes still to be read, so that
        // `done` can reach it.
        const std::optional<std::int64_t> size = ListedFileSize(state.path);
        if (!size) {
            state.kind = ChunkState::Kind::Missing;
        } else if (*size != static_cast<std::int64_t>(files[f].length)) {
            state.kind = ChunkState::Kind::Damaged;
            state.reason = "it holds " + std::to_string(*size) + " bytes, not " + std::to_string(files[f].length);
        } else {
            total += files[f].length;
        }
        check.chunks.push_back(std::move(state));
    }
    // The intact-looking chunks are hashed, shared out over the cores.
    std::atomic<std::size_t> next{0};
    std::atomic<std::uint64_t> done{0};
    std::atomic<bool> stop{false};
    auto work = [&] {
        // Taking an index from the atomic counter gives a chunk to exactly one worker, which may
        // then write its state without a lock.
        for (std::size_t i; !stop && (i = next++) < check.chunks.size();) {
            ChunkState& state = check.chunks[i];
            if (state.kind != ChunkState::Kind::Intact)
                continue;
            const auto hash = FileMd5(state.path, files[state.file].length, done, stop);
            if (!hash || *hash != files[state.file].hash) {
                state.kind = ChunkState::Kind::Damaged;
                state.reason = hash ? "it does not match its MD5" : "it cannot be read whole";
            }
        }
    };
    {
        // hardware_concurrency may return 0 when the count is unknown, which still gives one
        // worker; 16 cores give 8.
        const std::size_t workers = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
        std::vector<std::jthread> threads;
        for (std::size_t w = 0; w < workers; ++w)
            threads.emplace_back(work);
        // The calling thread alone reports progress, about every 20 ms. The loop ends once the
        // last chunk is handed out, not when it is done; leaving the block joins the jthreads, and
        // the states may be read only after that.
        while (next < check.chunks.size() && !stop) {
            if (progress && !progress(done, total))
                stop = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (stop)
        return std::nullopt;
    // Sorted after the workers are joined, as they address chunks by position. The `file` index in
    // each state stays valid.
    std::sort(check.chunks.begin(), check.chunks.end(), SeriesOrder);
    for (const auto& chunk : check.chunks)
        if (chunk.kind != ChunkState::Kind::Intact)
            check.slicesNeeded += set.description.slicesOf(files[chunk.file]);
    check.slicesAvailable = set.recovery.size();
    return check;
}

std::string DescribeBadChunk(const ChunkState& chunk) {
    if (chunk.kind == ChunkState::Kind::Missing)
        return "Chunk file \"" + chunk.path + "\" is missing.";
    return "Chunk file \"" + chunk.path + "\" is damaged: " + chunk.reason + ".";
}

std::string TooLittleRecoveryText(const LoadedSet& set, const SetCheck& check) {
    std::string names;
    for (const ChunkState* chunk : check.bad())
        names += (names.empty() ? "\"" : ", \"") + NameOf(chunk->path) + "\"" +
                 (chunk->kind == ChunkState::Kind::Missing ? " (missing)" : " (damaged)");
    // Capping the subtrahend keeps the unsigned difference from wrapping: 5 needed and 3 available
    // give 2, 2 needed and 3 available give 0.
    const std::uint64_t more = check.slicesNeeded - std::min(check.slicesNeeded, check.slicesAvailable);
    return "Chunks " + names + " cannot be rebuilt: \"" + set.indexPath + "\" and its volumes hold " +
           std::to_string(check.slicesAvailable) + " intact recovery slices, " + std::to_string(more) +
           " more would be needed.";
}

std::optional<Rebuilt> RebuildChunks(const LoadedSet& set, const SetCheck& check, const CheckProgress& progress) {
    if (!check.repairable())
        throw Error(TooLittleRecoveryText(set, check));
    const auto& files = set.description.files;
    const std::uint64_t sliceSize = set.description.sliceSize;
    // Number the input slices; those of bad chunks are lost.
    std::vector<std::uint32_t> firstSlice;
    // Files of 3, 1 and 2 slices start at 0, 3 and 4. The numbers must match those used when the
    // recovery slices were computed, since a slice's factor depends on its number.
    std::uint32_t slices = 0;
    for (const auto& file : files) {
        firstSlice.push_back(slices);
        slices += static_cast<std::uint32_t>(set.description.slicesOf(file));
    }
    // An ordered set, so that the lost slices come out in ascending number. `lost` and `lostPlace`
    // run in parallel: entry l of both means the same slice.
    std::set<std::size_t> badFiles;
    for (const ChunkState* chunk : check.bad())
        badFiles.insert(chunk->file);
    std::vector<std::uint32_t> lost;
    std::vector<std::pair<std::size_t, std::uint64_t>> lostPlace; // lost slice -> file, slice in it
    for (const std::size_t f : badFiles)
        for (std::uint64_t s = 0; s < set.description.slicesOf(files[f]); ++s) {
            lost.push_back(firstSlice[f] + static_cast<std::uint32_t>(s));
            lostPlace.emplace_back(f, s);
        }
    std::vector<std::uint32_t> exponents;
    for (const auto& slice : set.recovery)
        exponents.push_back(slice.exponent);
    const std::optional<RebuildMatrix> matrix = SolveRebuild(lost, exponents);
    if (!matrix)
        throw Error(TooLittleRecoveryText(set, check));

    // Each lost slice as a sum of the present slices and the chosen recovery slices.
    const std::string folder = FolderOf(set.indexPath);
    std::vector<SumInput> inputs;
    for (std::size_t f = 0; f < files.size(); ++f) {
        if (badFiles.count(f))
            continue;
        for (std::uint64_t s = 0; s < set.description.slicesOf(files[f]); ++s) {
            SumInput input;
            input.path = folder + files[f].name;
            input.offset = static_cast<std::int64_t>(s * sliceSize);
            input.length = std::min(sliceSize, files[f].length - s * sliceSize);
            const std::uint32_t index = firstSlice[f] + static_cast<std::uint32_t>(s);
            for (std::size_t l = 0; l < lost.size(); ++l) {
                std::uint16_t factor = 0;
                // A recovery slice is the sum of all input slices times their factors. Taking the
                // present ones out leaves equations in the lost ones, which the inverse solves;
                // both steps are folded into one factor per present and lost slice. Addition and
                // subtraction in this field are both XOR.
                for (std::size_t r = 0; r < matrix->exponents.size(); ++r)
                    factor ^= GaloisField::multiply(matrix->inverse[l][r], InputFactor(index, matrix->exponents[r]));
                input.factors.push_back(factor);
            }
            inputs.push_back(std::move(input));
        }
    }
    for (std::size_t r = 0; r < matrix->exponents.size(); ++r) {
        // The result is used untested, so the matrix must name only exponents from the list it was
        // given.
        const auto slice = std::find_if(set.recovery.begin(), set.recovery.end(),
                                        [&](const RecoverySliceAt& s) { return s.exponent == matrix->exponents[r]; });
        SumInput input;
        input.path = slice->path;
        input.offset = slice->dataOffset;
        input.length = sliceSize;
        for (std::size_t l = 0; l < lost.size(); ++l)
            input.factors.push_back(matrix->inverse[l][r]);
        inputs.push_back(std::move(input));
    }

    std::map<std::size_t, std::unique_ptr<ReplacementFile>> outputs;
    for (const std::size_t f : badFiles)
        outputs[f] = std::make_unique<ReplacementFile>(folder + files[f].name);
    std::vector<Md5> sliceHashes(lost.size());
    std::vector<std::uint32_t> sliceCrcs(lost.size(), 0);
    StripedSum sum(std::move(inputs), lost.size(), sliceSize);
    const bool finished = sum.run(
        nullptr,
        [&](std::size_t l, std::uint64_t offset, const unsigned char* data, std::size_t count) {
            // The MD5 needs the pieces of a slice in ascending order. It takes in whole slices,
            // including the zero padding after a file's end, because PAR2 slice checksums cover
            // the padded slice.
            sliceHashes[l].update(data, count);
            sliceCrcs[l] = Crc32Update(sliceCrcs[l], data, count);
            const auto [f, s] = lostPlace[l];
            const std::uint64_t at = s * sliceSize + offset;
            // The padding is not written. With slices of 1000 and a length of 2500, slice 2 starts
            // at 2000 and 500 bytes of it are stored; a piece starting at 2600 is dropped, which
            // also keeps the subtraction below from wrapping.
            if (at < files[f].length)
                outputs[f]->file().writeAt(
                    static_cast<std::int64_t>(at), data,
                    static_cast<std::size_t>(std::min<std::uint64_t>(count, files[f].length - at)));
        },
        progress);
    if (!finished)
        return std::nullopt;
    // Runs over all lost slices before the first rename below, so a mismatch in the last one still
    // leaves the chunks on disk as they were.
    for (std::size_t l = 0; l < lost.size(); ++l) {
        const auto [f, s] = lostPlace[l];
        const bool checked = files[f].slices.size() > s;
        if (checked && (sliceHashes[l].finish() != files[f].slices[s].md5 || sliceCrcs[l] != files[f].slices[s].crc32))
            throw Error("The chunk \"" + folder + files[f].name + "\" rebuilt from \"" + set.indexPath +
                        "\" does not match its checksums: the recovery data is damaged. Nothing was changed.");
    }

    Rebuilt rebuilt;
    for (const ChunkState* chunk : check.bad()) {
        ReplacementFile& output = *outputs[chunk->file];
        output.finishWriting(false);
        // The old file must be moved aside before putInPlace claims its name. It is looked for
        // again because it may have gone since the check.
        if (chunk->kind == ChunkState::Kind::Damaged && FileExists(chunk->path)) {
            const std::string kept = FreeDamagedName(chunk->path);
            RenameFile(chunk->path, kept);
            rebuilt.keptDamaged.push_back(kept);
        }
        output.putInPlace(false);
        rebuilt.chunks.push_back(chunk->path);
    }
    return rebuilt;
}

} // namespace tolvar::recovery
