// References in text lines and the choice of the file they name.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "marks/file_reference.h"
#include "text/char_classes.h"
#include "base/app_log.h"
#include "text/text_store.h"

namespace {

// The result is 0 for a reference and 1 for none. The last column is that of the last digit, so a
// closing parenthesis is left out: in "x textfile.txt (987)" the digits end at 18 and the
// parenthesis is at 19. Forward slashes come back as backslashes. The word "read" alone is refused
// while "abc12" and "readme" are taken, and a column equal to the line's length, like 11 in "long
// enough", finds nothing.
TEST(FileReference, NameAndLineAroundTheColumn) {
  struct {
    const char *line;
    int32_t column;
    int result;
    const char *name;
    int32_t number, first, last;
  } cases[] = {
      {"see main.cpp:123 here", 5, 0, "main.cpp", 123, 4, 15},
      // The name starts at the word under the mouse.
      {"see main.cpp:123 here", 10, 0, "cpp", 123, 9, 15},
      {"abc12 is a name", 2, 0, "abc12", 0, 0, 4},
      {"src\\main.cpp(12)", 1, 0, "src\\main.cpp", 12, 0, 14},
      {"src\\main.cpp(12)", 5, 0, "main.cpp", 12, 4, 14},
      {"path/to/file.h 9", 3, 0, "path\\to\\file.h", 9, 0, 15},
      {"x textfile.txt (987)", 4, 0, "textfile.txt", 987, 2, 18},
      {"readme first", 0, 0, "readme", 0, 0, 5},
      {"read", 0, 1, "", 0, -1, -1},
      {"long enough", 11, 1, "", 0, -1, -1},
  };
  for (const auto &c : cases) {
    FileReference ref;
    EXPECT_EQ(readFileReference(c.line, c.column, &ref), c.result) << c.line << " @" << c.column;
    // A refused line has no name or range to compare.
    if (c.result) continue;
    EXPECT_STREQ(ref.name, c.name) << c.line << " @" << c.column;
    EXPECT_EQ(ref.lineNumber, c.number) << c.line;
    EXPECT_EQ(ref.firstColumn, c.first) << c.line;
    EXPECT_EQ(ref.lastColumn, c.last) << c.line;
  }
}

// A line number beyond the 32-bit range is refused, never wrapped into another line.
TEST(FileReference, LineNumbersBeyondThirtyTwoBitsAreRefused) {
  struct {
    const char *line;
    int result;
    int32_t number;
  } cases[] = {
      {"a.txt:2147483647", 0, 2147483647},   {"a.txt:2147483648", 2, 0},
      {"a.txt (4294967297)", 2, 0},          {"a.txt:99999999999", 2, 0},
      {"a.txt:0000000000000012", 0, 12},
  };
  for (const auto &c : cases) {
    FileReference ref;
    EXPECT_EQ(readFileReference(c.line, 0, &ref), c.result) << c.line;
    // With result 2 the number is 0, but the name and the columns are still filled in.
    EXPECT_EQ(ref.lineNumber, c.number) << c.line;
    EXPECT_STREQ(ref.name, "a.txt") << c.line;
    // The last digit is the line's last character, or the one before it where a parenthesis closes
    // the number; only those lines have a blank at index 5.
    EXPECT_EQ(ref.lastColumn, (int32_t)strlen(c.line) - (c.line[5] == ' ' ? 2 : 1)) << c.line;
  }
}

// Case and a trailing blank don't matter, and either side may carry the longer path. A match has
// to begin at a backslash, a colon or the start, so "mymain.cpp" and "xsrc" fail. A name without a
// dot may be just the beginning of a file name, but a folder called "readme" does not count. An
// empty name matches nothing.
TEST(FileReference, NameMatching) {
  struct {
    const char *block, *name;
    bool match;
  } cases[] = {
      {"c:\\proj\\src\\Main.cpp", "main.cpp", true},
      {"c:\\proj\\src\\main.cpp ", "src\\MAIN.CPP", true},
      {"c:\\proj\\xsrc\\main.cpp", "src\\main.cpp", false},
      {"c:\\proj\\mymain.cpp", "main.cpp", false},
      {"main.cpp", "c:\\proj\\main.cpp", true},
      {"d:main.cpp", "main.cpp", true},
      {"c:\\docs\\README-old", "readme", true},
      {"c:\\readme\\notes", "readme", false},
      {"c:\\readme\\notes", "readme\\no", true},
      {"c:\\a\\b.txt", "", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(fileNameMatches(c.block, c.name), c.match) << c.block << " ~ " << c.name;
}

class TargetFileTest : public testing::Test {
 protected:
  void SetUp() override {
    clearMessageRing();
    codePageClasses.init(1252);
    store = std::make_unique<TextStore>();
    // The header line gives ":file:" as the mark that opens each block; the file's name follows on
    // the next line.
    std::string text = ":snapfile zmt,1.0.7,lprefix=:file:\n";
    // Block indexes 1..6.
    for (const char *name : {"c:\\p\\one\\main.cpp", "c:\\p\\notes.txt", "c:\\p\\two\\main.cpp",
                             "c:\\p\\three\\main.cpp", "c:\\p\\readme.txt", "c:\\q\\four\\main.cpp"})
      text += std::string(":file:\n") + name + "\nline a\nline b\n";
    store->addText(text.c_str());
    store->finish();
  }
  // Two lines below the first line is past the mark and the name but still inside the block, which
  // makes it a valid source position.
  int32_t lineOfBlock(int32_t index) { return store->blockAt(index)->firstLine + 2; }
  // A pointer that is not one of the store's blocks gives -1, so a wrong choice shows up as a
  // failed compare.
  int32_t indexOf(TextBlock *block) {
    for (int32_t i = 0; i < store->blockCount(); ++i)
      if (store->blockAt(i) == block) return i;
    return -1;
  }
  // The chooser knows the target path only through this callback; the context pointer carries the
  // set of block indexes that count as inside it.
  static bool selectedIn(void *context, int32_t index) {
    return static_cast<std::set<int32_t> *>(context)->count(index) != 0;
  }
  std::unique_ptr<TextStore> store;
};

TEST_F(TargetFileTest, InsideTheTargetPathBeforeNearness) {
  // The name matches blocks 1, 3, 4 and 6. From source 5 both 4 and 6 are one block away, and the
  // earlier one is taken. With {1, 5, 6} selected, 6 wins over 1 because it is nearer. With {1, 3,
  // 4} the source lies outside, so 1 is chosen although 4 is nearer. With {2, 5} no match is
  // inside, and the choice falls back to 4.
  struct {
    std::set<int32_t> selected;
    int32_t sourceBlock;
    int32_t chosen;
    int choice;
  } cases[] = {
      // No path: the nearest of all.
      {{}, 5, 4, TARGET_NEAREST_ANYWHERE},
      {{}, 2, 1, TARGET_NEAREST_ANYWHERE},
      // The source inside the path: the nearest inside it.
      {{1, 2, 3, 4, 5}, 5, 4, TARGET_NEAREST_IN_PATH},
      {{1, 5, 6}, 5, 6, TARGET_NEAREST_IN_PATH},
      // The source outside: the first inside, however far.
      {{1, 3, 4}, 5, 1, TARGET_FIRST_IN_PATH},
      {{3, 6}, 2, 3, TARGET_FIRST_IN_PATH},
      // No match inside the path: the nearest outside.
      {{2, 5}, 5, 4, TARGET_NEAREST_ANYWHERE},
  };
  for (const auto &c : cases) {
    // The context is a plain void pointer, which can't take the address of a set in a const row,
    // hence the copy.
    std::set<int32_t> selected = c.selected;
    int choice = -1;
    TextBlock *block = chooseTargetFile(store.get(), "main.cpp", lineOfBlock(c.sourceBlock),
                                        selectedIn, &selected, &choice);
    EXPECT_EQ(indexOf(block), c.chosen) << "source " << c.sourceBlock;
    EXPECT_EQ(choice, c.choice) << "source " << c.sourceBlock;
  }
}

TEST_F(TargetFileTest, WithoutADotTheNameIsPartOfTheFileName) {
  std::set<int32_t> none;
  int choice = -1;
  TextBlock *block = chooseTargetFile(store.get(), "README", lineOfBlock(6), selectedIn, &none, &choice);
  EXPECT_EQ(indexOf(block), 5);
  // The folder in the name leaves only block 3, even though other files called main.cpp are nearer
  // to the source. The output for the kind of choice may be null.
  EXPECT_EQ(chooseTargetFile(store.get(), "two\\main.cpp", lineOfBlock(6), selectedIn, &none, nullptr),
            store->blockAt(3));
  EXPECT_EQ(chooseTargetFile(store.get(), "absent.cpp", lineOfBlock(1), selectedIn, &none, &choice),
            nullptr);
  EXPECT_EQ(choice, TARGET_NONE);
}

}  // namespace
