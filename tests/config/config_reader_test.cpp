/*
 * Feeds short configuration texts through the live configFile and checks three traces of each
 * load: the result code, the settings it leaves behind and the lines it logs. One big table covers
 * results, messages and values; a second one covers the place line that follows a reported
 * problem. Because configFile, settingsStore, numericKeypadFlag and the message ring are shared
 * globals, the table tests wrap each case in its own SetUp and TearDown, and other tests clear the
 * ring before they compare it whole. The later tests go below the loading and call the key command
 * parser, the token helpers and copyFrom directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/config_reader.h"
#include "config/settings_store.h"
#include "text/key_translation.h"
#include "reader_test_support.h"

namespace {

using readertest::joinedLog;
using readertest::loggedCount;
using readertest::logLines;

// Adds nothing to ReaderTest but the group name; the loading helper, the temporary file and the
// fresh state come from the base class.
class ConfigReader : public readertest::ReaderTest {};

// Whether the log holds the texts in this order (others may stand between them).
::testing::AssertionResult logHasInOrder(const std::vector<std::string> &expected) {
  // The search is greedy and moves only forward. After a hit the position steps past that line, so
  // one log line cannot serve two expected texts: wanting "a", "a" in the log a, b, a hits the
  // first and the third. Lines must be equal, not merely contain the text. An empty list succeeds
  // whatever was logged, so a case without messages does not prove a silent load.
  std::vector<std::string> lines = logLines();
  size_t at = 0;
  for (const std::string &want : expected) {
    while (at < lines.size() && lines[at] != want) at++;
    if (at == lines.size())
      return ::testing::AssertionFailure() << "missing \"" << want << "\" in " << joinedLog();
    at++;
  }
  return ::testing::AssertionSuccess();
}

// Gives a readable placeholder instead of a null pointer, from which no std::string may be built,
// so a failed comparison shows whether the table or just the entry was absent.
std::string userCommand(int index) {
  if (!configFile.userCommands) return "<no table>";
  const char *text = configFile.userCommands->getEntry(index, 1);
  return text ? text : "<none>";
}

// -1 keeps "no table at all" apart from 0, a table that exists but is empty; the refusal cases
// expect exactly 0.
int userCommandCount() {
  return configFile.userCommands ? configFile.userCommands->numberOfEntries() : -1;
}

// The result is 0 even for many reported problems, such as a refused key word or a broken language
// block, after which reading goes on or simply ends. It is 1 where the text cannot be read on: no
// version line first, an unclosed block, or text behind the close of a block comment. Untouched
// values show up as the defaults 500 for maxLoad and 800 for searchDelay.
TEST_F(ConfigReader, TextsGiveTheirMessagesAndResults) {
  struct Case {
    const char *name;
    std::string text;
    int result;
    std::vector<std::string> messages;
    // Looks at the state after the load; nullptr means that the result and the messages are enough
    // for the case.
    std::function<void()> check;
  } cases[] = {
      {"version must come first", "maxload 200\nconfig-version 1\n", 1,
       {"[error] error: within config file {path} :",
        "[error] error: config-version must be first entry."},
       [] { EXPECT_EQ(configFile.maxLoad, 500); }},
      {"indented line ends the parse with success",
       "config-version 1\nsearchdelay 900\n  searchdelay 300\nsearchdelay 1000\n", 0,
       {"blank at line start in config line 3:", "[note] \"  searchdelay 300\"",
        "[note] please remove all superfluous whitespace."},
       [] { EXPECT_EQ(configFile.searchDelay, 900); }},
      {"remark behind a value", "config-version 1\nfilemask 500 //x\n", 0, {},
       [] { EXPECT_STREQ(settingsStore.getString(SET_FILEMASK), "500"); }},
      {"only the last remark is cut", "config-version 1\nfilemask a//b//c\n", 0, {},
       [] { EXPECT_STREQ(settingsStore.getString(SET_FILEMASK), "a//b"); }},
      {"trailing remark marker", "config-version 1\nfilemask x//\n", 0, {},
       [] { EXPECT_STREQ(settingsStore.getString(SET_FILEMASK), "x"); }},
      {"equals sign refused", "config-version 1\nmaxload = 200\n", 0,
       {"[error] error: config file entry \"maxload\" : do not use '=' to set a value."},
       [] { EXPECT_EQ(configFile.maxLoad, 500); }},
      {"separatorline may begin with =", "config-version 1\nseparatorline ===\n", 0, {},
       [] { EXPECT_STREQ(configFile.clip.separatorLine, "==="); }},
      {"modifiers out of order", "config-version 1\non key shift+ctrl+f9 echo \"x\"\n", 0,
       {"[error] error: wrong modifier sequence: shift+ctrl",
        "[note] ... use ctrl+shift instead (alphabetical)."},
       [] { EXPECT_EQ(userCommandCount(), 0); }},
      {"modifiers in order", "config-version 1\non key ctrl+shift+f9 echo \"x\"\n", 0, {},
       [] {
         EXPECT_EQ(userCommandCount(), 1);
         EXPECT_TRUE(configFile.hasUserCommand("key ctrl+shift+f9"));
         // The stored command begins with this shorter text as well, so a plain prefix comparison
         // would wrongly find it; the key name has to match up to its end.
         EXPECT_FALSE(configFile.hasUserCommand("key ctrl+shift+f"));
         EXPECT_EQ(numericKeypadFlag, 0);
       }},
      {"unknown modifier", "config-version 1\non key win+a echo \"x\"\n", 0,
       {"[error] error: unknown modifier: win", "[note] ... use ctrl or shift."},
       [] { EXPECT_EQ(userCommandCount(), 0); }},
      {"unsupported key", "config-version 1\non key f13 echo \"x\"\n", 0,
       {"[note] unsupported key: \"key f13\""}, [] { EXPECT_EQ(userCommandCount(), 0); }},
      {"numeric keypad noted once per load",
       "config-version 1\non key num1up echo \"a\"\non key alt+num2down echo \"b\"\n", 0,
       {"[note] numeric keypad is used for user functions.",
        "... due to command \"key num1up echo \"a\"\""},
       [] {
         EXPECT_EQ(userCommandCount(), 2);
         EXPECT_EQ(numericKeypadFlag, 1);
         // Both commands use keypad keys, yet the note appears once and names the first of them as
         // its cause.
         EXPECT_EQ(loggedCount("numeric keypad is used"), 1);
       }},
      {"continuation lines belong to the command",
       "config-version 1\non key a echo \"1\"\n echo \"2\"\n// remark\nsearchdelay 900\n", 0, {},
       [] {
         // The command runs on over the indented line and even over the remark line, which is
         // stored with it. It ends at searchdelay, the next ordinary line, which is then read as a
         // setting; the last line break is not part of the entry.
         EXPECT_EQ(userCommand(0), "key a echo \"1\"\n echo \"2\"\n// remark");
         EXPECT_EQ(configFile.searchDelay, 900);
       }},
      {"one-line block comment", "config-version 1\n/* nothing here */\nsearchdelay 900\n", 0, {},
       [] { EXPECT_EQ(configFile.searchDelay, 900); }},
      {"block comment over lines",
       "config-version 1\n/*\nsearchdelay 300\n  indented\n*/\nsearchdelay 900\n", 0, {},
       [] { EXPECT_EQ(configFile.searchDelay, 900); }},
      {"text behind a one-line close", "config-version 1\n/* x */ y\nsearchdelay 900\n", 1,
       {"[error] error: text not allowed after */ within config line:", "[blue] /* x */ y"},
       [] { EXPECT_EQ(configFile.searchDelay, 800); }},
      {"text behind a later close", "config-version 1\n/*\nabc\n*/ searchdelay 900\n", 1,
       {"[error] error: text not allowed after */ in config:", "[blue] */ searchdelay 900",
        "[note] within: /*"},
       nullptr},
      {"unclosed block comment", "config-version 1\n/*\nsearchdelay 900\n", 1,
       {"[error] error: missing block comment close in config after:", "[blue] /*",
        "[error] ... need a line containing just */"},
       [] { EXPECT_EQ(configFile.searchDelay, 800); }},
      {"missing language close",
       "config-version 1\n<Language name=\"x\" ext=\"y\">\n<Keywords name=\"keys1\">a</Keywords>\n",
       1, {"[error] error: missing </Language> in config after:", "[blue] <Language name=\"x\" ext=\"y\"> <Keywords name=\"keys1\""},
       nullptr},
      {"a language block, then the lines behind it",
       "config-version 1\n<Language name=\"x\" ext=\"y\">\n</Language>\nsearchdelay 900\n", 0,
       {"1 languages loaded."},
       [] {
         EXPECT_EQ(configFile.searchDelay, 900);
         EXPECT_EQ(configFile.languages.count, 1);
       }},
      {"a broken language block is reported and passed over",
       "config-version 1\n<Language name=\"x\" ext=\"y\">\n<Bad>\n</Language>\nsearchdelay 900\n",
       0,
       {"[error] syntax error 31 near \"<Bad> </Language>\"",
        "[note] within \"<Language name=\"x\" ext=\"y\"> <Bad> </Language>\""},
       [] {
         // Reading resumes behind the closing line of the broken block, so the setting there still
         // counts while the language does not.
         EXPECT_EQ(configFile.searchDelay, 900);
         EXPECT_EQ(configFile.languages.count, 0);
       }},
      {"CR CR is reported", "config-version 1\r\r\nsearchdelay 900\r\n", 0,
       {"[note] warn: config file contains CRCR combination", "... will be repaired on next save."},
       [] { EXPECT_EQ(configFile.searchDelay, 900); }},
      {"unknown key word names its line", "config-version 1\n\n// x\nnosuchword 1\n", 0,
       {"[error] error: unknown config keyword: \"nosuchword\"",
        "[note] ... near config file line 4"},
       nullptr},
      {"time lines are kept for the schedule",
       "config-version 1\ntime 08:00 background a.jpg // morning\non time 18:00 background b.jpg\n",
       0, {},
       [] {
         // A failing ASSERT leaves this lambda and not the test. It still protects the entry reads
         // below from a null table or from too few entries.
         ASSERT_NE(configFile.timeLines, nullptr);
         ASSERT_EQ(configFile.timeLines->numberOfEntries(), 2);
         EXPECT_STREQ(configFile.timeLines->getEntry(0, 1), "time 08:00 background a.jpg");
         // The leading "on " is dropped, so both spellings end up in the same form, and the remark
         // behind the first line is cut together with the blank before it.
         EXPECT_STREQ(configFile.timeLines->getEntry(1, 1), "time 18:00 background b.jpg");
         EXPECT_EQ(userCommandCount(), 0);
       }},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The framework runs SetUp once for the whole test, so the loop repeats it here. Without it,
    // settings, commands and log lines of one case would leak into the next and let its checks
    // pass or fail wrongly.
    SetUp();
    EXPECT_EQ(loadText(c.text), c.result);
    std::vector<std::string> wanted;
    // Taken by value, because the placeholder is replaced in the copy and the table stays as it
    // is.
    for (std::string m : c.messages) {
      // The path of the temporary file stands where the case has "{path}".
      size_t at = m.find("{path}");
      // 6 is the length of "{path}". The real path is known only at run time, after SetUp and
      // loadText.
      if (at != std::string::npos) m.replace(at, 6, file->path());
      wanted.push_back(m);
    }
    EXPECT_TRUE(logHasInOrder(wanted));
    // Calling an empty std::function throws, so the cases with nullptr are skipped here.
    if (c.check) c.check();
    TearDown();
  }
}

