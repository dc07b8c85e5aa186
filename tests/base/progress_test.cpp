/*
 * Fixes the wording, layout and timing of the one-line progress display, the rhythm of the file
 * counter, and the transfer totals. The fixture replaces the tick source by a variable, so time
 * moves only when a test adds to it, and it gives each test fresh global objects. Setting the
 * texts and drawing them are separate steps: the texts are stored even when nothing may be drawn.
 * Drawing tests compare standard output byte for byte, including the blanks that wipe a longer
 * earlier line and the closing carriage return.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tool_settings.h"

namespace {

int64_t fakeNow = 0;
// Counts the clock readings, so a test can prove that most calls do without one.
int tickReads = 0;
int64_t fakeTick() {
  tickReads++;
  return fakeNow;
}

// A fresh progress line, counter and statistics on a fake clock; drawing is switched on by
// pretending a console, so the line shows up on standard output.
class Progress : public testing::Test {
 protected:
  void SetUp() override {
    savedSettings = toolSettings;
    toolSettings = ToolSettings();
    savedConsole = consolePresent;
    // Far enough from 0 that the scan counter, whose last redraw starts out at tick 0, finds more
    // than a second gone at its first reading.
    fakeNow = 100000;
    tickReads = 0;
    tickHook = fakeTick;
    progressLine = ProgressLine();
    resetScanCounter();
    resetTransferStats();
  }
  void TearDown() override {
    tickHook = nullptr;
    consolePresent = savedConsole;
    toolSettings = savedSettings;
    // A line left marked as drawn would make the next message, even one from another test, wipe it
    // on standard output first.
    progressLine = ProgressLine();
  }
  ToolSettings savedSettings;
  uint8_t savedConsole = 0;
};

TEST_F(Progress, PercentTexts) {
  struct Case { int64_t maximum, current; const char *percent; };
  // A maximum of 0 is taken as 1, so 5 of 0 works out at 500 and is capped to 100%. Whole-number
  // division makes 1 of 1000 zero, which shows as dots, like a negative value. The last pair does
  // not fit into 32 bits.
  const Case cases[] = {
      {0, 5, "100% "},  {0, 0, "... "},     {100, 25, "25% "},     {100, 100, "100% "},
      {100, 5, "05% "}, {1000, 1, "... "},  {3, 1, "33% "},        {100, -3, "... "},
      {-4, 1, "100% "}, {int64_t(1) << 40, int64_t(1) << 39, "50% "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " of " << c.maximum);
    progressLine.setProgress(c.maximum, c.current, "bytes");
    EXPECT_STREQ(progressLine.percent, c.percent);
  }
  toolSettings.debug = 1;
  // The debug line appears only for a percentage out of range: 500 is reported, 50 is not.
  testing::internal::CaptureStdout();
  progressLine.setProgress(0, 5, "bytes");
  progressLine.setProgress(100, 50, "bytes");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[progress: cur=5 max=1 perc=500]\n");
}

TEST_F(Progress, StatusTextsAndWidths) {
  EXPECT_EQ(progressLine.lineWidth, 77);
  EXPECT_EQ(progressLine.objectWidth, 57);
  EXPECT_EQ(progressLine.fixedInfo, 1);

  // An info text of "00" ends up empty.
  progressLine.setStatus("read", "a.txt", "00", 4);
  EXPECT_STREQ(progressLine.percent, "... ");
  EXPECT_STREQ(progressLine.info, "");
  // Among the flags, 1 empties the percent text instead of setting dots, and 2 keeps the former
  // info when none is passed; without 2 a null info clears it.
  progressLine.setStatus("read", "a.txt", "3 files", 1 | 4);
  EXPECT_STREQ(progressLine.percent, "");
  EXPECT_STREQ(progressLine.info, "3 files");
  progressLine.setStatus("read", "b.txt", nullptr, 2 | 4);
  EXPECT_STREQ(progressLine.info, "3 files");
  progressLine.setStatus("read", "b.txt", nullptr, 4);
  EXPECT_STREQ(progressLine.info, "");

  // A long action widens its column and narrows the object's.
  progressLine.setStatus("downloading", "c", nullptr, 4);
  EXPECT_EQ(progressLine.actionWidth, 11);
  EXPECT_EQ(progressLine.objectWidth, 77 - 11 - 10);
  progressLine.setInfo("%d of %d", 2, 7);
  EXPECT_STREQ(progressLine.info, "2 of 7");

  progressLine.splitEvenly();
  EXPECT_EQ(progressLine.actionWidth, 33);
  EXPECT_EQ(progressLine.infoWidth, 33);
  // The object column takes the remainder: 100 - 33 - 33 = 34.
  EXPECT_EQ(progressLine.objectWidth, 34);
  EXPECT_EQ(progressLine.fixedInfo, 0);

  std::string longText(300, 'x');
  progressLine.setStatus(longText.c_str(), longText.c_str(), longText.c_str(), 4);
  // Object and info each hold at most 190 characters; the rest of the 300 is cut.
  EXPECT_EQ(std::string(progressLine.object).size(), 190u);
  EXPECT_EQ(std::string(progressLine.info).size(), 190u);
}

TEST_F(Progress, DrawingOnTheConsole) {
  consolePresent = 1;
  // The action "load" leaves the object a column of 77 - 4 - 10 = 63, plus 2 without a percent.
  const std::string pad(60, ' ');
  testing::internal::CaptureStdout();
  progressLine.setStatusAndDraw("load", "a.txt", "3 files", 0);
  // Draws at once, although no time has passed since the last drawing.
  progressLine.drawNow();
  progressLine.setStatus("load", "b.txt", nullptr, 1 | 4);
  progressLine.setProgress(4, 1, "files");  // within 500 ms of the last drawing: not yet
  // Exactly 500 ms is enough for the line, whereas the scan counter needs more than its full
  // second. The 25% set before was never drawn.
  fakeNow += 500;
  progressLine.setProgress(4, 2, "files");
  std::string out = testing::internal::GetCapturedStdout();
  const std::string first = "load . a.txt" + pad + " 3 files\r";
  const std::string second = "load   a.txt" + pad + " 3 files\r";  // the dot blinks
  // With a percent the object column is two narrower; blanks cover the longer line before.
  const std::string third = "load 50% b.txt" + std::string(58, ' ') + " " + std::string(7, ' ') +
                            "\r";
  EXPECT_EQ(out, first + second + third);
  // The first two lines are 7 + 65 + 8 = 80 characters long, the third 9 + 63 + 1 = 73. Seven
  // blanks wipe the difference but are not counted.
  EXPECT_EQ(progressLine.printedChars, 73);

  // Any message clears the line first.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  printWarning("careful");
  // Wiping writes as many blanks as printedChars held, and to standard output, while the message
  // itself goes to standard error. Hence the two captures.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(73, ' ') + "\r");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "warn : careful\n");
  EXPECT_STREQ(progressLine.object, "");
  EXPECT_EQ(progressLine.printedChars, 0);
}

TEST_F(Progress, NoDrawingWithoutConsoleOrWhenQuiet) {
  struct Case { uint8_t console; int32_t quiet; uint8_t noProg; };
  const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}};
  for (const Case &c : cases) {
    consolePresent = c.console;
    toolSettings.quiet = c.quiet;
    toolSettings.noProg = c.noProg;
    testing::internal::CaptureStdout();
    progressLine.setStatusAndDraw("load", "a.txt", nullptr, 0);
    // More than the 500 ms between drawings, so the silence below cannot come from the time limit.
    fakeNow += 1000;
    progressLine.setProgress(2, 1, "files");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(progressLine.percent, "50% ") << "the texts are kept all the same";
  }
}

TEST_F(Progress, LongObjectsShowTheirEnd) {
  consolePresent = 1;
  std::string name = "C:\\" + std::string(70, 'd') + "\\file.txt";
  testing::internal::CaptureStdout();
  progressLine.setStatusAndDraw("", name.c_str(), nullptr, 0);
  std::string out = testing::internal::GetCapturedStdout();
  // Three dots and the last 56 of the 82 characters fill 59 columns, which is the default object
  // width of 57 plus 2 without a percent.
  EXPECT_EQ(out, "..." + name.substr(name.size() - 56) + " \r");

  // Split evenly, a long object takes over the info column.
  progressLine.splitEvenly();
  testing::internal::CaptureStdout();
  progressLine.setStatusAndDraw("", name.c_str(), "info", 0);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("info"), std::string::npos);
  // The object's 34 columns, the 33 of the info and 2 without a percent make 69, that is, three
  // dots and 66 characters.
  EXPECT_EQ(out.substr(0, 3 + 66), "..." + name.substr(name.size() - 66));
}

TEST_F(Progress, Finish) {
  consolePresent = 1;
  testing::internal::CaptureStdout();
  progressLine.setStatusAndDraw("copy", "a.txt", nullptr, 0);
  // Mode 2 wipes the drawn line, 73 characters here, and leaves just the object's name on a line
  // of its own.
  progressLine.finish(2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "copy . a.txt" + std::string(60, ' ') + " \r" + std::string(73, ' ') + "\r" +
                "a.txt\n");

  progressLine.setStatus("copy", "b.txt", nullptr, 4);
  progressLine.setProgress(10, 10, "bytes");
  testing::internal::CaptureStdout();
  // Mode 4 draws the line once more without its percent and ends it with a line feed, so it stays
  // on the screen. Nothing is left to wipe, which is why clearAndPrint below puts out only its own
  // text.
  progressLine.finish(4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "copy b.txt" + std::string(58, ' ') + " \r\n");  // the blank percent shows nothing
  EXPECT_EQ(progressLine.printedChars, 0);

  testing::internal::CaptureStdout();
  progressLine.clearAndPrint("done: %d files\n", 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "done: 3 files\n");
}

TEST_F(Progress, CountFileRhythm) {
  // Without time passing, redraws come at 1, 3, 6, 10, 15 ... files.
  std::vector<int> redraws;
  for (int i = 1; i <= 40; i++)
    if (scanCounter.countFile()) redraws.push_back(i);
  // Each redraw lengthens the wait by one file. The gaps 2 to 8 lead from 1 to 36, and the next
  // redraw would come at 45, beyond the 40 files counted.
  EXPECT_EQ(redraws, (std::vector<int>{1, 3, 6, 10, 15, 21, 28, 36}));
  EXPECT_EQ(scanCounter.fileCount(), 40);
}

TEST_F(Progress, RedrawDueReadsTheClockOnEveryEleventhCall) {
  // The resets in SetUp run on the same fake clock and may have read it, so counting starts over
  // here.
  tickReads = 0;
  // The counter's last redraw is at tick 0, so the first reading (call 11) finds one due.
  for (int i = 0; i < 10; i++) EXPECT_FALSE(scanCounter.redrawDue());
  EXPECT_TRUE(scanCounter.redrawDue());
  EXPECT_EQ(tickReads, 1);
  for (int i = 0; i < 11; i++) EXPECT_FALSE(scanCounter.redrawDue());
  EXPECT_EQ(tickReads, 2);
  // Exactly a second is not enough.
  fakeNow += 1000;
  // A reading that finds no redraw due does not restart the second; otherwise the single tick
  // added next would not be enough.
  for (int i = 0; i < 11; i++) EXPECT_FALSE(scanCounter.redrawDue());
  fakeNow += 1;
  for (int i = 0; i < 10; i++) EXPECT_FALSE(scanCounter.redrawDue());
  EXPECT_TRUE(scanCounter.redrawDue());
  // 11 + 11 + 11 + 11 calls make 44, and every eleventh reads the clock.
  EXPECT_EQ(tickReads, 4);
}

TEST_F(Progress, SkippedFilesAndTheirExtensions) {
  scanCounter.countSkipped("a.TXT");
  scanCounter.countSkipped("b.TXT");
  scanCounter.countSkipped("c.doc");
  // Three places of four characters with a blank between them, 14 in all; unused places are blank.
  EXPECT_STREQ(scanCounter.skippedExtensions(), ".TXT .doc     ");
  scanCounter.countSkipped("Makefile");  // no dot: the last four characters
  EXPECT_STREQ(scanCounter.skippedExtensions(), ".TXT .doc file");
  scanCounter.countSkipped("x.html");
  // All three places are taken, so the next new ending overwrites the first. Only the last four
  // characters of ".html" fit.
  EXPECT_STREQ(scanCounter.skippedExtensions(), "html .doc file");
  scanCounter.countSkipped("a.do");  // compared over its own length: .do is known
  EXPECT_STREQ(scanCounter.skippedExtensions(), "html .doc file");
  // Every skipped file counts, also when its extension is already listed.
  EXPECT_EQ(scanCounter.skipCount(), 6);

  // A value other than 0 shows that resetScanCounter clears this setting as well.
  toolSettings.snapLineCount = 12;
  resetScanCounter();
  EXPECT_EQ(scanCounter.skipCount(), 0);
  EXPECT_STREQ(scanCounter.skippedExtensions(), "              ");
  EXPECT_EQ(toolSettings.snapLineCount, 0);
}

TEST_F(Progress, TransferStatistics) {
  int64_t elapsed = 9, bytes = 9, expected = 9;
  EXPECT_EQ(getTransferStatus(&elapsed, &bytes, &expected), nullptr);
  {
    TransferScope scope("read tcp");
    addTransferBytes(10);
    addTransferBytes(5);
    setTransferSize(100);
    fakeNow += 250;
    EXPECT_STREQ(getTransferStatus(&elapsed, &bytes, &expected), "read tcp");
    EXPECT_EQ(elapsed, 250);
    EXPECT_EQ(bytes, 15);
    EXPECT_EQ(expected, 100);
  }
  // The scope's end changes nothing; a new activity keeps the totals.
  EXPECT_STREQ(getTransferStatus(nullptr, nullptr, nullptr), "read tcp");
  transferStats.restart("connect ftp");
  getTransferStatus(&elapsed, &bytes, &expected);
  // A restart sets the start time to now, so the 250 ms are gone while the 15 bytes remain.
  EXPECT_EQ(elapsed, 0);
  EXPECT_EQ(bytes, 15);
  clearTransferTotals();
  getTransferStatus(&elapsed, &bytes, &expected);
  EXPECT_EQ(bytes, 0);
  EXPECT_EQ(expected, 0);
  // Restarting with null ends the activity; the status is null again, as at the beginning.
  transferStats.restart(nullptr);
  EXPECT_EQ(getTransferStatus(&elapsed, &bytes, &expected), nullptr);
}

TEST_F(Progress, ConsoleColumns) {
  struct Case { int pixels, columns; };
  // Ten pixels make a column, at least 80 columns are assumed, and 2 stay free: 1920 gives 192 - 2
  // = 190, while 640 gives 64, raised to 80, so 78.
  const Case cases[] = {{1920, 190}, {1000, 98}, {800, 78}, {640, 78}, {-1, 78}};
  for (const Case &c : cases) EXPECT_EQ(consoleColumnsForDesktop(c.pixels), c.columns) << c.pixels;

  // The fixture does not save this global, so the test puts it back itself.
  int32_t saved = consoleWidth;
  consoleWidth = 120;
  toolSettings.verbose = 2;
  testing::internal::CaptureStdout();
  EXPECT_EQ(consoleColumns(), 118);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ConsoleColumns=120\n");
  consoleWidth = saved;

  testing::internal::CaptureStdout();
  consoleColumnsForDesktop(1920);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "wdesk 1920 col.calc 192 used 192\n");
}

TEST(TransferRecord, PercentOfTheTotal) {
  finfo f;
  // A total of 0 is a known size that counts as complete, without a division by zero. A total of
  // -1 means that no size is known.
  f.total = 0;
  EXPECT_TRUE(f.hasTotal());
  EXPECT_EQ(f.percent(5), 100);
  f.total = 200;
  EXPECT_EQ(f.percent(50), 25);
  f.total = int64_t(1) << 40;
  EXPECT_EQ(f.percent(int64_t(1) << 39), 50);
  f.total = -1;
  EXPECT_FALSE(f.hasTotal());
}

}  // namespace
