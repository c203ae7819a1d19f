/*
 * Computes a series' recovery slices and hashes its chunks in the same pass, then leaves the index
 * and volumes staged for the caller. The set's identity is settled first from the chunks'
 * beginnings, lengths and names, because the packet hashes start with it. Recovery data then
 * streams into the volumes at fixed offsets, and packet heads and description are filled in last,
 * when their hashes are known. Chunks keep the caller's order while the set numbers them by file
 * ID, and sliceIndex_ translates between the two.
 */
#include "recovery/RecoveryWriter.h"

#include "Error.h"
#include "files/FileIO.h"
#include "files/ReplacementFile.h"
#include "recovery/Par2Packets.h"
#include "recovery/StripedSum.h"
#include "text/Version.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace tolvar::recovery {

namespace {

// Each chunk as it is read: its MD5, and the CRC-32 of its one slice.
struct ChunkHashes {
    Md5 whole;
    std::uint32_t crc = 0;
};

// Fills in what a PAR2 file ID is made from: name, length and the MD5 of the first 16 KiB, or of
// the whole chunk if it is shorter. The full MD5 follows in finishDescription.
SourceFile DescribeStart(const std::string& path, const std::string& name, std::uint64_t length) {
    SourceFile file;
    file.name = name;
    file.length = length;
    InputFile input(path);
    std::string first(static_cast<std::size_t>(std::min<std::uint64_t>(length, SixteenKiB)), '\0');
    // A short read means the file shrank after its size was taken, and the recorded length would
    // be wrong.
    if (input.readAt(0, first.data(), first.size()) != first.size())
        ThrowFileError(FileOperation::Read, path, FileErrorKind::ReadBeyondEnd,
                       "The chunk is shorter than when it was written");
    file.hashFirst16k = Md5Of(first);
    return file;
}

// Good for one write(): the steps build on each other's members, and commit moves the volume files
// out.
class SetWriter {
public:
    SetWriter(const std::vector<ChunkToCover>& chunks, const std::string& folderAndName, const RecoveryPlan& plan)
        : chunks_(chunks), plan_(plan), volumePaths_(VolumePaths(folderAndName, plan)),
          indexPath_(IndexPath(folderAndName)) {}

    std::vector<std::unique_ptr<ReplacementFile>> write(const RecoveryProgress& progress) {
        // The order matters: openVolumes needs the set ID, and storeRecovery needs the owners that
        // openVolumes lists.
        describeChunks();
        openVolumes();
        std::vector<ChunkHashes> hashes(chunks_.size());
        StripedSum sum(inputs(), plan_.recoverySlices, plan_.sliceSize);
        const bool finished = sum.run(
            [&](std::size_t input, const unsigned char* data, std::size_t count) {
                // `input` is the position in chunks_, because inputs() lists them in that order,
                // not by slice number.
                ChunkHashes& h = hashes[input];
                h.whole.update(data, count);
                h.crc = Crc32Update(h.crc, data, count);
            },
            [&](std::size_t slice, std::uint64_t offset, const unsigned char* data, std::size_t count) {
                storeRecovery(slice, offset, data, count);
            },
            progress);
        if (!finished)
            return {};
        finishDescription(hashes);
        return commit();
    }

private:
    struct Volume {
        std::unique_ptr<ReplacementFile> file;
        // One running hash per recovery packet, since the pieces of a volume's packets may arrive
        // interleaved.
        std::vector<Md5> packetHashes;
    };

    void describeChunks() {
        for (const auto& chunk : chunks_) {
            const std::int64_t size = ProbeFileSize(chunk.path);
            if (size < 0)
                ThrowFileError(FileOperation::Open, chunk.path, FileErrorKind::FileNotFound);
            set_.files.push_back(DescribeStart(chunk.path, chunk.name, static_cast<std::uint64_t>(size)));
        }
        set_.sliceSize = plan_.sliceSize;
        // Sealing can leave the files in another order than the chunks, so positions are looked up
        // by name afterwards. If the IDs put x.2 before x.1, sliceIndex_ becomes {1, 0}. Names
        // must be unique in the series, or two chunks would share one index.
        SealSet(set_);
        // The input slices are numbered in the order of the file IDs.
        std::map<std::string, std::uint32_t> indexByName;
        for (std::size_t i = 0; i < set_.files.size(); ++i)
            indexByName[set_.files[i].name] = static_cast<std::uint32_t>(i);
        for (const auto& chunk : chunks_)
            sliceIndex_.push_back(indexByName.at(chunk.name));
    }

