#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/color_markup.h"
#include "base/md5.h"
#include "base/temp_settings.h"
#include "base/text_match.h"
#include "file_sets_test_support.h"
#include "files/archive_stream.h"
#include "files/coi_cache.h"
#include "files/disk_cache.h"
#include "files/file_stat.h"
#include "files/file_set.h"
#include "files/file_set_parms.h"
#include "files/general_options.h"
#include "files/selection_trace.h"
#include "files_test_support.h"
#include "support/help_source.h"
#include "files/proxy.h"

namespace {

using filetest::TempTree;
using fstest::FileSetTest;
using fstest::Strings;

std::string q(const std::string &text) { return "\"" + text + "\""; }

class GeneralOptionsTest : public FileSetTest {
 protected:
  void SetUp() override {
    FileSetTest::SetUp();
    savedMemLimit = memLimit;
    savedTarLimit = tarMemLimit;
    savedAccent = accentThreshold;
  }
  void TearDown() override {
    restoreShared();
    memLimit = savedMemLimit;
    tarMemLimit = savedTarLimit;
    accentThreshold = savedAccent;
    FileSetTest::TearDown();
  }
  // Settings outside the file layer that some options change.
  static void restoreShared() {
    setDiskCache(true);
    keepStaleDays = 30;
    ignore3600 = 0;
    tempSettings = TempSettings();
    oldMd5 = 0;
    colorsOn = 1;
    htmlMode = 0;
    colorCodes = ColorCodes();
  }
  // Offers the tokens one by one as the parser does; the index after the last option taken.
  int offer(std::vector<const char *> argv, bool second = false) {
    int i = 0;
    while (i < static_cast<int>(argv.size()) &&
           setGeneralOption(argv.data(), static_cast<int>(argv.size()), &i, second))
      i++;
    return i;
  }

