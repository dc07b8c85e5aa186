/*
 * Feeds whole command lines to configFile.parseCommandLine and checks the return code, the text
 * left at the cursor and the settings changed. One call takes the leading options, loads the file
 * named by -conf, applies BVIEW_CONFIG over it and handles the options that follow. A message box
 * hook records what a user would have seen. The table tests call SetUp and TearDown by hand around
 * each case, because the settings and switches are global and would carry over.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/message_box.h"
#include "config/bookmark_set_name.h"
#include "config/command_line.h"
#include "config/config_file.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "reader_test_support.h"

namespace {

using readertest::joinedLog;
using testsupport::setEnvironment;

// Records message boxes for the tests. The hook is a plain function pointer without a context
// argument, so the text lives in a function-local static that both the hook and the tests can
// reach.
struct Boxes {
  static std::string &last() {
    static std::string text;
    return text;
  }
  static int answer(const char *text, const char *caption, unsigned) {
    // Only the latest box is kept, as "caption:text". The colon makes any recorded box non-empty,
    // so an empty string proves that none came up.
    last() = std::string(caption) + ":" + text;
    return ANSWER_OK;
  }
};

class CommandLine : public readertest::ReaderTest {
 protected:
  void SetUp() override {
    readertest::ReaderTest::SetUp();
    // Switches such as noDictionary are globals outside configFile, so they need their own reset
    // or one case would show up in the next.
    readertest::resetCommandLineSwitches();
    Boxes::last().clear();
    messageBoxHook = Boxes::answer;
  }
  void TearDown() override {
    messageBoxHook = nullptr;
    readertest::ReaderTest::TearDown();
  }

  // Runs the options with "-conf" and a temporary file in front; gives the result and leaves
  // the rest of the line in rest.
  int run(const std::string &options, const std::string &config = "config-version 1\n") {
    // The temporary file stays alive after run returns, so a test can still compare against
    // file->path().
    file.reset(new testsupport::TempFile("bview-config.txt", config));
    line = std::string("-conf ") + file->path() + " " + options;
    const char *cursor = line.c_str();
    clearMessageRing();
    int rc = configFile.parseCommandLine(&cursor);
    // The cursor points into line; copying the remainder keeps rest valid when line is rebuilt.
    rest = cursor;
    return rc;
  }

  std::string line, rest;
};

TEST_F(CommandLine, OptionsAndTheirEffects) {
  // Longer than the 209 characters that -back keeps.
  std::string longName(300, 'p');
  struct Case {
    const char *name;
    std::string options;
    int result;
    const char *rest;
    std::function<void()> check;
  } cases[] = {
      {"leading -linux behind -conf", "-linux", 0, "",
       [] { EXPECT_EQ(configFile.linuxMode, 1); }},
      {"-linux behind another option", "-nodict -linux x", 9, "-linux x",
       [] {
         EXPECT_EQ(Boxes::last(), "error:-linux or -conf must be specified\nas the very first options");
         // -nodict stood before the refused option and stays in effect. The cursor stops on -linux
         // itself, not behind it.
         EXPECT_EQ(noDictionary, 1);
       }},
      {"-find takes one word", "-find foo bar", 0, "bar",
       [] { EXPECT_STREQ(configFile.findMask, "foo"); }},
      {"-path", "-path src\\* folder", 0, "folder",
       [] { EXPECT_STREQ(configFile.pathMask, "src\\*"); }},
      {"-max at the end", "-area 1:2:3:4 -max", 0, "",
       [] {
         // -max comes after -area and wins: the area is emptied and the space text becomes "0".
         EXPECT_STREQ(configFile.areaText, "");
         EXPECT_STREQ(configFile.spaceText, "0");
       }},
      {"-max before a folder", "-area 1:2:3:4 -max C:\\texts", 0, "C:\\texts",
       [] {
         EXPECT_STREQ(configFile.areaText, "");
         EXPECT_STREQ(configFile.spaceText, "0");
       }},
      {"-space clears the area", "-area 1:2:3:4 -space 5:5:5:5", 0, "",
       [] {
         EXPECT_STREQ(configFile.areaText, "");
         EXPECT_STREQ(configFile.spaceText, "5:5:5:5");
       }},
      {"-back is cut to 209 characters", "-back " + longName + " x", 0, "x",
       [] {
         // An ASSERT inside a lambda leaves only the lambda, so the loop still reaches TearDown.
         ASSERT_NE(configFile.backgroundName, nullptr);
         // The other 91 characters are swallowed with the word; they do not stay in the line, as
         // the rest is just "x".
         EXPECT_EQ(strlen(configFile.backgroundName), 209u);
       }},
      {"-back replaces the configured background", "-back mine.jpg", 0, "",
       [] { EXPECT_STREQ(configFile.backgroundName, "mine.jpg"); }},
      {"frame switches", "-lean -resize -noshl -verbose -edit -base -cfg1 -fastload rest", 0,
       "rest",
       [] {
         EXPECT_EQ(leanMode, 1);
         EXPECT_EQ(masterMode, 0);
         EXPECT_EQ(viewBorders, 1);
         EXPECT_EQ(syntaxHighlighting, 0);
         EXPECT_EQ(verboseStartup, 1);
         EXPECT_EQ(configFile.fastLoad, 1);
       }},
      {"-over", "-over", 0, "",
       [] {
         // Ends with masterMode 0 like the -resize case above, but with viewBorders 0 instead of
         // 1.
         EXPECT_EQ(masterMode, 0);
         EXPECT_EQ(viewBorders, 0);
       }},
      {"-id and -help", "-id second -help -h x", 0, "x",
       [] {
         EXPECT_STREQ(viewClassId, "second");
         EXPECT_EQ(configFile.helpFlag, 1);
       }},
      {"settings switches", "-nocache -clean -assist -miles", 0, "",
       [] {
         EXPECT_EQ(settingsStore.getFlag(SET_DISPLAYCACHE), 0);
         EXPECT_EQ(settingsStore.getFlag(SET_SCROLLALL), 0);
         EXPECT_EQ(settingsStore.getFlag(SET_ASSIST), 1);
         EXPECT_EQ(settingsStore.getFlag(SET_SHOWMILES), 1);
       }},
      {"-book names a set file", "-book notes.3.bvbm x", 0, "x",
       [] {
         // Both the set number and the extension are cut, so "notes.3.bvbm" selects the base name
         // "notes".
         EXPECT_STREQ(settingsStore.bookmarksPath(), "notes");
         EXPECT_EQ(configFile.bookFlag, 1);
         EXPECT_NE(joinedLog().find("using -book \"notes\""), std::string::npos);
       }},
      {"an unknown option is left for start-up", "-foo -find x", 0, "-foo -find x", nullptr},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already called SetUp and will call TearDown at the end, so each of them
    // runs twice in a row here and must tolerate it.
    SetUp();
    EXPECT_EQ(run(c.options), c.result);
    EXPECT_EQ(rest, c.rest);
    // The unknown-option case has no check, and calling an empty std::function would throw.
    if (c.check) c.check();
    TearDown();
  }
}

// A path with blanks comes in double quotes, as the shell and Wine write it: the value is taken
// whole, and what follows is still the rest of the line.
TEST_F(CommandLine, APathInQuotesIsTakenWholeBlanksAndAll) {
  testsupport::TempFile conf("my conf.txt", "config-version 1\nfilemask .b\n");
  // Without a blank in the real path, the quotes would not be put to the test.
  ASSERT_NE(strchr(conf.path(), ' '), nullptr);
  struct Case {
    std::string options;
    const char *rest;
    std::function<void()> check;
  } cases[] = {
      {"C:\\texts", "C:\\texts",
       [&] {
         EXPECT_STREQ(configFile.configPath, conf.path());
         // The value ".b" comes from the file, so the quoted path was really opened and not just
         // stored.
         EXPECT_STREQ(settingsStore.fileMask(), ".b");
         EXPECT_EQ(Boxes::last(), "");
       }},
      {"-back \"C:\\my pics\\a b.jpg\" x", "x",
       [] { EXPECT_STREQ(configFile.backgroundName, "C:\\my pics\\a b.jpg"); }},
      // A trailing backslash inside the quotes comes doubled.
      {"-back \"C:\\my pics\\\\\" x", "x",
       [] { EXPECT_STREQ(configFile.backgroundName, "C:\\my pics\\"); }},
      {"-book \"D:\\my notes\\work.3.bvbm\" x", "x",
       [] { EXPECT_STREQ(settingsStore.bookmarksPath(), "D:\\my notes\\work"); }},
      // Without quotes a backslash is a backslash, and a blank ends the value.
      {"-back C:\\pics\\ y", "y", [] { EXPECT_STREQ(configFile.backgroundName, "C:\\pics\\"); }},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.options);
    SetUp();
    // Built by hand because run writes its own file and puts the path in without quotes.
    line = std::string("-conf \"") + conf.path() + "\" " + c.options;
    const char *cursor = line.c_str();
    EXPECT_EQ(configFile.parseCommandLine(&cursor), 0);
    EXPECT_STREQ(cursor, c.rest);
    c.check();
    TearDown();
  }
}

TEST_F(CommandLine, LeadingOptionsComeBeforeTheLoad) {
  // The file says "default", so linux mode can only come from the option.
  const char *config = "config-version 1\nlinux default\n";
  file.reset(new testsupport::TempFile("bview-config.txt", config));
  // run would put -conf first; this test needs two options in front of it.
  line = std::string("-trace -linux -conf ") + file->path() + " rest";
  const char *cursor = line.c_str();
  ASSERT_EQ(configFile.parseCommandLine(&cursor), 0);
  EXPECT_STREQ(cursor, "rest");
  EXPECT_STREQ(configFile.configPath, file->path());
  EXPECT_EQ(traceMode, 1);
  // Linux mode was on when the file was read: the store took the linux fonts.
  EXPECT_EQ(configFile.linuxMode, 1);
  EXPECT_STREQ(settingsStore.fontName(FONT_MAIN1), "Courier New");
  // Without a central bookmark folder the default one is set.
  EXPECT_NE(strstr(configFile.bookmarkHome, "bviewbook"), nullptr);
}

TEST_F(CommandLine, EnvironmentVariable) {
  struct Case {
    const char *name;
    const char *value;
    std::function<void()> check;
  } cases[] = {
      {"applied after the file", "maxload:200,case:no",
       [] {
         // The file sets 100, so 200 shows that the variable is applied later.
         EXPECT_EQ(configFile.maxLoad, 200);
         std::string log = joinedLog();
         EXPECT_NE(log.find("using BVIEW_CONFIG|key=maxload val=200|"), std::string::npos) << log;
         EXPECT_NE(log.find("key=case val=no"), std::string::npos);
       }},
      {"a font item spans four commas, quotes dropped",
       "\"mainfont:Courier New,8,18,600,0,usemainfont2:no\"",
       [] {
         EXPECT_STREQ(settingsStore.fontName(FONT_MAIN1), "Courier New");
         // The font name is stored apart from the numbers: of 8,18,600,0, index 1 is 18 and index
         // 2 is 600.
         EXPECT_EQ(settingsStore.getListItem(SET_MAINFONT_LIST, 1), 18);
         EXPECT_EQ(settingsStore.getListItem(SET_MAINFONT_LIST, 2), 600);
         // Parsing splits the kept text in place: the leading quote is gone and the string now
         // ends where the first colon stood. It no longer holds the whole value afterwards.
         EXPECT_STREQ(configFile.envConfigText.get(), "mainfont");
         std::string log = joinedLog();
         EXPECT_NE(log.find("key=mainfont val=Courier New,8,18,600,0|key=usemainfont2 val=no|"),
                   std::string::npos)
             << log;
       }},
      {"linux inside a value switches linux mode before the load", "filemask:linuxtools",
       [] {
         EXPECT_EQ(configFile.linuxMode, 1);
         EXPECT_STREQ(settingsStore.fontName(FONT_MAIN1), "Courier New");
         // Finding "linux" inside the value switches the mode, but the value itself is still
         // stored unchanged as the mask.
         EXPECT_STREQ(settingsStore.getString(SET_FILEMASK), "linuxtools");
       }},
      {"a problem names the variable and its key word", "maxload:5,searchdelay:900",
       [] {
         std::string log = joinedLog();
         EXPECT_NE(log.find("wrong maxload value, specify at least 20|[note] ... in BVIEW_CONFIG, "
                            "key word maxload|key=searchdelay"),
                   std::string::npos)
             << log;
         // The note belongs to the pair that caused a problem; the valid searchdelay pair after it
         // must not get one.
         EXPECT_EQ(log.find("key word searchdelay"), std::string::npos) << log;
       }},
      {"a pair without colon has an empty value", "linux,searchdelay",
       [] {
         EXPECT_EQ(configFile.linuxMode, 1);
         EXPECT_NE(joinedLog().find("key=searchdelay val=|"), std::string::npos);
       }},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    setEnvironment("BVIEW_CONFIG", c.value);
    // The file supplies "linux default" and maxload 100 as the baseline that the variable has to
    // override.
    EXPECT_EQ(run("", "config-version 1\nlinux default\nmaxload 100\n"), 0);
    c.check();
    TearDown();
  }
}

TEST_F(CommandLine, AConfigurationThatCannotBeReadIsShownInABoxAndStartUpGoesOn) {
  struct Case {
    const char *name;
    // A std::string because the NUL case needs a zero byte in the middle, where a C string would
    // end.
    std::string config;
    std::string box;  // what the box says after the path; empty: no box
    int32_t searchDelay;
  } cases[] = {
      {"no version line", "searchdelay 900\nconfig-version 1\n",
       "line 1: config-version must be first entry.\n\nThe settings from that line on are not applied.",
       800},
      {"block comment left open", "config-version 1\nsearchdelay 900\n/*\nsearchdelay 1000\n",
       "line 3: missing block comment close */", 900},
      {"NUL byte", std::string("config-version 1\nsearchdelay 900\nfilemask a") + '\0' + "b\nsearchdelay 1000\n",
       "line 3: the file holds a NUL byte; the rest of the file is not read", 900},
      {"sound file", "config-version 1\nsearchdelay 900\n", "", 900},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // A broken configuration still gives 0, and the options behind -conf are handled as usual.
    EXPECT_EQ(run("-nodict rest", c.config), 0);
    EXPECT_EQ(rest, "rest");
    EXPECT_EQ(noDictionary, 1);
    EXPECT_EQ(configFile.searchDelay, c.searchDelay);
    if (c.box.empty()) {
      EXPECT_EQ(Boxes::last(), "");
    } else {
      // Position 0 means the box must start with caption, sentence and path; the specific reason
      // may follow anywhere after that.
      EXPECT_EQ(Boxes::last().find(std::string("Configuration file error:The configuration file cannot be "
                                               "read completely:\n\n") +
                                   file->path() + "\n\n"),
                0u)
          << Boxes::last();
      EXPECT_NE(Boxes::last().find(c.box), std::string::npos) << Boxes::last();
    }
    TearDown();
  }
}

TEST(BookmarkSetName, SetFileNamesBecomeTheBase) {
  // The number is cut only together with the extension and only as a single digit: "notes.3" stays
  // whole and "a.12.bvbm" keeps its "12". A bare ".bvbm" leaves an empty name, still with result
  // 0.
  struct Case {
    const char *in;
    const char *out;
  } cases[] = {
      {"notes.3.bvbm", "notes"}, {"notes.bvbm", "notes"}, {"notes.x.bvbm", "notes.x"},
      {"notes.3", "notes.3"},   {"a.12.bvbm", "a.12"},   {".bvbm", ""},
  };
  for (const Case &c : cases) {
    // The name is trimmed in place, so each literal is copied into a writable buffer first.
    char text[40];
    snprintf(text, sizeof text, "%s", c.in);
    EXPECT_EQ(trimBookmarkSetName(text), 0);
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

}  // namespace
