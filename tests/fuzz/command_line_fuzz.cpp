// The viewer's start options over any command line, behind a -conf with a file of the harness's
// own (a -conf in the input is defused, so that no other file is read). The result is 0, or 9
// after the box for -linux or -conf out of place; the rest of the line begins with no option the
// options know; every value stays within its limit. In the second mode the input is the value of
// -back: it comes out as the rules for one argument of a command line say (quotes go, blanks
// inside them stay, 2n backslashes before a quote are n), cut to 209 characters, and the rest
// of the line is what follows that argument.
// Input: a control byte (bit 0: the -back mode), then the text.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "base/message_box.h"
#include "config/command_line.h"
#include "config/config_file.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "fuzz_support.h"

namespace {

std::string lastBox;

int recordBox(const char *text, const char *, unsigned) {
  lastBox = text;
  return ANSWER_OK;
}

const std::string &configPath() {
  static const std::string path = [] {
    std::string p = "/tmp/bview-fuzz-command line-" + std::to_string(getpid()) + ".txt";
    FILE *f = fopen(p.c_str(), "wb");
    if (f) {
      fputs("config-version 156\n", f);
      fclose(f);
    }
    return p;
  }();
  return path;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One argument as a command line writes it, and where it ends.
std::string oneArgument(const std::string &text, size_t *end) {
  std::string out;
  bool quoted = false;
  size_t i = 0;
  while (i < text.size() && (quoted || !isBlank(text[i]))) {
    size_t slashes = 0;
    while (i < text.size() && text[i] == '\\') slashes++, i++;
    if (i < text.size() && text[i] == '"') {
      out.append(slashes / 2, '\\');
      if (slashes % 2) out += '"';
      else quoted = !quoted;
      i++;
    } else {
      out.append(slashes, '\\');
      if (slashes == 0) out += text[i++];
    }
  }
  while (i < text.size() && text[i] == ' ') i++;
  *end = i;
  return out;
}

const char *const kOptions[] = {"-linux", "-conf",  "-resize", "-nocache", "-lean",  "-edit",
                                "-iso",   "-over",  "-back",   "-base",    "-cfg1",  "-noshl",
                                "-bulk",  "-nodict", "-fastload", "-verbose", "-id ", "-area ",
                                "-space ", "-max ",  "-h ",    "-help ",   "-find ", "-path ",
                                "-book",  "-clean", "-noassist", "-assist", "-miles"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::quiet();
  static const bool ready = settingsStore.allocate() == 0;
  FUZZ_CHECK(ready);
  if (size < 1 || size > 8000) return 0;
  std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
  text = text.substr(0, strnlen(text.c_str(), text.size()));
  for (size_t at = text.find("-conf"); at != std::string::npos; at = text.find("-conf", at)) text[at + 2] = 'X';
  const bool backMode = data[0] & 1;

  configFile.~ConfigFile();
  new (&configFile) ConfigFile();
  settingsStore.init();
  unsetenv("BVIEW_CONFIG");
  messageBoxHook = recordBox;
  lastBox.clear();
  viewClassId[0] = '\0';
  const std::string line = "-conf \"" + configPath() + "\" " + (backMode ? "-back " : "") + text;
  const char *cursor = line.c_str();
  int rc = configFile.parseCommandLine(&cursor);
  messageBoxHook = nullptr;

  FUZZ_CHECK(rc == 0 || rc == 9);
  FUZZ_CHECK(cursor >= line.c_str() && cursor <= line.c_str() + line.size());
  FUZZ_CHECK(strcmp(configFile.configPath, configPath().c_str()) == 0);
  if (rc == 9) {
    FUZZ_CHECK(lastBox == "-linux or -conf must be specified\nas the very first options");
  } else {
    FUZZ_CHECK(lastBox.empty());
    for (const char *option : kOptions) FUZZ_CHECK(strncmp(cursor, option, strlen(option)) != 0);
    FUZZ_CHECK(strcmp(cursor, "-max") != 0);
  }
  FUZZ_CHECK(strlen(viewClassId) <= 100 && strlen(commandLineBackground) <= 209);
  FUZZ_CHECK(strlen(configFile.findMask) <= 1023 && strlen(configFile.pathMask) <= 521);
  FUZZ_CHECK(strlen(configFile.areaText) <= 49 && strlen(configFile.spaceText) <= 49);
  if (backMode && rc == 0 && text.find("-back") == std::string::npos) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) start = text.size();
    size_t end = 0;
    std::string want = oneArgument(text.substr(start), &end).substr(0, 209);
    FUZZ_CHECK(std::string(commandLineBackground) == want);
    if (!want.empty()) FUZZ_CHECK(configFile.backgroundName && std::string(configFile.backgroundName) == want);
    // The rest begins behind the argument, or further on behind the options that follow it.
    FUZZ_CHECK(cursor >= line.c_str() + (line.size() - text.size()) + start + end);
  }
  return 0;
}
