/*
 * Checks the byte tables that searching is built on. A code page gives each byte but '*' one class
 * bit, and charClassSignature gathers the bits of a text. FoldMap makes bytes equal according to
 * its switches, and must stay within the classes for signatures to remain usable. The tables are
 * global, so a test that depends on the code page or on accentThreshold sets it first.
 */
#include "text/char_classes.h"

#include <gtest/gtest.h>

#include "base/text_match.h"
#include "search/log_capture.h"
#include "search/fold_map.h"
#include "base/app_log.h"

namespace {

uint32_t classOf(int c) { return codePageClasses.classBits[c]; }
// Class numbers start at bit 8: class 0 is 0x100 and class 23 is the top bit of the word.
uint32_t bitOf(int classNumber) { return 1u << (classNumber + 8); }
// Takes int values because braces would refuse to narrow a constant such as 0xC4 to a signed char.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int c : list) s += static_cast<char>(c);
  return s;
}

TEST(CodePageClasses, SupportedPagesAreAnnounced) {
  LogCapture log;
  codePageClasses.init(1250);
  EXPECT_STREQ(codePageClasses.regionName, "central europe");
  EXPECT_EQ(codePageClasses.accentTable(), accentTable1250);
  codePageClasses.init(1252);
  EXPECT_STREQ(codePageClasses.regionName, "western europe");
  EXPECT_EQ(codePageClasses.accentTable(), accentTable1252);
  EXPECT_EQ(log.joined(),
            "using codepage 1250 (central europe)\nusing codepage 1252 (western europe)\n");
}

// The classes of 1252 are copied first, as the next init overwrites the global object. Page 1251
// keeps its own number but has no region name, and works with the accent table and classes of
// 1252.
TEST(CodePageClasses, OtherPageFallsBackTo1252WithWarning) {
  initCodePage(1252);
  CodePageClasses western = codePageClasses;
  LogCapture log;
  codePageClasses.init(1251);
  EXPECT_EQ(codePageClasses.codePage, 1251);
  EXPECT_EQ(codePageClasses.regionName, nullptr);
  EXPECT_EQ(codePageClasses.accentTable(), accentTable1252);
  for (int c = 0; c < kCharTableSize; c++) EXPECT_EQ(classOf(c), western.classBits[c]) << c;
  EXPECT_EQ(log.joined(),
            "accent insensitive search may not work\nbecause codepage 1251 is not supported.\n");
}

TEST(CodePageClasses, EveryByteButStarHasExactlyOneClassAboveBit7) {
  for (int page : {1250, 1252}) {
    initCodePage(page);
    for (int c = 0; c < 256; c++) {
      uint32_t word = classOf(c);
      if (c == '*') {
        EXPECT_EQ(word, 0u);
        continue;
      }
      EXPECT_NE(word, 0u) << c;
      // Clearing the lowest set bit must leave nothing, which proves that a single bit is set.
      EXPECT_EQ(word & (word - 1), 0u) << c;
      EXPECT_EQ(word & 0xFFu, 0u) << c;
    }
    for (int c = 256; c < kCharTableSize; c++) EXPECT_EQ(classOf(c), 0u);
  }
}

// The turn begins with class 17 for byte 0 and wraps after 23, so byte 6 gets 23 and byte 7 gets
// 0. Bytes that a fold can make equal share a class: 0xDF has the 17 of 's', and 0x92 the 22 of
// the double quote.
TEST(CodePageClasses, BytesOutsideTheTableTakeClassesInTurn) {
  initCodePage(1252);
  struct {
    int byte, cls;
  } cases[] = {
      {0, 17},    {1, 18},   {6, 23},    {7, 0},    {' ', 1},  {'0', 11}, {'9', 20},
      {0xDF, 17}, {'s', 17}, {'b', 1},   {'z', 1},  {'q', 15}, {'v', 15}, {'"', 22},
      {0x92, 22}, {'/', 23}, {'\\', 23}, {'.', 23}, {',', 23},
  };
  for (auto &c : cases) EXPECT_EQ(classOf(c.byte), bitOf(c.cls)) << c.byte;
}

