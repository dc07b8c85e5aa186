// User commands on views: targets, actions, the program runner and the external editor.
#include "commands/command_interpreter.h"
#include "gui/marks/jumps.h"
#include "select_test_support.h"

using selecttest::SelectTest;
using selecttest::boxes;
using selecttest::starts;
using viewtest::logHas;

namespace {

// The contents are picked for the variables: report.final.txt has two dots, so the base name
// report.final and the extension txt show a split at the last one, and the lines with an ampersand
// and with quotes show how a text line is put into a command line.
const std::vector<cliptest::File> kFiles = {
    {"c:\\work\\report.final.txt", {"alpha beta", "a & b", "say \"hi\"", "gamma"}},
    {"c:\\work\\other.txt", {"o1", "o2", "o3", "o4", "o5", "o6", "o7", "o8"}},
};

std::vector<std::string> interpreted;
// Takes the place of the command interpreter: it keeps the line and returns 4, the code that the
// log must then show in brackets.
int recordLine(const char *line) {
  interpreted.push_back(line);
  return 4;
}

TEST_F(SelectTest, CommandsActOnTheirTargetView) {
  TextView *v = open(kFiles, 3);
  ASSERT_NE(v, nullptr);
  TextView *v1 = viewTable[1], *v2 = viewTable[2];
  // The file name variables below expand from this path, so it is written straight into the view
  // instead of coming from a mouse position.
  snprintf(v->curFile, sizeof v->curFile, "c:\\work\\report.final.txt");
  // The path above was set in v alone, yet the expanded text lands in the view that the target
  // number picks. A doubled dollar sign gives a plain one and stops the expansion, so x$$findmask
  // becomes x$findmask.
  struct {
    const char *text;
    int action, target;
    TextView *view;
    const char *findMask;
  } masks[] = {
      {"$fnbase", 0, 0, v, "report.final"},
      {"x$$findmask", 0, 1, v1, "x$findmask"},
      {"$fnext", 0, 2, v2, "txt"},
      {"$relfile", 0, 4, v1, "report.final.txt"},
  };
  for (const auto &c : masks) {
    EXPECT_EQ(v->runUserCommand(c.text, c.action, c.target), 0) << c.text;
    EXPECT_STREQ(c.view->pos.findMask, c.findMask) << c.text;
  }
  EXPECT_EQ(v->runUserCommand("*.txt", 1, 0), 0);
  EXPECT_STREQ(v->pos.pathMask, "*.txt");
  EXPECT_EQ(v->runUserCommand("hello $fnext", 5, 0), 0);
  EXPECT_STREQ(v->statusText, "hello txt");
  EXPECT_EQ(v->runUserCommand("shown text", 4, 0), 0);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].caption, "info");
  EXPECT_EQ(boxes()[0].text, "shown text");
  EXPECT_EQ(v->runUserCommand("c:\\docs\\%s.txt", 21, 0), 0);
  EXPECT_STREQ(v->linkPathFormat, "c:\\docs\\%s.txt");
  EXPECT_EQ(v->runUserCommand("7", 22, 0), 0);
  EXPECT_EQ(v->pos.hOffset, 7);
  clearMessageRing();
  // A refused shift leaves the view as it was: the offset is still the 7 of the call before.
  EXPECT_EQ(v->runUserCommand("5000", 22, 0), 9);
  EXPECT_TRUE(logHas("wrong shift value: 5000 (5000)"));
  EXPECT_EQ(v->pos.hOffset, 7);
  EXPECT_EQ(v->runUserCommand("clip $fnbase", 9, 0), 0);
  EXPECT_EQ(clipText(), "clip report.final");
  EXPECT_EQ(v->runUserCommand("anything", 13, 0), 0) << "unused numbers do nothing";

  // Location: the top line goes to the file's first line, or near its end.
  EXPECT_EQ(v->runUserCommand("other.txt", 18, 0), 0);
  TextBlock *other = mainText.blockAt(2);
  int64_t top = other->firstLine - v->resultFocusRow();
  EXPECT_EQ(v->pos.topLine, static_cast<uint32_t>(top > 0 ? top : 0));
  EXPECT_EQ(v->runUserCommand("nothing.txt", 18, 0), 9);
  EXPECT_STREQ(v->statusText, "no matching file: \"nothing.txt\"");

  clearMessageRing();
  // Target 8 finds no view even though three are open.
  EXPECT_EQ(v->runUserCommand("x", 0, 8), 9);
  EXPECT_TRUE(logHas("[error] no target window available to execute command."));
}

