/*
 * Checks how output of one command is collected and becomes the input of the next. Commands fill
 * textOut or filesOut of the global commandChain while the collect flags are set, and switchToNext
 * then swaps the outputs into textIn or filesIn, converting between lines and file names on
 * request. With collecting off, the print routines write to the console instead. The fixture
 * rebuilds the shared chain around each test and records exit codes, so a fatal switch returns to
 * the test.
 */
#include "files/command_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/process_exit.h"
#include "base/tables.h"
#include "base/tool_settings.h"
#include "files/coi.h"
#include "files/coi_table.h"
#include "commands/commands_test_support.h"
#include "support/message_capture.h"

using testsupport::MessageCapture;
using Strings = std::vector<std::string>;

namespace {

// Filled through exitHook, which takes the place of ending the process.
std::vector<int> exitCodes;
void recordExit(int code) { exitCodes.push_back(code); }

// The chain is global, so it is released, cleared and set up anew before a test, and the hook, the
// chain and the quiet setting are put back after it.
class Chain : public testing::Test {
 protected:
  Chain() {
    commandChain.release();
    commandChain.clear();
    commandChain.init();
    exitCodes.clear();
    exitHook = recordExit;
  }
  ~Chain() override {
    exitHook = nullptr;
    commandChain.release();
    commandChain.clear();
    toolSettings.quiet = 0;
  }
  // A null pipe yields an empty list, so a chain without pipes can be compared too.
  static Strings lines(const TextPipe *pipe) {
    Strings out;
    for (int32_t i = 0; pipe && i < pipe->lineCount(); i++) out.push_back(pipe->getLine(i));
    return out;
  }
  static Strings attrs(const TextPipe *pipe) {
    Strings out;
    for (int32_t i = 0; pipe && i < pipe->lineCount(); i++) {
      const char *a = nullptr;
      pipe->getLine(i, &a);
      // Keeps a line without attributes apart from one whose attributes are empty.
      out.push_back(a ? a : "<none>");
    }
    return out;
  }
  static Strings names(const CoiTable *list) {
    Strings out;
    for (int32_t i = 0; list && i < list->size(); i++) out.push_back(list->get(i, __LINE__)->name());
    return out;
  }
  static Strings outLines() { return lines(commandChain.textOut); }
  static Strings outAttrs() { return attrs(commandChain.textOut); }
};

TEST_F(Chain, AddTextModes) {
  // Mode 0 stores the text as one entry with its line ends. Mode 1 splits it, and mode 2 also
  // keeps the empty piece behind the last line end.
  const struct { int mode; Strings lines; } cases[] = {
      {0, {"a\nb\n"}}, {1, {"a", "b"}}, {2, {"a", "b", ""}},
  };
  for (const auto &c : cases) {
    commandChain.textOut->reset();
    EXPECT_EQ(commandChain.addText("a\nb\n", "r\ng\n", c.mode), 0);
    EXPECT_EQ(outLines(), c.lines) << c.mode;
  }
  commandChain.textOut->reset();
  EXPECT_EQ(commandChain.addText("", nullptr, 2), 0);
  EXPECT_EQ(outLines(), Strings{""});
}

TEST_F(Chain, AddTextSlicesAttributesCutsLongLinesAndDropsCarriageReturns) {
  // Carriage returns vanish from the lines but still count in the offsets: cd starts at 4 and gets
  // gg, while ef starts at 8, just where the 8 attributes end.
  EXPECT_EQ(commandChain.addText("ab\r\ncd\r\nef", "rrrrgggg", 1), 0);
  EXPECT_EQ(outLines(), (Strings{"ab", "cd", "ef"}));
  // Each piece takes the attributes at its own offset in the whole text; "ef" starts beyond.
  EXPECT_EQ(outAttrs(), (Strings{"rr", "gg", ""}));

  commandChain.textOut->reset();
  std::string longLine(5000, 'x');
  // The 904 characters past 4096 are dropped, not wrapped into a line of their own, and splitting
  // goes on behind the line end.
  EXPECT_EQ(commandChain.addText((longLine + "\nnext").c_str(), nullptr, 1), 0);
  ASSERT_EQ(commandChain.textOut->lineCount(), 2);
  EXPECT_EQ(outLines()[0], std::string(4096, 'x'));
  EXPECT_EQ(outLines()[1], "next");
}

TEST_F(Chain, JoinTextGrowsTheLastLineUpTo4095Characters) {
  MessageCapture messages;
  EXPECT_EQ(commandChain.joinText("ab", "rr", 0), 0);  // an empty pipe gets a line first
  EXPECT_EQ(commandChain.joinText("cd", "g", 0), 0);
  // The last argument 1 starts a new line; 0 extends the one before.
  EXPECT_EQ(commandChain.joinText("new", "bbb", 1), 0);
  EXPECT_EQ(outLines(), (Strings{"abcd", "new"}));
  EXPECT_EQ(outAttrs(), (Strings{"rrg", "bbb"}));
  // The line already holds the 3 characters of new, so 4092 more reach exactly 4095.
  commandChain.joinText(std::string(4092, 'x').c_str(), nullptr, 0);
  EXPECT_EQ(outLines()[1].size(), 4095u);
  // A join that does not fit returns 1 and leaves the line as it was. The messages name y; the
  // refused z is not named again.
  EXPECT_EQ(commandChain.joinText("y", "y", 0), 1);
  EXPECT_EQ(commandChain.joinText("z", "z", 0), 1);
  EXPECT_EQ(outLines()[1].size(), 4095u);
  EXPECT_EQ(messages.texts(),
            (Strings{"line buffer overflow: cannot join \"y\" and following",
                     "buffered lines may have 4086 characters max."}));
}

TEST_F(Chain, MixedInputEndsTheRunThroughTheExitSeam) {
  MessageCapture messages;
  Coi coi("a.txt");
  // Both collect flags are set and both outputs hold data, and the switch ends the run with 9
  // instead of choosing one.
  commandChain.collectFiles = commandChain.collectText = 1;
  commandChain.addFile(&coi);
  commandChain.addText("line", nullptr, 0);
  EXPECT_EQ(commandChain.switchToNext("list"), 9);
  EXPECT_EQ(exitCodes, std::vector<int>{9});
  EXPECT_EQ(messages.texts(),
            Strings{"command chaining: cannot use text data AND filename list in parallel."});
}

TEST_F(Chain, TextToFilesWithoutTextStopsQuietly) {
  MessageCapture messages;
  commandChain.collectText = 1;
  commandChain.textToFiles = 1;
  // Having no text to turn into names is an ordinary stop: it returns 1 and records no exit code,
  // and quiet also drops the message.
  EXPECT_EQ(commandChain.switchToNext("hexdump"), 1);
  EXPECT_EQ(messages.texts(), Strings{"chaining stops before hexdump: no more filenames"});
  messages.clear();
  toolSettings.quiet = 1;
  commandChain.collectText = commandChain.textToFiles = 1;
  EXPECT_EQ(commandChain.switchToNext("hexdump"), 1);
  EXPECT_EQ(messages.count(), 0u);
  EXPECT_TRUE(exitCodes.empty());
}

TEST_F(Chain, SwapsHandOverAndConvert) {
  // Collected files become the next input; the old input is the new, empty output.
  Coi a("a.txt"), b("sub\\b.txt");
  commandChain.collectFiles = 1;
  commandChain.addFile(&a);
  commandChain.addFile(&b);
  // The swap moves filesOut to filesIn and clears the collect flag, so the next command must ask
  // for collecting again.
  ASSERT_EQ(commandChain.switchToNext("run"), 0);
  EXPECT_EQ(commandChain.haveInFiles, 1);
  EXPECT_EQ(commandChain.fileCount(), 2);
  EXPECT_STREQ(commandChain.inFile(1)->name(), "sub\\b.txt");
  EXPECT_EQ(commandChain.filesOut->size(), 0);
  EXPECT_EQ(commandChain.collectFiles, 0);

  // Files to text.
  commandChain.collectFiles = commandChain.filesToText = 1;
  commandChain.addFile(&a);
  ASSERT_EQ(commandChain.switchToNext("filter"), 0);
  EXPECT_EQ(lines(commandChain.textIn), Strings{"a.txt"});
  EXPECT_EQ(commandChain.haveInText, 1);
  EXPECT_EQ(commandChain.haveInFiles, 0);
  EXPECT_EQ(commandChain.fileCount(), 0);

  // Text to files.
  commandChain.collectText = commandChain.textToFiles = 1;
  commandChain.addText("x.txt\ny.txt\n", nullptr, 1);
  ASSERT_EQ(commandChain.switchToNext("hexdump"), 0);
  EXPECT_EQ(names(commandChain.filesIn), (Strings{"x.txt", "y.txt"}));
  EXPECT_EQ(commandChain.haveInFiles, 1);
  EXPECT_EQ(commandChain.haveInText, 0);
  EXPECT_EQ(commandChain.textIn->lineCount(), 0);

  MessageCapture messages;
  // The two conversions exclude each other, and asking for both gives 9.
  commandChain.textToFiles = commandChain.filesToText = 1;
  EXPECT_EQ(commandChain.switchToNext("list"), 9);
  EXPECT_EQ(messages.texts(),
            Strings{"command chaining stopped: cannot execute text2files AND files2text"});
}

TEST_F(Chain, WithoutInitNothingIsCollected) {
  // Takes the pipes and lists away again. The calls below must then return 0 and do nothing, even
  // with both collect flags set.
  commandChain.release();
  commandChain.collectFiles = commandChain.collectText = 1;
  Coi coi("a.txt");
  EXPECT_EQ(commandChain.addFile(&coi), 0);
  EXPECT_EQ(chainAddText("text", nullptr, 1), 0);
  EXPECT_EQ(commandChain.joinText("more", nullptr, 0), 0);
  EXPECT_EQ(printColorTags(0, "[red]x"), 0);
  EXPECT_EQ(commandChain.fileCount(), 0);
  EXPECT_EQ(commandChain.inFile(0), nullptr);
  EXPECT_EQ(commandChain.switchToNext("list"), 0);
  EXPECT_EQ(commandChain.filesIn, nullptr);
}

TEST_F(Chain, ColorTagsBecomeAttributes) {
  commandChain.collectText = 1;
  // [red] and [def] switch the attribute and leave no text, and doubled brackets give one literal
  // bracket. [Def] is no tag in that spelling, so it stays as text and keeps the G of [GREEN]:
  // g[Def]7 makes seven of them.
  EXPECT_EQ(printColorTags(0, "a[red]bc[def]d [[x]] [GREEN]g[Def]%d", 7), 0);
  EXPECT_EQ(outLines(), Strings{"abcd [x] g[Def]7"});
  EXPECT_EQ(outAttrs(), Strings{" rr      GGGGGGG"});
  // A first argument of 1 continues the last line. On the console below, it leaves out the line
  // end.
  EXPECT_EQ(printColorTags(1, "[cyan]+"), 0);
  EXPECT_EQ(outLines(), Strings{"abcd [x] g[Def]7+"});
  EXPECT_EQ(outAttrs().back().back(), 'c');

  commandChain.collectText = 0;
  testing::internal::CaptureStdout();
  printColorTags(0, "[[plain]]");
  printColorTags(1, "no end");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[plain]\nno end");
}

TEST_F(Chain, OutputRoutinesCollectOrPrint) {
  commandChain.collectText = 1;
  EXPECT_EQ(chainPrintAttr(&commandChain, 'f', 1, ":file %s", "x.txt"), 0);
  // With 0 the text joins the line before: 11 characters marked f, then 2 marked e.
  EXPECT_EQ(chainPrintAttr(&commandChain, 'e', 0, "+%d", 5), 0);
  EXPECT_EQ(printLines(&commandChain, "one\ntwo\n"), 0);
  EXPECT_EQ(outLines(), (Strings{":file x.txt+5", "one", "two"}));
  EXPECT_EQ(outAttrs(), (Strings{"fffffffffffee", "   ", "   "}));

  TextPipe pipe;
  // The closing line end of the text does not become part of the collected line.
  EXPECT_EQ(printOrPipe(&pipe, "piped %s\n", "line"), 0);
  EXPECT_EQ(lines(&pipe), Strings{"piped line"});

  commandChain.collectText = 0;
  testing::internal::CaptureStdout();
  printOrPipe(nullptr, "to console\n");
  // On the console, 3 puts a line break both before and after head. printLines adds the line end
  // that its last line lacks.
  chainPrintAttr(&commandChain, 'f', 3, "head");
  printLines(&commandChain, "l1\nl2");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "to console\n\nhead\nl1\nl2\n");
}

