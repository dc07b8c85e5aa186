/*
 * Handles each file of a freeze walk: it digests the file, reads its time and size, writes both to
 * the open list files and raises the newest times that later decide whether a folder is archived
 * again. The root command selects whether the digest also goes to the archive list. The folder
 * steps share the helpers here for status lines, digest text and the times of the previous run. A
 * file that cannot be read is reported and gives 0.
 */
#include "commands/freeze_files.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "base/md5.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tool_settings.h"
#include "commands/file_commands.h"
#include "commands/freeze_messages.h"
#include "files/file_set.h"
#include "files/file_status.h"

FILE *freezeTimeSizeList = nullptr;
FILE *freezeFileMd5List = nullptr;
FILE *freezeArchiveMd5List = nullptr;
FILE *freezeUnzipBatch = nullptr;
FILE *freezeDirTimeList = nullptr;
const char *freezePreviousDirTimes = nullptr;

void freezeStatusLine(const char *action, const char *stage, const char *name, int folderOnly,
                      uint32_t number, int lineEnd) {
  // With folderOnly the part before the last backslash is shown: "src\a.txt" gives "src", and a
  // name without a backslash gives nothing.
  size_t length = strlen(name);
  if (folderOnly) {
    const char *slash = strrchr(name, '\\');
    length = slash ? (size_t)(slash - name) : 0;
  }
  // Long names keep their end, which tells more than the start: of 50 characters the last 40 are
  // shown.
  const char *tail = length > 40 ? name + length - 40 : name;
  int tailLength = (int)(length > 40 ? 40 : length);
  char text[160];
  // The row is padded to 76 characters because it may be printed over the previous one after a CR,
  // whose longer text would otherwise show through.
  int n = snprintf(text, sizeof text, "%04u %4.4s %4.4s %03u %.*s ",
                   (unsigned)scanCounter.fileCount(), action, stage, number, tailLength, tail);
  while (n < 76) text[n++] = ' ';
  text[n] = 0;
  bool newLine = lineEnd || (toolSettings.verbose == 2 && strcmp(action, "scan") != 0 &&
                             strcmp(stage, "----") != 0);
  printOut("%s%c", text, newLine ? '\n' : '\r');
  // A text ending in CR may stay in the output buffer, so it is pushed out here.
  fflush(stdout);
}

// The first match wins. The CR must follow the folder directly, so "src" does not match the line
// of "src2", and the space must lie before the line end. Base 10 is given because the padded
// numbers start with zeros.
int64_t lookupListedNumber(const char *folder) {
  if (!freezePreviousDirTimes) return 0;
  size_t length = strlen(folder);
  for (const char *line = freezePreviousDirTimes; *line;) {
    const char *end = strchr(line, '\n');
    const char *space = strchr(line, ' ');
    if (space && (!end || space < end) && !strncmp(space + 1, folder, length) &&
        space[1 + length] == '\r')
      return strtoll(line, nullptr, 10);
    if (!end) break;
    line = end + 1;
  }
  return 0;
}

void freezeDigestText(ZMTMD5 &md5, char out[33]) {
  const uint8_t *digest = md5.digest();
  // Each step writes two digits and a zero that the next step overwrites. The last zero lands in
  // out[32], hence the 33 characters.
  for (int i = 0; i < 16; i++) snprintf(out + 2 * i, 3, "%02x", digest[i]);
}

namespace {

// The digest line of one file and its time and size line; both newest times follow the file.
int freezeOneFile(const char *name, int64_t *newest, int64_t *treeNewest, int32_t count,
                  bool digestToArchiveList) {
  ZMTMD5 md5;
  if (md5AddFile(name, md5, true, false) != 0) {
    printAndKeep("error: failed to read:\n   %s", name);
    return 0;
  }
  char hex[33];
  freezeDigestText(md5, hex);
  if (freezeFileMd5List) fprintf(freezeFileMd5List, "%s *%s\n", hex, name);
  if (digestToArchiveList && freezeArchiveMd5List)
    fprintf(freezeArchiveMd5List, "%s *%s\n", hex, name);
  int64_t time = 0, size = 0;
  uint8_t isDir = 0, readable = 0, writable = 0;
  if (getFileStat(name, &isDir, &readable, &writable, &time, &size) != 0) {
    printAndKeep("error: failed to stat:\n   %s", name);
    return 0;
  }
  if (freezeTimeSizeList)
    fprintf(freezeTimeSizeList, "%015" PRId64 " %015" PRId64 " %s\n", time, size, name);
  // The times are only ever raised, so one pair can collect over many files. Either pointer may be
  // null.
  if (newest && time > *newest) *newest = time;
  if (treeNewest && time > *treeNewest) *treeNewest = time;
  // countFile() stands first so that files are counted in quiet runs too.
  if (scanCounter.countFile() && !toolSettings.quiet)
    freezeStatusLine("scan", "----", name, 1, (uint32_t)count, 0);
  return 0;
}

}  // namespace

int freezeMd5File(const char *name, int64_t *newest, int64_t *treeNewest, int32_t count) {
  return freezeOneFile(name, newest, treeNewest, count, false);
}

// A copy run makes no archives, so the digest of the file itself goes to the archive list.
int freezeCopyFile(const char *name, int64_t *newest, int64_t *treeNewest, int32_t count) {
  return freezeOneFile(name, newest, treeNewest, count, true);
}

int freezeFile(const char *name, int64_t *newest, int64_t *treeNewest, int32_t count) {
  switch (fileSet.currentRootCommand()) {
    case 1: return freezeCopyFile(name, newest, treeNewest, count);
    case 2: return freezeMd5File(name, newest, treeNewest, count);
  }
  printError("no command supplied for directory\n");
  return 9;
}
