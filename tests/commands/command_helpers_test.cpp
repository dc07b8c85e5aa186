/*
 * Exercises the helpers behind the file commands: name and slash handling, the search through
 * PATH, test files, argument counts and the version checks of external tools. Files live in
 * TempFolder objects, which remove what was written or tracked, and EnvScope sets a variable for
 * the length of a scope. For the tool checks, CommandRecorder catches the command line and hands
 * it to writeBanner, which puts fakeBanner into the file named by the redirect, where the check
 * then reads it. The banner therefore has to be set before the check is called.
 */
#include "commands/command_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "base/tool_settings.h"
#include "commands/tool_probes.h"
#include "commands_test_support.h"
#include "support/message_capture.h"

using testsupport::EnvScope;
using testsupport::MessageCapture;
using testsupport::TempFolder;

// A path that ends in a backslash gives an empty string, not null.
TEST(FileNamePart, TakesWhatFollowsTheLastBackslashOrColon) {
  const struct { const char *path, *part; } cases[] = {
      {"sub\\dir\\my file.txt", "my file.txt"},
      {"c:name.txt", "name.txt"},
      {"c:\\dir:x\\n.txt", "n.txt"},  // the backslash wins over a later ':'
      {"plain.txt", "plain.txt"},
      {"dir\\", ""},
  };
  for (const auto &c : cases) EXPECT_STREQ(fileNamePart(c.path), c.part) << c.path;
}

TEST(SlashConversion, BothDirectionsInTheirOwnBuffers) {
  EXPECT_STREQ(withBackslashes("a/b/c"), "a\\b\\c");
  EXPECT_STREQ(withSlashes("a\\b\\c"), "a/b/c");
  // Longer input is cut without an error: of 900 characters 511 remain, which makes 512 bytes with
  // the closing zero.
  EXPECT_EQ(strlen(withBackslashes(std::string(900, '/').c_str())), 511u);
}

// A file of the same name in the current folder and in a PATH folder.
class PathSearch : public testing::Test {
 protected:
  PathSearch() : here("here"), there("there") {
    // The two files differ in content, so what is read back tells which of them was found.
    hereFile = here.write("bvtool.cfg", "cwd");
    thereFile = there.write("bvtool.cfg", "path");
    // The search depends on the process's current folder. The destructor of the TempFolder changes
    // back before it removes the folder.
    here.enter();
  }
  TempFolder here, there;
  std::string hereFile, thereFile;
};

TEST_F(PathSearch, CurrentFolderFirstUnlessRuledOut) {
  std::string path = ".;" + there.path() + "\\";  // a trailing backslash is dropped
  EnvScope env("PATH", path.c_str());
  const char *found = findFileInPath("bvtool.cfg", 0);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(testsupport::readWhole(found), "cwd");
  // With 1 the current folder is ruled out, although PATH names it first as ".".
  found = findFileInPath("bvtool.cfg", 1);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(testsupport::readWhole(found), "path");
  EXPECT_EQ(std::string(found), testsupport::nativeJoin(there.path(), "bvtool.cfg"));
}

TEST_F(PathSearch, RuledOutCurrentFolderStaysOutThroughDotAndEmptyEntries) {
  // These entries all lead to the current folder: a dot, an empty entry between or around
  // semicolons, and a dot with one or two trailing backslashes. The file is there, as the call
  // with 0 proves, so a null result comes from the exclusion alone.
  for (const char *path : {".", ".;;.\\", ";", ".\\\\"}) {
    EnvScope env("PATH", path);
    EXPECT_EQ(findFileInPath("bvtool.cfg", 1), nullptr) << path;
    EXPECT_NE(findFileInPath("bvtool.cfg", 0), nullptr) << path;
  }
  EXPECT_EQ(findFileInPath("no-such-file.cfg", 0), nullptr);
}

TEST_F(PathSearch, NoPathVariable) {
  // With a null value the variable has to count as missing, which is reported and not just treated
  // as an empty list.
  EnvScope env("PATH", nullptr);
  MessageCapture messages;
  EXPECT_EQ(findFileInPath("bvtool.cfg", 1), nullptr);
  EXPECT_TRUE(messages.has("no PATH variable found."));
}

