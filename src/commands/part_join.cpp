/*
 * Joins numbered part files into one output, or only reads them as a test. The first part's name
 * supplies the base name and the width of the numbers; parts are then opened from 1 upwards until
 * one cannot be opened, which ends the join. Each block goes to the output and into the MD5 in the
 * same pass. The digest is printed at the end and compared if one was expected.
 */
#include "commands/part_join.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/chunked_io.h"
#include "base/console_keys.h"
#include "base/file_system.h"
#include "base/md5.h"
#include "base/messages.h"
#include "base/number_text.h"
#include "base/progress.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "commands/option_helpers.h"
#include "base/write_errors.h"
#include "files/file_status.h"

namespace {
constexpr size_t kBufferSize = 100001000;
// The largest block read at once; the buffer is 1000 bytes larger.
constexpr size_t kBlockSize = 100000000;

// The buffer comes from malloc, so it must go back through free and not through the delete that
// unique_ptr uses by default.
struct FreeBuffer {
  void operator()(char *p) const { free(p); }
};
}  // namespace

int joinParts(const char *firstPart, const char *outName, int testOnly, const char *expectedMd5) {
  std::unique_ptr<char, FreeBuffer> buffer((char *)malloc(kBufferSize));
  if (!buffer) {
    printError("out of memory, cannot allocate working buffer.\n");
    return 9;
  }
  // For "data.part001" the dot found is the one before "part001", which gives width 3 and the base
  // name "data".
  const char *dot = firstPart ? strrchr(firstPart, '.') : nullptr;
  int width = dot ? partSuffixDigits(dot) : 0;
  if (width < 1) {
    printError("expecting input filename ending like .part1, .part001 etc.\n");
    return 9;
  }
  if (!fileExists(firstPart, false)) {
    printError("first input file not found: %s\n", firstPart);
    return 9;
  }
  const std::string base(firstPart, (size_t)(dot - firstPart));
  const std::string output = outName ? outName : base;
  FILE *out = nullptr;
  if (!testOnly) {
    // The question comes only when a real output exists and neither force nor yes is set. Other
    // keys than y and n are ignored, and the end of the input counts as no, so the loop cannot
    // wait forever on a closed input.
    if (fileExists(output.c_str(), false) && !toolSettings.force && !toolSettings.yes) {
      printOut("%s output file exists, overwrite? (y/n) ", output.c_str());
      for (;;) {
        int key = readKeySkipLineEnds();
        if (key == 'y') break;
        if (key == 'n' || key == EOF) return 5;
      }
    }
    out = fsOpen(output.c_str(), "wb");
    if (!out) {
      printError("cannot write output file: %s\n", output.c_str());
      return 9;
    }
  }
  const bool verify = expectedMd5 && expectedMd5[0];
  ZMTMD5 md5;
  int64_t total = 0;
  int parts = 0;
  char sizeText[44];
  for (int i = 1;; i++) {
    char name[4200];
    // Width 3 gives "data.part002" for the second part. The width is a minimum, so with width 1
    // part9 is followed by part10.
    snprintf(name, sizeof name, "%s.part%0*d", base.c_str(), width, i);
    if (i == 1 && strcmp(name, firstPart) != 0)
      printError("int. error while building name: %s\n", name);
    FILE *in = fsOpen(name, "rb");
    if (!in) break;
    parts++;
    if (toolSettings.debug) printOut("open.read: %s\n", name);
    for (;;) {
      snprintf(sizeText, sizeof sizeText, "%s", numToDecText64(total / 1000000, 1));
      if (verify) {
        progressLine.setStatus("verfy", name, "", 0);
        progressLine.setInfo("%s mb [Esc to skip]", sizeText);
        if (userAbortRequested(false, false)) {
          printOut("verify skipped.\n");
          fclose(in);
          if (out) fclose(out);
          return 0;
        }
      } else {
        progressLine.setStatus("read ", name, "", 0);
        progressLine.setInfo("%s mb", sizeText);
      }
      size_t got = readWithProgress(buffer.get(), kBlockSize, in, 0, 0);
      if (toolSettings.debug) printOut("read.blck: %d maxbuf=%d\n", (int)got, (int)kBlockSize);
      // Reading nothing marks the end of this part, and the outer loop goes on with the next
      // number.
      if (got == 0) break;
      if (out) {
        size_t written = writeWithProgress(buffer.get(), got, out, 0, 0);
        if (toolSettings.debug) printOut("writ.blck: %d\n", (int)written);
        if (written != got) {
          // Both files are closed before the incomplete output is removed, since Windows normally
          // refuses to delete a file that is still open.
          fclose(in);
          fclose(out);
          fsRemoveFile(output.c_str());
          printWriteError("fwrite", "failed to write %s   \n", output.c_str());
          return 9;
        }
      }
      md5.update(buffer.get(), got);
      total += (int64_t)got;
    }
    fclose(in);
    if (toolSettings.debug) printOut("clos.read: %s totalDone=%d\n", name, (int)total);
  }
  if (out) fclose(out);
  progressLine.clear();
  numToDecText64(total, 1, sizeText);
  if (!testOnly) printOut("%s created from %d files, %s total bytes.\n", output.c_str(), parts, sizeText);
  else if (!verify) printOut("tested join of %d files, %s total bytes.\n", parts, sizeText);
  const uint8_t *digest = md5.digest();
  char hex[33];
  for (int i = 0; i < 16; i++) snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  printOut("md5 = %s   %s ", hex, verify ? "[verify]" : "");
  if (!verify) {
    printOut("\n");
    return 0;
  }
  // The digest made here is in lower case, while the expected one may be written in capitals.
  if (compareNoCase(hex, expectedMd5) != 0) {
    printOut("\n");
    printError("checksum mismatch - re-read of output files failed.\n");
    return 9;
  }
  printOut("- OK\n");
  return 0;
}
