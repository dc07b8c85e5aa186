// Writing a digest list over a tree and checking trees against lists.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "base/md5.h"
#include "commands/md5_lists.h"
#include "commands_test_support.h"
#include "files/file_sets_test_support.h"
#include "files/tree_walk.h"
#include "output_capture.h"
#include "support/message_capture.h"

using testsupport::MessageCapture;
using testsupport::OutputCapture;
using testsupport::TempFolder;

namespace {

// Builds a small tree of three files for each test, one of them in a subfolder and one binary.
// generate() produces a digest list by walking that tree, and check() feeds list text to the
// checker.
class Md5Lists : public fstest::FileSetTest {
 protected:
  Md5Lists() : tree("md5") {
    tree.write("a.txt", "alpha\n");
    tree.write("sub\\b.txt", "beta\n");
    // The explicit length keeps the leading NUL, which would otherwise make the content empty.
    tree.write("c.bin", std::string("\0\1\2", 3));
  }
  ~Md5Lists() override {
    // Both are globals: the walk writes to md5gentoOutput, and md5CheckSkip would thin out the
    // checks of later tests.
    md5gentoOutput = nullptr;
    md5CheckSkip = 0;
  }
  // The list md5gento writes for the tree.
  std::string generate() {
    EXPECT_EQ(parse("-dir \"" + tree.path() + "\""), 0);
    std::string listPath = tree.file("list.md5");
    // The list file is created inside the tree before the walk starts, so the walk meets it and
    // the list gets a line for it as well.
    FILE *f = fsOpen(listPath.c_str(), "wb");
    md5gentoOutput = f;
    int32_t files = 0, folders = 0;
    int64_t bytes = 0;
    EXPECT_EQ(runWalkAllTrees(1, &files, &folders, &bytes), 0);
    // Closing flushes the buffered lines, which must happen before the file is read back. The
    // global is cleared so that it doesn't keep a closed stream.
    fclose(f);
    md5gentoOutput = nullptr;
    tree.track(listPath);
    std::string list = testsupport::readWhole(listPath);
    fsRemoveFile(listPath.c_str());
    return list;
  }
  int check(std::string list) {
    // The checker takes a writable, NUL-terminated buffer, so it gets a private copy of the text.
    std::vector<char> text(list.begin(), list.end());
    text.push_back('\0');
    return md5CheckList(text.data(), nullptr);
  }
  TempFolder tree;
};

TEST_F(Md5Lists, GeneratedListChecksOkAgainstItsTree) {
  std::string list = generate();
  // a.txt, sub\b.txt, c.bin and the list file itself (empty while it was read)
  EXPECT_NE(list.find(" *" + tree.file("a.txt") + "\n"), std::string::npos) << list;
  EXPECT_NE(list.find(" *" + tree.file("sub\\b.txt") + "\n"), std::string::npos) << list;
  // Drop the line of the list file itself: it has grown since its digest was taken.
  std::string kept;
  size_t pos = 0;
  int lines = 0;
  while (pos < list.size()) {
    // This relies on every line ending in a line feed: without one, find gives npos, end + 1 wraps
    // to 0 and the loop starts over.
    size_t end = list.find('\n', pos);
    std::string line = list.substr(pos, end - pos + 1);
    if (line.find("list.md5") == std::string::npos) {
      kept += line;
      lines++;
    }
    pos = end + 1;
  }
  ASSERT_EQ(lines, 3) << list;
  MessageCapture messages;
  OutputCapture out;
  EXPECT_EQ(check(kept), 0) << messages.joined();
  EXPECT_TRUE(out.has("OK. 3 files checked")) << out.text();
}

TEST_F(Md5Lists, MismatchesUnreadableFilesAndBadLines) {
  std::string a = tree.file("a.txt");
  uint8_t d[16];
  ASSERT_EQ(md5OfFile(a.c_str(), d), 0);
  char hex[33];
  // Each call writes two digits and a NUL that the next call overwrites; the last NUL lands in
  // hex[32], hence 33 characters.
  for (int i = 0; i < 16; i++) snprintf(hex + 2 * i, 3, "%02x", d[i]);
  std::string upper = hex;
  for (char &c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::string list;
    int rc;
    std::string message;
  } cases[] = {
      {std::string(hex) + " *" + a + "\n", 0, ""},
      {upper + " *" + a + "\n", 1, "MD5 mismatch: "},
      {std::string(hex) + " *" + tree.file("gone.txt") + "\n", 2, ""},
      {std::string(hex) + " *" + a + "\r\nno star here\n" + upper + " *" + a + "\n", 9,
       "illegal format in line 2:"},
  };
  for (const Case &c : cases) {
    MessageCapture messages;
    int rc;
    {
      OutputCapture out;  // gtest prints to standard output too: check after the scope
      rc = check(c.list);
    }
    EXPECT_EQ(rc, c.rc) << c.list << messages.joined();
    if (!c.message.empty()) {
      EXPECT_TRUE(messages.has(c.message)) << messages.joined();
    }
    if (c.rc) {
      EXPECT_TRUE(messages.has("failed verification.")) << messages.joined();
    }
  }
}

TEST_F(Md5Lists, SkipThreeChecksEveryFourthLine) {
  std::string a = tree.file("a.txt");
  uint8_t d[16];
  ASSERT_EQ(md5OfFile(a.c_str(), d), 0);
  char hex[33];
  for (int i = 0; i < 16; i++) snprintf(hex + 2 * i, 3, "%02x", d[i]);
  std::string list;
  for (int line = 1; line <= 10; line++)
    list += (line % 4 == 1) ? std::string(hex) + " *" + a + "\n"
                            : std::string(hex) + " *" + tree.file("missing.txt") + "\n";
  md5CheckSkip = 3;
  MessageCapture messages;
  OutputCapture out;
  EXPECT_EQ(check(list), 0) << messages.joined();
  EXPECT_TRUE(out.has("spot-checking 25% of files (skip=3).\n")) << out.text();
  EXPECT_TRUE(out.has("OK. 3 files checked")) << out.text();
}

}  // namespace