TEST(CodePageClasses, SignatureIgnoresStarCaseAndAccents) {
  for (int page : {1250, 1252}) {
    initCodePage(page);
    EXPECT_EQ(charClassSignature(""), 0u);
    EXPECT_EQ(charClassSignature("*"), 0u);
    EXPECT_EQ(charClassSignature("a"), charClassSignature("\xC1"));
    EXPECT_EQ(charClassSignature("a*b"), bitOf(0) | bitOf(1));
    EXPECT_EQ(charClassSignature("Hello"), charClassSignature("hELLo"));
  }
  // 0xE0 is an accented 'a' in 1252 but another letter in 1250, so this comparison stays outside
  // the loop.
  initCodePage(1252);
  EXPECT_EQ(charClassSignature("a"), charClassSignature("\xE0"));
}

// An object without init answers with the 1252 table in both cases. Only once startupComplete is
// set does it also log an internal error.
TEST(CodePageClasses, AccentTableBeforeInitFallsBackAndComplainsAfterStartUp) {
  CodePageClasses fresh;
  LogCapture log;
  EXPECT_EQ(fresh.accentTable(), accentTable1252);
  EXPECT_TRUE(LogCapture::lines().empty());
  startupComplete = 1;
  EXPECT_EQ(fresh.accentTable(), accentTable1252);
  startupComplete = 0;
  EXPECT_EQ(log.joined(), "[error] internal #2183101\n");
}

// A keep switch of 1 leaves that difference standing, and 0 folds it away.
struct FoldCase {
  int page, keepCase, keepAccents, keepPunct, byte, folded;
};

// The switches combine: 0xC4 becomes 'A' when only accents fold, and 0xE4 when only case folds.
// The page matters as well, since 0xE0 folds to 'a' in 1252. With all switches at 0, NUL, tab and
// '*' still map to themselves.
TEST(FoldMap, FoldsAsTheSwitchesSay) {
  const FoldCase cases[] = {
      // page case acc punct   byte  folded
      {1252, 0, 1, 1, 'A', 'a'},   {1252, 1, 1, 1, 'A', 'A'},   {1252, 1, 0, 1, 0xC4, 'A'},
      {1252, 1, 0, 1, 0xE4, 'a'},  {1252, 1, 0, 1, 0xDF, 's'},  {1252, 1, 1, 1, 0xDF, 0xDF},
      {1252, 1, 0, 1, 0x83, 'F'},  {1252, 0, 0, 1, 0x83, 'f'},  {1252, 0, 1, 1, 0xC4, 0xE4},
      {1252, 0, 1, 1, 0x8C, 0x8C}, {1252, 0, 0, 1, 0xFF, 'y'},  {1252, 0, 1, 1, 0x9F, 0xFF},
      {1250, 0, 0, 1, 0xA5, 'a'},  {1250, 1, 0, 1, 0xA5, 'A'},  {1250, 0, 1, 1, 0xBC, 0xBE},
      {1250, 0, 0, 1, 0x9F, 'z'},  {1250, 0, 1, 1, 0xE0, 0xE0}, {1252, 0, 1, 1, 0xE0, 0xE0},
      {1252, 0, 0, 1, 0xE0, 'a'},  {1252, 0, 1, 0, '\\', '/'},  {1252, 0, 1, 1, '\\', '\\'},
      {1252, 0, 1, 0, 0x92, '"'},  {1252, 0, 1, 0, ',', '.'},   {1252, 0, 1, 1, ',', ','},
      {1252, 1, 1, 0, 0xB4, '"'},  {1252, 0, 0, 0, 0, 0},       {1252, 0, 0, 0, '\t', '\t'},
      {1252, 0, 0, 0, '*', '*'},
  };
  for (const FoldCase &c : cases) {
    initCodePage(c.page);
    FoldMap fold;
    fold.build(c.keepCase, c.keepAccents, c.keepPunct);
    EXPECT_EQ(fold.map[c.byte], c.folded)
        << c.page << " " << c.keepCase << c.keepAccents << c.keepPunct << " byte " << c.byte;
  }
}

