#pragma once

#include "engine/EngineHost.h"
#include "engine/RunResult.h"
#include "rules/PathRules.h"

#include <string>

namespace tolvar {

// What a join run is asked to do.
struct JoinRequest {
    std::string firstChunk;    // the first chunk of the series
    std::string destFolder;    // the folder for the joined file
    bool deleteChunks = false; // delete the chunks once the joined file is on disk
    bool verify = true;        // check against a checksum file beside the chunks, when there is one
    bool allowShort = false;   // join a series whose chunk other than the last is short
    // Where set, the joined file's path instead of the one named after the
    // first chunk in destFolder.
    std::string outputPath{};
    // Write the joined bytes to standard output instead of a file.
    bool toStandardOutput = false;
};

// Joins the series that starts at request.firstChunk into the file named by
// the first chunk without its last extension, in request.destFolder (created
// with its parents when missing). Reports through `host`, shows its outcome
// message there, and throws tolvar::Error on any failure.
//
// The joined data is written where nobody sees it (see ReplacementFile) and
// reaches the output path only when the join succeeds, so a file already
// there is never cut short by a run that fails. What is on disk afterwards:
// - joined: the output path holds the joined file (an earlier file there is
//   replaced, keeping its permissions); with deleteChunks, the chunks that
//   were joined are deleted, but only once the joined file is on disk. A
//   chunk that cannot be deleted stays, named in the result's
//   undeletedChunks.
// - aborted (one chunk found, or none), or cancelled: the output path is as
//   it was; every chunk stays.
// - an error in the first chunk, or while creating the output: the output
//   path is as it was; every chunk stays.
// - an error in the second or a later chunk: where no file was at the output
//   path before, it holds what was joined up to the error; an earlier file
//   there stays as it was. Every chunk stays.
// - a joined file that would replace one of its own chunks is refused before
//   anything is written; so is a join while another run uses the series or
//   the output.
// - a series that is not whole is refused before anything is written: a gap
//   with chunks of the series numbered above it in the same folder, a chunk
//   after the last one its checksum file lists, or (without a checksum file
//   that lists the chunks, and unless allowShort) a chunk other than the last
//   that is shorter than the first. A series on a floppy disk is counted as
//   it is read, and ends at its first gap.
// Staged chunks that a killed split of this series left behind go, when no
// other run holds the series.
//
// With a checksum file beside the first chunk (NAME.sha256, see
// ChecksumFile.h) the series is exactly the chunks it lists; each is checked
// as it is copied, before the joined file is put in place (a file that lists
// only the joined file has that checked instead: with every chunk listed,
// the chunks prove the joined file, so every byte is hashed once). A .crc file
// of a commander-style file manager has the joined file's size and CRC-32
// checked. A chunk that does not match or is missing ends the run with an
// error naming it: the output path stays as it was and no chunk is deleted.
//
// To standard output the bytes go as they are read, so what was written
// before a failure, a cancel or a chunk that does not match stays written;
// with a checksum file, each chunk is checked before the next one is written.
// A series of fewer than two chunks is found out before anything is written.
// Nothing is deleted (deleteChunks is refused). A reader that goes away
// fails the write with an error that IsBrokenPipe() tells.
// Without one, a chunk that was there when the join began and is gone when
// its turn comes is an error too, never the end of the series.
//
// With PAR2 recovery files beside the first chunk (NAME.par2, NAME.volA+B.par2)
// and `verify`, every chunk they describe is checked first and the missing
// and damaged ones rebuilt (see RepairSeries in SeriesRepair.h: a damaged
// chunk is kept as CHUNK.damaged, never overwritten); the completion text
// then says "Rebuilt N chunks from NAME.par2". With too little recovery data
// the run ends with an error naming the bad chunks and how many more
// recovery slices would be needed, and nothing is written.
RunResult JoinFiles(const JoinRequest& request, EngineHost& host, const PathRules& rules = PathRules::native());

} // namespace tolvar