TEST_F(SelectTest, ATargetViewThatDoesNotExistIsAnError) {
  TextView *v = open(kFiles, 1);
  ASSERT_NE(v, nullptr);
  clearMessageRing();
  EXPECT_EQ(v->runUserCommand("x", 0, 4), 9);
  EXPECT_TRUE(logHas("[error] no target window available to execute command."));
  EXPECT_EQ(v->runUserCommand("x", 0, 1), 0) << "the right neighbour, else the first view";
  EXPECT_STREQ(v->pos.findMask, "x");
  clearMessageRing();
  // A variable without a value stops the command with its own code, 5 instead of the 9 for a
  // missing target, and the reason goes to the status text.
  EXPECT_EQ(v->runUserCommand("$repsrc", 0, 0), 5);
  EXPECT_STREQ(v->statusText, "no replace source is set");
}

TEST_F(SelectTest, MarkCommandsHighlightAndFilterCommandsSwitch) {
  TextView *v = open(kFiles, 1);
  ASSERT_NE(v, nullptr);
  // The list may already hold entries, and the counts below must start from 0.
  StringTable *list = v->highlightList();
  while (list->numberOfEntries() > 0) list->removeEntry(0);
  // The character after the colour is the delimiter, which lets the text contain blanks. The
  // stored entry keeps colour and text without it.
  EXPECT_EQ(v->runUserCommand("red /foo bar/", 10, 0), 0);
  ASSERT_EQ(list->numberOfEntries(), 1);
  EXPECT_STREQ(list->getEntry(0, __LINE__), "red foo bar");
  EXPECT_EQ(v->runUserCommand("red /foo bar/", 10, 0), 0);
  EXPECT_EQ(list->numberOfEntries(), 1) << "added once";
  // Action 11 finds the entry by its text alone: a command with another colour and other
  // delimiters still removes the red entry.
  EXPECT_EQ(v->runUserCommand("blue |foo bar|", 11, 0), 0);
  EXPECT_EQ(list->numberOfEntries(), 0) << "toggled off";
  clearMessageRing();
  EXPECT_EQ(v->runUserCommand("red /foo", 10, 0), 9);
  EXPECT_TRUE(logHas("missing \"/\" delimiter after: /foo"));
  EXPECT_EQ(v->runUserCommand("pink /x/", 10, 0), 9);
  EXPECT_TRUE(logHas("no such color: \"pink\""));
  // Two entries go in first, so that the empty list after action 12 shows that it clears more than
  // one.
  v->runUserCommand("any /x/", 10, 0);
  v->runUserCommand("green /y/", 10, 0);
  EXPECT_EQ(v->runUserCommand("", 12, 0), 0);
  EXPECT_EQ(list->numberOfEntries(), 0);

  v->setFindMask("o", 1);
  // Action 17 sets the named state and does not toggle, so giving it twice is harmless to the
  // filter.
  EXPECT_EQ(v->runUserCommand("on", 17, 0), 0);
  EXPECT_EQ(v->filterMode, VIEW_FILTERED);
  EXPECT_EQ(v->runUserCommand("on", 17, 0), 0);
  EXPECT_EQ(v->filterMode, VIEW_FILTERED) << "stays";
  EXPECT_EQ(v->runUserCommand("off", 17, 0), 0);
  EXPECT_EQ(v->filterMode, VIEW_NORMAL);
}

