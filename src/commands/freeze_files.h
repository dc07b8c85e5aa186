#pragma once
// The per-file steps of the freeze command and their list files; the front end opens the lists
// and sets the target before the walk.
#include <cstdint>
#include <cstdio>

// Each list may be absent (null).
extern FILE *freezeTimeSizeList;    // "time size name" per file
extern FILE *freezeFileMd5List;     // digest line per file
extern FILE *freezeArchiveMd5List;  // digest line per archive (copy mode: per file)
extern FILE *freezeUnzipBatch;
extern FILE *freezeDirTimeList;
// The previous run's folder time list (lines ending in CR LF), or null.
extern const char *freezePreviousDirTimes;

class ZMTMD5;

// The 32 lower-case hex digits of the finished digest.
void freezeDigestText(ZMTMD5 &md5, char out[33]);
// The status text with the files counted so far; ends with CR unless lineEnd (or verbose 2
// for a stage that is not a scan).
void freezeStatusLine(const char *action, const char *stage, const char *name, int folderOnly,
                      uint32_t number, int lineEnd);
// The number that starts the previous list's line "<number> <folder>"; 0 when there is none.
int64_t lookupListedNumber(const char *folder);
int freezeMd5File(const char *name, int64_t *newest, int64_t *treeNewest, int32_t count);
int freezeCopyFile(const char *name, int64_t *newest, int64_t *treeNewest, int32_t count);
// freezeFile: file_commands.h.