TEST_F(Chain, FileBlocksGoToTheirFileOrUnderAHeader) {
  testsupport::TempFolder folder("blocks");
  std::string path = folder.file("sub\\block.txt");
  folder.track(path);
  testing::internal::CaptureStdout();
  // With 1 the block goes into the file and the console shows just the path; with 0 it is printed
  // under a header.
  EXPECT_EQ(printFileBlock(&commandChain, path.c_str(), 1, "one\ntwo %d\n", 2), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "written: " + path + "\n");
  std::string written = testsupport::readWhole(path);
  // Written line ends may carry a carriage return, so these are removed before comparing.
  written.erase(std::remove(written.begin(), written.end(), '\r'), written.end());
  EXPECT_EQ(written, "one\ntwo 2\n");
  fsRemoveFile(path.c_str());
  fsRemoveDir(folder.file("sub").c_str());

  testing::internal::CaptureStdout();
  EXPECT_EQ(printFileBlock(&commandChain, "name.txt", 0, "line"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n:file:\nname.txt\nline\n");
}

TEST(TextPipeLines, AddSetGetAndReset) {
  TextPipe pipe;
  EXPECT_EQ(pipe.addLine("one", "rrr"), 0);
  EXPECT_EQ(pipe.addLine("two", nullptr), 0);
  EXPECT_EQ(pipe.setLine(1, "TWO", "g"), 0);
  const char *a = nullptr;
  EXPECT_STREQ(pipe.getLine(1, &a), "TWO");
  EXPECT_STREQ(a, "g");
  MessageCapture messages;
  // A bad index also sets the attribute pointer to null, so the g from the call before does not
  // linger.
  EXPECT_EQ(pipe.getLine(5, &a), nullptr);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(pipe.setLine(5, "x", "y"), 9);
  // nextLine reads from its own position, which getLine does not move and reset puts back to 0.
  EXPECT_EQ(pipe.nextLine(), std::string("one"));
  pipe.reset();
  EXPECT_EQ(pipe.lineCount(), 0);
  EXPECT_EQ(pipe.readIndex, 0);
}

}  // namespace
