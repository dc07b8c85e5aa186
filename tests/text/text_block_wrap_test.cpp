/*
 * Exercises a text block's line wrapping and the state questions around it. The wrap tests build a
 * one-file store from given lines, set wrapWidth and streamWrap on its file block and then call
 * wrap, which reads both fields. The unwrapped text is kept as a shadow copy, from which later
 * wraps start and which width 0 puts back. The remaining tests use blocks outside a store's table
 * to check the change test against a real file, the order of the kind texts and the refusals to
 * reload.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/file_status.h"
#include "files/files_test_support.h"
#include "base/app_log.h"
#include "text/text_block.h"
#include "text/text_store.h"
#include "text_test_support.h"

using Strings = std::vector<std::string>;

namespace {

// A store with one file block whose content lines are given.
class WrapTest : public testing::Test {
 protected:
  void SetUp() override { clearMessageRing(); }

  // The returned block belongs to store_, so the next load destroys it along with the old store.
  // Block 0 holds the document header; the file is block 1.
  TextBlock *load(const Strings &content, const char *name = "C:\\text\\a.txt") {
    store_ = std::make_unique<TextStore>();
    std::string text = ":snapfile zmt,1.0.7,lprefix=:file:\n:file:\n" + std::string(name) + "\n";
    for (const std::string &line : content) text += line + "\n";
    text += "\n";
    store_->addText(text.c_str());
    store_->finish();
    return store_->blockAt(1);
  }
  static Strings lines(const TextBlock *block) {
    Strings out;
    for (int32_t i = 0; i < block->lineCount; i++) out.push_back(block->line(i));
    return out;
  }
  // A closed text has a NUL behind its lines, so the length must be given or the copy would end
  // after the first line.
  static std::string bytes(const TextBlock *block) { return std::string(block->text, block->length); }

  std::unique_ptr<TextStore> store_;
};

}  // namespace

// The break blank is dropped: "aaaa bbbb cccc dddd" has 19 columns and the next word would make
// 24. A word of 25 stays whole on a line of its own. With the tab counted as 8 columns,
// "\tindented by" is 19 wide and " a" would make 21. The header and name lines keep their length,
// even with blanks to break at.
TEST_F(WrapTest, WrapsAtWordStartsAndKeepsLongWordsAndHeaders) {
  struct Case {
    Strings content;
    Strings wrapped;
  } cases[] = {
      {{"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj"},
       {"aaaa bbbb cccc dddd", "eeee ffff gggg hhhh", "iiii jjjj "}},
      {{"x " + std::string(25, 'L') + " y"}, {"x", std::string(25, 'L'), "y "}},
      {{"short line", "\tindented by a tab word"}, {"short line ", "\tindented by", "a tab word "}},
      {{std::string(30, 'n')}, {std::string(30, 'n') + " "}},
  };
  for (const Case &c : cases) {
    TextBlock *block = load(c.content, "C:\\a folder name with blanks\\and a long file.txt");
    block->wrapWidth = 20;
    ASSERT_EQ(block->wrap(8), 0);
    Strings expected = {":file: ", "C:\\a folder name with blanks\\and a long file.txt "};
    expected.insert(expected.end(), c.wrapped.begin(), c.wrapped.end());
    expected.push_back(" ");
    EXPECT_EQ(lines(block), expected) << c.content[0];
  }
}

// Stored lines end in a blank and the join adds another, hence the two blanks in "three  four".
// That line has 19 columns, so "five" moves down. The empty line ends the paragraph and stays as a
// line.
TEST_F(WrapTest, StreamWrapJoinsParagraphLinesButNotParagraphs) {
  TextBlock *block = load({"one two three", "four five six", "", "seven", "eight"});
  block->wrapWidth = 20;
  block->streamWrap = 1;
  ASSERT_EQ(block->wrap(4), 0);
  EXPECT_EQ(lines(block), (Strings{":file: ", "C:\\text\\a.txt ", "one two three  four", "five six ",
                                   " ", "seven  eight ", " "}));
}

TEST_F(WrapTest, UnwrapGivesBackTheTextByteForByte) {
  TextBlock *block = load({"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj", "", "x\ty z w v u t s r q p"});
  std::string original = bytes(block);
  int32_t originalLines = block->lineCount;
  block->wrapWidth = 20;
  block->streamWrap = 1;
  ASSERT_EQ(block->wrap(4), 0);
  EXPECT_NE(bytes(block), original);
  EXPECT_TRUE(block->shadowText);

  // Every wrap starts from the unwrapped text.
  block->streamWrap = 0;
  block->wrapWidth = 30;
  ASSERT_EQ(block->wrap(4), 0);
  Strings at30 = lines(block);
  // This load frees the first block, so its lines were copied to at30 before, and block is set to
  // the new one before it is used again.
  TextBlock *fresh = load({"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj", "", "x\ty z w v u t s r q p"});
  fresh->wrapWidth = 30;
  fresh->wrap(4);
  EXPECT_EQ(lines(fresh), at30);
  block = fresh;

  // Width 0 asks for the unwrapped text: wrap puts the shadow back and frees it.
  block->wrapWidth = 0;
  ASSERT_EQ(block->wrap(4), 0);
  EXPECT_EQ(bytes(block), original);
  EXPECT_EQ(block->lineCount, originalLines);
  EXPECT_FALSE(block->shadowText);
}

TEST_F(WrapTest, UnwrapWithoutShadowAndShadowHandling) {
  TextBlock *block = load({"text"});
  block->wrapWidth = 0;
  EXPECT_EQ(block->wrap(4), 9);
  EXPECT_TRUE(texttest::logged("int. #211231952"));
  EXPECT_EQ(block->restoreShadow(), 9);
  EXPECT_TRUE(texttest::logged("int. #211231941"));

  ASSERT_EQ(block->makeShadow(), 0);
  char *shadow = block->shadowText;
  EXPECT_EQ(block->shadowLength, block->length);
  EXPECT_EQ(block->shadowCapacity, block->length + 100);
  EXPECT_EQ(block->makeShadow(), 0);
  EXPECT_EQ(block->shadowText, shadow);  // an existing shadow stays
  block->freeShadow();
  EXPECT_FALSE(block->shadowText);
  EXPECT_EQ(block->shadowLength, 0);
}

// ---- change test and kinds

TEST_F(WrapTest, CheckChangedKinds) {
  filetest::TempTree tree;
  std::string path = tree.file("c.txt", "12345");
  filetest::TempTree::setWriteTime(path, 1600000000);
  uint8_t isDir = 0, readable = 0, writable = 0;
  int64_t time = 0, size = 0;
  // The stamp is read back instead of using the number set above, so the cases compare with what
  // the file system reports.
  ASSERT_EQ(getFileStat(path.c_str(), &isDir, &readable, &writable, &time, &size), 0);

  TextStore store;
  TextBlock block(&store);
  int32_t kind = 0;
  // Kind 1 is a block without a name, kind 2 a named one that has no stamp yet. Both count as
  // unchanged.
  EXPECT_EQ(block.checkChanged(&kind), 0);
  EXPECT_EQ(kind, 1);
  block.setFileName(path.c_str());
  EXPECT_EQ(block.checkChanged(&kind), 0);
  EXPECT_EQ(kind, 2);

  struct Case {
    int64_t mtime, size;
    int result, kind;
  } cases[] = {
      {time, size, 0, 6},
      {time - 1, size, 1, 4},
      {time, size + 1, 1, 5},
      {time + 5, size + 1, 1, 4},  // the time is looked at first
  };
  for (const Case &c : cases) {
    block.mtime = c.mtime;
    block.size = c.size;
    block.lastSeenSize = 0;
    EXPECT_EQ(block.checkChanged(&kind), c.result) << c.kind;
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(block.lastSeenSize, 5);
  }

  filetest::TempTree::setWriteTime(path, 0);
  block.mtime = time;
  EXPECT_EQ(block.checkChanged(&kind), 0);
  EXPECT_EQ(kind, 3);

  remove(path.c_str());
  fsRemoveFile(path.c_str());
  // For a missing file the result is 0 and kind is left as the caller set it, so a caller has to
  // preset it. The last seen size falls back to the block's own size, 42.
  kind = 77;
  block.size = 42;
  EXPECT_EQ(block.checkChanged(&kind), 0);
  EXPECT_EQ(kind, 77);
  EXPECT_EQ(block.lastSeenSize, 42);
}

// The flags are set one after another and left on, so each new text shows that its flag is looked
// at before those set earlier. Plain data has no text at argument 10 but does at 9.
TEST_F(WrapTest, KindTextsInTheirOrder) {
  TextStore store;
  TextBlock block(&store);
  EXPECT_STREQ(block.kindText(10), "text with undefined filename");
  block.setFileName("// intro");
  EXPECT_STREQ(block.kindText(10), "text with missing data");
  block.grow(64);
  EXPECT_EQ(block.kindText(10), nullptr);
  EXPECT_STREQ(block.kindText(9), "bview internal text");
  block.makeShadow();
  EXPECT_STREQ(block.kindText(10), "text with shadow data");
  block.streamWrap = 1;
  EXPECT_STREQ(block.kindText(10), "rewrapped text");
  block.wrapWidth = 20;
  EXPECT_STREQ(block.kindText(10), "wrapped text");
  block.external = 1;
  EXPECT_STREQ(block.kindText(10), "netlog text");
  block.clipText = 1;
  EXPECT_STREQ(block.kindText(10), "clipboard text");
  block.isHelpText = 1;
  EXPECT_STREQ(block.kindText(10), "internal help text");
  block.colourText = 1;
  EXPECT_STREQ(block.kindText(10), "interleaved color text");
  block.addingOpen = 1;
  EXPECT_STREQ(block.kindText(10), "text in loading state");
  block.addingOpen = 0;
  block.external = 0;
}

TEST_F(WrapTest, ReloadAndWrapRefusals) {
  TextStore store;
  TextBlock block(&store);
  EXPECT_FALSE(block.canReload());
  EXPECT_EQ(block.editKindText(), nullptr);
  block.setFileName("C:\\x.txt");
  EXPECT_TRUE(block.canReload());
  block.colourText = 1;
  EXPECT_FALSE(block.canReload());
  EXPECT_STREQ(block.editKindText(), "interleaved color text");
  block.colourText = 0;
  block.isHelpText = 1;
  EXPECT_FALSE(block.canReload());
  // Help text cannot be reloaded, yet it gives no edit text: the two questions have different
  // rules.
  EXPECT_EQ(block.editKindText(), nullptr);
  block.isHelpText = 0;
  block.openForAdding();
  EXPECT_FALSE(block.canReload());
  EXPECT_STREQ(block.editKindText(), "text in loading state");
  // The buffer is not deleted here, since detachEditor frees it. The block is still open for
  // adding, so the editor text is shown to come before the loading one.
  EditorBuffer *editor = new EditorBuffer();
  block.attachEditor(editor);
  EXPECT_STREQ(block.editKindText(), "text opened by editor(s)");
  block.detachEditor(editor);
}
