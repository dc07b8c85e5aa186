/*
 * Ties the configuration text compiled into the program to its source file, to the expected key
 * words and to what the loader makes of it. Loading a path that names no file falls back to that
 * text, so the tests can send it through configFile.load and read the outcome from configFile,
 * settingsStore and the message log. The last test goes full circle: it loads, changes one flag,
 * saves to the missing path and reads the saved bytes back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/builtin_config_text.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "reader_test_support.h"

namespace {

using readertest::joinedLog;
using readertest::logLines;

class BuiltinConfig : public readertest::ReaderTest {
 protected:
  // The built-in text is read when the configured path names no file.
  int loadBuiltin() {
    // Kept in a member because a later save creates a file at this path, which the test then has
    // to read and delete.
    missing = testsupport::uniqueTempPath("no-such-bview-config.txt");
    configFile.setPath(missing.c_str());
    // Cleared right before the load, so the log checks see no messages from earlier steps.
    clearMessageRing();
    return configFile.load();
  }
  std::string missing;
};

// The key words of the active lines, in order: what the reader applies.
std::vector<std::string> activeKeywords(const std::string &text) {
  std::vector<std::string> words;
  bool inBlock = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a line feed still counts; at then becomes size + 1, which ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (inBlock) {
      if (line.compare(0, 2, "*/") == 0) inBlock = false;
      continue;
    }
    if (line.empty() || line.compare(0, 2, "//") == 0) continue;
    if (line.compare(0, 2, "/*") == 0) {
      if (line.find("*/", 2) == std::string::npos) inBlock = true;
      continue;
    }
    // "maxload 30" gives "maxload". A line without blank or tab is kept whole, since npos as a
    // length means up to the end.
    words.push_back(line.substr(0, line.find_first_of(" \t")));
  }
  return words;
}

TEST_F(BuiltinConfig, GeneratedSourceEqualsTheTextFile) {
  std::string source =
      testsupport::readFileBytes(std::string(BVIEW_FIXTURES) + "/../../src/resources/default-config.txt");
  ASSERT_FALSE(source.empty()) << "default-config.txt not found";
  // The length constant is compared apart from the text because the next check measures with
  // strlen: a NUL inside the text would shorten that copy and fail there.
  EXPECT_EQ(static_cast<size_t>(builtinConfigTextLength), source.size());
  EXPECT_EQ(std::string(builtinConfigText, strlen(builtinConfigText)), source)
      << "run tools/gen-default-config.py";
  EXPECT_EQ(source.find('\r'), std::string::npos);
  EXPECT_EQ(source.compare(0, 3, "\n//"), 0);
}

TEST_F(BuiltinConfig, ActiveLinesAreTheDefaultsInTheirOrder) {
  // One word per active line, repeats included, so the eight "color" entries stand for eight
  // lines. The vectors are compared whole: adding, dropping or moving an active line in the
  // default text needs the same change here.
  const std::vector<std::string> expected = {
      "config-version", "linux", "saveConfigOnExit", "saveConfigOnCtrlS", "esccloseapp",
      "appexitask", "maxload", "maxcache", "framemode", "startlean", "usefilemask", "filemask",
      "usedirmask", "dirmask", "appenddragdrop", "casesearch", "punctsearch", "accentsearch",
      "searchseq", "autofilter", "autoresetfind", "autoreload", "limitautoreload",
      "autoreloadmask", "reloaddelayonsize", "reloaddelaysizemb", "snapautoreload",
      "reload-scan-max-time", "loadsub", "loadhidden", "loadzips", "loadbin", "loadutf",
      "oneclickedit", "doubleclicksave", "oneclicksearch", "oneclicksearchdelay",
      "oneclickresize", "highresultline", "blanktabs", "autoindent", "cursorblinkspeed",
      "markexcluded", "userkeys", "autoloadconfig", "searchdelay", "mousebookdelay", "space",
      "noumlauts", "tabsize", "bookmarktabsize", "startbmset", "textoverbook", "wordshowtime",
      "wordshowdelay", "markcase", "globaldict", "autosuggest", "savesuggest", "loadrelnames",
      "separatorline", "view1clipfind", "view1clippath", "view2clipfind", "view2clippath",
      "view3clipfind", "view3clippath", "clipautodelay", "clipallowdups", "clipminlines",
      "scanclipurl", "mainfont", "mainfont2", "autoselectfont2", "usemainfont2", "bookfont",
      "bookfont2", "usebookfont2", "menufont", "runeditor", "color", "color", "color", "color",
      "color", "color", "color", "color"};
  EXPECT_EQ(activeKeywords(builtinConfigText), expected);
  // The comments name the program by both its names.
  std::string text = builtinConfigText;
  EXPECT_NE(text.find("bview"), std::string::npos);
  EXPECT_NE(text.find("Brelvin View"), std::string::npos);
  EXPECT_GT(text.size(), 25000u);
}

