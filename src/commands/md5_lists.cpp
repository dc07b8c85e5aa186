// Writing and checking MD5 digest lists ("<32 hex digits> *<name>" lines).
#include "commands/md5_lists.h"

#include <cstring>
#include <string>

#include "base/clock.h"
#include "base/md5.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tool_settings.h"
#include "base/tool_totals.h"
#include "base/user_break.h"
#include "commands/file_commands.h"
#include "files/coi.h"
#include "files/coi_dir.h"

FILE *md5gentoOutput = nullptr;
uint8_t md5gentoRootRelative = 0;
int32_t md5CheckSkip = 0;

namespace {

// Each step writes two digits and a terminator that the next step overwrites; the last terminator
// lands in out[32], hence the 33 characters.
void digestText(const uint8_t *digest, char out[33]) {
  for (int i = 0; i < 16; i++) snprintf(out + 2 * i, 3, "%02x", digest[i]);
}

uint32_t megabytes() { return static_cast<uint32_t>(toolBytesTotal / 1000000); }

}  // namespace

// Reads the file under its own name and uses the root-relative one only for the list line. If
// reading fails, the result is 9 and the file is neither listed nor counted.
int md5gentoFile(Coi *coi) {
  ZMTMD5 md5;
  if (md5AddFile(coi->name(), md5, toolSettings.quiet != 0, true) != 0) return 9;
  char hex[33];
  digestText(md5.digest(), hex);
  const char *name = md5gentoRootRelative ? coi->rootrelname() : coi->name();
  if (md5gentoOutput) fprintf(md5gentoOutput, "%s *%s\n", hex, name);
  scanCounter.countFile();
  progressLine.setStatus("read ", coi->name(), "", 0);
  progressLine.setInfo("%u files %u mb %u kbs", static_cast<unsigned>(scanCounter.fileCount()),
                       megabytes(), static_cast<unsigned>(kbPerSecond()));
  return 0;
}

// Checks line after line and goes on after a failure, until the text ends or the user breaks off.
// Line feeds and the blank before each '*' are overwritten with terminators, so the caller cannot
// use the text as a list again.
int md5CheckList(char *listText, const char *baseFolder) {
  ToolSettings &ts = toolSettings;
  int64_t startTick = currentTick();
  uint32_t lineTotal = 0;
  for (const char *p = listText; *p; p++)
    if (*p == '\n') lineTotal++;
  // A single line without a line feed still counts as one, which keeps the progress total above 0.
  if (lineTotal == 0) lineTotal = 1;
  uint32_t skip = md5CheckSkip > 0 ? static_cast<uint32_t>(md5CheckSkip) : 0;
  // With skip 3 one line of four is checked, shown as 100 / 4 = 25%.
  if (skip && !ts.quiet)
    printOut("spot-checking %02u%% of files (skip=%u).\n", 100 / (skip + 1), skip);
  int result = 0;
  uint32_t checked = 0, failed = 0, toPass = 0;
  int lineNumber = 0;
  char *line = listText;
  while (line && *line) {
    char *next = strchr(line, '\n');
    if (next) *next++ = '\0';
    lineNumber++;
    // The start of the next line is already known here, so cutting an overlong line does not
    // disturb the walk.
    if (strlen(line) > 4096) line[4096] = '\0';
    char *cr = strchr(line, '\r');
    // A line that holds just a CR is empty too. Empty lines do not use up the skip count.
    bool empty = (cr ? cr - line : static_cast<long>(strlen(line))) == 0;
    if (empty) {
      line = next;
      continue;
    }
    if (toPass) {
      toPass--;
      line = next;
      continue;
    }
    toPass = skip;
    char *star = strstr(line, " *");
    if (!star) {
      printError("illegal format in line %d:\n\"%s\"\n", lineNumber, line);
      failed++;
      result = 9;
      line = next;
      continue;
    }
    *star = '\0';
    // GNU md5sum puts a backslash before the digest when the name contains escaped characters; it
    // is not part of the digest.
    const char *listed = line[0] == '\\' ? line + 1 : line;
    std::string name = star + 2;
    size_t cut = name.find_first_of("\r\n");
    if (cut != std::string::npos) name.resize(cut);
    for (char &c : name)
      if (c == '/') c = '\\';
    progressLine.setStatus("verfy", name.c_str(), "", 0);
    if (skip)
      progressLine.setInfo("%u files %u mb %u kbs skip %u", checked, megabytes(),
                           static_cast<unsigned>(kbPerSecond()), skip);
    else
      progressLine.setInfo("%u files %u mb %u kbs", checked, megabytes(),
                           static_cast<unsigned>(kbPerSecond()));
    progressLine.setProgress(lineTotal, static_cast<int64_t>(lineNumber), "files");
    char path[4096 + 512];
    if (baseFolder && *baseFolder)
      joinPath(path, sizeof path, baseFolder, name.c_str());
    else
      snprintf(path, sizeof path, "%s", name.c_str());
    ZMTMD5 md5;
    if (md5AddFile(path, md5, ts.quiet != 0, true) != 0) {
      failed++;
      // A 9 from a malformed line has to survive as it is: adding bit 1 to it would give 11.
      if (result != 9) result |= 2;
    } else {
      char hex[33];
      digestText(md5.digest(), hex);
      if (strcmp(hex, listed) != 0) {
        printError("MD5 mismatch: %s\n", path);
        failed++;
        if (result != 9) result |= 1;
      }
    }
    checked++;
    if (userAbortRequested(false, false)) break;
    line = next;
  }
  int64_t ms = currentTick() - startTick;
  std::string tail;
  char buffer[128];
  if (ts.quiet) {
    tail = ".\n";
  } else {
    snprintf(buffer, sizeof buffer, ", %u mb, %u sec, %u kb/sec.\n", megabytes(),
             static_cast<unsigned>(ms / 1000), static_cast<unsigned>(kbPerSecond()));
    tail = buffer;
  }
  if (failed) {
    progressLine.clear();
    printError("%u files of %u failed verification.\n", failed, checked);
    progressLine.clearAndPrint("info : %u files checked%s", checked, tail.c_str());
  } else {
    progressLine.clearAndPrint("OK. %u files checked%s", checked, tail.c_str());
  }
  fflush(stderr);
  fflush(stdout);
  return result;
}
