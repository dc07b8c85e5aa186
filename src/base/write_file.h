#pragma once
#include <cstdio>

// The one file open for writing: a console break closes and deletes it, so that no half-written
// file stays behind.
void registerWriteFile(const char *name, FILE *stream);
void unregisterWriteFile();

// Opens the file; for "wb" a read-only file gets its attribute cleared and a second try. The
// stream is registered, or, when another file is registered, a warning is given. Null when the
// file cannot be opened.
FILE *openForWrite(const char *name, const char *mode);
// Unregisters the stream when it is the registered one, then closes it.
void closeWriteFile(FILE *stream);

// An error when a file is still registered.
void warnOpenWriteFile();
// Closes and deletes the registered file, if any.
void deleteOpenWriteFile();