TEST_F(BuiltinConfig, LoadsWithoutErrorOrNote) {
  ASSERT_EQ(loadBuiltin(), 0);
  for (const std::string &line : logLines()) {
    EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
    EXPECT_EQ(line.find("[note]"), std::string::npos) << line;
  }
  // The pointer is tested first, so a missing command list fails the check instead of crashing it.
  EXPECT_TRUE(configFile.userCommands && configFile.userCommands->numberOfEntries() == 0);
  EXPECT_EQ(configFile.mouseBookDelay, 3000);
  EXPECT_STREQ(configFile.clip.findText[1], "class *$clipline NOT ;");
  EXPECT_STREQ(configFile.clip.separatorLine, "----------------------------------------");
  EXPECT_STREQ(settingsStore.getString(SET_RUNEDITOR), "notepad \"$absfile\"");
  EXPECT_STREQ(settingsStore.getString(SET_FILEMASK), ".txt .cpp .hpp !.bak !.tmp");
  EXPECT_EQ(configFile.groupColor(6), 0x0060F0u);
}

TEST_F(BuiltinConfig, LinuxModeRewritesOnlyTheWorkingText) {
  // applyLinuxDefaults writes into the buffer it gets, so it works on a copy here.
  std::string text = builtinConfigText;
  configFile.applyLinuxDefaults(&text[0]);
  // "on" plus five blanks fills the seven characters of "default". The text keeps its length,
  // which the size check below confirms.
  EXPECT_NE(text.find("\nlinux on     "), std::string::npos);
  EXPECT_EQ(text.size(), strlen(builtinConfigText));

  // Must be set before the load, which picks the fonts by it.
  configFile.linuxMode = 1;
  ASSERT_EQ(loadBuiltin(), 0);
  for (const std::string &line : logLines()) EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
  EXPECT_EQ(configFile.linuxMode, 1);
  EXPECT_STREQ(settingsStore.fontName(FONT_MAIN1), "Courier New");
  // The untouched text is what a save writes back: never the linux mode's value.
  EXPECT_EQ(std::string(configFile.untouchedText.get()), std::string(builtinConfigText));

  // A text without the line keeps its content, with an error.
  char other[] = "config-version 1\nmaxload 30\n";
  clearMessageRing();
  configFile.applyLinuxDefaults(other);
  EXPECT_STREQ(other, "config-version 1\nmaxload 30\n");
  EXPECT_NE(joinedLog().find("[error] error: missing field in default config"), std::string::npos);
}

// The file a first start writes from the built-in text reads back, in linux mode too, with
// every setting and without an error.
TEST_F(BuiltinConfig, SavedDefaultReadsBackInLinuxMode) {
  configFile.linuxMode = 1;
  ASSERT_EQ(loadBuiltin(), 0);
  // Comes between the load and setFlag, so marks left by loading are cleared while the one for
  // SET_AUTOFILTER remains for the save.
  configFile.clearTouched();
  ASSERT_EQ(settingsStore.setFlag(SET_AUTOFILTER, 0), 0);
  ASSERT_EQ(configFile.save(), 0);
  std::string saved = testsupport::readFileBytes(missing);
  // Removed before the content checks, so a failing one leaves no file behind.
  std::remove(missing.c_str());
  ASSERT_FALSE(saved.empty());
  EXPECT_NE(saved.find("\r\nlinux default "), std::string::npos);
  // The file was loaded with linux mode on, yet the saved line must still say "default", since the
  // save works from the untouched text.
  EXPECT_EQ(saved.find("linux on"), std::string::npos);

  ASSERT_EQ(loadText(saved), 0);
  for (const std::string &line : logLines()) EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
  EXPECT_NE(joinedLog().find("linux mode = on"), std::string::npos);
  EXPECT_EQ(settingsStore.getFlag(SET_AUTOFILTER), 0);
  // The save writes "\r\n". activeKeywords splits at "\n" only and would take a lone "\r" for an
  // active line, so the carriage returns are dropped first.
  std::string lf;
  for (char c : saved)
    if (c != '\r') lf += c;
  EXPECT_EQ(activeKeywords(lf), activeKeywords(builtinConfigText));
  EXPECT_STREQ(settingsStore.fontName(FONT_MAIN1), "Courier New");
}

}  // namespace
