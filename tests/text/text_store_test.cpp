/*
 * Covers the life of a text store: lines or whole files go in, finish closes the load, and the
 * blocks are then looked up by line number, name or address. Lines are numbered through all
 * blocks, beginning with the document header block, so most expected numbers follow from adding up
 * block lengths. Further tests cover joining and replacing stores, the flag word kept for each
 * line, opening, closing and resetting a block, editor buffers, whole-file loading and the block
 * limit. Failures mostly show as result 9 with a logged message, and failed line lookups as
 * placeholder objects or strings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "text/char_classes.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "text_test_support.h"

namespace {

using texttest::logged;

// Hands each line to the store as the load target does: with a blank and LF behind it.
void feed(TextStore &store, const std::string &snapshot) {
  // The snapshot "a\n\nb" goes in as "a \n", " \n" and "b \n": an empty line becomes a single
  // blank, and a last line without LF is still added. A final LF does not produce a further empty
  // line.
  size_t at = 0;
  while (at < snapshot.size()) {
    size_t lf = snapshot.find('\n', at);
    if (lf == std::string::npos) lf = snapshot.size();
    std::string line = snapshot.substr(at, lf - at) + " \n";
    store.addLine(line.c_str(), 1);
    at = lf + 1;
  }
}

// Lines are copied as C strings, so whatever a line holds behind a NUL is left out.
std::vector<std::string> blockLines(TextBlock *block) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < block->lineCount; i++) lines.push_back(block->line(i));
  return lines;
}

const std::string kHeader1 =
    ":file:                                          mtime=1350000000 size=1234";
const std::string kHeader2 =
    ":file:                                                       mtime=0x10 size=7";
const std::string kTwoFiles = ":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n" + kHeader1 +
                              "\nC:\\docs\\readme.txt\nfirst line\nsecond line\n\n" + kHeader2 +
                              "\nC:\\docs\\b.cpp\nint main;\n\n";

// The stored header keeps its length, because the attributes are overwritten with as many blanks
// as they had characters. The blank added at the end is the one that feed puts before the LF.
std::string blanked(std::string header) {
  for (const char *key : {"mtime=1350000000", "mtime=0x10", "size=1234", "size=7"}) {
    size_t at = header.find(key);
    if (at != std::string::npos) header.replace(at, strlen(key), strlen(key), ' ');
  }
  return header + " ";
}

// Gives each test an empty store and an empty message ring, so that logged finds no message of an
// earlier test. The class table is filled first, as the flag words are made from it.
class TextStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    clearMessageRing();
    codePageClasses.init(1252);
    store = std::make_unique<TextStore>();
  }
  // The mark is global, and while it is set to 2 lookups find nothing, so a test that sets it must
  // not pass it on to the next.
  void TearDown() override { reloadBusy = 0; }
  std::unique_ptr<TextStore> store;
};

TEST_F(TextStoreTest, EmptyStoreGetsTheIntro) {
  ASSERT_EQ(store->finish(), 0);
  EXPECT_EQ(store->blockCount(), 2);
  EXPECT_EQ(store->fileCount(), 1);
  EXPECT_EQ(store->lineCount(), 5);
  EXPECT_EQ(blockLines(store->blockAt(0)),
            (std::vector<std::string>{":snapfile zmt,1.0.7,lprefix=:file:,memory ", " "}));
  TextBlock *intro = store->blockAt(1);
  EXPECT_STREQ(intro->fileName(), "// intro");
  EXPECT_EQ(blockLines(intro), (std::vector<std::string>{":file: ", "// intro ", " "}));
  EXPECT_EQ(intro->firstLine, 2);
  EXPECT_STREQ(store->line(4), " ");
}

TEST_F(TextStoreTest, BlocksTakeNamesTimesAndSizesFromTheirHeaders) {
  feed(*store, kTwoFiles);
  ASSERT_EQ(store->finish(), 0);
  ASSERT_EQ(store->blockCount(), 3);
  EXPECT_EQ(store->fileCount(), 2);
  EXPECT_EQ(store->lineCount(), 11);
  // Counts body lines alone: 2 of readme.txt and 1 of b.cpp. Header, name and closing blank lines
  // are left out.
  EXPECT_EQ(store->textLineCount(), 3);

  TextBlock *readme = store->blockAt(1);
  EXPECT_STREQ(readme->fileName(), "C:\\docs\\readme.txt");
  EXPECT_EQ(readme->mtime, 1350000000);
  EXPECT_EQ(readme->size, 1234);
  EXPECT_EQ(readme->lastSeenSize, 1234);
  EXPECT_EQ(readme->bodyLineCount(), 2);
  TextBlock *code = store->blockAt(2);
  EXPECT_STREQ(code->fileName(), "C:\\docs\\b.cpp");
  // The header has 0x10, so hexadecimal numbers are accepted beside decimal ones.
  EXPECT_EQ(code->mtime, 16);
  EXPECT_EQ(code->size, 7);

  // Global numbering over all blocks; the attributes are blanked in the stored header lines.
  const std::vector<std::string> expected = {
      ":snapfile zmt,1.0.7,lprefix=:file:,memory ", " ", blanked(kHeader1),
      "C:\\docs\\readme.txt ", "first line ", "second line ", " ", blanked(kHeader2),
      "C:\\docs\\b.cpp ", "int main; ", " "};
  for (int32_t i = 0; i < 11; i++) EXPECT_EQ(store->line(i), expected[i]) << i;
  EXPECT_EQ(store->blockByName("C:\\docs\\b.cpp"), code);
  EXPECT_EQ(store->blockByName("c:\\docs\\b.cpp"), nullptr);
}

// A load into a store of its own either replaces a store's text or follows its files; until
// then the text stays as it is.
TEST_F(TextStoreTest, AFinishedLoadReplacesOrFollowsTheText) {
  feed(*store, kTwoFiles);
  ASSERT_EQ(store->finish(), 0);
  auto fresh = std::make_unique<TextStore>();
  feed(*fresh, ":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n:file:\nC:\\new\\c.txt\nnew line\n\n");
  ASSERT_EQ(fresh->finish(), 0);
  // Every change of the text is counted, so that counts made over the old one can tell.
  uint32_t changes = store->changeCount;
  // Only the file block moves over. Its 4 lines follow the 11 present, so they become 11 to 14 and
  // the text line is 13. The block's store pointer and first line must change with the move, and
  // the source is left empty.
  ASSERT_EQ(store->appendFilesOf(*fresh), 0);
  EXPECT_GT(store->changeCount, changes);
  changes = store->changeCount;
  EXPECT_EQ(fresh->blockCount(), 0);
  EXPECT_EQ(fresh->lineCount(), 0);
  ASSERT_EQ(store->blockCount(), 4) << "the other's document header stays behind";
  TextBlock *added = store->blockAt(3);
  EXPECT_STREQ(added->fileName(), "C:\\new\\c.txt");
  EXPECT_EQ(added->store, store.get());
  EXPECT_EQ(added->firstLine, 11);
  EXPECT_EQ(store->lineCount(), 15);
  EXPECT_STREQ(store->line(13), "new line ");
  EXPECT_EQ(store->blockForLine(13, nullptr, nullptr, 0), added);
  EXPECT_EQ(store->blockByName("C:\\new\\c.txt"), added);
  EXPECT_STREQ(store->blockAt(1)->fileName(), "C:\\docs\\readme.txt");

  // A text of another format cannot follow; both stay as they were.
  auto other = std::make_unique<TextStore>();
  feed(*other, ":snapfile zmt,1.0.7,lprefix=:f:,memory\n\n:f:\nC:\\x.txt\nx\n\n");
  ASSERT_EQ(other->finish(), 0);
  ASSERT_EQ(other->blockCount(), 2);
  // The prefixes differ, :f: against :file:. One store has a single prefix, so blocks of both
  // forms could not stand in it together.
  EXPECT_EQ(store->appendFilesOf(*other), 9);
  EXPECT_EQ(store->blockCount(), 4);
  EXPECT_EQ(other->blockCount(), 2);
  EXPECT_EQ(store->changeCount, changes) << "nothing changed";

  // Replacing frees this store's text and takes all of the other's, header and prefix too.
  store->takeOver(*other);
  EXPECT_GT(store->changeCount, changes);
  EXPECT_EQ(other->blockCount(), 0);
  EXPECT_EQ(other->lineCount(), 0);
  ASSERT_EQ(store->blockCount(), 2);
  EXPECT_STREQ(store->prefixText(), ":f:");
  EXPECT_STREQ(store->blockAt(1)->fileName(), "C:\\x.txt");
  EXPECT_EQ(store->blockAt(1)->store, store.get());
  EXPECT_EQ(store->lineCount(), 6);
  EXPECT_STREQ(store->line(4), "x ");
  EXPECT_EQ(store->blockByName("C:\\docs\\readme.txt"), nullptr);

  // Following an empty store is taking its place.
  auto empty = std::make_unique<TextStore>();
  EXPECT_EQ(empty->appendFilesOf(*store), 0);
  EXPECT_EQ(empty->blockCount(), 2);
  EXPECT_EQ(store->blockCount(), 0);
}

// 0xffffffffffffffff would read as -1 if its bits were taken as signed, and the 17-digit value, 2
// to the 64th, would wrap to 0. Both give INT64_MAX, as does 0x8000000000000000, which is one
// above it. A negative size becomes 0 in decimal and in hexadecimal form, while the time beside it
// is still taken.
TEST_F(TextStoreTest, HeaderNumbersAtThe64BitEdge) {
  // Hexadecimal saturates instead of wrapping negative; a negative size is no size.
  struct Case {
    const char *attributes;
    int64_t mtime, size;
  } cases[] = {
      {"mtime=0xffffffffffffffff size=0x7fffffffffffffff", INT64_MAX, INT64_MAX},
      {"mtime=0x10000000000000000 size=0x8000000000000000", INT64_MAX, INT64_MAX},
      {"mtime=5 size=-3", 5, 0},
      {"mtime=5 size=-0x1", 5, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.attributes);
    store = std::make_unique<TextStore>();
    feed(*store, ":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n:file: " +
                     std::string(c.attributes) + "\nC:\\x.txt\nline\n\n");
    ASSERT_EQ(store->finish(), 0);
    TextBlock *block = store->blockAt(1);
    EXPECT_EQ(block->mtime, c.mtime);
    EXPECT_EQ(block->size, c.size);
    EXPECT_EQ(block->lastSeenSize, c.size);
  }
}

// The table has the first and last line of the three blocks, then goes back and forth between
// them, so that a block remembered from the call before cannot pass as the answer.
TEST_F(TextStoreTest, LookupsAtBlockEdges) {
  feed(*store, kTwoFiles);
  ASSERT_EQ(store->finish(), 0);
  struct Edge {
    int32_t line;
    int32_t block;
  } edges[] = {{0, 0}, {1, 0}, {2, 1}, {6, 1}, {7, 2}, {10, 2}, {0, 0}, {10, 2}, {6, 1}};
  for (const Edge &e : edges) {
    // The odd start value shows that the index is really written, also for block 0.
    int32_t index = -5;
    EXPECT_EQ(store->blockForLine(e.line, nullptr, &index, 1), store->blockAt(e.block)) << e.line;
    EXPECT_EQ(index, e.block) << e.line;
    uint8_t missing = 1;
    EXPECT_EQ(store->blockIndexForLine(e.line, &missing), e.block);
    EXPECT_EQ(missing, 0);
  }
  // The last line of every block is its closing blank line.
  for (int32_t b = 0; b < store->blockCount(); b++)
    EXPECT_STREQ(store->line(store->blockAt(b)->endLine - 1), " ") << b;

  TextBlock *readme = store->blockAt(1);
  EXPECT_EQ(store->blockForLine(3, readme, nullptr, 2), readme);
  EXPECT_EQ(store->blockForLine(7, readme, nullptr, 2), store->blockAt(2));

  // These are the nearest numbers outside 0 to 10. The block lookup returns the store's null block
  // instead of a null pointer, so callers can go on using the result. blockIndexForLine returns 0,
  // which is also the index of the document header, so callers must look at missing to tell the
  // two apart. The 77 passed in comes back in the message and tells which call failed.
  for (int32_t bad : {-1, 11}) {
    clearMessageRing();
    int32_t index = 0;
    EXPECT_EQ(store->blockForLine(bad, nullptr, &index, 77), &store->nullBlock);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(logged("[note] no text block for line " + std::to_string(bad) + " (77)"));
    uint8_t missing = 0;
    EXPECT_EQ(store->blockIndexForLine(bad, &missing), 0);
    EXPECT_EQ(missing, 1);
    EXPECT_STREQ(store->line(bad), "[null3]");
    uint32_t flags = 5;
    EXPECT_STREQ(store->lineWithClasses(bad, &flags), "[null4]");
    EXPECT_EQ(flags, 0u);
  }
  EXPECT_EQ(store->blockAt(3), &store->nullBlock);
  EXPECT_TRUE(logged("[error] error: no text block for index 3"));
  // Lines in a block count from 0, so 5 is the first number behind readme's five lines.
  EXPECT_STREQ(readme->line(5), "[null2]");
  uint32_t flags = 5;
  EXPECT_STREQ(readme->lineWithClasses(-1, &flags), "[null9]");
  EXPECT_EQ(flags, 0u);
  // Reading and writing get different spare words, so a write through a bad line number does not
  // alter what a read with a bad number sees.
  EXPECT_EQ(readme->lineFlagsRead(9), &readme->spareFlags[0]);
  EXPECT_EQ(readme->lineFlagsWrite(9), &readme->spareFlags[1]);
}

// An empty store returns the null block too, but logs nothing, whereas the same call for a bad
// line in a loaded store leaves a message.
TEST_F(TextStoreTest, LookupsBeforeAnythingLoadedStayQuiet) {
  EXPECT_EQ(store->blockForLine(0, nullptr, nullptr, 1), &store->nullBlock);
  EXPECT_EQ(store->blockAt(0), &store->nullBlock);
  EXPECT_STREQ(messageRing[0], "");
}

TEST_F(TextStoreTest, FlagWordsCarryTheClassSignature) {
  feed(*store, kTwoFiles);
  ASSERT_EQ(store->finish(), 0);
  // Bits 8 to 31: the OR of the class bits of every byte of the line; bits 0 to 7: the file's
  // syntax family, one for all lines of a block.
  uint32_t family = 0;
  for (int32_t i = 0; i < store->lineCount(); i++) {
    uint32_t flags = 0;
    const char *line = store->lineWithClasses(i, &flags);
    ASSERT_NE(line, nullptr) << i;
    uint32_t expected = 0;
    // The bytes must be unsigned here, since a char above 127 could otherwise give a negative
    // table index.
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(line); *p; p++)
      expected |= codePageClasses.classBits[*p];
    EXPECT_EQ(flags & ~0xFFu, expected) << i << " " << line;
    EXPECT_EQ(*store->lineAttributes(i), flags) << i;
    if (strncmp(line, ":file:", 6) == 0) family = flags & 0xFFu;
    EXPECT_EQ(flags & 0xFFu, family) << i << " " << line;
  }
  uint32_t flags = 0;
  ASSERT_STREQ(store->lineWithClasses(4, &flags), "first line ");
  EXPECT_NE(flags & codePageClasses.classBits['f'], 0u);
  // Classes ignore case: the capital is in the same class as the small letter.
  EXPECT_NE(flags & codePageClasses.classBits['F'], 0u);

  // Without a file prefix no flag word is filled.
  auto plain = std::make_unique<TextStore>();
  feed(*plain, "just some text\nand more\n");
  ASSERT_EQ(plain->finish(), 0);
  EXPECT_EQ(plain->blockCount(), 1);
  EXPECT_EQ(plain->fileCount(), 0);
  EXPECT_EQ(*plain->lineAttributes(0), 0u);
  EXPECT_EQ(plain->blockAt(0)->headerLineNumber(nullptr), 0);
}

TEST_F(TextStoreTest, LinesOfAddTextAreCutAt4086) {
  std::string text = ":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n:file:\nlong.txt\n" +
                     std::string(5000, 'x') + "\nshort\n\n";
  ASSERT_EQ(store->addText(text.c_str()), 0);
  ASSERT_EQ(store->finish(), 0);
  EXPECT_EQ(std::string(store->line(4)), std::string(4086, 'x') + " ");
  EXPECT_STREQ(store->line(5), "short ");
  EXPECT_STREQ(store->blockAt(1)->fileName(), "long.txt");
}

// In line mode a text ends in one blank and LF: "abc\n" gets the blank put before its LF, while
// "abc \n" has one already and gets no second. In raw mode just a missing LF is added. The line
// count grows by one per call while the block is open.
TEST_F(TextStoreTest, AddTextInLineModeEndsEveryLineWithABlank) {
  TextBlock block(store.get());
  ASSERT_EQ(block.openForAdding(), 0);
  struct Step {
    const char *text;
    int lineMode;
    const char *buffer;
  } steps[] = {
      {"x", 1, "x \n"},
      {"", 1, "x \n \n"},
      {"abc\n", 1, "x \n \nabc \n"},
      {"abc \n", 1, "x \n \nabc \nabc \n"},
      {"raw", 0, "x \n \nabc \nabc \nraw\n"},
      {"raw\n", 0, "x \n \nabc \nabc \nraw\nraw\n"},
  };
  int32_t adds = 0;
  for (const Step &s : steps) {
    ASSERT_EQ(block.addText(s.text, s.lineMode), 0);
    EXPECT_STREQ(block.text, s.buffer) << s.text;
    EXPECT_EQ(block.lineCount, ++adds);
  }
  ASSERT_EQ(block.close(), 0);
  EXPECT_EQ(block.lineCount, 6);
  // Closing cuts the buffer down to the text plus 10 bytes of room.
  EXPECT_EQ(block.capacity, block.length + 10);

  // Reopened, the index goes and the lines are joined again.
  ASSERT_EQ(block.openForAdding(), 0);
  ASSERT_EQ(block.addText("tail", 1), 0);
  ASSERT_EQ(block.close(), 0);
  EXPECT_EQ(block.lineCount, 7);
  EXPECT_STREQ(block.line(0), "x ");
  EXPECT_STREQ(block.line(6), "tail ");
}

// A block has to be opened before text is added or it is closed, and may not be opened again while
// open. Each break of these rules returns 9 and logs its own message, as does growing the open
// block to 3 bytes.
TEST_F(TextStoreTest, MisuseOfOpenAndCloseIsRefused) {
  TextBlock block(store.get());
  EXPECT_EQ(block.addText("x", 1), 9);
  EXPECT_TRUE(logged("add on non-open textblock"));
  EXPECT_EQ(block.close(), 9);
  EXPECT_TRUE(logged("close on closed text block"));
  ASSERT_EQ(block.openForAdding(), 0);
  EXPECT_EQ(block.openForAdding(), 9);
  EXPECT_TRUE(logged("text block opened twice for adding"));
  EXPECT_EQ(block.grow(3), 9);
  EXPECT_TRUE(logged("int. #2912281"));
}

// Level 0 clears everything checked here, level 1 keeps the name and the wrap settings, and level
// 2 keeps the file's time and sizes as well. The text, its line index, the language and the
// clipboard mark go at all three levels. A wrapWidth of -1 means not set, unlike 0, which asks
// wrap to restore the unwrapped text.
TEST_F(TextStoreTest, ResetLevelsKeepWhatTheySay) {
  struct Case {
    int level;
    bool keepsName, keepsWrap, keepsStamp;
  } cases[] = {{0, false, false, false}, {1, true, true, false}, {2, true, true, true}};
  for (const Case &c : cases) {
    TextBlock block(store.get());
    block.setFileName("a.txt");
    block.mtime = 5;
    block.size = 6;
    block.lastSeenSize = 6;
    block.wrapWidth = 80;
    block.streamWrap = 1;
    block.languageIndex = 3;
    block.clipText = 1;
    ASSERT_EQ(block.openForAdding(), 0);
    ASSERT_EQ(block.addText("abc", 1), 0);
    ASSERT_EQ(block.close(), 0);
    block.reset(c.level);
    EXPECT_EQ(block.text, nullptr) << c.level;
    EXPECT_EQ(block.length, 0);
    EXPECT_EQ(block.lineCount, 0);
    EXPECT_EQ(block.lines, nullptr);
    EXPECT_EQ(block.languageIndex, -1);
    EXPECT_EQ(block.clipText, 0);
    EXPECT_EQ(block.fileName() != nullptr, c.keepsName) << c.level;
    EXPECT_EQ(block.wrapWidth, c.keepsWrap ? 80 : -1);
    EXPECT_EQ(block.streamWrap, c.keepsWrap ? 1 : 0);
    EXPECT_EQ(block.mtime, c.keepsStamp ? 5 : 0);
    EXPECT_EQ(block.size, c.keepsStamp ? 6 : 0);
    EXPECT_EQ(block.lastSeenSize, c.keepsStamp ? 6 : 0);
  }
}

// A caller's own block is accepted only when marked external, since the store does not free such a
// block. The unmarked one is refused with a null result and does not enter the table, so the count
// is 3 plus 1. The store outlives these local blocks, so clear must take the external one out of
// the table before the test ends.
TEST_F(TextStoreTest, ClearKeepsExternalBlocksAndStartsOver) {
  feed(*store, kTwoFiles);
  TextBlock external(store.get());
  external.external = 1;
  EXPECT_EQ(store->addBlock(&external), &external);
  TextBlock owned(store.get());
  EXPECT_EQ(store->addBlock(&owned), nullptr);
  EXPECT_TRUE(logged("int. #2129209"));
  ASSERT_EQ(store->finish(), 0);
  EXPECT_EQ(store->blockCount(), 4);

  store->clear();
  EXPECT_EQ(store->blockCount(), 0);
  EXPECT_EQ(store->lineCount(), 0);
  EXPECT_EQ(store->prefixLength(), 0);
  EXPECT_EQ(store->blockAt(0), &store->nullBlock);
  EXPECT_EQ(store->nullBlock.store, store.get());
  // The prefix went with the text, so finishing now builds the default document again, as for a
  // new store.
  ASSERT_EQ(store->finish(), 0);
  EXPECT_STREQ(store->blockAt(1)->fileName(), "// intro");
}

// The load ends right after the header line. With lprefix the name is expected on the next line,
// so the block stays with one line and a null name.
TEST_F(TextStoreTest, HeaderWithoutFollowingLinesGivesNoName) {
  feed(*store, ":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n:file: mtime=1 size=2");
  ASSERT_EQ(store->finish(), 0);
  ASSERT_EQ(store->blockCount(), 2);
  EXPECT_EQ(store->blockAt(1)->lineCount, 1);
  EXPECT_EQ(store->blockAt(1)->fileName(), nullptr);
}

// With prefix= the name follows the prefix on the same line, so the header and name line numbers
// are equal. The quote before ##x keeps that line from starting another file: it counts as one of
// the 4 lines and the file count stays 1. For the cluster form the whole "+create " is the prefix
// and is not part of the name. With lprefix= the name has its own line, 7 and 8 for the second
// file.
TEST_F(TextStoreTest, NameOnTheHeaderLine) {
  struct Case {
    const char *snapshot;
    const char *name;
    int32_t lines;
  } cases[] = {
      {":snapfile zmt,1.0.7,prefix=##,memory\n\n##readme.txt\ntext\n'##x\n\n", "readme.txt", 4},
      {":cluster zmt,prefix=+,memory\n+create notes.txt\nn1\n\n", "notes.txt", 3},
  };
  for (const Case &c : cases) {
    auto one = std::make_unique<TextStore>();
    feed(*one, c.snapshot);
    ASSERT_EQ(one->finish(), 0);
    ASSERT_EQ(one->fileCount(), 1) << c.snapshot;
    TextBlock *file = one->blockAt(1);
    EXPECT_STREQ(file->fileName(), c.name);
    EXPECT_EQ(file->lineCount, c.lines);
    EXPECT_EQ(file->headerLineNumber(nullptr), file->firstLine);
    EXPECT_EQ(file->nameLineNumber(nullptr), file->firstLine);
  }
  feed(*store, kTwoFiles);
  ASSERT_EQ(store->finish(), 0);
  EXPECT_EQ(store->blockAt(2)->headerLineNumber(nullptr), 7);
  EXPECT_EQ(store->blockAt(2)->nameLineNumber(nullptr), 8);
  uint8_t prefixMode = 0, sameLine = 1;
  EXPECT_STREQ(store->getPrefix(&prefixMode, &sameLine), ":file:");
  EXPECT_EQ(prefixMode, 1);
  EXPECT_EQ(sameLine, 0);
}

TEST_F(TextStoreTest, InterleavedAttributesText) {
  feed(*store,
       "<interleaved-attributes-text version=\"1.0\" prefix=\"\">\nred text\nrrrrrrrr\n"
       "plain\nbbbbb\n");
  ASSERT_EQ(store->finish(), 0);
  EXPECT_EQ(store->blockCount(), 1);
  EXPECT_EQ(store->colourText, 1);
  EXPECT_EQ(store->prefixLength(), 0);
  TextBlock *block = store->blockAt(0);
  // A text line and the attribute line behind it count as one line, and the opening tag line is
  // not stored.
  ASSERT_EQ(block->lineCount, 2);
  const char *first = block->line(0);
  EXPECT_STREQ(first, "red text ");
  // The attributes start right behind the text's NUL: "red text " has 9 characters, so they begin
  // at offset 10.
  EXPECT_STREQ(first + strlen(first) + 1, "rrrrrrrr ");
  EXPECT_STREQ(block->line(1), "plain ");
  EXPECT_FALSE(logged("wrong color text ending"));

  // A text line without its attribute line is left out, so nobody reads behind it.
  auto odd = std::make_unique<TextStore>();
  feed(*odd, "<interleaved-attributes-text version=\"1.0\" prefix=\"\">\nred\nrrr\ntail\n");
  ASSERT_EQ(odd->finish(), 0);
  EXPECT_EQ(odd->blockAt(0)->lineCount, 1);
  EXPECT_TRUE(logged("[info] wrong color text ending"));
}

// The search by address is run with the sorted index and without it, and both ways must agree,
// also with a wrong hint. An address inside a line is enough to find its block, but lineOfAddress
// wants the exact line start and returns -1 one byte further on.
TEST_F(TextStoreTest, LookupsByAddress) {
  feed(*store, kTwoFiles);
  ASSERT_EQ(store->finish(), 0);
  ASSERT_NE(store->sortedIndex, nullptr);
  for (uint8_t sorted : {1, 0}) {
    textStoreSwitches.sortedIndex = sorted;
    for (int32_t b = 0; b < store->blockCount(); b++) {
      TextBlock *block = store->blockAt(b);
      for (int32_t j = 0; j < block->lineCount; j++) {
        const char *line = block->line(j);
        EXPECT_EQ(store->blockForPointer(line, nullptr), block) << b << " " << j;
        EXPECT_EQ(store->blockForPointer(line + 1, store->blockAt(0)), block);
        EXPECT_EQ(block->lineOfAddress(line), block->firstLine + j);
        EXPECT_EQ(block->lineOfAddress(line + 1), -1);
      }
    }
  }
  // The switch is global, so it is put back on after the loop.
  textStoreSwitches.sortedIndex = 1;
  TextBlock *readme = store->blockAt(1);
  // A right hint answers at once, which shows in the counter going up by one.
  int32_t hitsBefore = lookupStats.hintHits;
  EXPECT_EQ(store->blockForPointer(readme->line(2), readme), readme);
  EXPECT_EQ(lookupStats.hintHits, hitsBefore + 1);
  char elsewhere[4] = "abc";
  EXPECT_EQ(store->blockForPointer(elsewhere, readme), nullptr);
  EXPECT_EQ(readme->lineOfAddress(elsewhere), -1);

  // While this mark is set, even a right hint and an existing name find nothing, so callers must
  // be ready for null during a reload.
  reloadBusy = 2;
  EXPECT_EQ(store->blockForPointer(readme->line(2), readme), nullptr);
  EXPECT_EQ(store->blockByName("C:\\docs\\readme.txt"), nullptr);
}

// The lines behind a refused header are refused with it: 3 files of 3 lines give 9 refusals.
// Otherwise they would be added to the last accepted block, which must still have 3 lines. Names
// count from f0, so the last one accepted is f100026. The message with the total comes at finish
// and not at each refusal.
TEST_F(TextStoreTest, BlockLimitRefusesFurtherFilesAndSaysSo) {
  // 100,027 files and the header block fill the table; three more are refused.
  const int32_t maxFiles = 100027;
  const int32_t files = maxFiles + 3;
  store->beginLoad();
  ASSERT_EQ(store->addLine(":snapfile zmt,1.0.7,lprefix=:file:,memory \n", 1), 0);
  int refusedLines = 0;
  char name[40];
  for (int32_t i = 0; i < files; i++) {
    snprintf(name, sizeof name, "f%ld \n", static_cast<long>(i));
    // The cast gives the list one element type: the literals become const char pointers, but name
    // would become a plain char pointer and the list could not be deduced.
    for (const char *line : {":file: mtime=1 size=1 \n", static_cast<const char *>(name), " \n"})
      if (store->addLine(line, 1) == 9) refusedLines++;
  }
  EXPECT_EQ(refusedLines, 9);
  EXPECT_EQ(store->blockCount(), maxFiles + 1);
  EXPECT_EQ(store->refusedFiles(), 3);
  EXPECT_FALSE(logged("more were not loaded"));
  ASSERT_EQ(store->finish(), 0);
  EXPECT_TRUE(logged("[error] error: too many files: at most 100027 can be loaded, 3 more were "
                     "not loaded."));
  TextBlock *last = store->blockAt(store->blockCount() - 1);
  EXPECT_STREQ(last->fileName(), "f100026");
  EXPECT_EQ(last->lineCount, 3);
  // The document header has one line here, as no blank line was added behind it.
  EXPECT_EQ(store->lineCount(), 1 + 3 * maxFiles);

  // Reported once per load.
  clearMessageRing();
  // beginLoad starts the count anew while the table is still full, so the message says 1 and not
  // 4.
  store->beginLoad();
  store->addLine(":file: \n", 1);
  store->freeSortedIndex();
  ASSERT_EQ(store->finish(), 0);
  EXPECT_TRUE(logged("1 more were not loaded."));
}

// compareTrimmed gives 0 for equal and 1 for the differing pairs here. It ignores case and blanks
// or tabs at the end, and those at the start unless keepLeading is set. Name words are compared
// with the start of the file name, also without case, so "readme" finds nothing behind C:\docs\.
// One matching word is enough. Quotes keep a blank inside a word: unquoted, the C:\docs\read part
// of the last entry would match readme.txt.
TEST_F(TextStoreTest, TrimmedComparisonAndNameWords) {
  struct Compare {
    const char *a, *b;
    int keepLeading, expected;
  } compares[] = {
      {"  Abc  ", "abc", 0, 0}, {"  Abc", "abc", 1, 1}, {"abc ", "ABC\t", 1, 0},
      {"abc", "abd", 0, 1},     {"ab", "abc", 0, 1},    {"", " \t", 0, 0},
  };
  for (const Compare &c : compares)
    EXPECT_EQ(compareTrimmed(c.a, c.b, c.keepLeading), c.expected) << c.a << "|" << c.b;

  feed(*store, kTwoFiles);
  ASSERT_EQ(store->finish(), 0);
  struct Words {
    const char *words;
    int32_t matches;
  } words[] = {
      {"c:\\DOCS\\r", 1},        {"x c:\\docs\\", 2}, {"\"c:\\docs\\b.cpp\"", 1},
      {"", 0},                   {"readme", 0},       {"\"C:\\docs\\read me\"", 0},
  };
  for (const Words &w : words) EXPECT_EQ(store->countNameMatches(w.words), w.matches) << w.words;
  EXPECT_TRUE(matchesAnyWord("my docs\\a.txt", "other \"My Docs\""));
}

// Reloading a file that has become empty must still leave a valid block. reset(1) keeps the name,
// one blank line is added, and headerLine, called while the block is still open, supplies the
// header and name lines that stand before that blank. Without a name, "// tmp" takes its place.
TEST_F(TextStoreTest, EmptyReloadGetsHeaderLines) {
  feed(*store, kTwoFiles);
  ASSERT_EQ(store->finish(), 0);
  for (bool named : {true, false}) {
    TextBlock *block = store->blockAt(named ? 1 : 2);
    if (!named) block->setFileName(nullptr);
    block->reset(1);
    ASSERT_EQ(block->openForAdding(), 0);
    ASSERT_EQ(block->addText(" \n", 1), 0);
    ASSERT_EQ(block->headerLine(), 0);
    block->clipText = 1;  // no file to stamp from
    ASSERT_EQ(block->close(), 0);
    EXPECT_EQ(blockLines(block),
              (std::vector<std::string>{":file: ",
                                        named ? "C:\\docs\\readme.txt " : "// tmp ", " "}));
  }
}

TEST_F(TextStoreTest, EditorBufferBookkeeping) {
  feed(*store, kTwoFiles);
  ASSERT_EQ(store->finish(), 0);
  TextBlock *block = store->blockAt(1);
  int32_t live = EditorBuffer::liveCount();
  EditorBuffer *buffer = new EditorBuffer;
  EXPECT_EQ(EditorBuffer::liveCount(), live + 1);
  block->attachEditor(buffer);
  EXPECT_EQ(block->editorState(), 1);
  buffer->unsavedChanges = 1;
  store->editsDirty = 1;
  EXPECT_EQ(store->unsavedEditCount(), 1);

  EditorBuffer other;
  // Detaching a buffer that is not the attached one is refused and leaves the right one in place,
  // as the next call succeeds.
  EXPECT_EQ(block->detachEditor(&other), 9);
  EXPECT_TRUE(logged("int. #215301148"));
  EXPECT_EQ(block->detachEditor(buffer), 0);
  EXPECT_EQ(block->editorState(), 0);
  // Detaching has freed the buffer, so it must not be used or deleted afterwards.
  EXPECT_EQ(EditorBuffer::liveCount(), live + 1);  // only `other` is left

  EditorBuffer *unlocked = new EditorBuffer;
  // An unlock without a lock returns the count of -1 and does not free the buffer, so the test
  // deletes it itself.
  EXPECT_EQ(unlocked->unlock(), -1);
  EXPECT_TRUE(logged("wrong lock count -1 on data"));
  delete unlocked;
}

// Loading a whole file changes its lines to the stored form. The CR before LF goes, byte 0x1a
// becomes a dot, and a line that starts with the prefix gets a quote in front so that it does not
// look like a new file. The 5000 characters are split into 4086 and 914. These 7 body lines, the
// header, the name and the closing blank make 10.
TEST_F(TextStoreTest, WholeFileLoadGivesTheSnapshotForm) {
  std::string longLine(5000, 'L');
  const std::string content = "one\r\ntwo\n:file: fake\n\x1a\n" + longLine + "\nlast";
  texttest::TempFile file("whole.txt", content);
  ASSERT_EQ(store->addLine(":snapfile zmt,1.0.7,lprefix=:file:,memory \n", 1), 0);
  int64_t lines = 0, bytes = 0;
  ASSERT_EQ(store->newBlockForFile(file.path(), &lines, &bytes), 0);
  ASSERT_EQ(store->finish(), 0);
  TextBlock *block = store->blockAt(1);
  EXPECT_STREQ(block->fileName(), file.path());
  std::vector<std::string> got = blockLines(block);
  ASSERT_EQ(got.size(), 10u);
  // The 6 characters of the prefix and 73 blanks make a header line of 79.
  EXPECT_EQ(got[0], ":file:" + std::string(73, ' '));
  EXPECT_EQ(got[1], std::string(file.path()) + " ");
  EXPECT_EQ(got[2], "one ");
  EXPECT_EQ(got[3], "two ");
  EXPECT_EQ(got[4], "':file: fake ");
  EXPECT_EQ(got[5], ". ");
  EXPECT_EQ(got[6], std::string(4086, 'L') + " ");
  EXPECT_EQ(got[7], std::string(914, 'L') + " ");
  EXPECT_EQ(got[8], "last ");
  EXPECT_EQ(got[9], " ");
  EXPECT_EQ(lines, 10);
  EXPECT_EQ(bytes, block->length);
  // size is the length of the file on disk, while bytes above counts the stored text with its
  // header, blanks and quote.
  EXPECT_EQ(block->size, static_cast<int64_t>(content.size()));
  EXPECT_GT(block->mtime, 0);

  // The call itself returns 1 for a file that cannot be read; the 9 appears just in the message.
  EXPECT_EQ(store->newBlockForFile("/no/such/file.txt", &lines, &bytes), 1);
  EXPECT_TRUE(logged("failed to load, rc 9: /no/such/file.txt"));

  TextBlock loose(store.get());
  char *text = static_cast<char *>(malloc(8));
  memcpy(text, "hello\n", 7);
  // The text lacks the header and name lines that loadFileText expects at the start, so it is
  // refused.
  EXPECT_EQ(loose.loadFileText("x.txt", text, 6, 8), 9);
  EXPECT_TRUE(logged("wrong text format while loading"));
}

// A text taken over whole may hold a NUL: the line ends there for its readers, and so does its
// class signature.
TEST_F(TextStoreTest, TheSignatureOfALineEndsAtItsNul) {
  ASSERT_EQ(store->addLine(":snapfile zmt,1.0.7,lprefix=:file:,memory \n", 1), 0);
  // Given null, the store makes a block of its own and returns it.
  TextBlock *block = store->addBlock(nullptr);
  ASSERT_NE(block, nullptr);
  // The length must be given, since the string would otherwise end at the NUL behind "ab". The
  // lines take 7, 6, 6 and 3 bytes, together 22.
  const std::string whole(":file:\nx.txt\nab\0::\n::\n", 22);
  char *text = static_cast<char *>(malloc(whole.size() + 40));
  memcpy(text, whole.data(), whole.size());
  ASSERT_EQ(block->loadFileText("x.txt", text, static_cast<int64_t>(whole.size()),
                                static_cast<int64_t>(whole.size()) + 40), 0);
  ASSERT_EQ(block->lineCount, 4);
  uint32_t withNul = 0, behind = 0;
  block->lineWithClasses(2, &withNul);
  block->lineWithClasses(3, &behind);
  const uint32_t letters = codePageClasses.classBits['a'] | codePageClasses.classBits['b'];
  const uint32_t colon = codePageClasses.classBits[':'];
  // If the colon shared its class bits with the letters, the check below could not show whether
  // bytes behind the NUL were counted.
  ASSERT_NE(colon & ~letters, 0u);
  EXPECT_EQ(withNul & ~0xFFu, letters);
  EXPECT_EQ(behind & ~0xFFu, colon | codePageClasses.classBits[' ']);
}

// A header with a time but no size is no complete stamp, so both values are read from the file.
// The bound on mtime shows that the header's 5 was replaced; the size of 5 is the length of
// "12345".
TEST_F(TextStoreTest, HeaderWithoutStampReadsTheFile) {
  texttest::TempFile file("stamp.txt", "12345");
  std::string snapshot = ":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n:file: mtime=5\n" +
                         std::string(file.path()) + "\ncontent\n\n";
  feed(*store, snapshot);
  ASSERT_EQ(store->finish(), 0);
  TextBlock *block = store->blockAt(1);
  EXPECT_EQ(block->size, 5);
  EXPECT_EQ(block->lastSeenSize, 5);
  EXPECT_GT(block->mtime, 1000000);
}

// There is one line entry for each of the 11 lines, and a text this small counts as 0 megabytes in
// the totals.
TEST_F(TextStoreTest, MemoryTotals) {
  feed(*store, kTwoFiles);
  ASSERT_EQ(store->finish(), 0);
  EXPECT_GT(store->usedTextBytes, 0);
  EXPECT_EQ(store->usedLineEntries, 11);
  EXPECT_EQ(store->totalMegabytes(), 0);
  store->logMemoryTotals();
  EXPECT_STREQ(messageRing[0], "atext=0 utext=0 alin=0 ulin=0");
}

}  // namespace

// A file's block made off the store stands in the store as the same file's lines added one by
// one would: lines, flag words, name, time, size and room; and a full table refuses it as it
// refuses a header line, counting the file.
TEST_F(TextStoreTest, AClosedBlockMadeOffTheStoreEqualsItsLinesAddedOneByOne) {
  const std::string doc = std::string(kDefaultSnapHeader) + "\n";
  const std::string file = kHeader1 + "\nC:\\src\\a.html\n<html>\n  two\n:x\n \n";
  TextStore byLines, byBlock;
  feed(byLines, doc + file);
  feed(byBlock, doc);
  std::string text;
  // makeClosedBlock takes text already in its stored form, so the blank that feed puts before each
  // LF is added here.
  for (size_t at = 0; at < file.size();) {
    size_t lf = file.find('\n', at);
    text += file.substr(at, lf - at) + " \n";
    at = lf + 1;
  }
  char *buffer = static_cast<char *>(malloc(text.size() + 100));
  memcpy(buffer, text.data(), text.size());
  uint8_t stamped = 0;
  // The 100 spare bytes given here must not remain: the capacity is compared below with that of
  // the block built line by line. stamped becomes 1 because the header has both time and size.
  TextBlock *block = makeClosedBlock(buffer, static_cast<int64_t>(text.size()),
                                     static_cast<int64_t>(text.size()) + 100, ":file:", &stamped);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(stamped, 1);
  // After a successful adopt the block belongs to the store, so the test does not delete it.
  ASSERT_EQ(byBlock.adoptBlock(block), 0);
  byLines.finish();
  byBlock.finish();
  ASSERT_EQ(byBlock.blockCount(), byLines.blockCount());
  TextBlock *a = byLines.blockAt(1), *b = byBlock.blockAt(1);
  EXPECT_EQ(blockLines(b), blockLines(a));
  for (int32_t j = 0; j < a->lineCount; j++) EXPECT_EQ(*b->lineFlagsRead(j), *a->lineFlagsRead(j));
  EXPECT_STREQ(b->fileName(), a->fileName());
  EXPECT_EQ(b->mtime, a->mtime);
  EXPECT_EQ(b->size, a->size);
  EXPECT_EQ(b->capacity, a->capacity);
  EXPECT_EQ(b->lineCapacity, a->lineCapacity);
  EXPECT_FALSE(b->isOpen());

  // The table full: refused and counted, the block left to the caller.
  byBlock.blockCapacity = byBlock.blocksUsed + kBlockReserve - 1;
  char *again = static_cast<char *>(malloc(text.size() + 10));
  memcpy(again, text.data(), text.size());
  std::unique_ptr<TextBlock> refused(makeClosedBlock(
      again, static_cast<int64_t>(text.size()), static_cast<int64_t>(text.size()) + 10, ":file:",
      &stamped));
  ASSERT_NE(refused, nullptr);
  // A refused block is not taken over, so the unique_ptr still owns it and frees it.
  EXPECT_EQ(byBlock.adoptBlock(refused.get()), 9);
  EXPECT_EQ(byBlock.refusedFiles(), 1);
  EXPECT_EQ(byBlock.blockCount(), 2);
}
