/*
 * Checks the hex dump, the comparison dump and the line end rewrite against literal expected
 * output. The dumps take their options from global variables, so a test sets those first and then
 * calls hexdumpFile or compareDump. The fixture switches on text collection in the global command
 * chain, rows land in its textOut, and lines() and attrs() read back the characters and their
 * attributes. Rows accumulate there, so a test that dumps again for a fresh comparison resets
 * textOut in between.
 */
#include "commands/hex_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tables.h"
#include "base/tool_settings.h"
#include "files/command_chain.h"
#include "commands/line_ends.h"
#include "commands_test_support.h"
#include "support/message_capture.h"

using testsupport::MessageCapture;
using testsupport::TempFolder;
using Strings = std::vector<std::string>;

namespace {

// Dumps collect into the chain, whose lines carry the attributes.
class Dump : public testing::Test {
 protected:
  Dump() : folder("dump") {
    // The chain is global, so leftovers of an earlier test are dropped before init sets it up
    // again.
    commandChain.release();
    commandChain.clear();
    commandChain.init();
    commandChain.collectText = 1;
  }
  ~Dump() override {
    // The dump options are globals too; without this reset a mode or range set by one test would
    // shape the rows of the next.
    wideDump = dumpMarkLineEnds = compareOneSide = 0;
    dumpMode = dumpCommaFlags = dumpBytesPerRow = 0;
    dumpStart = dumpLength = 0;
    toolSettings.noFile = 0;
    commandChain.release();
    commandChain.clear();
  }
  static Strings lines() {
    Strings out;
    for (int32_t i = 0; i < commandChain.textOut->lineCount(); i++)
      out.push_back(commandChain.textOut->getLine(i));
    return out;
  }
  static std::string attrs(int32_t i) {
    const char *a = nullptr;
    commandChain.textOut->getLine(i, &a);
    // A std::string cannot be built from a null pointer, so a line without attributes reads as
    // empty.
    return a ? a : "";
  }
  static std::string bytes(const char *text, size_t n) { return std::string(text, n); }
  TempFolder folder;
};

TEST_F(Dump, HexAndTextRowOfFiveBytes) {
  std::string name = folder.write("five.bin", "Hi!\x01\n");
  dumpMarkLineEnds = 1;
  EXPECT_EQ(hexdumpFile(name.c_str(), nullptr, 0), 0);
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[0], ":file " + name);
  EXPECT_EQ(attrs(0), std::string(lines()[0].size(), 'f'));
  std::string row = lines()[1];
  // The text column starts at 39: a blank, the bracket, 35 hex columns (4 groups of 8 digits and 3
  // blanks), the closing bracket and a blank. 16 text columns and a blank later the offset starts
  // at 56. In a short row the bracket closes right after the last digit and blanks keep the later
  // columns in place.
  EXPECT_EQ(row, " >48692101 0A<" + std::string(25, ' ') + "Hi!.." + std::string(12, ' ') +
                     "00000000");
  EXPECT_EQ(row.find("Hi!"), 39u);
  EXPECT_EQ(row.find("00000000"), 56u);
  std::string expected(row.size(), ' ');
  // Brackets and printable characters get 'i'. The 0x01 byte, shown as a dot at column 42, keeps a
  // blank attribute.
  expected[1] = expected[13] = 'i';
  expected[39] = expected[40] = expected[41] = 'i';
  expected[11] = expected[12] = expected[43] = 'e';  // the LF byte
  EXPECT_EQ(attrs(1), expected);
}

TEST_F(Dump, FullAndWideRowsFromAMemoryBlock) {
  std::string data;
  for (int i = 0; i < 40; i++) data += (char)('a' + i % 26);
  toolSettings.noFile = 1;
  EXPECT_EQ(hexdumpFile("mem", (const uint8_t *)data.data(), 20), 0);
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[0], " >61626364 65666768 696A6B6C 6D6E6F70< abcdefghijklmnop 00000000");
  // 20 bytes are one full row of 16 and a row of 4, which therefore has offset 0x10.
  EXPECT_EQ(lines()[1].substr(0, 12), " >71727374< ");
  EXPECT_EQ(lines()[1].substr(39, 5), "qrst ");
  EXPECT_EQ(lines()[1].substr(56), "00000010");
  commandChain.textOut->reset();
  wideDump = 1;
  EXPECT_EQ(hexdumpFile("mem", (const uint8_t *)data.data(), 40), 0);
  ASSERT_EQ(lines().size(), 2u);
  // A wide row holds 32 bytes: 2 + 8 * 8 digits + 7 blanks = 73 for the bracket, text from 75,
  // offset from 75 + 32 + 1 = 108.
  EXPECT_EQ(lines()[0].find('<'), 73u);
  EXPECT_EQ(lines()[0].substr(75, 32), data.substr(0, 32));
  EXPECT_EQ(lines()[0].substr(108), "00000000");
}

TEST_F(Dump, ListModesAndTheirCommas) {
  toolSettings.noFile = 1;
  const uint8_t two[] = {0xAB, 0xCD}, three[] = {1, 2, 3};
  // With comma flags 0 a comma follows every value. Flag 1 drops the one after the very last
  // value, flag 2 drops those at the end of each row. Mode 1 packs the hex digits without any
  // separator.
  const struct { int mode, commas, perRow; const uint8_t *data; int n; Strings out; } cases[] = {
      {2, 2, 0, two, 2, {"0xAB,0xCD"}},
      {2, 0, 0, two, 2, {"0xAB,0xCD,"}},
      {2, 1, 2, three, 3, {"0x01,0x02,", "0x03"}},
      {2, 2, 2, three, 3, {"0x01,0x02", "0x03"}},
      {3, 1, 2, three, 3, {"1,2,", "3"}},
      {1, 0, 2, three, 3, {"0102", "03"}},
  };
  for (const auto &c : cases) {
    commandChain.textOut->reset();
    dumpMode = c.mode;
    dumpCommaFlags = c.commas;
    dumpBytesPerRow = c.perRow;
    EXPECT_EQ(hexdumpFile("m", c.data, c.n), 0);
    EXPECT_EQ(lines(), c.out) << c.mode << " " << c.commas;
  }
}

