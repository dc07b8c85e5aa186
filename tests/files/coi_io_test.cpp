/*
 * Checks reading, writing and loading through a Coi, with the bytes coming from a file or from
 * memory attached to it. The object is opened in a mode, used and closed; readLine() also turns CR
 * LF into LF and shows NUL as a dot. detectBinary() judges a file by its name and its first bytes.
 * loadWholeFile() and preloadContent() attach the content, and later reads are served from there.
 * Misuse gives a status or a count of 0 with a message, which MessageCapture records.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/tool_settings.h"
#include "files/coi.h"
#include "files/coi_io.h"
#include "files_test_support.h"

using filetest::MessageCapture;
using filetest::TempTree;

static std::vector<std::string> readLines(Coi &coi, int size = 200, const char *mode = "rb") {
  std::vector<std::string> lines;
  EXPECT_EQ(coi.open(mode), 0);
  std::vector<char> buf((size_t)size);
  int n;
  while ((n = coi.readLine(buf.data(), size)) > 0) {
    // Equal lengths show that the line is terminated and has no NUL inside.
    EXPECT_EQ((int)strlen(buf.data()), n);
    lines.emplace_back(buf.data(), (size_t)n);
  }
  coi.close();
  return lines;
}

TEST(CoiRead, LinesOverCrLfAndLf) {
  TempTree tree;
  // The last line has no line end in the file, and none is added.
  Coi coi(tree.file("t.txt", "a\r\nb\nlast").c_str());
  EXPECT_EQ(readLines(coi), (std::vector<std::string>{"a\n", "b\n", "last"}));
  Coi crlf(tree.file("u.txt", "a\r\nb").c_str());
  EXPECT_EQ(readLines(crlf), (std::vector<std::string>{"a\n", "b"}));
}

TEST(CoiRead, LongLinesComeInPiecesAcrossWindowRefills) {
  TempTree tree;
  std::string big;
  for (int i = 0; i < 50000; i++) big += (char)('a' + i % 26);
  big += "\nshort\n";
  Coi coi(tree.file("long.txt", big).c_str());
  // Ten bytes of the buffer stay unused, so a piece has at most 4096 - 10 = 4086 characters. Only
  // the last piece of a line carries the newline.
  std::vector<std::string> lines = readLines(coi, 4096);
  std::string joined;
  for (const std::string &l : lines) {
    EXPECT_LE(l.size(), 4086u);
    joined += l;
  }
  EXPECT_EQ(joined, big);
  EXPECT_EQ(lines.back(), "short\n");
  EXPECT_EQ(lines[0].size(), 4086u);
}

TEST(CoiRead, NulBytesShowAsDotsAndEndNothing) {
  TempTree tree;
  std::string text(6000, 'x');
  for (int i = 80; i < 6000; i += 81) text[(size_t)i] = '\n';
  text[5000] = '\0';
  text += "tail\n";
  std::string p = tree.file("zero.txt", text);
  for (const char *mode : {"rb", "r"}) {
    Coi coi(p.c_str());
    // The NUL at 5000 lies behind the part that detection looks at.
    EXPECT_FALSE(coi.detectBinary());
    std::vector<std::string> lines = readLines(coi, 200, mode);
    std::string joined;
    for (const std::string &l : lines) joined += l;
    std::string expected = text;
    expected[5000] = '.';
    EXPECT_EQ(joined, expected) << mode;
    EXPECT_EQ(lines.size(), 75u) << mode;
  }
  // The same NUL within the first 4,096 bytes makes the file binary.
  text[5000] = 'x';
  text[100] = '\0';
  Coi early(tree.file("early.txt", text).c_str());
  EXPECT_TRUE(early.detectBinary());
}

TEST(CoiRead, Utf16WithAndWithoutWideText) {
  TempTree tree;
  // The lengths are given because the strings contain NUL bytes, at which a plain literal would
  // end.
  std::string le("\xFF\xFEh\0i\0", 6), be("\xFE\xFF\0h\0i", 6), bare("\xFF\xFE", 2);
  struct Case {
    std::string bytes;
    uint8_t wide;
    bool binary;
    uint8_t kind;
    std::string text;
  } cases[] = {
      {le, 1, false, UTF16_LITTLE_ENDIAN, "hi"},
      {be, 1, false, UTF16_BIG_ENDIAN, "hi"},
      {le, 0, true, 0, ""},
      {bare, 1, false, UTF16_LITTLE_ENDIAN, ""},
  };
  int n = 0;
  for (const Case &c : cases) {
    // Set before the detection, which depends on it: with 0 the same little-endian bytes count as
    // binary and get no kind.
    toolSettings.wideText = c.wide;
    Coi coi(tree.file("w" + std::to_string(n++), c.bytes).c_str());
    EXPECT_EQ(coi.detectBinary(), c.binary) << n;
    EXPECT_EQ(coi.utf16Kind(), c.kind) << n;
    if (c.kind && !c.text.empty()) {
      ASSERT_EQ(coi.open("rb"), 0);
      char buf[64];
      // The mark is left out and each character arrives as one byte, so six bytes in the file give
      // the two of "hi".
      int64_t got = coi.read(buf, sizeof(buf));
      EXPECT_EQ(std::string(buf, (size_t)got), c.text) << n;
      coi.close();
    }
  }
  // The setting is global and would change how later tests see such files.
  toolSettings.wideText = 0;
}

TEST(CoiRead, DetectionOfHeaders) {
  TempTree tree;
  // The ending .bvdb is compared with its case, so the same header under .BVDB is not binary. A
  // snapshot header that stops after the comma is not accepted.
  struct Case {
    const char *name;
    std::string bytes;
    bool binary, snapfile;
  } cases[] = {
      {"x.bvdb", ":brelvin-view-database, v1\n", true, false},
      {"x.BVDB", ":brelvin-view-database, v1\n", false, false},
      {"s.txt", ":snapfile zmt, 1\nx\n", false, true},
      {"c.txt", ":cluster zmt, 1\n", false, true},
      {"short.txt", ":snapfile zmt,", false, false},
      {"empty", "", false, false},
      {"plain.txt", "just text\n", false, false},
  };
  for (const Case &c : cases) {
    Coi coi(tree.file(c.name, c.bytes).c_str());
    EXPECT_EQ(coi.detectBinary(), c.binary) << c.name;
    EXPECT_EQ(coi.isSnapfile(), c.snapfile) << c.name;
    // The flag says that an answer exists, even when the answer is no.
    EXPECT_TRUE(coi.known() & COI_KNOWN_BINARY) << c.name;
  }
  Coi preset(tree.path("missing").c_str());
  // A preset answer is used without the file, which does not exist here.
  preset.setBinary(true);
  EXPECT_TRUE(preset.detectBinary());
  Coi missing(tree.path("missing").c_str());
  EXPECT_FALSE(missing.detectBinary());
  // The false for a missing file is not recorded as known, so it is no finding about the content.
  EXPECT_FALSE(missing.known() & COI_KNOWN_BINARY);
}

TEST(CoiWrite, WriteSeekAndReadBack) {
  TempTree tree;
  std::string p = tree.path("out.bin");
  Coi coi(p.c_str());
  ASSERT_EQ(coi.open("wb"), 0);
  EXPECT_EQ(coi.write("0123456789", 10), 10);
  coi.close();
  // "r+b" keeps what is in the file, whereas "wb" would empty it.
  ASSERT_EQ(coi.open("r+b"), 0);
  ASSERT_EQ(coi.seek(4), 0);
  EXPECT_EQ(coi.write("AB", 2), 2);
  coi.close();
  ASSERT_EQ(coi.open("rb"), 0);
  char buf[32];
  ASSERT_EQ(coi.seek(2), 0);
  int64_t n = coi.read(buf, sizeof(buf));
  // Writing at 4 replaces two bytes and gives 0123AB6789; reading from 2 skips "01".
  EXPECT_EQ(std::string(buf, (size_t)n), "23AB6789");
  coi.close();
}

TEST(CoiWrite, RefusalsAndMisuse) {
  TempTree tree;
  std::string p = tree.file("f.txt", "x");
  MessageCapture messages;
  Coi coi(p.c_str());
  // The plain "w" is refused before the file is touched.
  EXPECT_EQ(coi.open("w"), 9);
  EXPECT_TRUE(messages.has("unsupported mode \"w\": " + p));
  Coi web("http://host/x");
  EXPECT_EQ(web.open("wb"), 9);
  EXPECT_TRUE(messages.has("write not supported: http://host/x"));
  // The doubled backslash separates an archive from the entry inside it, and such an entry cannot
  // be written.
  Coi entry("C:\\a.tgz\\\\x.txt");
  EXPECT_EQ(entry.open("wb"), 9);
  Coi closed(p.c_str());
  // Calls that return a byte count answer misuse with 0, the others with 9.
  EXPECT_EQ(closed.write("a", 1), 0);
  EXPECT_TRUE(messages.has("write on non-open file: " + p));
  char b[4];
  EXPECT_EQ(closed.readRaw(b, 4), 0);
  EXPECT_TRUE(messages.has("read on non-open file: " + p));
  EXPECT_EQ(closed.seek(0), 9);
  EXPECT_TRUE(messages.has("seek on non-open file: " + p));
  EXPECT_EQ(closed.close(), 9);
  EXPECT_TRUE(messages.has("close on non-open file: " + p));
  // The origin is checked before the open state: the file is closed here too, but the message is
  // about SEEK_SET.
  EXPECT_EQ(closed.seek(0, SEEK_END), 9);
  EXPECT_TRUE(messages.has("internal: seek: supports only SEEK_SET"));
  Coi missing(tree.path("none").c_str());
  EXPECT_EQ(missing.open("rb"), 9);
  EXPECT_FALSE(missing.isOpen());
}

TEST(CoiContent, AttachedContentIsReadSoughtAndKept) {
  Coi coi("C:\\virtual\\mem.txt");
  char *buf = (char *)malloc(16);
  memcpy(buf, "line1\nline2\n", 12);
  // The Coi takes over the malloc buffer, so the test never frees it. Only 12 of its 16 bytes
  // count as content.
  coi.setContent(buf, 12, 777);
  EXPECT_TRUE(coi.hasContent());
  EXPECT_EQ(readLines(coi), (std::vector<std::string>{"line1\n", "line2\n"}));
  ASSERT_EQ(coi.open("rb"), 0);
  // The position right behind the last byte is allowed and reads as the end; one further is an
  // error.
  EXPECT_EQ(coi.seek(12), 0);
  char b[8];
  EXPECT_EQ(coi.read(b, 8), 0);
  MessageCapture messages;
  EXPECT_EQ(coi.seek(13), 9);
  EXPECT_TRUE(messages.has("cannot seek to position 13"));
  // Attached content is read only: nothing is written, and the count is 0.
  EXPECT_EQ(coi.write("x", 1), 0);
  EXPECT_TRUE(messages.has("write: conflict with cached data"));
  coi.close();
  // Still there after close; a release drops it.
  EXPECT_TRUE(coi.hasContent());
  coi.releaseContent();
  EXPECT_FALSE(coi.hasContent());
}

TEST(CoiContent, WholeLoads) {
  TempTree tree;
  std::string p = tree.file("w.txt", "whole file");
  TempTree::setWriteTime(p, 1500000000);
  Coi coi(p.c_str());
  char *b = nullptr;
  int64_t size = 0;
  // This buffer stays with the Coi and must not be freed here, unlike the one from readWhole()
  // below.
  ASSERT_EQ(coi.loadWholeFile(&b, &size), 0);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(std::string(b, 10), "whole file");
  // At least a hundred zero bytes follow the content, so a reader may run past its end by that
  // much.
  for (int i = 10; i < 110; i++) ASSERT_EQ(b[i], 0);
  EXPECT_EQ(coi.openState()->contentTime, 1500000000);

  Coi other(p.c_str());
  char *w = nullptr;
  // The caller owns this buffer and has to free it.
  ASSERT_EQ(other.readWhole(100000000, &w, &size), 0);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(std::string(w), "whole file");
  free(w);

  std::string big(70000, 'z');
  Coi large(tree.file("big", big).c_str());
  // With 0 as the first argument the 70,000 bytes still come complete, with a zero behind them.
  ASSERT_EQ(large.readWhole(0, &w, &size), 0);
  EXPECT_EQ(size, 70000);
  EXPECT_EQ(w[70000], 0);
  free(w);

  MessageCapture messages;
  Coi missing(tree.path("nope").c_str());
  EXPECT_EQ(missing.loadWholeFile(&b, &size), 9);
  EXPECT_TRUE(messages.has("unable to read: " + tree.path("nope")));
}

// The content of a preload is the file as it is at the read, whatever size the listing gave;
// the lines read from it are those the file itself gives.
TEST(CoiPreload, TakesTheFileAsItIsAtTheRead) {
  TempTree tree;
  std::string lines;
  for (int i = 0; i < 30000; i++) lines += "line " + std::to_string(i) + "\r\n";
  // The literal behind 0x1A is split because the b would be read as another hex digit. The 4086 q
  // fill one piece exactly, which leaves their newline for the next call.
  struct Case {
    const char *what;
    std::string bytes;
    int64_t listed;  // -1: as the file is
  } cases[] = {
      {"as listed", lines, -1},
      {"grew far beyond the listing", lines, 10},
      {"grew from nothing", "abc\ndef", 0},
      {"shrank", "short\n", 500000},
      {"empty", "", -1},
      {"NUL past the detection", std::string(5000, 'x') + std::string(1, '\0') + lines, -1},
      {"long lines, CR runs, 0x1A", std::string(9000, 'z') + "\r\r\r\n" + std::string(5000, '\r') +
                                       "a\x1a" "b\n" + std::string(4086, 'q') + "\nend", -1},
  };
  int n = 0;
  for (const Case &c : cases) {
    std::string p = tree.file("f" + std::to_string(n++), c.bytes);
    Coi coi(p.c_str());
    ASSERT_EQ(coi.stat(), 0) << c.what;
    // Set after stat(), which would replace it with the true size. The listing now claims 10
    // bytes, say, for a file of several hundred thousand.
    if (c.listed >= 0) coi.setSize(c.listed);
    MessageCapture messages;
    ASSERT_EQ(coi.preloadContent(1 << 20), 0) << c.what;
    EXPECT_TRUE(coi.hasContent()) << c.what;
    EXPECT_EQ(coi.openState()->contentSize, c.bytes.size()) << c.what;
    // A second object without preload reads the file itself and serves as the reference.
    Coi plain(p.c_str());
    EXPECT_EQ(readLines(coi, 4096), readLines(plain, 4096)) << c.what;
    EXPECT_EQ(coi.detectBinary(), plain.detectBinary()) << c.what;
    EXPECT_TRUE(messages.texts().empty()) << c.what;
  }
}

TEST(CoiPreload, LeavesTheFileToTheReaderWhenItCannotOrNeedNot) {
  TempTree tree;
  // The NUL in fourth place makes it binary, and the length exceeds PRELOAD_HEAD, so the head
  // alone cannot be the whole file.
  std::string binary = std::string("\x1f\x8b\x08", 3) + std::string(1, '\0') +
                       std::string(PRELOAD_HEAD + 10, 'b');
  std::string big(200000, 'x');
  struct Case {
    const char *what;
    std::string path;
    int64_t limit;
  } cases[] = {
      {"missing", tree.path("missing.txt"), 1 << 20},
      {"larger than its head and binary there", tree.file("b.gz", binary), 1 << 20},
      {"listed beyond the limit", tree.file("big1", big), 100000},
      {"grows beyond the limit", tree.file("big2", big), 100000},
      {"folder", tree.dir("sub"), 1 << 20},
      {"address", "http://localhost:1/x.txt", 1 << 20},
  };
  for (const Case &c : cases) {
    Coi coi(c.path.c_str());
    if (!strcmp(c.what, "grows beyond the limit")) {
      ASSERT_EQ(coi.stat(), 0);
      // The listed 10 bytes pass the limit of 100,000, so the 200,000 real ones are only noticed
      // while reading.
      coi.setSize(10);
    }
    MessageCapture messages;
    // Status 1 leaves the file to the normal reader. It comes without a message even when the file
    // is missing.
    EXPECT_EQ(coi.preloadContent(c.limit), 1) << c.what;
    EXPECT_FALSE(coi.hasContent()) << c.what;
    EXPECT_TRUE(messages.texts().empty()) << c.what;
  }
}