// Every problem the reader reports is followed by the line that says where it is: its message
// alone names an id, a value or nothing.
TEST_F(ConfigReader, ProblemsNameTheirFileLineAndKeyWord) {
  struct Case {
    const char *name;
    std::string text;
    std::string message;  // a part of the problem's own message
    std::string place;    // the line behind it, without "[note] ... in config file <path>, "
  } cases[] = {
      {"a value too long for its setting", "config-version 1\nfilemask " + std::string(100000, 'x') + "\n",
       "string too long for id=140", "line 2, key word filemask"},
      {"an equals sign", "config-version 1\nmaxload = 200\n", "do not use '=' to set a value.",
       "line 2, key word maxload"},
      {"an unknown key word", "config-version 1\n\n// x\nnosuchword 1\n",
       "unknown config keyword: \"nosuchword\"", "line 4, key word nosuchword"},
      {"a font without numbers", "config-version 1\nmainfont Courier\n",
       "wrong font syntax: mainfont Courier", "line 2, key word mainfont"},
      {"too many font numbers", "config-version 1\nmainfont2 Courier New,1,2,3,4,5,6,7,8,9\n",
       "config overflow 182 8", "line 2, key word mainfont2"},
      {"a value out of range", "config-version 1\nsearchdelay 900\nmaxload 5\n",
       "wrong maxload value, specify at least 20", "line 3, key word maxload"},
      {"settings that exclude each other", "config-version 1\noneclickedit yes\noneclicksearch yes\n",
       "oneclickedit excludes oneclicksearch", "line 3, key word oneclicksearch"},
      {"a wrong colour", "config-version 1\ncolor shl-keys1 xyz\n", "wrong color value: xyz",
       "line 2, key word color"},
      {"no version line first", "maxload 200\nconfig-version 1\n", "config-version must be first entry.",
       "line 1, key word maxload"},
      {"an indented line", "config-version 1\nsearchdelay 900\n  searchdelay 300\n",
       "blank at line start in config line 3:", "line 3, key word searchdelay"},
      {"a key command out of order", "config-version 1\non key shift+ctrl+f9 echo \"x\"\n",
       "wrong modifier sequence: shift+ctrl", "line 2, key command \"on key shift+ctrl+f9 echo \"x\"\""},
      {"an unclosed block comment", "config-version 1\n/*\nsearchdelay 900\n",
       "missing block comment close", "line 2, block comment"},
      {"an unclosed language block", "config-version 1\nsearchdelay 900\n<Language name=\"x\" ext=\"y\">\n",
       "missing </Language>", "line 3, language block"},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The result is left unchecked on purpose of the table's scope: some of these texts give 0 and
    // others 1, and the table above already covers that.
    loadText(c.text);
    const std::string place = std::string("[note] ... in config file ") + file->path() + ", " + c.place;
    std::vector<std::string> lines = logLines();
    size_t message = 0;
    while (message < lines.size() && lines[message].find(c.message) == std::string::npos) message++;
    // Stops before the message position is used as a starting index; the whole log is printed to
    // show what came instead.
    ASSERT_LT(message, lines.size()) << joinedLog();
    // The search starts at the message, so a place line logged earlier for something else does not
    // count.
    size_t at = message;
    while (at < lines.size() && lines[at] != place) at++;
    EXPECT_LT(at, lines.size()) << "no \"" << place << "\" behind the message in " << joinedLog();
    // A problem may print further lines of its own before its place. The indented line, for
    // instance, is reported with the line's text and a request to remove the whitespace, which
    // leaves the place as the third line behind the message.
    EXPECT_LE(at - message, 3u) << "the place follows its message";
    TearDown();
  }
}