TEST_F(Dump, TextModeSkipsTheRestOfABlockAfterANul) {
  toolSettings.noFile = 1;
  dumpMode = 4;
  dumpBytesPerRow = 4;
  // The length is passed because the NUL would end the literal. Blocks of 4 are "ab", NUL, "c",
  // then "defg", then 0x01 and "h". The NUL at index 2 of the first block costs 2 bytes, the NUL
  // and the "c", and the 0x01 is left out of the text.
  std::string data = bytes("ab\0cdefg\x01h", 10);
  EXPECT_EQ(hexdumpFile("m", (const uint8_t *)data.data(), (int64_t)data.size()), 0);
  EXPECT_EQ(lines(), (Strings{"ab [binary, skipping 2 bytes]", "defg", "h"}));
}

TEST_F(Dump, StartAndLengthAndTheSeekWarning) {
  std::string name = folder.write("range.bin", "0123456789abcdef0123");
  toolSettings.noFile = 1;
  dumpMode = 4;
  dumpStart = 3;
  dumpLength = 5;
  EXPECT_EQ(hexdumpFile(name.c_str(), nullptr, 0), 0);
  EXPECT_EQ(lines(), Strings{"34567"});

  toolSettings.noFile = 0;
  commandChain.textOut->reset();
  // A negative start makes the seek fail after the header line was written, so the header stays in
  // the chain although the call returns 1.
  dumpStart = -1;
  MessageCapture messages;
  EXPECT_EQ(hexdumpFile(name.c_str(), nullptr, 0), 1);
  EXPECT_EQ(messages.texts(), Strings{name + " : cannot seek - skipping"});
  EXPECT_EQ(lines(), Strings{":file " + name});
  messages.clear();
  EXPECT_EQ(hexdumpFile(folder.file("missing.bin").c_str(), nullptr, 0), 1);
  EXPECT_EQ(messages.texts(), Strings{folder.file("missing.bin") + " : cannot read - skipping"});
}

TEST_F(Dump, ComparisonRowsMarkDifferences) {
  const char *a = "abcdefghij", *b = "abXdefghiK";
  // Rows hold 8 bytes and the last argument is the offset of the first one, so the second row
  // shows 0x10 + 8 = 0x18. The result is 0 although the blocks differ.
  EXPECT_EQ(compareDump((const uint8_t *)a, (const uint8_t *)b, 10, 0x10), 0);
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[0],
            ">61626364 65666768< abcdefgh abXdefgh >61625864 65666768< 00000010");
  std::string marks = attrs(0);
  // Byte 2 differs (c against X). Its digits are at 5 and 6 on the left and 43 and 44 on the
  // right, its characters at 22 and 31.
  for (int column : {5, 6, 22, 31, 43, 44}) EXPECT_EQ(marks[column], 'e') << column;
  EXPECT_EQ(marks[0], 'i');
  EXPECT_EQ(marks[38], 'i');
  EXPECT_EQ(marks[20], 'i');
  EXPECT_EQ(lines()[1].substr(0, 5), ">696A");
  EXPECT_EQ(lines()[1].substr(58), "00000018");

  commandChain.textOut->reset();
  compareOneSide = 1;
  compareDump((const uint8_t *)a, (const uint8_t *)b, 8, 0);
  EXPECT_EQ(lines(), Strings{">61626364 65666768< abcdefgh 00000000"});
}

TEST_F(Dump, LineEndRewrite) {
  // Mode 1 writes LF, mode 2 writes CR LF and mode 0 removes the line ends. A lone CR counts as a
  // line end, and an unterminated last line gets one in mode 1.
  const struct { int mode; const char *in, *out; } cases[] = {
      {1, "a\nb\r\nc", "a\nb\nc\n"},
      {2, "a\nb\r\nc\n", "a\r\nb\r\nc\r\n"},
      {1, "x\ry\r", "x\ny\n"},
      {0, "a\nb\n", "ab"},
  };
  for (const auto &c : cases) {
    lineEndMode = c.mode;
    std::string name = folder.write("text.txt", c.in);
    std::string target = folder.file("out\\text.txt");
    folder.track(target);
    EXPECT_EQ(rewriteLineEnds(name.c_str(), target.c_str()), 0);
    EXPECT_EQ(testsupport::readWhole(target), c.out) << c.in;
    // A null target rewrites the input file itself.
    EXPECT_EQ(rewriteLineEnds(name.c_str(), nullptr), 0);
    EXPECT_EQ(testsupport::readWhole(name), c.out) << c.in;
  }
  // The file goes first, since a folder can only be removed when it is empty.
  fsRemoveFile(folder.file("out\\text.txt").c_str());
  fsRemoveDir(folder.file("out").c_str());
  lineEndMode = 1;
  MessageCapture messages;
  EXPECT_EQ(rewriteLineEnds(folder.file("missing.txt").c_str(), nullptr), 9);
}

}  // namespace
