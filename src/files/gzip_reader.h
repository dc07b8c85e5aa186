#pragma once
#include <zlib.h>

#include "files/archive_stream.h"

// Decompresses gzip data read through the file-or-memory stream, so a .tgz held in memory is
// unpacked without touching the disk. Members that follow one another are read as one stream;
// bytes behind the last member that start no new member are ignored, and input that does not
// start with a gzip header is passed through unchanged.
class GzipReader {
 public:
  GzipReader() = default;
  ~GzipReader();
  GzipReader(const GzipReader &) = delete;
  GzipReader &operator=(const GzipReader &) = delete;

  // Opens the input through zipFopen; false when there is no input handle.
  bool open(ZipStream *st, const char *path);
  // Bytes delivered, 0 at the end, -1 after an error (see errorText).
  int read(void *buffer, unsigned length);
  // The last error's text, "" when none.
  const char *errorText() const { return message; }
  // Reads what is left of the input first, so that every member's check is compared: 0, or
  // non-zero when the data ended inside a member or failed its check (see errorText). Releases
  // the input either way.
  int close();

 private:
  enum Mode { LOOK, INFLATE, COPY, END };

  bool refill();
  void fail(int code, const char *text);
  void release();

  ZipStream *stream = nullptr;
  ZipFile *in = nullptr;
  z_stream zs{};
  bool inflateReady = false;
  bool inputEnded = false;
  bool firstMember = true;
  Mode mode = LOOK;
  int err = Z_OK;
  char message[160] = {};
  unsigned char inbuf[16384];
};