TEST_F(ConfigReader, AFileWithoutProblemsNamesNoPlace) {
  EXPECT_EQ(loadText("config-version 1\nsearchdelay 900\nfilemask .c .h\non key ctrl+f9 echo \"x\"\n"), 0);
  // The searched words also occur inside "within config file", the heading of the version error,
  // so that form would be caught too. The normal "using" line with the path does not contain them.
  for (const std::string &line : logLines()) EXPECT_EQ(line.find("in config file"), std::string::npos) << line;
}

// Linux mode rewrites the line "linux default"; a file without it (an empty one, say) is named.
TEST_F(ConfigReader, AFileWithoutTheLinuxLineIsNamedInLinuxMode) {
  // Set before the load, since the mode decides whether the reader looks for the line at all.
  configFile.linuxMode = 1;
  // The absent line is an error in the log but does not fail the load, and the place names the key
  // word because there is no line to point to.
  EXPECT_EQ(loadText(""), 0);
  const std::string place = std::string("[note] ... in config file ") + file->path() +
                            ", no line \"linux default\" for the key word linux";
  EXPECT_TRUE(logHasInOrder({"[error] error: missing field in default config ", place}));
}

// Guards the reset at the start of a load: commands added up over two loads, or a keypad mark that
// stayed set, would describe a file that is no longer in use.
TEST_F(ConfigReader, LoadStartsFromAnEmptyCommandTableAndLogsThePath) {
  ASSERT_EQ(loadText("config-version 1\non key num1up echo \"a\"\n"), 0);
  EXPECT_EQ(userCommandCount(), 1);
  EXPECT_TRUE(logHasInOrder({"using " + std::string(file->path())}));
  // A second load forgets the commands and the keypad mark of the first.
  ASSERT_EQ(loadText("config-version 1\n"), 0);
  EXPECT_EQ(userCommandCount(), 0);
  EXPECT_EQ(numericKeypadFlag, 0);
  EXPECT_EQ(configFile.timeLines, nullptr);
}

