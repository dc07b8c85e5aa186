/*
 * Holds the fixed snapshot texts and reads the file prefix out of a document header line. The
 * start of the line tells which kind of header it is, and the value behind the key is then copied
 * up to its delimiter.
 */
#include "text/snapshot_format.h"

#include <cstring>

const char *const kDefaultSnapHeader = ":snapfile zmt,1.0.7,lprefix=:file:,memory";
const char *const kIntroText = ":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n:file:\n// intro\n\n";
const char *const kDefaultFilePrefix = ":file:";

namespace {

// Copies the value behind the key up to the next CR, LF or comma; false without the key.
bool readKeyValue(const char *line, const char *key, char *value) {
  const char *at = strstr(line, key);
  if (!at) return false;
  at += strlen(key);
  int n = 0;
  while (n < kPrefixKeyMax && at[n] && at[n] != '\r' && at[n] != '\n' && at[n] != ',') {
    value[n] = at[n];
    n++;
  }
  value[n] = '\0';
  return true;
}

}  // namespace

int32_t parseSnapshotHeader(const char *line, char *prefix, uint8_t *prefixMode,
                            uint8_t *sameLine) {
  prefix[0] = '\0';
  if (strncmp(line, ":snapfile zmt,", 14) == 0) {
    // The comma in the key keeps ",prefix=" from matching inside ",lprefix=".
    if (readKeyValue(line, ",lprefix=", prefix)) {
      *sameLine = 0;
    } else if (readKeyValue(line, ",prefix=", prefix)) {
      *sameLine = 1;
    }
    *prefixMode = 1;
  } else if (strncmp(line, ":cluster zmt,", 13) == 0) {
    if (readKeyValue(line, ",prefix=", prefix)) {
      size_t n = strlen(prefix);
      // The 8 bytes include the NUL: after a value of 90 characters they end at byte 98, exactly
      // kPrefixSize.
      memcpy(prefix + n, "create ", 8);
      *prefixMode = 1;
      *sameLine = 1;
    }
  }
  return static_cast<int32_t>(strlen(prefix));
}
