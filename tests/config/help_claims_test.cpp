// The help's lists held against the program: every option it lists is one the command line
// takes, every key word it lists is one the configuration file takes, and the defaults behind its
// ESCAPE sentence are the defaults. A changed option or key word fails here until the help
// follows.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "base/message_box.h"
#include "config/builtin_config_text.h"
#include "config/command_line.h"
#include "config/config_file.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "reader_test_support.h"
#include "support/help_source.h"

namespace {

using readertest::joinedLog;
using testsupport::helpEntries;
using testsupport::helpSection;
using testsupport::HelpEntry;

std::string &lastBox() {
  static std::string text;
  return text;
}
int answerBox(const char *text, const char *, unsigned) {
  lastBox() = text;
  return ANSWER_OK;
}

class HelpClaims : public readertest::ReaderTest {
 protected:
  void SetUp() override {
    readertest::ReaderTest::SetUp();
    readertest::resetCommandLineSwitches();
    lastBox().clear();
    messageBoxHook = answerBox;
  }
  void TearDown() override {
    messageBoxHook = nullptr;
    readertest::resetCommandLineSwitches();
    readertest::ReaderTest::TearDown();
  }
  // The command line "-conf <file> " + options; gives the result and leaves the rest in rest.
  int run(const std::string &options, const std::string &front = "") {
    file.reset(new testsupport::TempFile("bview-config.txt", "config-version 1\n"));
    line = front + "-conf " + file->path() + " " + options;
    const char *cursor = line.c_str();
    clearMessageRing();
    int rc = configFile.parseCommandLine(&cursor);
    rest = cursor;
    return rc;
  }
  std::string line, rest;
};

// A value for an option's placeholder in the help.
std::string sampleValue(const std::string &placeholder) {
  if (placeholder == "x:y:w:h") return "10:20:300:200";
  if (placeholder == "margins") return "5:5:5:5";
  if (placeholder == "picture") return "picture.jpg";
  if (placeholder == "file") return "notes.1.bvbm";
  return "value";
}

TEST_F(HelpClaims, EveryOptionItListsIsTakenInItsPlace) {
  std::vector<HelpEntry> options = helpEntries("Command line options", true);
  ASSERT_GE(options.size(), 20u) << "the help lists the options of the viewer";
  const std::set<std::string> leading = {"-linux", "-conf", "-trace"};
  std::set<std::string> seen;
  for (const HelpEntry &o : options) {
    SCOPED_TRACE(o.text);
    seen.insert(o.word);
    SetUp();
    if (o.word == "-conf") {
      // The value is the configuration file itself.
      EXPECT_EQ(run("next"), 0);
      EXPECT_STREQ(configFile.configPath, file->path());
    } else if (leading.count(o.word)) {
      EXPECT_EQ(run("next", o.word + " "), 0);
    } else {
      std::string value = o.value.empty() ? "" : sampleValue(o.value) + " ";
      EXPECT_EQ(run(o.word + " " + value + "next"), 0);
      EXPECT_TRUE(lastBox().empty()) << lastBox();
    }
    EXPECT_EQ(rest, "next") << "the option and its value are taken, nothing more";
    TearDown();
  }
  for (const char *word : {"-linux", "-conf", "-trace", "-h", "-help", "-find", "-nodict"})
    EXPECT_EQ(seen.count(word), 1u) << word;
  // The help says that -linux and -conf come first, and the program holds to it.
  for (const char *late : {"-linux", "-conf other.txt"}) {
    SetUp();
    EXPECT_EQ(run(std::string("-nodict ") + late + " next"), 9) << late;
    EXPECT_EQ(lastBox(), "-linux or -conf must be specified\nas the very first options") << late;
    TearDown();
  }
  bool said = false;
  for (const std::string &l : helpSection("Command line options"))
    said = said || l.find("option; -linux and -conf anywhere else are an error") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(HelpClaims, EveryKeyWordItListsIsReadAndEverySettingIsListed) {
  std::vector<HelpEntry> words = helpEntries("Configuration key words", false);
  ASSERT_GE(words.size(), 100u);
  std::set<std::string> listed;
  for (const HelpEntry &w : words) {
    SCOPED_TRACE(w.text);
    listed.insert(w.word);
    SetUp();
    EXPECT_NE(configFile.applyKeyword(w.word.c_str(), "default"), 9);
    EXPECT_EQ(joinedLog().find("unknown config keyword"), std::string::npos) << joinedLog();
    TearDown();
  }
  EXPECT_EQ(configFile.applyKeyword("nosuchkeyword", "1"), 9) << "the check itself tells";
  // The other way round: every key word of the settings store is in the list.
  for (const SettingItem &item : SettingsTable)
    if (item.key && item.key[0]) {
      EXPECT_EQ(listed.count(item.key), 1u) << item.key;
    }
}

// The help warns that ESCAPE in the last view ends the program, and that this is the default.
TEST_F(HelpClaims, TheEscapeSentenceNamesTheDefaults) {
  std::string closing;
  for (const std::string &l : helpSection("Closing windows and the program")) closing += l + " ";
  EXPECT_NE(closing.find("In the last view, ESCAPE ends Brelvin View at once while the setting "
                         "esccloseapp is on (the default)"),
            std::string::npos)
      << closing;
  EXPECT_NE(closing.find("SHIFT+ESCAPE always ends Brelvin View"), std::string::npos);
  EXPECT_EQ(settingsStore.getFlag(SET_ESCCLOSEAPP), 1);
  EXPECT_EQ(settingsStore.getFlag(SET_APPEXITASK), 0) << "no question before the program ends";
  EXPECT_NE(std::string(builtinConfigText).find("\nesccloseapp yes "), std::string::npos);
  EXPECT_NE(std::string(builtinConfigText).find("\nappexitask no "), std::string::npos);
  // The help's first page says it too, where a user who opened the help reads first.
  std::string top = testsupport::helpSourceText().substr(0, 1500);
  for (char &c : top)
    if (c == '\n') c = ' ';
  EXPECT_NE(top.find("Do not press ESCAPE to leave the help: in the last open view, ESCAPE ends "
                     "Brelvin View while the setting esccloseapp is on (the default)."),
            std::string::npos)
      << top;
}

}  // namespace
