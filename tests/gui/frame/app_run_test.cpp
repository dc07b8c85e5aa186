// Start-up and shutdown run in-process on a fixture folder.
#include <cstring>
#include <string>
#include <vector>

#include "base/color_markup.h"
#include "base/library_lifecycle.h"
#include "base/message_box.h"
#include "base/process_exit.h"
#include "commands/library_start.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "gui/dialogs/setup_dialog.h"
#include "files/tree_walk.h"
#include "files/file_set.h"
#include "files/general_options.h"
#include "support/temp_file.h"
#include "base/app_log.h"
#include "load/load_target.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/app_startup.h"
#include "gui/frame/view_test_support.h"

using viewtest::drainMessages;
using viewtest::logHas;

namespace {

// One message box as it was asked for. SetUp puts hooks in place that note boxes and exit codes in
// lists instead of showing a window or ending the process. start() then runs appInit, and the
// tests read those lists, exitCode and the program's global state.
struct Box {
  std::string text, caption;
};
// The list is built on first use and lives as long as the test program, so it would carry boxes
// from one test into the next if SetUp did not clear it.
std::vector<Box> &boxes() {
  static std::vector<Box> list;
  return list;
}
// Answers OK at once, so a start that reports something does not wait for a user. Boxes are
// appended, which makes boxes().back() the latest one.
int answerBox(const char *text, const char *caption, unsigned) {
  boxes().push_back({text, caption});
  return ANSWER_OK;
}
std::vector<int> &exits() {
  static std::vector<int> list;
  return list;
}
// Returns to its caller, so a request to end the program becomes an entry in exits() and the test
// goes on.
void recordExit(int code) { exits().push_back(code); }
// A fixed amount of free memory makes the load limit independent of the machine. 200 million bytes
// lead to the 128 mbytes that the folder test looks for in the log.
uint64_t twoHundredMb() { return 200ull * 1000000; }

// The program started in-process with "-linux -conf <temp file>" and the given arguments;
// appShutdown runs after every test.
class StartupTest : public testing::Test {
 protected:
  // The hooks are globals that must be set before start() calls appInit, or an early box would
  // really open.
  void SetUp() override {
    boxes().clear();
    exits().clear();
    messageBoxHook = answerBox;
    exitHook = recordExit;
    freeMemoryHook = twoHundredMb;
  }
  // The shutdown and the draining come first, while the hooks still stand, so a box or exit they
  // cause is recorded too. Some tests have already called appShutdown themselves or had a failed
  // start, so it also has to work when called again or after such a start.
  void TearDown() override {
    appShutdown();
    quit = drainMessages();
    messageBoxHook = nullptr;
    exitHook = nullptr;
    freeMemoryHook = nullptr;
  }
  // Runs one complete start and returns appInit's result, with the code for a refused start left
  // in exitCode. Messages already queued are handled before it returns, so the tests see the
  // windows after that work. A test may call it again after appShutdown.
  bool start(const std::string &args, const std::string &config = "") {
    // Like a file made from the built-in text, it holds the line that linux mode rewrites.
    conf.reset(new testsupport::TempFile("bview-config.txt", "config-version 156\nlinux default\n" + config));
    // -linux and -conf lead because the program accepts them only as the very first options. With
    // empty args nothing follows the path, not even a blank, so the program sees a start without
    // anything to load.
    line = std::string("-linux -conf ") + conf->path() + (args.empty() ? "" : " " + args);
    // SW_SHOWNOACTIVATE shows the window without taking the focus from whatever is active on the
    // desktop.
    bool ok = appInit(GetModuleHandleA(nullptr), line.c_str(), SW_SHOWNOACTIVATE, &exitCode);
    drainMessages();
    return ok;
  }
  // Joins the captions for failure messages, such as "Brelvin View: wrong parameters|". The result
  // is empty when no box came up.
  std::string boxCaptions() const {
    std::string all;
    for (const Box &b : boxes()) all += b.caption + "|";
    return all;
  }
  // Owned by the fixture, so the configuration file outlives TearDown and its appShutdown unless
  // another start() replaces it.
  std::unique_ptr<testsupport::TempFile> conf;
  std::string line;
  // Starts at a value that no test expects, so a refused start that stores no code does not pass
  // for the expected 9.
  int exitCode = -99;
  bool quit = false;
};

// The quotes are part of the argument and keep a fixture path with blanks together. Tests that
// need the bare folder name build it from BVIEW_FIXTURES instead.
const std::string kFixture = std::string("\"") + BVIEW_FIXTURES + "/view\"";

TEST_F(StartupTest, FolderStartShowsItsLines) {
  ASSERT_TRUE(start(kFixture)) << boxCaptions();
  ASSERT_EQ(viewCount, 1);
  TextView *v = viewTable[0];
  HWND frame = masterFrame.frameWindow;
  ASSERT_NE(frame, nullptr);
  char title[100];
  GetWindowTextA(frame, title, sizeof title);
  EXPECT_STREQ(title, "Brelvin View");
  EXPECT_NE(GetMenu(frame), nullptr);
  std::string screen;
  // Collects the text of the visible rows, so the search below proves that the lines reached the
  // view and not just the text store. The rows are joined because the test does not fix which row
  // a line is on.
  for (int32_t r = 0; r < v->rows; ++r) screen += std::string(v->rowText[r]) + "\n";
  for (const char *l : {"alpha line one", "gamma line three", "delta in the second file", "epsilon"})
    EXPECT_NE(screen.find(l), std::string::npos) << l << "\n" << screen;
  EXPECT_TRUE(startupDone);
  EXPECT_EQ(reloadBusy, 0) << "the busy state ends with the load";
  EXPECT_TRUE(logHas("load ask limit = 128 mbytes"));
  // A clean start logs no error.
  for (int i = 0; i < kMessageRingUsed; ++i)
    EXPECT_EQ(strstr(messageRing[i], "[error]"), nullptr) << messageRing[i];
}

// The test program has started the library itself; the program's own start must do it too, or
// the exit frees only a part of what the library holds and -upat's mask characters never reach
// the colour markup.
TEST_F(StartupTest, StartPreparesEveryShutdownStep) {
  // Keeps the steps that were registered before the test, so that one which the start fails to set
  // can be put back for later tests.
  ShutdownStepFn saved[SHUTDOWN_STEP_COUNT];
  for (int i = 0; i < SHUTDOWN_STEP_COUNT; i++) {
    saved[i] = shutdownStep(static_cast<ShutdownStep>(i));
    // The base layer's own step is there without any start.
    if (i != SHUTDOWN_UNBUFFERED_READ) setShutdownStep(static_cast<ShutdownStep>(i), nullptr);
  }
  // Static, because the two global pointers may still refer to it after the test when the start
  // does not replace them.
  static const char kDefault = '?';
  markupNotChar = markupRunChar = &kDefault;
  bool started = start("");
  for (int i = 0; i < SHUTDOWN_STEP_COUNT; i++) {
    EXPECT_NE(shutdownStep(static_cast<ShutdownStep>(i)), nullptr) << "step " << i;
    // Restores only what is still empty, after the expectation has reported it. Steps set by the
    // start stay as they are.
    if (!shutdownStep(static_cast<ShutdownStep>(i)))
      setShutdownStep(static_cast<ShutdownStep>(i), saved[i]);
  }
  // Compares addresses, not characters: the markup has to read the mask variables themselves to
  // see a character that is changed later.
  EXPECT_EQ(markupNotChar, &maskNotChar);
  EXPECT_EQ(markupRunChar, &runChar);
  // Checked last, and without ending the test early, so the loop above restores the steps even
  // when the start failed.
  EXPECT_TRUE(started) << boxCaptions();
}

// A maxload in the configuration wins over the limit taken from free memory, so the 128 that
// twoHundredMb would give must not appear in the log.
TEST_F(StartupTest, ConfiguredLoadLimitIsKept) {
  ASSERT_TRUE(start(kFixture, "maxload 600\n")) << boxCaptions();
  EXPECT_EQ(configFile.maxLoad, 600);
  EXPECT_FALSE(logHas("load ask limit = 128"));
}

TEST_F(StartupTest, EmptyCommandLineShowsTheIntro) {
  ASSERT_TRUE(start("")) << boxCaptions();
  EXPECT_GT(mainText.lineCount(), 0);
  EXPECT_NE(std::string(mainText.line(mainText.lineCount() - 2)).find("// intro"), std::string::npos);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(StartupTest, InstanceIdNamesClassAndTitles) {
  ASSERT_TRUE(start(std::string("-id X ") + kFixture)) << boxCaptions();
  EXPECT_STREQ(viewClassName, "BrelvinView_X");
  // Asks the real window for its class, which shows that it was created under the name with the id
  // and not only that the name was composed.
  char cls[100];
  GetClassNameA(viewTable[0]->window, cls, sizeof cls);
  EXPECT_STREQ(cls, "BrelvinView_X");
  EXPECT_STREQ(viewTable[0]->titleText, "X_1");
}

TEST_F(StartupTest, RejectedParametersEndWith9) {
  // -linux and -conf behind what to load: the box says that they come first.
  struct Case {
    std::string args;
    const char *message;
    bool firstOptions;
  } cases[] = {
      {kFixture + " -bogus", "unexpected option in short filename list: -bogus", false},
      {kFixture + " -conf other.txt", "unexpected option in short filename list: -conf", true},
      {kFixture + " -linux", "unexpected option in short filename list: -linux", true},
      {"-dir " + kFixture + " -file .txt -conf other.txt", "unknown dir or file parameter: -conf", true},
      {"\"" + std::string(BVIEW_FIXTURES) + "/view/first.txt\" -linux", "wrong context or unknown option: -linux",
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args);
    // Emptied for each case, so that back() below is a box of this start and not one left from the
    // case before.
    boxes().clear();
    EXPECT_FALSE(start(c.args));
    EXPECT_EQ(exitCode, 9);
    ASSERT_FALSE(boxes().empty());
    const std::string text = boxes().back().text;
    EXPECT_EQ(boxes().back().caption, "Brelvin View: wrong parameters");
    EXPECT_NE(text.find(c.message), std::string::npos)
        << text;
    // Checks both directions: the hint must be there when firstOptions is true and must be missing
    // for -bogus, where the order is not the problem.
    EXPECT_EQ(text.find("-linux or -conf must be specified as the very first options.\n") !=
                  std::string::npos,
              c.firstOptions)
        << text;
    EXPECT_NE(text.find("Please check the syntax"), std::string::npos);
    EXPECT_EQ(reloadBusy, 0);
    // Each case needs a full shutdown before the next start. After the last one, TearDown calls it
    // once more.
    appShutdown();
  }
}

TEST_F(StartupTest, AFolderWithTrailingSeparatorsLoads) {
  const std::string folder = std::string(BVIEW_FIXTURES) + "/view";
  // The third form ends in a backslash directly before the closing quote. It has to count as a
  // separator of the folder and not as an escape for the quote.
  for (const std::string &arg : {folder + "/", folder + "\\", "\"" + folder + "\\\"", folder + "//"}) {
    SCOPED_TRACE(arg);
    ASSERT_TRUE(start(arg)) << boxCaptions();
    EXPECT_EQ(mainText.fileCount(), 2);
    // The folder and the file name must be joined by exactly one backslash, whatever separators
    // the argument ended with.
    EXPECT_TRUE(mainText.blockByName((folder + "\\first.txt").c_str())) << "named as without the separators";
    appShutdown();
  }
}

TEST_F(StartupTest, ASnapshotFileLoadsItsFiles) {
  // The header line declares ":file:" as the prefix. Each prefix line is followed by a file name
  // and then by that file's text, so the two names come from the snapshot and need no such files
  // on disk.
  testsupport::TempFile snap("saved.txt",
                             ":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n"
                             ":file:\nC:\\orig\\one.txt\nsnap line one\n\n"
                             ":file:\nC:\\orig\\two.txt\nsecond snap file\n\n");
  ASSERT_TRUE(start(std::string("\"") + snap.path() + "\"")) << boxCaptions();
  EXPECT_EQ(mainText.fileCount(), 2);
  TextBlock *one = mainText.blockByName("C:\\orig\\one.txt");
  ASSERT_TRUE(one);
  // The file's first content line stands two lines below the block's firstLine. The stored line
  // ends in a blank that the snapshot does not have.
  EXPECT_STREQ(mainText.line(one->firstLine + 2), "snap line one ");
  EXPECT_TRUE(mainText.blockByName("C:\\orig\\two.txt"));
}

TEST_F(StartupTest, AColourTextFileLoadsAsColourText) {
  // Text and attribute lines alternate, with one attribute character for each text character: nine
  // r under "red words", five zeros under "plain". The tag line and the attribute lines must not
  // show up as text.
  testsupport::TempFile coloured("coloured.txt",
                                 "<interleaved-attributes-text version=\"1.0\" prefix=\"\">\n"
                                 "red words\nrrrrrrrrr\nplain\n00000\n");
  ASSERT_TRUE(start(std::string("\"") + coloured.path() + "\"")) << boxCaptions();
  EXPECT_EQ(colourTextStart, 1);
  EXPECT_EQ(mainText.colourText, 1);
  std::string lines;
  for (int32_t i = 0; i < mainText.lineCount(); ++i) lines += std::string(mainText.line(i)) + "|";
  EXPECT_NE(lines.find("red words"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("interleaved-attributes-text"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("rrrrrrrrr"), std::string::npos) << "attribute lines are not text lines: " << lines;
}

TEST_F(StartupTest, VerboseListsTheFileSetInColours) {
  ASSERT_TRUE(start("-verbose " + kFixture)) << boxCaptions();
  EXPECT_TRUE(logHas("[blue] ===== using file set: ====="));
  EXPECT_TRUE(logHas("[blue] directory tree 1:"));
  EXPECT_TRUE(logHas((std::string("[note] ") + BVIEW_FIXTURES + "/view").c_str()));
  EXPECT_TRUE(logHas("[blue] ... uses no dir masks."));
}

// Parameters that end the program while they are parsed still say why in the box.
TEST_F(StartupTest, ParametersThatEndTheProgramShowTheReason) {
  struct Case {
    // The args begin with a blank because they are appended straight to the quoted folder.
    const char *args, *reason;
  } cases[] = {
      {" +sub", "unknown chain command: +sub"},
      {" -since", "missing parameter after -since"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args);
    boxes().clear();
    exits().clear();
    EXPECT_FALSE(start("-dir " + kFixture + c.args));
    EXPECT_EQ(exitCode, 9);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().caption, "Brelvin View: wrong parameters");
    EXPECT_NE(boxes().back().text.find(c.reason), std::string::npos) << boxes().back().text;
    // The refusal has to come back through appInit's result and exitCode. An entry here would mean
    // that the exit was requested during parsing.
    EXPECT_TRUE(exits().empty()) << "ended before the box";
    appShutdown();
  }
}

TEST_F(StartupTest, FilterTextOfAFolderStart) {
  ASSERT_TRUE(start("")) << boxCaptions();
  settingsStore.setString(SET_FILEMASK, "*.txt");
  settingsStore.setFlag(SET_USEFILEMASK, 1);
  char text[2000];
  // Returns 0 when it has built a text and 9 when no filter is in use. The folder is quoted, and
  // the two blanks before -file belong to the exact text expected.
  ASSERT_EQ(buildStartupFilterText("C:\\data", text, sizeof text), 0);
  EXPECT_STREQ(text, "-dir \"C:\\data\"  -file *.txt");
  EXPECT_TRUE(logHas("[blue] using filename filter: *.txt"));
  settingsStore.setFlag(SET_USEFILEMASK, 0);
  EXPECT_EQ(buildStartupFilterText("C:\\data", text, sizeof text), 9) << "no filter, no text";
}

// Nothing may write into the finished text after a start-up load: the setup dialog's
// "reload workspace" button used to append a second, unfinished copy of the folder.
TEST_F(StartupTest, TheFinishedTextTakesNoLaterLines) {
  ASSERT_TRUE(start(kFixture)) << boxCaptions();
  // With no store and no block as target, lines that are still loaded have nowhere to go.
  EXPECT_EQ(loadTarget.store, nullptr);
  EXPECT_EQ(loadTarget.block, nullptr);
  ASSERT_TRUE(settingsStore.hasWorkspacePath());
  const int32_t files = mainText.fileCount(), lines = mainText.lineCount();
  SetupDialog setup(viewTable[0]);
  setup.onAction(viewTable[0], nullptr, 158, 0);
  EXPECT_EQ(mainText.fileCount(), files);
  EXPECT_EQ(mainText.lineCount(), lines);
  // The text holds one block more than it has files, so an appended part would show here even if
  // it were not counted as a file.
  EXPECT_EQ(mainText.blockCount(), files + 1);
  EXPECT_TRUE(logHas("[note] the workspace cannot be loaded again while it is shown"));
}

TEST_F(StartupTest, ShutdownAllowsAnotherStart) {
  ASSERT_TRUE(start("")) << boxCaptions();
  // Must clear the view count and the frame handle, as the second start in the same process builds
  // both anew.
  appShutdown();
  EXPECT_EQ(viewCount, 0);
  EXPECT_EQ(masterFrame.frameWindow, nullptr);
  ASSERT_TRUE(start("")) << boxCaptions();
  EXPECT_EQ(viewCount, 1);
}

TEST_F(StartupTest, StartsTheFileToolLibrary) {
  // What the layers fill in at the library's start, the walk's command steps among it, emptied:
  // the start-up fills it in again.
  setShutdownStep(SHUTDOWN_FILE_SET, nullptr);
  setShutdownStep(SHUTDOWN_SOCKETS, nullptr);
  walkCommandHooks = WalkCommandHooks();
  // Kept in a variable and checked later, so that a failed start does not skip the startLibrary
  // call at the end.
  bool started = start("");
  EXPECT_NE(shutdownStep(SHUTDOWN_FILE_SET), nullptr);
  EXPECT_NE(shutdownStep(SHUTDOWN_SOCKETS), nullptr);
  EXPECT_NE(walkCommandHooks.fileStep, nullptr);
  EXPECT_TRUE(started) << boxCaptions();
  startLibrary();  // for the tests after this one, whatever the start-up did
}

TEST_F(StartupTest, FrameCloseEndsTheMessageLoop) {
  ASSERT_TRUE(start("")) << boxCaptions();
  // Posted, not sent: the message waits in the queue until appRun's loop fetches it, so the close
  // is handled inside the loop and ends it.
  PostMessageA(masterFrame.frameWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(appRun(), 0);
}

}  // namespace