TEST_F(SelectTest, ProgramCommandLinesReachTheProgramStart) {
  TextView *v = open(kFiles, 1);
  ASSERT_NE(v, nullptr);
  snprintf(v->curFile, sizeof v->curFile, "c:\\my files\\a b.txt");
  // Inside the command's own quotes the path goes in as it is. A bare variable whose value has
  // blanks gets quotes added, as $mouseline does below.
  EXPECT_EQ(v->runUserCommand("notepad \"$absfile\"", 2, 0), 0);
  pointAt(v, lineOf("a & b"), 0);
  EXPECT_EQ(v->runUserCommand("run x $mouseline", 2, 0), 0);
  EXPECT_TRUE(logHas("[blue] run x \"a & b\" "));
  ASSERT_EQ(starts().size(), 2u);
  EXPECT_EQ(starts()[0].line, "notepad \"c:\\my files\\a b.txt\"");
  EXPECT_EQ(starts()[0].show, SW_SHOWNORMAL);
  EXPECT_EQ(starts()[1].line, "run x \"a & b\"") << "the line stays one argument";

  pointAt(v, lineOf("say \"hi\""), 0);
  clearMessageRing();
  // The quotes within the line would end the quoted argument early and split the rest into further
  // arguments, so an action that builds a command line refuses it.
  EXPECT_EQ(v->runUserCommand("run x $mouseline", 3, 0), 9);
  EXPECT_TRUE(logHas("[error] text not allowed in a command line:"));
  EXPECT_EQ(starts().size(), 2u) << "nothing started";
  EXPECT_EQ(v->runUserCommand("echo $mouseline", 5, 0), 0) << "other actions take it unchanged";
  EXPECT_STREQ(v->statusText, "echo say \"hi\"");

  // The command interpreter: its code is logged; a percent sign may not come from a value.
  commandLineHook = recordLine;
  interpreted.clear();
  clearMessageRing();
  EXPECT_EQ(v->runUserCommand("type $fnbase", 6, 0), 0);
  EXPECT_TRUE(logHas("[blue] type \"a b\" [4] "));
  v->setFindMask("%PATH%", 1);
  // The mask's value %PATH% is refused even inside quotes and does not reach the hook, which is
  // why only the type line is recorded.
  EXPECT_EQ(v->runUserCommand("echo \"$findmask\"", 6, 0), 9);
  commandLineHook = nullptr;
  ASSERT_EQ(interpreted.size(), 1u);
  EXPECT_EQ(interpreted[0], "type \"a b\"");

  // A program that cannot start is explained.
  selecttest::startAnswer() = false;
  EXPECT_EQ(v->runUserCommand("missing-tool \"a b\"", 2, 0), 9);
  // This is the first box of the test: the refused lines above were logged without one.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].caption, "cannot run this command:");
  EXPECT_NE(boxes()[0].text.find("Make sure that application name and parameters are not within"),
            std::string::npos);
  EXPECT_NE(boxes()[0].text.find("\n\nPATH="), std::string::npos);
}

// The stand-in for a started program: an event that nobody sets, so the wait goes on until
// the user breaks it.
HANDLE standInEvent() { return CreateEventA(nullptr, TRUE, FALSE, nullptr); }
// Filled by the timer callback while the command waits, and compared after it has returned.
uint8_t waitingSeen = 0, runningSeen = 0;
// The timer has no window, so this runs only if the waiting code dispatches the thread's messages.
// It kills the timer first, which would otherwise repeat, and copies the flags before it sets
// userBreak, because they are back at 0 once the wait ends.
void CALLBACK breakTheWait(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  waitingSeen = userCommandWaiting;
  runningSeen = viewTable[0]->userCommandRunning;
  userBreak = 1;
}

TEST_F(SelectTest, AWaitedCommandStartsMinimisedAndTheUserCanStopTheWait) {
  TextView *v = open(kFiles, 1);
  ASSERT_NE(v, nullptr);
  processStandIn = standInEvent;
  waitingSeen = runningSeen = 0;
  // Armed before the command, because runUserCommand does not return until the wait is broken.
  SetTimer(nullptr, 0, 30, breakTheWait);
  clearMessageRing();
  // The -min prefix selects the show mode and is cut from the started line, though the log keeps
  // it. A stopped wait still returns 0, and -1 is logged in place of an exit code.
  EXPECT_EQ(v->runUserCommand("-min cmd /C x.bat", 3, 0), 0);
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(starts()[0].line, "cmd /C x.bat");
  EXPECT_EQ(starts()[0].show, SW_SHOWMINNOACTIVE);
  EXPECT_EQ(waitingSeen, 1) << "the messages flow while it waits";
  EXPECT_EQ(runningSeen, 1);
  EXPECT_EQ(userCommandWaiting, 0);
  EXPECT_EQ(v->userCommandRunning, 0);
  EXPECT_TRUE(logHas("[error] wait for user command stopped"));
  EXPECT_TRUE(logHas("[blue] -min cmd /C x.bat [-1] "));
}

