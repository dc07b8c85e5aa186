#pragma once
// Reading back zip archives: the local headers in order (for the digest of the whole archive
// and the check against a folder's files) and the central directory found from the end.
#include <cstdint>
#include <cstdio>

class FileList;
class ZMTMD5;

uint32_t readLe32(const uint8_t *bytes, int offset);
uint32_t readLe16(const uint8_t *bytes, int offset);
// 0, or a message and 9.
int getFilePos(FILE *file, int64_t *position, const char *name);
int setFilePos(FILE *file, int64_t position, const char *name);

// Collecting adds every entry to the list; otherwise each entry is found and cleared in the
// list, and entries missing there or of another size are reported and kept. 0; 8 when a record
// is neither a local nor a central header; 9 when the archive cannot be opened or is cut short.
int scanZipLocalHeaders(const char *archive, ZMTMD5 *md5, FileList *list, int collect);
int readZipDirectory(const char *archive, FileList *list);