    std::vector<SumInput> inputs() const {
        std::vector<SumInput> result;
        for (std::size_t k = 0; k < chunks_.size(); ++k) {
            SumInput input;
            input.path = chunks_[k].path;
            // A chunk is a single input slice here, so it may not be longer than the plan's slice
            // size.
            input.length = set_.files[sliceIndex_[k]].length;
            // Recovery slice e is computed with exponent e. The volumes in the plan must therefore
            // cover the exponents from 0 upwards without gaps, or the packets would be labelled
            // with the wrong ones.
            for (std::uint32_t e = 0; e < plan_.recoverySlices; ++e)
                input.factors.push_back(InputFactor(sliceIndex_[k], e));
            result.push_back(std::move(input));
        }
        return result;
    }

    void openVolumes() {
        for (std::size_t v = 0; v < plan_.volumes.size(); ++v) {
            Volume volume;
            volume.file = std::make_unique<ReplacementFile>(volumePaths_[v]);
            for (std::uint32_t k = 0; k < plan_.volumes[v].count; ++k) {
                volume.packetHashes.push_back(StartRecoveryPacketHash(set_.setId, plan_.volumes[v].firstExponent + k));
                // Entry n belongs to recovery slice n: volumes of 2 and 1 slices give {0,0},
                // {0,1}, {1,0}.
                owner_.push_back({v, k});
            }
            volumes_.push_back(std::move(volume));
        }
    }

    // Packets of a volume are equally long and lie back to back, so k = count gives the end of the
    // last one.
    std::int64_t packetOffset(std::uint32_t k) const {
        return static_cast<std::int64_t>(RecoveryPacketBytes(plan_.sliceSize) * k);
    }

    void storeRecovery(std::size_t slice, std::uint64_t offset, const unsigned char* data, std::size_t count) {
        const auto [v, k] = owner_[slice];
        Volume& volume = volumes_[v];
        // Skips the header and the 4-byte exponent, which are written later. For slices of 1000
        // bytes and the 64-byte PAR2 header a packet takes 1068, so offset 100 in packet 2 lands
        // at 2136 + 68 + 100 = 2304.
        const std::int64_t at = packetOffset(k) + static_cast<std::int64_t>(PacketHeaderBytes + 4 + offset);
        volume.file->file().writeAt(at, data, count);
        volume.packetHashes[k].update(data, count);
    }

    void finishDescription(std::vector<ChunkHashes>& hashes) {
        for (std::size_t k = 0; k < chunks_.size(); ++k) {
            // The hashes are in chunk order, the set's files in ID order.
            SourceFile& file = set_.files[sliceIndex_[k]];
            file.hash = hashes[k].whole.finish();
            Md5 slice(hashes[k].whole);
            slice.updateZeros(plan_.sliceSize - file.length);
            file.slices = {{slice.finish(), Crc32Zeros(hashes[k].crc, plan_.sliceSize - file.length)}};
        }
    }

    std::vector<std::unique_ptr<ReplacementFile>> commit() {
        // Built after finishDescription, as the packets carry the full MD5s and slice checksums.
        // The same bytes go into the index and each volume, so one surviving file can describe the
        // set.
        const std::string critical = CriticalPackets(set_, AppCaption);
        std::vector<std::unique_ptr<ReplacementFile>> files;
        files.push_back(std::make_unique<ReplacementFile>(indexPath_));
        files.back()->file().write(critical.data(), critical.size());
        files.back()->finishWriting(false);
        for (std::size_t v = 0; v < volumes_.size(); ++v) {
            Volume& volume = volumes_[v];
            const auto& plan = plan_.volumes[v];
            for (std::uint32_t k = 0; k < plan.count; ++k) {
                // The head holds the packet's MD5 and precedes the data it covers, so it can be
                // written only now, into the gap left for it.
                const std::string head = RecoveryPacketHead(set_.setId, plan.firstExponent + k, plan_.sliceSize,
                                                            volume.packetHashes[k].finish());
                volume.file->file().writeAt(packetOffset(k), head.data(), head.size());
            }
            volume.file->file().writeAt(packetOffset(plan.count), critical.data(), critical.size());
            volume.file->finishWriting(false);
            files.push_back(std::move(volume.file));
        }
        return files;
    }

    // References to the caller's arguments, which must outlive the writer; StageRecoveryFiles uses
    // it within one expression.
    const std::vector<ChunkToCover>& chunks_;
    const RecoveryPlan& plan_;
    const std::vector<std::string> volumePaths_;
    const std::string indexPath_;
    SetDescription set_;
    std::vector<std::uint32_t> sliceIndex_; // chunk -> input slice
    std::vector<Volume> volumes_;
    std::vector<std::pair<std::size_t, std::uint32_t>> owner_; // recovery slice -> volume, place in it
};

} // namespace

std::vector<std::unique_ptr<ReplacementFile>> StageRecoveryFiles(const std::vector<ChunkToCover>& chunks,
                                                                 const std::string& folderAndName,
                                                                 const RecoveryPlan& plan,
                                                                 const RecoveryProgress& progress) {
    return SetWriter(chunks, folderAndName, plan).write(progress);
}

} // namespace tolvar::recovery