  int64_t savedMemLimit = 0, savedTarLimit = 0;
  uint8_t savedAccent = 255;
};

TEST_F(GeneralOptionsTest, FlagsLandInTheirSettings) {
  const ToolSettings &s = toolSettings;
  struct Case {
    const char *token;
    std::function<bool()> check;
  } cases[] = {
      {"-debug", [&] { return s.debug == 1 && s.memcheck == 1; }},
      {"-quiet", [&] { return s.quiet == 1; }},
      {"-quiet=2", [&] { return s.quiet == 2; }},
      {"-verbose=3", [&] { return s.verbose == 3; }},
      // Prefix options only need to begin the token.
      {"-hidden", [&] { return s.withHidden == 1; }},
      {"-relative", [&] { return s.rel == 1; }},
      {"-binaryfiles", [&] { return s.binaryOnly == 1; }},
      {"-nosubdirs", [&] { return s.withSub == 0; }},
      {"-textfiles", [&] { return s.textOnly == 1; }},
      {"-norec", [&] { return s.withSub == 0; }},
      {"-nocase", [&] { return s.caseSensitive == 0 && s.replaceNoCase == 1; }},
      {"-case", [&] { return s.caseSensitive == 1; }},
      {"-stoponerr", [&] { return s.stopThreshold == 9; }},
      {"-rcfromerr", [&] { return s.rcFromErr != 0; }},
      {"-lit", [&] { return s.wildcards == 0 && s.slashPatterns == 0; }},
      {"-spat", [&] { return s.slashPatterns == 1; }},
      {"-arc", [&] { return s.arc == 1 && s.arcOnePass == 1 && s.archiveSupport == 1; }},
      {"-qarc", [&] { return s.arc == 1 && s.quickArc == 1 && s.arcOnePass == 0; }},
      {"-xd", [&] { return s.archiveSupport == 1 && s.arc == 0; }},
      {"-allbin", [&] { return s.allBinaries == 1; }},
      {"-snapw", [&] { return s.snap == 1 && s.snapWrap == 1; }},
      {"-slow=2", [&] { return s.dirDelay == 100 && s.fileDelay == 0; }},
      {"-slow=3", [&] { return s.dirDelay == 10 && s.fileDelay == 10; }},
      {"-dirdelay=250", [&] { return s.dirDelay == 250; }},
      {"-filedelay=7x", [&] { return s.fileDelay == 7; }},
      {"-nowarnings", [&] { return s.nowarn == 1; }},
      {"-usectime", [&] { return s.useCtime == 1; }},
      {"-nofollow", [&] { return s.noFollow == 1; }},
      {"-justdirs", [&] { return s.justDirs == 1; }},
      {"-wdirs", [&] { return s.withDirs == 1; }},
      {"-i", [] { return generalOptions.readNamesFromStdin == 1; }},
      {"-ignoretimes", [] { return generalOptions.ignoreTime == 1; }},
      {"-tracesel", [] { return selectionTrace == 3; }},
      {"-tracedir", [] { return selectionTrace == 1; }},
      {"-tracefile", [] { return selectionTrace == 2; }},
      {"-upat", [] { return maskNotChar == ':'; }},
      {"-umlauts", [] { return accentThreshold == 192; }},
      {"-noacc", [] { return accentThreshold == 255; }},
      {"-noop", [] { return true; }},
      {"-nocache", [] { return !isDiskCacheOn(); }},
      {"-keepstale=5", [] { return keepStaleDays == 5; }},
      {"-ignore3600", [] { return ignore3600 == 1; }},
      {"-keeptmp", [] { return tempSettings.keep == 1 && tempSettings.show == 0; }},
      {"-showtmp", [] { return tempSettings.show == 1; }},
      {"-oldmd5", [] { return oldMd5 == 1; }},
      {"-nocol", [] { return colorsOn == 0; }},
  };
  for (const Case &c : cases) {
    restore();
    restoreShared();
    std::vector<const char *> argv = {c.token};
    EXPECT_EQ(offer(argv), 1) << c.token;
    EXPECT_TRUE(c.check()) << c.token;
  }
}

// The words of the table above have a setting each too; "off" words start from "on".
TEST_F(GeneralOptionsTest, TheOtherWordsLandInTheirSettings) {
  ToolSettings &s = toolSettings;
  auto nothing = [] {};
  struct Case {
    const char *token;
    std::function<void()> before;
    std::function<bool()> check;
  } cases[] = {
      {"-verbose", nothing, [&] { return s.verbose == 1; }},
      {"-verbose=4", nothing, [&] { return s.verbose == 4; }},
      {"-noinf", nothing, [&] { return s.noInfo == 1; }},
      {"-noerr", nothing, [&] { return s.noerr == 1 && s.nowarn == 0; }},
      {"-nonote", nothing, [&] { return s.nonote == 1 && s.noerr == 0; }},
      {"-nohid", [&] { s.withHidden = 1; }, [&] { return s.withHidden == 0; }},
      {"-withsub", [&] { s.withSub = 0; }, [&] { return s.withSub == 1; }},
      {"-nosub", nothing, [&] { return s.withSub == 0; }},
      {"-utf", nothing, [&] { return s.wideText == 1; }},
      {"-noutf", [&] { s.wideText = 1; }, [&] { return s.wideText == 0; }},
      {"-zip", nothing, [&] { return s.arc == 1 && s.arcOnePass == 1 && s.archiveSupport == 1; }},
      {"-noarc", [&] { s.arc = 1; }, [&] { return s.arc == 0; }},
      {"-nozip", [&] { s.arc = 1; }, [&] { return s.arc == 0; }},
      {"-include-all-binaries", nothing, [&] { return s.allBinaries == 1; }},
      {"-text", nothing, [&] { return s.textOnly == 1 && s.binaryOnly == 0; }},
      {"-textfile", nothing, [&] { return s.textOnly == 1; }},
      {"-bin", nothing, [&] { return s.binaryOnly == 1 && s.textOnly == 0; }},
      {"-binfile", nothing, [&] { return s.binaryOnly == 1; }},
      {"-binaryfile", nothing, [&] { return s.binaryOnly == 1; }},
      {"-withdirs", nothing, [&] { return s.withDirs == 1 && s.justDirs == 0; }},
      {"-wdir", nothing, [&] { return s.withDirs == 1; }},
      {"-broad", nothing, [&] { return s.broad == 1; }},
      {"-nofo", nothing, [&] { return s.noFollow == 1; }},
      {"-ignoretime", nothing, [] { return generalOptions.ignoreTime == 1; }},
      {"-noignore3600", [] { ignore3600 = 1; }, [] { return ignore3600 == 0; }},
      {"-noumlauts", [] { accentThreshold = 192; }, [] { return accentThreshold == 255; }},
      {"-noacc", [] { accentThreshold = 192; }, [] { return accentThreshold == 255; }},
      {"-nochain", nothing, [&] { return s.noChain == 1; }},
      {"-stest", nothing, [] { return selfTestMode == 1; }},
      {"-coi", nothing, [] { return coiTrace == 1; }},
      {"-col", [] { colorsOn = 0; }, [] { return colorsOn == 1; }},
      {"-today",
       nothing,
       [&] {
         int64_t now = currentTime64();
         // 00:00 of this day, local time: within a day (and a summer-time hour) before now.
         return s.sinceTime > 0 && s.sinceTime <= now && now - s.sinceTime < 25 * 3600;
       }},
  };
  for (const Case &c : cases) {
    restore();
    restoreShared();
    accentThreshold = savedAccent;
    c.before();
    std::vector<const char *> argv = {c.token};
    EXPECT_EQ(offer(argv), 1) << c.token;
    EXPECT_TRUE(c.check()) << c.token;
  }
}

TEST_F(GeneralOptionsTest, HtmlOutput) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(offer({"-html"}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(htmlMode, 1);
  if (!getenv("ZMT_COLORS")) {
    EXPECT_EQ(colorCodes.file, 1);
    EXPECT_EQ(colorCodes.head, 4);
    EXPECT_EQ(colorCodes.examp, 8);
  }
  // The page form, caught by the same prefix, opens the page.
  testing::internal::CaptureStdout();
  EXPECT_EQ(offer({"-htmlpage"}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "<font face=\"courier\" size=\"2\"><pre>\n");
}

TEST_F(GeneralOptionsTest, OtherWordsAreNoOptions) {
  for (const char *token : {"-dir", "-file", "-all", "-any", "-hi", "-quiet=3", "-verbose=5",
                            "-sincedi", "x.txt", "+list", ""}) {
    const char *argv[] = {token};
    int i = 0;
    EXPECT_EQ(setGeneralOption(argv, 1, &i, false), OPTION_NONE) << token;
    EXPECT_EQ(i, 0) << token;
  }
}

TEST_F(GeneralOptionsTest, TheSecondRecordTakesTheFileCommandsOptions) {
  EXPECT_EQ(offer({"-verbose=2", "-hid", "-broad", "-showrc"}, true), 4);
  EXPECT_EQ(toolSettingsCopy.verbose, 2);
  EXPECT_EQ(toolSettingsCopy.withHidden, 1);
  EXPECT_EQ(toolSettings.verbose, 0);
  EXPECT_EQ(toolSettings.withHidden, 0);
  // These always go to one record of their own.
  EXPECT_EQ(toolSettings.broad, 1);
  EXPECT_EQ(toolSettingsCopy.broad, 0);
  EXPECT_EQ(toolSettingsCopy.showRc, 1);
  offer({"-showrc"}, false);
  EXPECT_EQ(toolSettings.showRc, 0);
}

TEST_F(GeneralOptionsTest, ValuesFollowTheOption) {
  const char *argv[] = {"-to", "out\\$name.txt", "-x"};
  int i = 0;
  EXPECT_EQ(setGeneralOption(argv, 3, &i, false), OPTION_TAKEN);
  EXPECT_EQ(i, 1);
  EXPECT_STREQ(toolSettings.toName, "out\\$name.txt");
  EXPECT_EQ(toolSettings.toSingleFile, 0);

  // The kept texts outlive the token table they came from.
  ASSERT_EQ(parse("-tofile single.txt -proxy proxyhost:8080 -dir a"), 0);
  freeFlatParmTokens();
  EXPECT_STREQ(toolSettings.toName, "single.txt");
  EXPECT_EQ(toolSettings.toSingleFile, 1);
  EXPECT_STREQ(proxyHost, "proxyhost");
  EXPECT_EQ(proxyPort, 8080);
}

TEST_F(GeneralOptionsTest, AProxyPortOutsideItsRangeIsRefused) {
  struct Case {
    const char *value;
    const char *host;
    int port;
    bool error;
  };
  const Case cases[] = {
      {"h1:1", "h1", 1, false},
      {"h2:65535", "h2", 65535, false},
      {"h3", "h3", 0, false},  // no port given
      {"bad:0", "h3", 0, true},
      {"bad:65536", "h3", 0, true},
      {"bad:4294975592", "h3", 0, true},  // wraps to 8296 in 32 bits
      {"bad:99999999999999999999", "h3", 0, true},
      {"bad:-80", "h3", 0, true},
      {"bad:", "h3", 0, true},
  };
  for (const Case &c : cases) {
    messages().clear();
    const char *argv[] = {"-proxy", c.value};
    int i = 0;
    EXPECT_EQ(setGeneralOption(argv, 2, &i, false), OPTION_TAKEN) << c.value;
    EXPECT_STREQ(proxyHost, c.host) << c.value;
    EXPECT_EQ(proxyPort, c.port) << c.value;
    EXPECT_EQ(errors().size(), c.error ? 1u : 0u) << c.value;
  }
}

TEST_F(GeneralOptionsTest, MissingValuesEndTheProgram) {
  for (const char *token : {"-flist", "-fl", "-proxy", "-since", "-before", "-to", "-tofile",
                            "-tmpdir", "-sincedir", "-sc"}) {
    restore();
    messages().clear();
    exits().clear();
    EXPECT_EQ(parse(std::string("-dir a ") + token), 9) << token;
    EXPECT_EQ(exits(), std::vector<int>{9}) << token;
    EXPECT_EQ(errors(), Strings{std::string("missing parameter after ") + token}) << token;
  }
}

TEST_F(GeneralOptionsTest, MemoryLimitInMegabytes) {
  struct Case {
    const char *token;
    int64_t bytes;  // 0: refused
    const char *shown;
  } cases[] = {
      {"-memlimit=10", 10485760, nullptr},
      {"-memlimit=2047", 2047LL << 20, nullptr},
      {"-memlimit=9", 0, "9"},
      {"-memlimit=2048", 0, "2048"},
      // 4106 << 20 wraps a 32-bit value to 10 megabytes: refused, not taken as 10.
      {"-memlimit=4106", 0, "4106"},
      {"-memlimit=-1", 0, "-1"},
      {"-memlimit=x", 0, "0"},
      {"-memlimit=99999999999999999999", 0, "9223372036854775807"},
  };
  for (const Case &c : cases) {
    restore();
    messages().clear();
    memLimit = 314572800;
    tarMemLimit = 314572800;
    EXPECT_EQ(offer({c.token}), 1) << c.token;
    EXPECT_TRUE(exits().empty()) << c.token;
    if (c.bytes) {
      EXPECT_EQ(memLimit, c.bytes) << c.token;
      EXPECT_EQ(tarMemLimit, c.bytes) << c.token;
      EXPECT_EQ(generalOptions.memLimitGiven, 1) << c.token;
      EXPECT_TRUE(errors().empty()) << c.token;
    } else {
      EXPECT_EQ(memLimit, 314572800) << c.token;
      EXPECT_EQ(tarMemLimit, 314572800) << c.token;
      EXPECT_EQ(generalOptions.memLimitGiven, 0) << c.token;
      EXPECT_EQ(errors(), Strings{std::string("ignoring memlimit, illegal value: ") + c.shown})
          << c.token;
    }
  }
}

TEST_F(GeneralOptionsTest, TimeWindows) {
  struct Case {
    const char *text;
    int rc;
    const char *error;  // null: accepted
  } cases[] = {
      {"-since today -before today -dir a", 9,
       "-since greater or equal than -before was specified."},
      {"-before today -since today -dir a", 9,
       "-before lower or equal than -since was specified."},
      {"-before today -today -dir a", 9, "-before lower or equal than -since was specified."},
      {"-since 2d -before today -dir a", 0, nullptr},
      {"-since 2012-01-01 -dir a", 0, nullptr},
      {"-since 2012-13-01 -dir a", 9, nullptr},
  };
  for (const Case &c : cases) {
    restore();
    messages().clear();
    exits().clear();
    EXPECT_EQ(parse(c.text), c.rc) << c.text;
    if (c.rc == 0) {
      EXPECT_TRUE(exits().empty()) << c.text;
      EXPECT_GT(toolSettings.sinceTime, 0) << c.text;
      if (toolSettings.beforeTime) {
        EXPECT_LT(toolSettings.sinceTime, toolSettings.beforeTime) << c.text;
      }
      continue;
    }
    EXPECT_EQ(exits(), std::vector<int>{9}) << c.text;
    ASSERT_FALSE(errors().empty()) << c.text;
    if (c.error) {
      EXPECT_EQ(errors().back(), c.error) << c.text;
    }
  }
}

TEST_F(GeneralOptionsTest, WrapWidths) {
  struct Case {
    std::vector<const char *> tokens;
    int32_t wrap, bin;
    uint8_t rewrap;
  } cases[] = {
      {{"-wrap=0"}, 0, 80, 0},
      {{"-wrap=120"}, 120, 120, 0},
      {{"-rewrap=90"}, 90, 90, 1},
      {{"-wrapbin=100", "-wrap=120"}, 120, 100, 0},
      {{"-wrapbin=70"}, 0, 70, 0},
  };
  for (const Case &c : cases) {
    restore();
    EXPECT_EQ(offer(c.tokens), static_cast<int>(c.tokens.size()));
    EXPECT_EQ(toolSettings.wrapColumns, c.wrap) << c.tokens.back();
    EXPECT_EQ(toolSettings.binWrapWidth, c.bin) << c.tokens.back();
    EXPECT_EQ(toolSettings.rewrap, c.rewrap) << c.tokens.back();
  }
}

TEST_F(GeneralOptionsTest, FileListsNameTheFilesToWalk) {
  TempTree tree;
  std::string list = tree.file("names.txt", "a.txt\r\nsub\\b.txt\n\nc.txt");
  ASSERT_EQ(parse("-flist " + q(list), PARMS_COMPLETE_MASKS | PARMS_COMPLETE_ROOT), 0);
  EXPECT_EQ(flistNames(), (Strings{"a.txt", "sub\\b.txt", "c.txt"}));
  EXPECT_EQ(toolSettings.fileListGiven, 1);
  // With names given, no folder is added.
  EXPECT_TRUE(roots().empty());

  restore();
  std::string missing = tree.path("none.txt");
  EXPECT_EQ(parse("-fl " + q(missing)), 9);
  EXPECT_EQ(exits(), std::vector<int>{9});
  EXPECT_EQ(errors().back(), "cannot read filename list file: " + missing);
}

TEST_F(GeneralOptionsTest, ReferenceFolders) {
  TempTree tree;
  const std::string &ref = tree.root();
  struct Case {
    std::string text;
    int32_t mode;
    std::string error;
  } cases[] = {
      {"-sincedir " + q(ref) + " -dir a", 7, ""},
      {"-sinceadd " + q(ref) + " -dir a", 1, ""},
      {"-sincedif " + q(ref) + " -dir a", 2, ""},
      {"-sc " + q(ref) + " -dir a", 3, ""},
      {"-sd -x -dir a", 0, "need directory name, no option allowed after -sd"},
      {"-sincedir " + q(tree.path("nope")) + " -dir a", 0,
       "no such directory: " + tree.path("nope")},
      // In the self-test mode names with "dir" count as folders.
      {"-stest -sincedir somedir -dir a", 7, ""},
  };
  for (const Case &c : cases) {
    restore();
    messages().clear();
    exits().clear();
    int rc = parse(c.text);
    if (c.error.empty()) {
      EXPECT_EQ(rc, 0) << c.text;
      EXPECT_EQ(generalOptions.refCompareMode, c.mode) << c.text;
      ASSERT_NE(generalOptions.refDir, nullptr) << c.text;
    } else {
      EXPECT_EQ(rc, 9) << c.text;
      EXPECT_EQ(exits(), std::vector<int>{9}) << c.text;
      EXPECT_EQ(errors(), Strings{c.error}) << c.text;
    }
  }
  selfTestMode = 0;

  // The compare needs a folder to walk besides the reference.
  restore();
  EXPECT_EQ(parse("-sincedir " + q(ref)), 9);
  EXPECT_EQ(errors().back(), "-sincedir/add/diff requires two directories.");
}

// The general options the help lists are the ones the parser takes, each with the value the help
// names.
TEST_F(GeneralOptionsTest, TheHelpListsOptionsThatAreTaken) {
  TempTree tree;
  const std::string list = tree.file("list.txt", "a.txt\n");
  std::vector<testsupport::HelpEntry> options = testsupport::helpEntries("General options", true);
  ASSERT_GE(options.size(), 15u);
  for (const testsupport::HelpEntry &o : options) {
    SCOPED_TRACE(o.text);
    restore();
    std::string value = o.value == "time" ? "2d" : o.value == "file" ? list : o.value;
    std::vector<const char *> argv = {o.word.c_str()};
    if (!value.empty()) argv.push_back(value.c_str());
    EXPECT_EQ(offer(argv), static_cast<int>(argv.size())) << "taken with its value";
    EXPECT_TRUE(exits().empty());
  }
}

}  // namespace