// A new FoldMap behaves like build(0, 1, 1) without a call of build.
TEST(FoldMap, ConstructorKeepsAccentsAndPunctuationAndFoldsCase) {
  initCodePage(1252);
  FoldMap fold;
  std::string text = bytes({'A', 0xC4, '\\', 0x92, 'z'});
  fold.apply(&text[0]);
  EXPECT_EQ(text, bytes({'a', 0xE4, '\\', 0x92, 'z'}));
}

// The line pre-test relies on this: no fold may move a byte into another class.
TEST(FoldMap, NoFoldChangesAByteClass) {
  for (int page : {1250, 1252}) {
    initCodePage(page);
    // The three low bits of flags run through all eight switch settings. If a fold changed a
    // class, a text and its folded form would differ in signature, and the pre-test could drop a
    // line that matches.
    for (int flags = 0; flags < 8; flags++) {
      FoldMap fold;
      fold.build(flags & 1, flags & 2, flags & 4);
      for (int c = 0; c < 256; c++)
        EXPECT_EQ(classOf(fold.map[c]), classOf(c)) << page << " flags " << flags << " " << c;
    }
  }
}

// 0xC4, 0xD6 and 0xDC move up by 0x20 like the plain capitals, while other accented capitals such
// as 0xC9 stay as they are.
TEST(LowerCaseMap, CapitalsAndGermanUmlautsOnly) {
  std::string text = bytes({'A', 'Z', 0xC4, 0xD6, 0xDC, 0xC9, 0xC0, 'a', '1'});
  lowerCaseMap.apply(&text[0]);
  EXPECT_EQ(text, bytes({'a', 'z', 0xE4, 0xF6, 0xFC, 0xC9, 0xC0, 'a', '1'}));
  EXPECT_EQ(lowerCaseMap.map[0], 0);
}

}  // namespace

namespace {

// With the threshold at 192 (0xC0), accented letters begin one above it: 0xC0 separates, 0xC1 and
// 0xFE belong to words, and 0xFF separates again. '_' is in both tables and NUL in neither.
TEST(WordTables, FollowTheAccentThreshold) {
  uint8_t saved = accentThreshold;
  accentThreshold = 192;
  separatorCharTable.fill();
  wordCharTable.fill();
  // The threshold is read while the tables are filled, so it can be restored before they are
  // checked.
  accentThreshold = saved;
  struct {
    int byte;
    int separator, word;
  } cases[] = {
      {'a', 0, 1},  {'Z', 0, 1},  {'7', 0, 1},  {'_', 1, 1},  {' ', 1, 0},  {'.', 1, 0},
      {0xC0, 1, 0}, {0xC1, 0, 1}, {0xFE, 0, 1}, {0xFF, 1, 0}, {0x80, 1, 0}, {0, 0, 0},
  };
  for (auto &c : cases) {
    EXPECT_EQ(separatorCharTable.flags[c.byte], c.separator) << c.byte;
    EXPECT_EQ(wordCharTable.flags[c.byte], c.word) << c.byte;
  }
}

}  // namespace

namespace {

// The warning has two lines, and each becomes its own ring entry, so the second line stands at
// index 0.
TEST(CodePageClasses, MessagesReachTheApplicationLog) {
  clearMessageRing();
  searchLogHook = logSearchMessage;
  codePageClasses.init(1251);
  searchLogHook = nullptr;
  EXPECT_STREQ(messageRing[0], "because codepage 1251 is not supported.");
  EXPECT_STREQ(messageRing[1], "accent insensitive search may not work");
  clearMessageRing();
}

}  // namespace