TEST_F(PathSearch, WhichProgramCountsEveryExtensionOfPathext) {
  there.write("tool.exe", "x");
  there.write("tool.bat", "x");
  EnvScope env("PATH", there.path().c_str());
  {
    // Of the three extensions two have a file, hence the count of 2. They are listed in capitals,
    // yet the printed names must be in lower case like the files.
    EnvScope ext("PATHEXT", ".EXE;.COM;.BAT");
    testing::internal::CaptureStdout();
    EXPECT_EQ(whichProgram("tool", 0), 2);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(testsupport::nativeJoin(there.path(), "tool.exe") + "\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find("tool.bat\n"), std::string::npos) << out;
    testing::internal::CaptureStdout();
    // The second argument silences the listing but must not change the count.
    EXPECT_EQ(whichProgram("tool", 1), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  }
  EnvScope noExt("PATHEXT", nullptr);
  // Without PATHEXT no extension is tried: the full name is found once, the bare one not at all.
  EXPECT_EQ(whichProgram("tool.exe", 1), 1);
  EXPECT_EQ(whichProgram("tool", 1), 0);
}

TEST(WriteTest, RefusesIllegalSizesAndWritesZeros) {
  TempFolder folder("wt");
  std::string name = folder.file("zeros.bin");
  // writeTest makes this file itself, so the folder has to be told to remove it.
  folder.track(name);
  // The last size is one byte more than 500 * 1024 * 1024.
  for (int64_t size : {int64_t(0), int64_t(-5), int64_t(524288001)}) {
    MessageCapture messages;
    EXPECT_EQ(writeTest(name.c_str(), size), 9);
    EXPECT_TRUE(messages.has("illegal size")) << size;
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(writeTest(name.c_str(), 1000), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "expected / written: 1000 / 1000\n");
  EXPECT_EQ(testsupport::readWhole(name), std::string(1000, '\0'));
  MessageCapture messages;
  EXPECT_EQ(writeTest(folder.file("no\\such\\folder.bin").c_str(), 10), 9);
  EXPECT_TRUE(messages.has("cannot open"));
}

TEST(CommandHelpers, CanCreateFileLeavesNothingBehind) {
  TempFolder folder("cc");
  std::string name = folder.file("probe.tmp");
  EXPECT_TRUE(canCreateFile(name.c_str()));
  // The probe has to remove the file it made in order to find out.
  EXPECT_FALSE(testsupport::exists(name));
  EXPECT_FALSE(canCreateFile(folder.file("missing\\probe.tmp").c_str()));
}

TEST(CommandHelpers, ArgumentCount) {
  MessageCapture messages;
  // The first number is what was given, the second what is needed.
  EXPECT_EQ(checkArgCount(2, 2), 0);
  EXPECT_EQ(checkArgCount(1, 2), 9);
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"missing arguments. type \"zmt\" without parms for help."});
}

// The probes, with the command interpreter recorded: a fake tool writes its banner into the
// output file the line redirects to.
namespace {
// The recorder takes a plain function pointer, which cannot carry data of its own, so the banner
// is passed through this variable.
std::string fakeBanner;
void writeBanner(const std::string &line) {
  FILE *f = fsOpen(testsupport::redirectTarget(line).c_str(), "wb");
  if (!f) return;
  fputs(fakeBanner.c_str(), f);
  fclose(f);
}
}  // namespace

class ToolProbe : public testing::Test {
 protected:
  // Blanks in the folder and in the output name make the quotes in the command lines necessary.
  // The programs are dummies of one byte: the search has to find them, but the recorder keeps them
  // from being run.
  ToolProbe() : tools("tools with blanks") {
    tools.write("zip.exe", "x");
    tools.write("unzip.exe", "x");
    tools.write("xcopy.exe", "x");
    temp = tools.file("probe out.txt");
    tools.track(temp);
  }
  TempFolder tools;
  std::string temp;
};

TEST_F(ToolProbe, ProbeLinesQuoteProgramAndOutput) {
  EnvScope env("PATH", tools.path().c_str());
  // The version is compared by its major number first: 2.30 fails and 2.31 passes, but so does
  // 3.0, whose minor number is smaller. The first banner has the version on its second line, so
  // the check must look beyond the first. A nonzero return code is handed on as the result, here
  // 3.
  const struct { const char *banner; int rc; int result; const char *message; } cases[] = {
      {"Copyright\nThis is Zip 2.30 (June 1999)\n", 0, 9, "version too old (2.30)"},
      {"This is Zip 2.31 (March 2005)\n", 0, 0, nullptr},
      {"This is Zip 3.0 (July 5th 2008)\n", 0, 0, nullptr},
      {"", 3, 3, "ZIP RC: 3 - "},
  };
  for (const auto &c : cases) {
    fakeBanner = c.banner;
    testsupport::CommandRecorder recorder(c.rc, writeBanner);
    MessageCapture messages;
    EXPECT_EQ(checkZipVersion(temp.c_str()), c.result) << c.banner;
    std::string zip = testsupport::nativeJoin(tools.path(), "zip.exe");
    ASSERT_EQ(recorder.lines().size(), 1u);
    // Input comes from nul, so the tool cannot wait for the keyboard. "2>&1" stands after the file
    // redirect, so that error output lands in the same file.
    EXPECT_EQ(recorder.lines()[0], "\"" + zip + "\" -v <nul >\"" + temp + "\" 2>&1");
    if (c.message) EXPECT_TRUE(messages.has(c.message)) << messages.joined();
    else EXPECT_EQ(messages.count(), 0u) << messages.joined();
  }
  fakeBanner = "UnZip 5.51 of 22 May 2004\n";
  {
    // The block ends this recorder before the next one is made. Recorders share one static state,
    // and the destructor clears the hook.
    testsupport::CommandRecorder recorder(0, writeBanner);
    MessageCapture messages;
    EXPECT_EQ(checkUnzipVersion(temp.c_str()), 9);
    EXPECT_TRUE(messages.has("version too old (5.51)"));
  }
  fakeBanner = "UnZip 6.00 of 20 April 2009\n";
  testsupport::CommandRecorder recorder(0, writeBanner);
  EXPECT_EQ(checkUnzipVersion(temp.c_str()), 0);
}

TEST_F(ToolProbe, XcopyHelpIsSearchedForTheOption) {
  EnvScope env("PATH", tools.path().c_str());
  fakeBanner = "XCOPY source [destination]\n  /Y  Suppresses prompting\n";
  testsupport::CommandRecorder recorder(0, writeBanner);
  // The result is 0 if the help text names the option and 1 if it does not; the banner has /Y but
  // no /J.
  EXPECT_EQ(xcopyLacksOption(temp.c_str(), "/Y"), 0);
  EXPECT_EQ(xcopyLacksOption(temp.c_str(), "/J"), 1);
  ASSERT_EQ(recorder.lines().size(), 2u);
  EXPECT_EQ(recorder.lines()[0], "\"" + testsupport::nativeJoin(tools.path(), "xcopy.exe") +
                                     "\" /? >\"" + temp + "\" 2>&1");
}

TEST_F(ToolProbe, MissingToolsAreNamed) {
  TempFolder empty("empty");
  EnvScope env("PATH", empty.path().c_str());
  testsupport::CommandRecorder recorder;
  MessageCapture messages;
  EXPECT_EQ(checkZipVersion(temp.c_str()), 9);
  EXPECT_EQ(checkUnzipVersion(temp.c_str()), 9);
  EXPECT_EQ(xcopyLacksOption(temp.c_str(), "/Y"), 9);
  // A missing xcopy gives 9 as well but adds no message, so two texts are expected from three
  // calls.
  EXPECT_EQ(messages.texts(), (std::vector<std::string>{"no zip.exe found within PATH.",
                                                         "no unzip.exe found within PATH."}));
  EXPECT_TRUE(recorder.lines().empty());
}

#ifdef BVIEW_STUB_DIR
// The real interpreter runs a stub zip.exe that reports an old version.
TEST(ToolProbeRun, StubZipThroughTheCommandInterpreter) {
  EnvScope env("PATH", BVIEW_STUB_DIR);
  TempFolder folder("stub run");
  std::string temp = folder.file("zip out.txt");
  folder.track(temp);
  MessageCapture messages;
  EXPECT_EQ(checkZipVersion(temp.c_str()), 9);
  EXPECT_TRUE(messages.has("version too old (2.30)")) << messages.joined();
  // The output file must still exist after the check; the tracking above removes it.
  EXPECT_NE(testsupport::readWhole(temp).find("This is Zip 2.30"), std::string::npos);
}
#endif