TEST_F(ConfigReader, ListsUserCommandsShortened) {
  ASSERT_EQ(loadText("config-version 1\n"), 0);
  // The listing goes to the same ring as the load messages; clearing it allows the whole log to be
  // compared.
  clearMessageRing();
  configFile.listUserCommands();
  EXPECT_EQ(logLines(), std::vector<std::string>{"[note] no user defined commands found."});

  // The second line begins with a tab and therefore continues the key command, so the listing has
  // one entry and not two.
  ASSERT_EQ(loadText("config-version 1\non key ctrl+a set   findmask = \"a\"\n\tset pathmask = "
                     "\"a very long path mask that goes on\"\n"),
            0);
  clearMessageRing();
  configFile.listUserCommands();
  // Each run of blanks, and the line break with its tab, shrinks to one blank. The entry is then
  // cut: "on " is followed by 40 characters, ending in the middle of pathmask.
  std::vector<std::string> expected = {" ", "[note] user defined commands:",
                                       "[blue] on key ctrl+a set findmask = \"a\" set pathma", " "};
  EXPECT_EQ(logLines(), expected);
}

// The table marks the edges of the accepted names: f5 and f12 but not f4, lower case letters but
// not "A", xbutton9 but not xbutton0, num9 but not num10. Modifiers must not go backwards in the
// alphabet, so alt+ctrl+shift passes and ctrl+alt fails, while a repeated ctrl+ctrl passes. A key
// without a command behind it is accepted, a modifier without a key is not.
TEST_F(ConfigReader, KeyNamesAccepted) {
  ASSERT_EQ(loadText("config-version 1\n"), 0);
  struct Case {
    const char *command;
    bool valid;
    int32_t flags;
  } cases[] = {
      {"key f5 echo", true, 0},          {"key f12 echo", true, 0},
      {"key f4 echo", false, 0},         {"key 0 echo", true, 0},
      {"key z echo", true, 0},           {"key A echo", false, 0},
      {"key mbuttonup echo", true, 0},   {"key xbutton9down echo", true, 0},
      {"key xbutton0up echo", false, 0}, {"key num9up echo", true, kKeyCommandNumpad},
      {"key num10up echo", false, 0},    {"key alt+ctrl+shift+q echo", true, 0},
      {"key ctrl+", false, 0},           {"key", false, 0},
      {"key ctrl+alt+q echo", false, 0}, {"key ctrl+ctrl+q echo", true, 0},
      {"key q", true, 0},
  };
  for (const Case &c : cases) {
    // The parser takes a writable pointer, so it works on a copy and never on the string literal.
    std::string text = c.command;
    // Starting from -1 reveals a successful parse that leaves the flags unset, since the table
    // expects 0 or the keypad flag.
    int32_t flags = -1;
    EXPECT_EQ(configFile.parseKeyCommand(&text[0], &flags), c.valid) << c.command;
    if (c.valid) {
      EXPECT_EQ(flags, c.flags) << c.command;
    }
  }
}

