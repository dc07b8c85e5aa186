#pragma once
#include <cstdint>

#include "base/printf_format.h"

// Reads tar archives, gzip-compressed tar archives and single gzip-compressed files, from a file
// or from a memory block, strictly front to back in 512-byte blocks.

// Which kinds a name stands for, by its suffix (case-sensitive).
void tarKinds(const char *name, bool *tar, bool *gzip, bool *bzip2);

enum { TAR_EXTRACT = 0, TAR_LIST = 1 };

// Flags word of every call: bit 31 marks a valid call, bit 0 a time in seconds since 1970.
constexpr uint32_t TAR_CALL_FLAGS = 0x80000001u;
constexpr uint32_t TAR_KIND_FILE = 0x80000000u;
constexpr uint32_t TAR_KIND_FOLDER = 0x40000000u;

// Per-entry callback. name is the path inside the archive, '/'-separated. content is null except
// for the content callback, which takes ownership of it (release with free; it has room for 10
// more bytes behind the size). Results: 0 take or
// go on, 1 skip, 2 or more stop.
using TarEntryCallback = int (*)(void *user, const char *name, uint32_t flags, int64_t size,
                                 int64_t time, char *content, uint32_t kind);

// mode TAR_LIST: listOrSelect is called for every entry. mode TAR_EXTRACT: listOrSelect chooses
// the entries and content receives their bytes; with neither, the entry named wantedName is
// extracted into *outBuffer (freed by the caller), *outSize and *outTime.
// inputBlock, when given, holds the whole archive; else the file archiveName is read.
// Returns 0 complete, 1 broken archive (or stopped by the select callback), 9 read, open, memory
// or close failure.
int tarRead(const char *archiveName, int mode, TarEntryCallback listOrSelect,
            TarEntryCallback content, void *user, const char *inputBlock, uint64_t inputSize,
            int64_t inputTime, const char *wantedName, char **outBuffer, int64_t *outSize,
            int64_t *outTime);

// A numeric header field: octal digits with blanks around them, or the base-256 form (first byte
// with its top bit set) used for values that octal cannot hold. false when it holds anything else.
bool parseOctal(const char *field, int length, int64_t *value);

// Receiver of the reader's log lines; level 9 error, 8 warning, 7 note, below that debug.
using TarLogFn = void (*)(int level, const char *text);
void setTarLogCallback(TarLogFn receiver);
// Makes routeLogMessage (base/messages.h) the receiver, so the reader's lines reach the host's log.
void installLogRouter();
void tarLog(int level, const char *format, ...) ZMT_PRINTF(2, 3);
