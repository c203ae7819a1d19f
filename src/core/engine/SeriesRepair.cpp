/*
 * Checks a series of chunks against its PAR2 recovery files and rebuilds what is missing or
 * damaged, or only reports whether that could be done. Both paths derive the recovery files' base
 * path from the first chunk, load the set and check the chunks. The repair loads the set a second
 * time, with its recovery data, only when a chunk is bad and the first check found enough slices.
 */
#include "engine/SeriesRepair.h"

#include "Error.h"
#include "recovery/RecoverySet.h"
#include "rules/ChunkNames.h"

namespace tolvar {

namespace {

// The callback keeps references to `host` and `cancelled`, so both must outlive it. Events are
// processed before the cancel request is read, so a cancel that arrives during them already stops
// the work in this call.
recovery::CheckProgress HostProgress(EngineHost& host, bool& cancelled) {
    return [&host, &cancelled](std::uint64_t done, std::uint64_t total) {
        host.setProgress({static_cast<std::int64_t>(done), static_cast<std::int64_t>(total),
                          static_cast<std::int64_t>(done), static_cast<std::int64_t>(total), 0});
        host.processEvents();
        cancelled = host.cancelRequested();
        return !cancelled;
    };
}

} // namespace

// SplitRun::recoveryBase() builds its path from the destination folder and the source's name; the
// two must agree, or a join would not find the files a split wrote.
std::string RecoveryBase(const std::string& firstChunk, const PathRules& rules) {
    return JoinOutputPath(rules, rules.folderPart(firstChunk), firstChunk);
}

SeriesRepair RepairSeries(const std::string& firstChunk, EngineHost& host, const PathRules& rules) {
    SeriesRepair repair;
    const std::string base = RecoveryBase(firstChunk, rules);
    // The recovery data itself is read whole only when something needs it.
    std::optional<recovery::LoadedSet> set;
    try {
        set = recovery::LoadRecoverySet(base, false);
    } catch (const Error& error) {
        // recoveryFile is still empty here, so the caller sees a series without recovery files,
        // plus this warning.
        repair.warnings.push_back(std::string(error.what()) + " They are passed over.");
        return repair;
    }
    if (!set)
        return repair;
    repair.recoveryFile = set->indexPath;
    host.setStatus(Status::plain("Checking chunks..."));
    const auto check = recovery::CheckChunks(*set, HostProgress(host, repair.cancelled));
    if (!check || check->intact())
        return repair;
    if (!check->repairable())
        throw Error(recovery::TooLittleRecoveryText(*set, *check));
    host.setStatus(Status::plain("Rebuilding chunks..."));
    set = recovery::LoadRecoverySet(base, true);
    // The chunk states found above are carried over; only the slice count is taken anew, from the
    // recovery data just loaded.
    recovery::SetCheck recheck = *check;
    recheck.slicesAvailable = set->recovery.size();
    const auto rebuilt = recovery::RebuildChunks(*set, recheck, HostProgress(host, repair.cancelled));
    if (!rebuilt)
        return repair;
    repair.rebuilt = rebuilt->chunks;
    repair.keptDamaged = rebuilt->keptDamaged;
    return repair;
}

std::string SeriesRecoveryCheck::verdict() const {
    const std::string name = PathRules::native().fileName(recoveryFile);
    if (slicesNeeded == 0)
        return "All " + std::to_string(chunksChecked) + " chunks match " + name + ".";
    if (repairable())
        return std::to_string(problems.size()) + " chunks can be rebuilt from " + name + " (" +
               std::to_string(slicesNeeded) + " of its " + std::to_string(slicesAvailable) +
               " recovery slices needed): run \"repair\" or join.";
    // The unsigned subtraction cannot wrap, as repairable() was false: 5 needed and 3 available
    // gives 2 more.
    return std::to_string(problems.size()) + " chunks cannot be rebuilt from " + name + ": it holds " +
           std::to_string(slicesAvailable) + " intact recovery slices, " +
           std::to_string(slicesNeeded - slicesAvailable) + " more would be needed.";
}

std::optional<SeriesRecoveryCheck> CheckSeriesRecovery(const std::string& firstChunk, const PathRules& rules) {
    const auto set = recovery::LoadRecoverySet(RecoveryBase(firstChunk, rules), true);
    if (!set)
        return std::nullopt;
    SeriesRecoveryCheck result;
    result.recoveryFile = set->indexPath;
    result.damagedRecoveryFiles = set->damagedFiles;
    const auto check = recovery::CheckChunks(*set, nullptr);
    result.chunksChecked = static_cast<std::int64_t>(check->chunks.size());
    for (const recovery::ChunkState* chunk : check->bad())
        result.problems.push_back(recovery::DescribeBadChunk(*chunk));
    result.slicesNeeded = check->slicesNeeded;
    result.slicesAvailable = check->slicesAvailable;
    return result;
}

} // namespace tolvar