TEST_F(SelectTest, ARealProgramReturnsItsExitCode) {
  TextView *v = open(kFiles, 1);
  ASSERT_NE(v, nullptr);
  // SetUp installed a recorder that starts nothing; with the hook removed, cmd really runs.
  programStartHook = nullptr;
  clearMessageRing();
  // The program's exit code 3 goes to the log only; the command itself still returns 0.
  EXPECT_EQ(v->runUserCommand("cmd /c exit 3", 3, 0), 0);
  EXPECT_TRUE(logHas("[blue] cmd /c exit 3 [3] "));
  int32_t code = 0;
  // The result tells whether the program started, and the exit code comes back through the
  // pointer.
  EXPECT_TRUE(runCommand(v, "cmd /c exit 5", &code, 1, 1));
  EXPECT_EQ(code, 5);
  EXPECT_FALSE(runCommand(v, "c:\\no\\such\\tool-xyz.exe", &code, 1, 1)) << "quiet: no box";
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SelectTest, TheEditorOpensTheFileUnderTheMouse) {
  TextView *v = open(kFiles, 1);
  ASSERT_NE(v, nullptr);
  pointAt(v, lineOf("gamma"), 1);
  v->fillScreen();  // the mouse names the current file
  ASSERT_STREQ(v->curFile, "c:\\work\\report.final.txt");
  EXPECT_EQ(v->openInEditor(), 0);
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(starts()[0].line, "notepad \"c:\\work\\report.final.txt\"");
  EXPECT_EQ(clipText(), "gamma") << "the line goes to the clipboard for the editor's search";
  EXPECT_EQ(v->markedRangeLine, lineOf("gamma"));
  // With the mouse in the window's corner no file is found under it, so the call is refused.
  v->mouseX = v->mouseY = 0;
  EXPECT_EQ(v->openInEditor(), 9);
  EXPECT_STREQ(v->statusText, "cannot edit this text.");
}

TEST_F(SelectTest, MonitorCommandKeepsItsValuesForTheNextOne) {
  TextView *v = open(kFiles, 1);
  ASSERT_NE(v, nullptr);
  // The monitor command writes its options into the global configuration, so the test saves these
  // fields and puts them back at its end.
  const int32_t delay = configFile.fileMonDelay, wait = configFile.fileMonWait;
  const auto deep = configFile.fileMonDeep;
  char options[sizeof configFile.fileMonOptions];
  memcpy(options, configFile.fileMonOptions, sizeof options);
  // Known starting values: the first command gives no maxwait, so the 5000 in its status text
  // comes from here.
  configFile.fileMonDelay = 500;
  configFile.fileMonWait = 5000;
  configFile.fileMonDeep = 0;
  // A delay of 100 is below the minimum, so the view uses 300, while the status text and the
  // configuration keep the 100 as given.
  EXPECT_EQ(v->runUserCommand("\"c:\\work\\other.txt\" delay=100 show=bottom deep", 50, 0), 0);
  EXPECT_STREQ(v->monitorPath, "c:\\work\\other.txt");
  EXPECT_EQ(v->monitorDelay, 300) << "at least 300 ms";
  EXPECT_STREQ(v->statusText, "monitor: c:\\work\\other.txt (100,5000)");
  EXPECT_EQ(configFile.fileMonDelay, 100);
  EXPECT_STREQ(configFile.fileMonOptions, "bottom");
  EXPECT_EQ(configFile.fileMonDeep, 1);
  // Only maxwait is given here; the 100 in the status text is the delay kept from the first
  // command.
  EXPECT_EQ(v->runUserCommand("c:\\work\\other.txt maxwait=900", 50, 0), 0);
  EXPECT_STREQ(v->statusText, "monitor: c:\\work\\other.txt (100,900)");
  clearMessageRing();
  EXPECT_EQ(v->runUserCommand("c:\\work\\other.txt show=left", 50, 0), 9);
  EXPECT_TRUE(logHas("wrong show parameter after monitor: \"left\""));
  EXPECT_EQ(v->runUserCommand("", 50, 0), 9);
  EXPECT_TRUE(logHas("missing parameter after monitor command."));
  // Ends the monitoring that the accepted commands set up before its settings are put back.
  v->stopMonitor();
  configFile.fileMonDelay = delay;
  configFile.fileMonWait = wait;
  configFile.fileMonDeep = deep;
  memcpy(configFile.fileMonOptions, options, sizeof options);
}

}  // namespace
