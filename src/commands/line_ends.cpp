/*
 * Rewrites a text file with one chosen line end. The whole input is loaded into memory before the
 * output is opened, so that a file can be written over itself. Each line is then cut out, written
 * without its old end and followed by the new one.
 */
#include "commands/line_ends.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/file_system.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tool_settings.h"
#include "base/write_errors.h"
#include "files/file_status.h"

int32_t lineEndMode = 1;
const char *lineEndAction = "convert";

int rewriteLineEnds(const char *name, const char *target) {
  int64_t size = 0;
  char *text = loadFileWithSize(name, &size);
  if (!text) return 9;
  toolSettings.scanFileCount++;
  if (target && createParentDirs(target) != 0) {
    free(text);
    return 9;
  }
  const char *outName = target ? target : name;
  bool quiet = quietLevel() > 0;
  if (!quiet) progressLine.setStatus(lineEndAction, name, "", 0);
  FILE *out = fsOpen(outName, "wb");
  if (!out) {
    free(text);
    printError("cannot %swrite %s\n", target ? "" : "over", outName);
    return 9;
  }
  // Bit 0 is tested first, so a mode of 3 writes LF; a mode of 0 runs the lines together.
  const char *ending = (lineEndMode & 1) ? "\n" : (lineEndMode & 2) ? "\r\n" : "";
  size_t endingLength = strlen(ending);
  bool failed = false;
  const char *end = text + size;
  for (const char *p = text; p < end && !failed;) {
    // Lines end at LF; a text without any LF left ends them at CR.
    const char *stop = (const char *)memchr(p, '\n', (size_t)(end - p));
    if (!stop) stop = (const char *)memchr(p, '\r', (size_t)(end - p));
    if (!stop) stop = end;
    // A CR before the stop ends the text: "ab\r\n" is written as the 2 characters "ab" plus the
    // new end.
    const char *cr = (const char *)memchr(p, '\r', (size_t)(stop - p));
    size_t length = (size_t)((cr ? cr : stop) - p);
    if (fwrite(p, 1, length, out) != length || fwrite(ending, 1, endingLength, out) != endingLength)
      failed = true;
    p = stop + 1;
  }
  fclose(out);
  free(text);
  if (!quiet) progressLine.finish(0);
  if (failed) {
    printWriteError("fwrite", "failed to write %s   \n", outName);
    return 9;
  }
  return 0;
}
