/*
 * Replaces the program's exit and its message box through hooks, so a test can observe the exit
 * code and the question asked; each hook is set back to null after use.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/message_box.h"
#include "base/process_exit.h"

namespace {

int exitCode = -1;
void recordExit(int code) { exitCode = code; }

std::string askedText;
int answerYes(const char *text, const char *, unsigned) { askedText = text; return ANSWER_YES; }

TEST(Seams, ExitAndMessageBoxAreObservable) {
  exitHook = recordExit;
  exitProgram(9);
  exitHook = nullptr;
  EXPECT_EQ(exitCode, 9);

  messageBoxHook = answerYes;
  EXPECT_EQ(showMessageBox("load more?", "Brelvin View", BOX_YESNO), ANSWER_YES);
  messageBoxHook = nullptr;
  EXPECT_EQ(askedText, "load more?");
}

}  // namespace
