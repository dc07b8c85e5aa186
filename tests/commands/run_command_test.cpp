/*
 * Checks how a command template is filled in for a file or folder and then run, simulated or
 * refused. expandRunPlaceholders does the text work, and runForFile and runForDir add the checks
 * on names, the redirection of output and the handling of return codes. In most tests a
 * CommandRecorder stands in for the command interpreter and keeps the lines it would have got; the
 * RealRun tests, on Windows only, start real commands. Settings and chain are global, so each test
 * sets what it needs and the fixture puts it back.
 */
#include "commands/run_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tables.h"
#include "base/temp_settings.h"
#include "base/tool_settings.h"
#include "files/command_chain.h"
#include "commands/run_placeholders.h"
#include "files/temp_files.h"
#include "commands_test_support.h"
#include "files/coi.h"
#include "files/coi_table.h"
#include "support/message_capture.h"

using testsupport::CommandRecorder;
using testsupport::MessageCapture;
using testsupport::TempFolder;
using Strings = std::vector<std::string>;

namespace {

// The run settings and the chain go back to their start values after each test.
class Run : public testing::Test {
 protected:
  // The temporary folder has a blank in its name, so a redirection to a file in it works only if
  // the name is quoted.
  Run() : temp("run tmp") {
    setTempDir(temp.path().c_str());
    // The chain is left without init here. Tests that want collected output call collectText() or
    // init themselves, and in the others the commands aren't captured.
    commandChain.release();
    commandChain.clear();
  }
  ~Run() override {
    setTempDir("");
    toolSettings.runText = "";
    toolSettings.force = toolSettings.sim = toolSettings.noFile = toolSettings.rel = 0;
    toolSettings.slashPatterns = 0;
    toolSettings.quiet = 0;
    tempSettings.keep = 0;
    showCommand = 0;
    stopOnRc = 0;
    commandChain.release();
    commandChain.clear();
  }
  std::string expand(const char *name, const char *templateText, int *rc = nullptr) {
    Coi coi(name);
    char out[kRunTemplateSize];
    int result = expandRunPlaceholders(out, &coi, templateText, "");
    if (rc) *rc = result;
    // The result is copied into a string before the local buffer goes away.
    return out;
  }
  static void collectText() {
    commandChain.init();
    commandChain.collectText = 1;
  }
  // The temporary file of this process in the folder.
  static std::string tempName(const TempFolder &folder) {
    char name[40];
    // The process number has at least three digits with leading zeros. This must stay in step with
    // the name TempFile builds, or the tests look for the wrong file.
    snprintf(name, sizeof name, "zz-tmp-zmt-%03u.txt", currentProcessId());
    return testsupport::nativeJoin(folder.path(), name);
  }
  static Strings chainLines() {
    Strings out;
    // Without init there may be no textOut, so it is tested on every pass and such a chain reads
    // as empty.
    for (int32_t i = 0; commandChain.textOut && i < commandChain.textOut->lineCount(); i++)
      out.push_back(commandChain.textOut->getLine(i));
    return out;
  }
  TempFolder temp;
};

TEST_F(Run, PlaceholdersOfAFileName) {
  // A "q" form adds quotes, and the forms with an underscore replace the blank in the name with
  // one. The relative forms leave out the folder "sub" here.
  const struct { const char *templateText, *out; } cases[] = {
      {"#path", "sub"},
      {"#file", "sub\\my file.txt"},
      {"#qfile", "\"sub\\my file.txt\""},
      {"#p_file", "sub\\my_file.txt"},
      {"#q_file", "\"sub\\my_file.txt\""},
      {"#base", "my file"},
      {"#ext", "txt"},
      {"#relfile", "my file.txt"},
      {"#rfile", "my file.txt"},
      {"#qrelfile", "\"my file.txt\""},
      {"#text", "sub\\my file.txt"},
      {"$qpath", "\"sub\""},
      {"#filex", "sub\\my file.txtx"},  // the first name that is a prefix wins
      {"x #base.#ext y", "x my file.txt y"},
  };
  for (const auto &c : cases) {
    int rc = -1;
    EXPECT_EQ(expand("sub\\my file.txt", c.templateText, &rc), c.out) << c.templateText;
    EXPECT_EQ(rc, 0) << c.templateText;
  }
}

TEST_F(Run, NamesWithoutFolderOrExtension) {
  // A name without a folder gives "." as its path, and a missing extension gives nothing.
  EXPECT_EQ(expand("plain", "#path|#base|#ext|#relfile"), ".|plain||plain");
  // A leading dot doesn't start an extension, so ".hidden" is all base name; the ".\" in front is
  // dropped.
  EXPECT_EQ(expand(".\\.hidden", "#path|#base|#ext|#file"), ".|.hidden||.hidden");
  // Only the last dot of the last path part separates the extension; the dot in the folder name
  // doesn't count.
  EXPECT_EQ(expand("a.b\\c.d.e", "#path|#base|#ext"), "a.b|c.d|e");
}

TEST_F(Run, DollarMarkersCountOnlyAfterTheLastHash) {
  // The first "$base" stands before the "#ext" and is copied as it is, while the one after it is
  // replaced. Without any "#", as in the next case, all "$" markers count.
  EXPECT_EQ(expand("d\\f.txt", "$base #ext $base"), "$base txt f");
  EXPECT_EQ(expand("d\\f.txt", "$base $ext"), "f txt");
  int rc = 0;
  EXPECT_EQ(expand("d\\f.txt", "copy nothing"), "copy nothing");
  // Markers that match no placeholder name are copied unchanged, and the code 1 tells the caller
  // that nothing was replaced.
  EXPECT_EQ(expand("d\\f.txt", "#nothing $ either", &rc), "#nothing $ either");
  EXPECT_EQ(rc, 1);
}

TEST_F(Run, SinceWithoutReferenceName) {
  MessageCapture messages;
  int rc = 0;
  // No reference name exists in this test, so the expansion gives up with 9 and explains why in
  // three messages.
  expand("d\\f.txt", "fc #since #file", &rc);
  EXPECT_EQ(rc, 9);
  EXPECT_EQ(messages.texts(),
            (Strings{"missing reference name, cannot replace \"since\" token.",
                     "-sincedir/add/diff may not have been specified before.",
                     "a previous command may not support passing -since names."}));
}

TEST_F(Run, PlaceholderKindsAndBackslashPatterns) {
  EXPECT_TRUE(hasFilePlaceholder("type $qfile"));
  // A text placeholder counts as a file placeholder too, but not the other way round.
  EXPECT_TRUE(hasFilePlaceholder("echo #text"));
  EXPECT_FALSE(hasFilePlaceholder("dir #path"));
  EXPECT_TRUE(hasTextPlaceholder("echo #qtext"));
  EXPECT_FALSE(hasTextPlaceholder("echo #file"));
  int length = 0;
  bool quoted = false, isText = false;
  // The result is the index of the placeholder kind, and the length includes the marker: "#" and
  // the 8 letters of "quottext" make 9.
  EXPECT_EQ(findRunPlaceholder("#quottext rest", &length, &quoted, &isText), 7);
  EXPECT_EQ(length, 9);
  EXPECT_TRUE(quoted && isText);
  EXPECT_EQ(findRunPlaceholder("#purerelfile", &length, &quoted, &isText), 3);
  EXPECT_FALSE(quoted || isText);
  EXPECT_EQ(findRunPlaceholder("#nothing", &length, &quoted, &isText), -1);
  EXPECT_STREQ(skipLeadingBackslash("\\a\\b"), "a\\b");
  EXPECT_STREQ(skipLeadingBackslash("a"), "a");
  toolSettings.slashPatterns = 1;
  // With slashPatterns on, "\q" in a template stands for a double quote, so a command can be
  // quoted without quotes in the option itself.
  EXPECT_EQ(expand("f.txt", "echo \\q#file\\q"), "echo \"f.txt\"");
}

TEST_F(Run, TemplateWithoutPlaceholderNeedsForce) {
  toolSettings.runText = "echo hello";
  Coi coi("d\\f.txt");
  CommandRecorder recorder;
  {
    MessageCapture messages;
    // The template would run the same command for every file, so it is refused with 9 before
    // anything reaches the recorder.
    EXPECT_EQ(runForFile(&coi, nullptr, 0, nullptr, nullptr, nullptr), 9);
    EXPECT_EQ(messages.texts(),
              Strings{"no valid token in run command. type \"zmt run\" for help."});
  }
  // With force the same template is run as it stands.
  toolSettings.force = 1;
  toolSettings.quiet = 1;
  EXPECT_EQ(runForFile(&coi, nullptr, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(recorder.lines(), Strings{"echo hello"});
}

// Names that would make the interpreter run something else are refused, also when simulating.
TEST_F(Run, NamesTheInterpreterWouldActOnAreRefused) {
  // Quotes protect "&", "|", "<", ">", "^" and parentheses, so those names are refused only in
  // bare form. The interpreter expands "%" inside quotes as well, a double quote would end the
  // quoting, and a tab is refused too, so for these quoting doesn't help. A blank alone is
  // accepted.
  const struct { const char *name, *templateText; bool refused; } cases[] = {
      {"a&echo INJECTED.txt", "echo #file", true},
      {"a&echo INJECTED.txt", "echo #pfile", true},
      {"a&echo INJECTED.txt", "echo #qfile", false},
      {"a(1)^b|c<d>.txt", "echo #relfile", true},
      {"a(1)^b|c<d>.txt", "echo #qrelfile", false},
      {"%PATH%.txt", "echo #file", true},
      {"%PATH%.txt", "echo #qfile", true},
      {"x\"y.txt", "echo #qfile", true},
      {"tab\there.txt", "echo #qfile", true},
      {"my file.txt", "echo #file", false},
      {"d&x\\f.txt", "echo #qbase #path", true},  // the bare folder part counts
  };
  toolSettings.quiet = 1;
  for (int sim = 0; sim < 2; sim++) {
    toolSettings.sim = (uint8_t)sim;
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + c.templateText + " sim " + std::to_string(sim));
      toolSettings.runText = c.templateText;
      Coi coi(c.name);
      // A new recorder for each case starts with no lines, so the counts below belong to this case
      // alone.
      CommandRecorder recorder;
      MessageCapture messages;
      testing::internal::CaptureStdout();
      int rc = runForFile(&coi, nullptr, 0, nullptr, nullptr, nullptr);
      std::string out = testing::internal::GetCapturedStdout();
      // A refusal returns 1, which differs from the 9 for a template that is wrong for all files.
      EXPECT_EQ(rc, c.refused ? 1 : 0);
      if (c.refused) {
        EXPECT_EQ(messages.texts(),
                  Strings{std::string("cannot run for ") + c.name +
                          ": the name holds a character the command interpreter would act on"});
        EXPECT_TRUE(recorder.lines().empty());
        EXPECT_EQ(out, "");
      } else {
        EXPECT_EQ(messages.count(), 0u) << messages.joined();
        // Simulated: printed, not run; else run once.
        EXPECT_EQ(recorder.lines().size(), sim ? 0u : 1u);
        EXPECT_EQ(out.empty(), !sim) << out;
      }
    }
  }
  // An output target goes into the line in quotes too.
  toolSettings.sim = 0;
  toolSettings.runText = "type #qfile";
  Coi coi("f.txt");
  CommandRecorder recorder;
  MessageCapture messages;
  // The source name is harmless here, so the refusal can only come from the "%" in the output
  // name.
  EXPECT_EQ(runForFile(&coi, "out%TEMP%.txt", 0, nullptr, nullptr, nullptr), 1);
  EXPECT_TRUE(recorder.lines().empty());
}

TEST_F(Run, SimulationPrintsTheLineAndCollectsFiles) {
  toolSettings.sim = 1;
  toolSettings.runText = "copy #qfile #qbase.bak";
  commandChain.init();
  // Simulation still collects the file, so a following command in the chain would see it.
  commandChain.collectFiles = 1;
  Coi coi("d\\f.txt");
  CommandRecorder recorder;
  testing::internal::CaptureStdout();
  EXPECT_EQ(runForFile(&coi, nullptr, 0, nullptr, nullptr, nullptr), 0);
  // The quotes enclose just the replaced part, so the ".bak" of the template comes after the
  // closing quote.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "copy \"d\\f.txt\" \"f\".bak\n");
  EXPECT_TRUE(recorder.lines().empty());
  ASSERT_EQ(commandChain.filesOut->size(), 1);
  EXPECT_STREQ(commandChain.filesOut->get(0, __LINE__)->name(), "d\\f.txt");
}

TEST_F(Run, CapturedOutputGoesToTheChainThroughATemporaryFile) {
  toolSettings.runText = "type #qfile";
  toolSettings.quiet = 1;
  collectText();
  Coi coi("d\\f.txt");
  // The callback plays the command: it finds the file named in the redirection and writes there
  // what a real command would print. The mixed line ends show that both kinds are stripped from
  // the collected lines.
  CommandRecorder recorder(0, [](const std::string &line) {
    FILE *f = fsOpen(testsupport::redirectTarget(line).c_str(), "wb");
    fputs("out 1\r\nout 2\n", f);
    fclose(f);
  });
  EXPECT_EQ(runForFile(&coi, nullptr, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(chainLines(), (Strings{":file d\\f.txt", "out 1", "out 2"}));
  ASSERT_EQ(recorder.lines().size(), 1u);
  std::string target = testsupport::redirectTarget(recorder.lines()[0]);
  // The target is quoted because of the blank in its folder, and "2>&1" comes after it so that
  // error output follows into the same file.
  EXPECT_EQ(recorder.lines()[0], "type \"d\\f.txt\" >\"" + target + "\" 2>&1");
  EXPECT_EQ(target, tempName(temp));
  EXPECT_FALSE(testsupport::exists(target));  // removed with its holder
}

TEST_F(Run, FoldersReplaceOnlyFolderAndTextPlaceholders) {
  toolSettings.runText = "echo #path #qtext #file";
  Coi folder(".\\sub dir");
  // The recorder reports 3 as the return code. It is printed, but as stopOnRc is 0 it doesn't turn
  // into an error of runForDir.
  CommandRecorder recorder(3);
  testing::internal::CaptureStdout();
  EXPECT_EQ(runForDir(&folder, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "echo sub dir \"sub dir\" #file\n... error, rc 3\n");
  // For a folder "#file" has no meaning and stays in the line, while the leading ".\" is removed
  // from the name.
  EXPECT_EQ(recorder.lines(), Strings{"echo sub dir \"sub dir\" #file"});
  Coi dot(".");
  EXPECT_EQ(runForDir(&dot, 0, nullptr, nullptr, nullptr), 0);
  // The folder "." is passed over without an error, so the count is still 1.
  EXPECT_EQ(recorder.lines().size(), 1u);

  toolSettings.runText = "echo #file";
  MessageCapture messages;
  // With "#file" as its sole marker the template has nothing that a folder can fill in, which
  // gives 9.
  EXPECT_EQ(runForDir(&folder, 0, nullptr, nullptr, nullptr), 9);
  EXPECT_TRUE(messages.has("no valid token in run command."));
  Coi bad("a&b");
  toolSettings.runText = "echo #path";
  EXPECT_EQ(runForDir(&bad, 0, nullptr, nullptr, nullptr), 1);
}

TEST(TempFileName, FolderNumberAndSuffix) {
  TempFolder folder("keep");
  // Both variables are unset first, so that the machine's own settings cannot supply a folder.
  testsupport::EnvScope tmpdirless("TEMP", nullptr);
  testsupport::EnvScope tmpless("TMP", nullptr);
  {
    MessageCapture messages;
    TempFile file(".txt", false, 7);
    // Without a folder there is no name, so a user of TempFile has to test for null.
    EXPECT_EQ(file.name(), nullptr);
    EXPECT_EQ(messages.texts(),
              Strings{"cannot create temporary file: no TEMP or TMP environment variable found."});
  }
  testsupport::EnvScope tmp("TMP", "C:\\tmp");
  {
    TempFile file(".txt", false, 7);
    // TMP is used when TEMP isn't set, and the number is filled up to three digits.
    EXPECT_STREQ(file.name(), "C:\\tmp\\zz-tmp-zmt-007.txt");
  }
  std::string longFolder(4070, 'f');
  setTempDir(longFolder.c_str());
  {
    MessageCapture messages;
    TempFile file(".txt", false, 7);
    // The folder override holds at most 511 characters, so the name still fits.
    EXPECT_NE(file.name(), nullptr);
  }
  setTempDir("");
  testsupport::EnvScope temp("TEMP", folder.path().c_str());
  std::string kept;
  {
    // The second argument keeps the file when the object goes away. The name is copied into a
    // string because it is needed after that point.
    TempFile file(".log", true, 12);
    kept = file.name();
    FILE *f = fsOpen(kept.c_str(), "wb");
    fclose(f);
  }
  EXPECT_TRUE(testsupport::exists(kept));
  folder.track(kept);
}

#ifdef _WIN32
// Real runs through the system's command interpreter, which keeps the blank before a
// redirection in echo's output.
class RealRun : public Run {
 protected:
  static Strings trimmedLines() {
    Strings out = chainLines();
    // For a line of blanks only, find_last_not_of gives npos, npos + 1 is 0 and the whole line is
    // erased.
    for (std::string &line : out) line.erase(line.find_last_not_of(' ') + 1);
    return out;
  }
  int runFor(const char *name, const char *templateText, const char *outName = nullptr) {
    toolSettings.runText = templateText;
    toolSettings.quiet = 1;
    Coi coi(name);
    return runForFile(&coi, outName, 0, nullptr, nullptr, nullptr);
  }
};

TEST_F(RealRun, OutputLinesFollowTheFileHeader) {
  collectText();
  std::string file = temp.write("two lines.txt", "one\r\ntwo\r\n");
  EXPECT_EQ(runFor(file.c_str(), "type #qfile"), 0);
  EXPECT_EQ(trimmedLines(), (Strings{":file " + file, "one", "two"}));
}

// Error output is captured with the output unless the command redirects it itself.
TEST_F(RealRun, OwnErrorRedirectionIsKept) {
  collectText();
  std::string missing = temp.file("missing.txt");
  EXPECT_EQ(runFor(missing.c_str(), "type #qfile"), 0);
  Strings lines = trimmedLines();
  // The header and at least one line of error text: the failed command still returns 0 here
  // because stopOnRc isn't set.
  EXPECT_GE(lines.size(), 2u);  // the interpreter's message

  commandChain.textOut->reset();
  std::string errors = temp.file("errors.txt");
  temp.track(errors);
  std::string command = "type #qfile 2>\"" + errors + "\"";
  EXPECT_EQ(runFor(missing.c_str(), command.c_str()), 0);
  // The command's own "2>" takes the error text away, so just the header is left in the chain.
  EXPECT_EQ(trimmedLines(), Strings{":file " + missing});
  EXPECT_NE(testsupport::readWhole(errors), "");
}

TEST_F(RealRun, KeeptmpKeepsTheTemporaryFile) {
  collectText();
  tempSettings.keep = 1;
  EXPECT_EQ(runFor("f.txt", "echo kept #file"), 0);
  std::string name = tempName(temp);
  // The file outlives the run on purpose, so the folder has to be told about it.
  temp.track(name);
  EXPECT_TRUE(testsupport::exists(name));
  EXPECT_NE(testsupport::readWhole(name).find("kept f.txt"), std::string::npos);
}

TEST_F(RealRun, OutputFileAndStopOnReturnCode) {
  // The "#1" in the output name must come through unchanged and not be read as a marker.
  std::string out = temp.file("sub\\out #1.txt");
  temp.track(out);
  EXPECT_EQ(runFor("f.txt", "echo to file #file", out.c_str()), 0);
  // The first 13 characters are "to file f.txt"; the blank and line end that echo adds are left
  // out of the comparison.
  EXPECT_EQ(testsupport::readWhole(out).substr(0, 13), "to file f.txt");
  fsRemoveFile(out.c_str());
  fsRemoveDir(temp.file("sub").c_str());

  stopOnRc = 2;
  MessageCapture messages;
  // The "#file" is there because a template needs a placeholder. With a limit of 2, return code 1
  // passes and 3 stops with 9.
  EXPECT_EQ(runFor("f.txt", "cmd /c exit 1 #file"), 0);
  EXPECT_EQ(runFor("f.txt", "cmd /c exit 3 #file"), 9);
  EXPECT_EQ(messages.texts(), Strings{"... rc 3 - stopping due to return code."});
}

TEST_F(RealRun, InjectionIsRefusedOrQuoted) {
  collectText();
  MessageCapture messages;
  EXPECT_EQ(runFor("a&echo INJECTED.txt", "echo #file"), 1);
  EXPECT_EQ(runFor("%PATH%.txt", "echo #file"), 1);
  EXPECT_EQ(runFor("%PATH%.txt", "echo #qfile"), 1);
  EXPECT_EQ(messages.count(), 3u);
  // A refusal leaves the chain untouched, without even a header line for the file.
  EXPECT_TRUE(chainLines().empty());
  EXPECT_EQ(runFor("a&echo INJECTED.txt", "echo #qfile"), 0);
  // The quotes are part of echo's output, which shows that the "&" reached it as plain text.
  EXPECT_EQ(trimmedLines(), (Strings{":file a&echo INJECTED.txt", "\"a&echo INJECTED.txt\""}));
}
#endif

}  // namespace
