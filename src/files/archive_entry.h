#pragma once
#include <cstdint>

// Archive entries: every file inside a tar, tar.gz, .tgz or single .gz archive is a Coi of its
// own, named by the archive's name, two backslashes and its path inside the archive with
// backslashes ("C:\data\logs.tgz\\2012\app.log"). The Coi methods of this kind (openZipDir,
// loadzipsub, walkZip, parentArchive, openZipEntry and the rest) are declared with the class in
// files/coi.h.

class ArchiveSubReader;
class Coi;

// Frees an archive reader held by an open state.
void destroyArchiveSubReader(ArchiveSubReader *reader);

// A DOS date (high 16 bits) and time as local seconds since 1970; 0x7FFFFFFF when it cannot be
// converted or does not fit 32 bits.
int32_t dosTimeToTime(uint32_t dosDateTime);

// Milliseconds spent extracting single entries (loadzipsub), for the load statistics.
extern int64_t archiveExtractMs;

// The archive-entry side of Coi::loadNetContent: attaches the entry's bytes, extracted from its
// archive (listed first when needed). 0 attached or nothing to do, 1 when the archive lacks the
// entry or it is larger than the memory limit (the reason goes into the error detail), 9 when
// the extraction failed.
int loadArchiveEntryContent(Coi *entry);
