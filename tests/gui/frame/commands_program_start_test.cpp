// Starts of outside programs: a test records them instead of making them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "gui/frame/program_start.h"

namespace {

// Puts a recorder in place of the program start hook, so that each start lands in a shared list
// and returns a preset answer instead of launching anything. The hook, the list and the answer are
// globals: the first test resets the list and the answer before use and takes the hook out again
// before its fatal size check.
struct Start {
  std::string verb, line;
  int show;
};
std::vector<Start> starts;
bool answer = true;

bool recordStart(const char *verb, const char *line, int show) {
  starts.push_back({verb ? verb : "", line, show});
  return answer;
}

TEST(ProgramStart, EveryKindOfStartReachesTheHookWithLineAndShowCommand) {
  programStartHook = recordStart;
  starts.clear();
  answer = true;
  shellOpen("http://127.0.0.1/page");
  shellExplore("c:\\some folder");
  // A handle that is not null beforehand shows that startProcess itself writes the null.
  HANDLE process = reinterpret_cast<HANDLE>(1);
  EXPECT_TRUE(startProcess("notepad \"c:\\my files\\a.txt\"", SW_SHOWMINNOACTIVE, &process));
  EXPECT_EQ(process, nullptr) << "no process was made";
  answer = false;
  EXPECT_FALSE(startWithShell("open", "x", SW_SHOWNORMAL)) << "the hook's answer is the result";
  programStartHook = nullptr;
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_EQ(starts[0].verb, "open");
  EXPECT_EQ(starts[0].line, "http://127.0.0.1/page");
  EXPECT_EQ(starts[0].show, SW_SHOWNORMAL);
  EXPECT_EQ(starts[1].verb, "explore");
  EXPECT_EQ(starts[1].line, "c:\\some folder");
  EXPECT_EQ(starts[2].verb, "");
  EXPECT_EQ(starts[2].line, "notepad \"c:\\my files\\a.txt\"");
  EXPECT_EQ(starts[2].show, SW_SHOWMINNOACTIVE);
}

TEST(ProgramStart, AProgramThatDoesNotExistIsNotStarted) {
  // Without a hook the real start is tried, and its failure must clear the handle too.
  programStartHook = nullptr;
  HANDLE process = reinterpret_cast<HANDLE>(1);
  EXPECT_FALSE(startProcess("c:\\no\\such\\program-xyz.exe", SW_SHOWNORMAL, &process));
  EXPECT_EQ(process, nullptr);
}

}  // namespace