TEST_F(ConfigReader, TokenHelpers) {
  const char *text = "alpha,beta";
  const char *cursor = text;
  char buffer[20];
  char delimiter = 0;
  // Success moves the cursor behind the delimiter and reports which one of the set was found.
  EXPECT_EQ(nextToken(&cursor, buffer, sizeof buffer, ",;", &delimiter), 0);
  EXPECT_STREQ(buffer, "alpha");
  EXPECT_EQ(delimiter, ',');
  EXPECT_STREQ(cursor, "beta");
  // No delimiter follows "beta", so the call gives 1 and leaves the cursor where it was; the
  // caller can still take the rest of the text itself.
  EXPECT_EQ(nextToken(&cursor, buffer, sizeof buffer, ",;", &delimiter), 1);
  EXPECT_STREQ(cursor, "beta");
  // Room for size - 9 characters, not more.
  const char *longer = "abcdefghijkl,";
  cursor = longer;
  // A buffer of 20 takes 20 - 9 = 11 characters. Here 12 stand before the comma, so the call gives
  // 2, empties the buffer and does not move the cursor; the 11 characters below just fit.
  EXPECT_EQ(nextToken(&cursor, buffer, sizeof buffer, ",", &delimiter), 2);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(cursor, longer);
  cursor = "abcdefghijk,";
  EXPECT_EQ(nextToken(&cursor, buffer, sizeof buffer, ",", &delimiter), 0);
  EXPECT_STREQ(buffer, "abcdefghijk");

  char small[4];
  // Four bytes hold three characters and the closing NUL, so the span is cut and the result is not
  // 0.
  EXPECT_EQ(copySpan("abcdef", 6, small, sizeof small), 3);
  EXPECT_STREQ(small, "abc");
  // The given length ends the copy, not the end of the text, and 0 says that the span fitted.
  EXPECT_EQ(copySpan("abcdef", 2, small, sizeof small), 0);
  EXPECT_STREQ(small, "ab");

  // The result points at the start of the text, not behind the word; a text shorter than the word
  // gives null.
  EXPECT_STREQ(startsWith("maxload 20", "maxload"), "maxload 20");
  EXPECT_EQ(startsWith("max", "maxload"), nullptr);
}

// The name and alignment must belong to the copy's own text. If they still pointed into the text
// of configFile, the second load would change them or leave them dangling.
TEST_F(ConfigReader, CopyKeepsTextsValidAfterTheOriginalReloads) {
  ASSERT_EQ(loadText("config-version 1\nbackground pic.jpg\nbackground-align window\n"), 0);
  ASSERT_NE(configFile.backgroundName, nullptr);
  ConfigFile *backup = new ConfigFile();
  ASSERT_EQ(backup->copyFrom(configFile), 0);
  ASSERT_EQ(loadText("config-version 1\nbackground other.jpg\n"), 0);
  EXPECT_STREQ(backup->backgroundName, "pic.jpg");
  EXPECT_STREQ(backup->backgroundAlign, "window");
  EXPECT_STREQ(configFile.backgroundName, "other.jpg");
  // Clearing drops the text and the pointers into it together, so no name outlives its storage.
  backup->clear();
  EXPECT_EQ(backup->workingText, nullptr);
  EXPECT_EQ(backup->backgroundName, nullptr);
  delete backup;
}

}  // namespace
