#pragma once
#include <cstddef>
#include <cstdint>

class Coi;

// Settings of the list step.
extern int32_t listMode;       // 1 folder size listing, 2 entry listing
extern int64_t minSize;        // size listing: smallest size listed
extern int32_t sizeWidth;      // width of the size column (1..190)
extern uint8_t quoteNames;     // names in double quotes

// Counters of the list step.
extern int32_t listedFiles;
extern int32_t listedFolders;
extern int32_t hiddenFilesListed;
extern int32_t hiddenFoldersListed;
extern int64_t listedBytes;

// Entry flags: 1 time differs, 2 content differs, 4 added, 0x20 folder, 0x40 hidden,
// 0x80 no-follow.
enum : int { LIST_TIME = 1, LIST_DIFF = 2, LIST_ADDED = 4, LIST_DIR = 0x20, LIST_HIDDEN = 0x40,
             LIST_NOFOLLOW = 0x80 };

int formatListEntry(int depth, Coi *coi, bool isFolder, int flags);
int printListEntry(const char *prefix, const char *name, Coi *coi, int flags, const char *format,
                   ...);
// The size right-aligned in sizeWidth characters, or "[dir]" for a folder entry (a static buffer).
const char *sizeColumn(int64_t size, int flags);
// Fills the text with the character up to the column when it is shorter and the column lies
// inside the buffer.
void padToColumn(char *buffer, size_t size, char fill, int column);
