// The version report: the "$version:" record of a file's content.
#include "commands/version_report.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/key_map.h"
#include "base/messages.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "files/command_chain.h"
#include "commands/file_commands.h"
#include "files/coi.h"

namespace {
const char kTag[] = "$version:";
}

// For example "$version:name=foo,vernum=1.2$rest" stores name as foo and vernum as 1.2 and ignores
// the rest. A record that breaks off behind its tag still gives 0, with the pairs read up to
// there.
int parseVersionBlock(const char *text, int64_t length, StringMap &map) {
  int64_t n = length < 290 ? length : 290;
  const int64_t tagLength = static_cast<int64_t>(sizeof kTag) - 1;
  if (n < tagLength || memcmp(text, kTag, tagLength) != 0) return 9;
  int64_t pos = tagLength;
  // Parsing stops at the record's closing '$': what follows it is no longer the record.
  while (pos < n) {
    int64_t keyStart = pos;
    while (pos < n && text[pos] != '=' && text[pos] != '$') pos++;
    // A piece that meets the closing '$' or the limit before any '=' is dropped.
    if (pos >= n || text[pos] == '$') break;
    std::string key(text + keyStart, pos - keyStart);
    int64_t valueStart = ++pos;
    while (pos < n && text[pos] != ',' && text[pos] != '$') pos++;
    // A value that runs into the limit or the end of the text is dropped rather than stored cut
    // off.
    if (pos >= n) break;
    std::string value(text + valueStart, pos - valueStart);
    map.put(key.c_str(), value.c_str());
    if (text[pos] == '$') break;
    pos++;
  }
  return 0;
}

// Gives 0 after output, 1 without a record, -1 when the record does not parse, and 9 when the file
// cannot be loaded or versionNumberOnly finds no vernum. Every return below the load check has to
// release the content first.
int printFileVersion(Coi *coi) {
  char *content = nullptr;
  int64_t size = 0;
  if (coi->loadWholeFile(&content, &size) != 0 || !content) {
    printError("cannot get version from: %s", coi->name());
    return 9;
  }
  char tag[16];
  snprintf(tag, sizeof tag, "$%s:", "version");
  const char *record = findBytes(tag, static_cast<int64_t>(strlen(tag)), content, size);
  if (!record) {
    if (toolSettings.verbose) printWarning("no version found within: %s", coi->name());
    coi->releaseContent();
    return 1;
  }
  int64_t rest = size - (record - content);
  if (rest <= 0) {
    printError("int. #28281250");
    coi->releaseContent();
    return 9;
  }
  StringMap map;
  if (parseVersionBlock(record, rest, map) != 0) {
    coi->releaseContent();
    return -1;
  }
  int rc = 0;
  if (toolSettings.versionNumberOnly) {
    const char *number = map.get("vernum", nullptr);
    if (!number) {
      printError("no version number found.");
      rc = 9;
    } else {
      // At most 39 characters of the number are kept, and the fix is joined with a single point:
      // "1.2" and "3" give "1.2.3", and so do "1.2." and "3".
      std::string text(number, strnlen(number, 39));
      const char *fix = map.get("fix", "");
      if (*fix) {
        if (text.empty() || text.back() != '.') text += '.';
        text += fix;
      }
      printLines(&commandChain, "%s\n", text.c_str());
    }
  } else {
    // A missing key gives an empty column, so the later columns keep their places.
    auto v = [&](const char *key) { return map.get(key, ""); };
    char line[4096];
    snprintf(line, sizeof line, "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s", coi->name(), v("name"),
             v("type"), v("os"), v("vernum"), v("fix"), v("title"), v("date"), v("info"));
    if (commandChain.collectText)
      commandChain.addText(line, nullptr, 0);
    else
      printOut("%s\n", line);
  }
  coi->releaseContent();
  return rc;
}
