/*
 * Checks reading text files line by line and moving data in chunks. The line reader keeps its
 * buffer and counters in one shared state, so it has to be reset before another file is read, and
 * a helper does this and collects the results up to the end. Most line tests compare the pieces
 * with the bytes of a temporary file, while the chunk tests cover the user break flag and the
 * digest that is updated along the way.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/chunked_io.h"
#include "base/line_reader.h"
#include "base/md5.h"
#include "base/user_break.h"
#include "util_test_support.h"

namespace {

using utiltest::MessageCapture;
using utiltest::TempFile;

struct Line { int length; std::string text; };

// The result that ends the loop is kept too, so a good run finishes with length 0 and a failed one
// with a negative length. A file that cannot be opened gives an empty list, which the callers'
// size checks catch.
std::vector<Line> readAll(const char *path, int size, int *nul = nullptr) {
  std::vector<Line> lines;
  FILE *f = fopen(path, "rb");
  if (!f) return lines;
  resetFileLineReader();
  std::vector<char> buf(size);
  // The loop has a fixed bound, so a reader that never reports the end makes the test fail and not
  // hang.
  for (int guard = 0; guard < 100000; guard++) {
    int n = readFileLine(buf.data(), size, f, nul);
    lines.push_back({n, n > 0 ? std::string(buf.data()) : std::string()});
    if (n <= 0) break;
  }
  fclose(f);
  return lines;
}

TEST(LineReader, LineEndsAndTheLastLine) {
  struct Case { const char *name; std::string bytes; std::vector<Line> expect; } cases[] = {
      {"crlf", "a\r\nb", {{2, "a\n"}, {1, "b"}, {0, ""}}},
      {"lf", "one\ntwo\n", {{4, "one\n"}, {4, "two\n"}, {0, ""}}},
      {"empty lines", "\n\r\n\n", {{1, "\n"}, {1, "\n"}, {1, "\n"}, {0, ""}}},
      {"empty file", "", {{0, ""}}},
      {"only cr", "x\r\r\r", {{1, "x"}, {0, ""}}},
      // CR runs longer than the buffer, before a line and inside one: the line stays whole.
      {"cr run", "a\n" + std::string(30000, '\r') + "b\n", {{2, "a\n"}, {2, "b\n"}, {0, ""}}},
      {"cr run inside", "x" + std::string(30000, '\r') + "y\nz", {{3, "xy\n"}, {1, "z"}, {0, ""}}},
      {"cr run at the end", "x" + std::string(30000, '\r'), {{1, "x"}, {0, ""}}},
  };
  for (const Case &c : cases) {
    TempFile file("lines.txt", c.bytes);
    std::vector<Line> got = readAll(file.path(), 100);
    ASSERT_EQ(got.size(), c.expect.size()) << c.name;
    for (size_t i = 0; i < got.size(); i++) {
      EXPECT_EQ(got[i].length, c.expect[i].length) << c.name << " line " << i;
      EXPECT_EQ(got[i].text, c.expect[i].text) << c.name << " line " << i;
    }
  }
}

TEST(LineReader, NulAndEofBytesArriveAsDots) {
  // The length is passed because the text has a zero inside. The literal is split after \x1A,
  // since the c would otherwise count as a hex digit of the escape.
  TempFile file("nul.txt", std::string("a\0b\x1A" "c\n", 6));
  int nul = 0;
  std::vector<Line> got = readAll(file.path(), 100, &nul);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text, "a.b.c\n");
  EXPECT_EQ(nul, 1);
}

TEST(LineReader, LongLinesComeInPiecesAcrossRefills) {
  // Lines longer than the caller's buffer and a file larger than the reader's buffer: the pieces
  // must join up to exactly the original bytes.
  std::string bytes;
  // The lengths run from 0 to 96, so some lines fit the 40-byte buffer of this test and others
  // come in several pieces.
  for (int i = 0; i < 3000; i++) bytes += std::string(i % 97, 'a' + i % 26) + "\r\n";
  bytes += std::string(50000, 'z');
  TempFile file("long.txt", bytes);
  std::vector<Line> got = readAll(file.path(), 40);
  std::string joined;
  for (const Line &l : got) {
    // Ten bytes of the buffer are held back, which leaves 30 of the 40 for text.
    EXPECT_LE(l.length, 30);
    joined += l.text;
  }
  std::string expect;
  // Carriage returns are dropped by the reader, so they are left out of the expected text.
  for (char c : bytes) if (c != '\r') expect += c;
  EXPECT_EQ(joined, expect);
  EXPECT_EQ(got.back().length, 0);
  // The counter covers the bytes of the file, dropped carriage returns included, so it is compared
  // with the original size and not with the joined text.
  EXPECT_EQ(lineReader.bytesPassed, int64_t(bytes.size()));
}

TEST(LineReader, ErrorsAreNegative) {
  MessageCapture messages;
  char buf[64];
  resetFileLineReader();
  EXPECT_LT(readFileLine(buf, sizeof buf, nullptr), 0);
  EXPECT_EQ(messages.joined(), "int. #66 missing file handle|");

  TempFile file("nine.txt", "123456789");
  FILE *f = fopen(file.path(), "rb");
  ASSERT_NE(f, nullptr);
  // With ten bytes held back, a buffer of 10 leaves nothing for text, and that is an error, not an
  // empty line.
  EXPECT_LT(readFileLine(buf, 10, f), 0);  // no room for any character
  resetFileLineReader();
  EXPECT_EQ(readFileLine(buf, sizeof buf, f), 9);  // a nine-character line is no error
  // The end is reported once as 0. Asking again without a reset is an error, as the next call
  // shows.
  EXPECT_EQ(readFileLine(buf, sizeof buf, f), 0);
  messages.clear();
  EXPECT_LT(readFileLine(buf, sizeof buf, f), 0);  // read again after the end
  EXPECT_EQ(messages.joined(), "int. #65|");
  // A negative fill count is put in by hand, and the reader must refuse it. The reset at the end
  // removes it again, so later tests do not start from this state.
  lineReader.held = -1;
  EXPECT_LT(readFileLine(buf, sizeof buf, f), 0);
  fclose(f);
  resetFileLineReader();
}

TEST(LineReader, StripLineEnd) {
  struct Case { const char *in, *out; } cases[] = {
      {"abc\r\n", "abc"}, {"abc\n", "abc"}, {"a\rb\nc", "a"}, {"plain", "plain"}, {"", ""},
  };
  for (const Case &c : cases) {
    std::string text = c.in;
    // The text is cut in place at the first CR or LF, wherever it is, so "a\rb\nc" becomes "a".
    stripLineEnd(&text[0]);
    EXPECT_STREQ(text.c_str(), c.out) << c.in;
  }
}

TEST(ChunkedIo, UserBreakStopsBeforeTheFirstChunk) {
  TempFile file("chunk.bin", std::string(1000, 'q'));
  FILE *f = fopen(file.path(), "rb");
  ASSERT_NE(f, nullptr);
  char buf[1000];
  userBreak = 1;
  EXPECT_EQ(freadChunked(buf, 1, sizeof buf, f), 0u);
  userBreak = 0;
  // The full 1000 bytes now arrive, which shows that the stopped call took nothing from the file.
  EXPECT_EQ(freadChunked(buf, 1, sizeof buf, f), 1000u);
  EXPECT_EQ(freadChunked(buf, 1, sizeof buf, f), 0u);
  fclose(f);
}

TEST(ChunkedIo, TransfersFeedTheDigest) {
  std::string path = utiltest::uniqueTempPath("copy.bin");
  std::string bytes(5000, 'w');
  FILE *out = fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ZMTMD5 written;
  EXPECT_EQ(writeWithProgress(bytes.data(), bytes.size(), out, 10000, 0, &written), 5000u);
  // Closing writes out what is still buffered; the file is opened again for reading right after.
  fclose(out);

  FILE *in = fopen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  std::string back(8000, '\0');
  ZMTMD5 read;
  // Asking for more than the file holds gives what is there.
  EXPECT_EQ(readWithProgress(&back[0], back.size(), in, 8000, 0, &read), 5000u);
  fclose(in);
  remove(path.c_str());
  EXPECT_EQ(back.substr(0, 5000), bytes);
  ZMTMD5 direct;
  direct.update(bytes.data(), bytes.size());
  // The digests from writing and from reading must both equal one taken directly from the bytes,
  // so no chunk was left out or counted twice.
  EXPECT_EQ(memcmp(read.digest(), direct.digest(), 16), 0);
  EXPECT_EQ(memcmp(written.digest(), direct.digest(), 16), 0);
}

}  // namespace
