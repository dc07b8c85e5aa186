/*
 * Checks whether a line matches a compiled mask, which span is reported as the hit and what is
 * logged on the way. The large table runs each mask through prepareSearch and then through
 * matchLine or matchPath, with the switches, code page and flag word chosen by option bits. The
 * tests after it cover limits the table does not reach: very long lines, many columns, internal
 * checks and the status line. The character tables, the code page and the log hook are global, so
 * their set-up order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/text_match.h"
#include "log_capture.h"
#include "text/char_classes.h"
#include "search/search_context.h"
#include "search/search_expression.h"

namespace {

// Switches of a case; the defaults are those of a new view.
enum : unsigned {
  OPS_OFF = 1,         // allowops off
  SEQ_OFF = 2,         // searchseq off
  CASE = 4,            // case-sensitive
  ACCENTS_FOLDED = 8,  // accentsearch off
  PUNCT_FOLDED = 16,   // punctsearch off
  PATH = 32,           // the mask is a path mask, the line a file name
  FAST = 64,           // fast-load text: no line-end blank
  CP1250 = 128,
  FLAGS_LOW = 256,    // the flag word has no signature bits
  FLAGS_WRONG = 512,  // the flag word's signature holds only the class of 'q'
  FROM_1 = 1024,      // look for hits from offset 1
};

// Fills the three fields match, offset and length of a MatchCase at once, so it depends on their
// order there.
#define HIT(offset, length) 1, offset, length
// The -1 values are those the table test sets before the call, so a miss must not leave other
// numbers behind.
#define MISS 0, -1, -1
#define BARE 1, -1, -1  // a match without a hit span

struct MatchCase {
  const char *mask;
  // Find lines end in a blank that stands for the line end, except in the FAST rows. LEND does not
  // count it: "LEND ;" on "int x; " hits at offset 5.
  const char *line;
  unsigned options;
  // The span runs from the start of the earliest term to the end of the last one: "foo AND bar" on
  // "foo x bar " gives offset 0 and length 9, and so does "bar x foo " with the sequence off. With
  // OR it covers only the alternative that matched.
  int match, offset, length;
  const char *log;  // every line logged, each ending in '\n'
};

// One term more than the 30 that are kept: the cases find w30 but not w31, and both log the error.
const char kThirtyOneTerms[] =
    "w01 OR w02 OR w03 OR w04 OR w05 OR w06 OR w07 OR w08 OR w09 OR w10 OR w11 OR w12 OR w13 OR "
    "w14 OR w15 OR w16 OR w17 OR w18 OR w19 OR w20 OR w21 OR w22 OR w23 OR w24 OR w25 OR w26 OR "
    "w27 OR w28 OR w29 OR w30 OR w31";
// Under WORD the stars do not split the mask into terms, so all the pieces belong to one term. Its
// case expects the match to be given up with an error and no hit.
const char kDeepWord[] = "WORD a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a";
// A macro rather than a constant, because adjacent string literals are joined at compile time and
// the mask and the line both embed the same piece.
#define LONG_PIECE \
  "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghija"
// Its piece stands in kLongPieceLine as a whole word, yet the case expects a miss and an internal
// error. The same mask on "abc def " logs nothing, so the message comes from matching and not from
// compiling.
const char kLongPiece[] = "WORD " LONG_PIECE;
const char kLongPieceLine[] = "x " LONG_PIECE " ";

// The second line quotes what is dropped, from the operator on. The search goes on as "a NOT b",
// which is why "a c " still hits while "a b c " misses.
const char *const kAndAfterNot =
    "[error] AND after NOT is not allowed in search\n[error] ignoring: \" AND c\"\n";
const char *const kTooMany =
    "[error] too many operators in search expression\n[error] ignoring: \"w31\"\n";

// clang-format off
const MatchCase kCases[] = {
  // plain terms and case
  {"foo", "a foo b ", 0, HIT(2, 3), ""},
  {"foo", "a fo b ", 0, MISS, ""},
  {"FOO", "a foo b ", 0, HIT(2, 3), ""},
  {"FOO", "a foo b ", CASE, MISS, ""},
  {"Foo", "a Foo b ", CASE, HIT(2, 3), ""},
  {"caf\xE9", "un CAF\xC9 ", 0, HIT(3, 4), ""},
  {"caf\xC9", "un caf\xE9 ", CASE, MISS, ""},
  // accents
  {"cafe", "un caf\xE9 ", 0, MISS, ""},
  {"cafe", "un caf\xE9 ", ACCENTS_FOLDED, HIT(3, 4), ""},
  {"CAFE", "un caf\xE9 ", ACCENTS_FOLDED | CASE, MISS, ""},
  {"strase", "die Stra\xDF" "e ", ACCENTS_FOLDED, HIT(4, 6), ""},
  {"zolw", "\xBF\xF3\xB3w ", ACCENTS_FOLDED | CP1250, HIT(0, 4), ""},
  {"zolw", "\xBF\xF3\xB3w ", CP1250, MISS, ""},
  // punctuation
  {"a/b", "x a\\b ", 0, MISS, ""},
  {"a/b", "x a\\b ", PUNCT_FOLDED, HIT(2, 3), ""},
  {"it's", "it\x92s ", PUNCT_FOLDED, HIT(0, 4), ""},
  {"it's", "it\x92s ", 0, MISS, ""},
  {"1,5", "1.5 ", PUNCT_FOLDED, HIT(0, 3), ""},
  // AND, * and the word sequence
  {"foo AND bar", "foo x bar ", 0, HIT(0, 9), ""},
  {"foo AND bar", "bar x foo ", 0, MISS, ""},
  {"foo AND bar", "bar x foo ", SEQ_OFF, HIT(0, 9), ""},
  {"foo*bar", "foo bar ", 0, HIT(0, 7), ""},
  {"foo*bar", "foobar ", 0, HIT(0, 6), ""},
  {"foo*bar", "bar foo ", 0, MISS, ""},
  {"foo*bar", "bar foo ", SEQ_OFF, HIT(0, 7), ""},
  {"foo*oba", "foobar ", 0, MISS, ""},
  {"foo*oba", "foobar ", SEQ_OFF, HIT(0, 5), ""},
  {"foo*LEND oo", "foo ", 0, MISS, ""},
  {"foo*LEND oo", "foo ", SEQ_OFF, HIT(0, 3), ""},
  {"foo*LEND bar", "foo x bar ", 0, HIT(0, 9), ""},
  {"foo*bar", "foo bar foo bar ", FROM_1, HIT(8, 7), ""},
  {"foo", "foo foo ", FROM_1, HIT(4, 3), ""},
  // OR, ALT, NEAR and how AND binds
  {"cat OR dog", "a dog ", 0, HIT(2, 3), ""},
  {"cat OR dog", "a cat dog ", 0, HIT(2, 3), ""},
  {"cat OR dog", "a bird ", 0, MISS, ""},
  {"cat ALT dog", "a dog ", 0, HIT(2, 3), ""},
  {"cat NEAR dog", "a dog ", 0, HIT(2, 3), ""},
  {"cat NEAR5 dog", "a cat ", 0, HIT(2, 3), ""},
  {"cat NEAR", "a cat near ", 0, HIT(2, 8), ""},
  {"cat NEARx dog", "cat nearx dog ", 0, HIT(0, 13), ""},
  {"ant OR bee AND cow", "the bee and cow ", 0, HIT(4, 11), ""},
  {"ant OR bee AND cow", "the bee ", 0, MISS, ""},
  {"ant OR bee AND cow", "the ant ", 0, HIT(4, 3), ""},
  {"ant AND bee OR cow", "ant cow ", 0, HIT(4, 3), ""},
  {"ant AND bee OR cow", "ant bee ", 0, HIT(0, 7), ""},
  // operator words are upper case only
  {"foo and bar", "foo and bar ", 0, HIT(0, 11), ""},
  {"foo and bar", "foo x bar ", 0, MISS, ""},
  // NOT
  {"foo NOT bar", "foo baz ", 0, HIT(0, 3), ""},
  {"foo NOT bar", "foo bar ", 0, MISS, ""},
  {"foo NOT bar", "bar foo ", 0, MISS, ""},
  {"foo AND NOT bar", "foo bar ", 0, MISS, ""},
  {"foo AND NOT bar", "foo baz ", 0, HIT(0, 3), ""},
  {"foo OR NOT bar", "foo bar ", 0, MISS, ""},
  {"foo NOT *bar", "foo bar ", 0, MISS, ""},
  {"foo NOT bar NOT baz", "foo baz ", 0, MISS, ""},
  {"foo NOT bar NOT baz", "foo qux ", 0, HIT(0, 3), ""},
  {"NOT bar", "foo ", 0, BARE, ""},
  {"NOT bar", "a bar ", 0, MISS, ""},
  {"NOT COL2 x*y", "a\tx y ", 0, MISS, ""},
  {"NOT COL2 x*y", "a\tx ", 0, BARE, ""},
  // errors after NOT: the terms before the operator are searched
  {"a NOT b AND c", "a c ", 0, HIT(0, 1), kAndAfterNot},
  {"a NOT b AND c", "a b c ", 0, MISS, kAndAfterNot},
  {"a NOT b OR c", "c ", 0, MISS,
   "[error] OR after NOT is not allowed in search\n[error] ignoring: \" OR c\"\n"},
  {"a NOT b ALT c", "a ", 0, HIT(0, 1),
   "[error] ALT after NOT is not allowed in search\n[error] ignoring: \" ALT c\"\n"},
  {"a NOT b NEAR c", "a ", 0, HIT(0, 1),
   "[error] NEAR after NOT is not allowed in search\n[error] ignoring: \" NEAR c\"\n"},
  {"a NOT b COL2 c", "a\tb ", 0, MISS,
   "[error] this combination is not supported.\n[error] ignoring: \" COL2 c\"\n"},
  {"a AND NOT COL2 c", "a\tc ", 0, HIT(0, 1),
   "[error] this combination is not supported.\n[error] ignoring: \"COL2 c\"\n"},
  // the term limit
  {kThirtyOneTerms, "w30 ", 0, HIT(0, 3), kTooMany},
  {kThirtyOneTerms, "w31 ", 0, MISS, kTooMany},
  // escapes
  {"/** foo", "x /* foo ", 0, HIT(2, 6), ""},
  {"/** foo", "x / foo ", 0, MISS, ""},
  {"a**", "a* ", 0, HIT(0, 2), ""},
  {"foo \\AND bar", "foo AND bar ", 0, HIT(0, 11), ""},
  {"foo \\OR bar", "foo OR bar ", 0, HIT(0, 10), ""},
  {"foo \\NOT bar", "foo NOT bar ", 0, HIT(0, 11), ""},
  {"foo \\TAB bar", "foo TAB bar ", 0, HIT(0, 11), ""},
  {"foo \\TAB bar", "foo\tbar ", 0, MISS, ""},
  {"foo \\LS bar", "foo LS bar ", 0, HIT(0, 10), ""},
  {"foo \\LSTART bar", "foo LSTART bar ", 0, HIT(0, 14), ""},
  {"foo \\LEND bar", "foo LEND bar ", 0, HIT(0, 12), ""},
  {"foo \\WORD bar", "foo WORD bar ", 0, HIT(0, 12), ""},
  {"foo \\ALT bar", "foo \\ALT bar ", 0, HIT(0, 12), ""},
  {"\\NOT bar", "do not bar ", 0, HIT(3, 7), ""},
  {"\\TAB x", "a tab x ", 0, HIT(2, 5), ""},
  {"\\TAB x", "a\tx ", 0, MISS, ""},
  {"\\LS x", "a ls x ", 0, HIT(2, 4), ""},
  {"\\LSTART x", "a lstart x ", 0, HIT(2, 8), ""},
  {"\\LEND x", "a lend x ", 0, HIT(2, 6), ""},
  {"\\WORD x", "a word x ", 0, HIT(2, 6), ""},
  {"\\AND x", "\\and x ", 0, HIT(0, 6), ""},
  // TAB
  {"TAB", "a tab ", 0, HIT(2, 3), ""},
  {"TAB ", "a\tb ", 0, HIT(1, 1), ""},
  {"TAB ", "a tab ", 0, MISS, ""},
  {"foo TAB bar", "foo\tbar ", 0, HIT(0, 7), ""},
  {"foo TAB bar", "foo bar ", 0, MISS, ""},
  {"foo bar", "foo\tbar ", 0, HIT(0, 7), ""},
  // columns
  {"COL2 bet", "alpha\tbeta\tgamma ", 0, HIT(6, 3), ""},
  {"COL1 bet", "alpha\tbeta\tgamma ", 0, MISS, ""},
  {"COL2START bet", "alpha\tbeta\tgamma ", 0, HIT(6, 3), ""},
  {"COL2START eta", "alpha\tbeta\tgamma ", 0, MISS, ""},
  {"COL2END eta", "alpha\tbeta\tgamma ", 0, HIT(7, 3), ""},
  {"COL2END bet", "alpha\tbeta\tgamma ", 0, MISS, ""},
  {"COL2FULL beta", "alpha\tbeta\tgamma ", 0, HIT(6, 4), ""},
  {"COL2FULL bet", "alpha\tbeta\tgamma ", 0, MISS, ""},
  {"COL3FULL gamma", "alpha\tbeta\tgamma ", 0, HIT(11, 5), ""},
  {"COL3END gamma", "alpha\tbeta\tgamma", FAST, HIT(11, 5), ""},
  {"COL4 a", "alpha\tbeta\tgamma ", 0, MISS, ""},
  {"COL2 x", "x\t\ty ", 0, MISS, ""},
  {"COL1 foo AND COL2START bar*123 NOT COL3FULL hoo", "foo\tbar 123\thoo ", 0, MISS, ""},
  {"COL1 foo AND COL2START bar*123 NOT COL3FULL hoo", "foo\tbar 123\thoop ", 0, HIT(0, 11), ""},
  {"COL1 foo AND COL2START bar*123 NOT COL3FULL hoo", "foo\tbaz 123\tx ", 0, MISS, ""},
  {"COL1 foo AND COL2START bar*123 NOT COL3FULL hoo", "foo\tbar\t123 ", 0, MISS, ""},
  {"COL2 bar AND 123", "123\tbar\tx ", 0, MISS, ""},
  {"COL2 bar AND 123", "123\tbar\tx ", SEQ_OFF, HIT(0, 7), ""},
  {"COL2 bar AND 123", "x\tbar\t123 ", 0, HIT(2, 7), ""},
  {"a COL2 b", "a\tb ", 0, HIT(0, 3), ""},
  {"a COL2 b", "b\ta ", 0, MISS, ""},
  {"x OR COL2 y", "q\ty ", 0, HIT(2, 1), ""},
  {"x OR COL2 y", "y\tq ", 0, MISS, ""},
  {"NOT COL2 bad", "ok\tbad ", 0, MISS, ""},
  {"NOT COL2 bad", "bad\tok ", 0, BARE, ""},
  {"foo NOT COL2 bad", "foo\tbad ", 0, MISS, ""},
  {"foo NOT COL2 bad", "foo\tgood ", 0, HIT(0, 3), ""},
  {"COL200 foo", "foo ", 0, HIT(0, 3),
   "[error] column number 200 is above the limit of 119 columns\n"},
  {"COL foo", "col foo ", 0, HIT(0, 7), ""},
  {"COL2x foo", "col2x foo ", 0, HIT(0, 9), ""},
  // position words
  {"LS class", "class Foo ", 0, HIT(0, 5), ""},
  {"LS class", "a class ", 0, MISS, ""},
  {"LS class", "class class ", FROM_1, MISS, ""},
  {"LSTART class", "class Foo ", 0, HIT(0, 5), ""},
  {"LEND ;", "int x; ", 0, HIT(5, 1), ""},
  {"LEND ;", "a; b ", 0, MISS, ""},
  {"LEND ;", "int x;", FAST, HIT(5, 1), ""},
  {"LEND ab", "b ", 0, MISS, ""},
  {"LS class OR LEND ;", "x; ", 0, HIT(1, 1), ""},
  {"LS class OR LEND ;", "class x ", 0, HIT(0, 5), ""},
  {"LS class OR LEND ;", "x class y ", 0, MISS, ""},
  {"x AND LS a", "a x ", SEQ_OFF, HIT(0, 3), ""},
  {"x AND LS a", "b x a ", SEQ_OFF, MISS, ""},
  {"WORD i", "for (int i=0; i<10; i++) ", 0, HIT(9, 1), ""},
  {"WORD i", "int x ", 0, MISS, ""},
  {"WORD get*Name", "x = getFileName(); ", 0, HIT(4, 11), ""},
  {"WORD get*Name", "x = getName(); ", 0, HIT(4, 7), ""},
  {"WORD get*Name", "x = getNames(); ", 0, MISS, ""},
  {"WORD get*Name", "x = get.Name(); ", 0, MISS, ""},
  {"WORD get*Name", "x = getMyName(); ", 0, HIT(4, 9), ""},
  {"WORD a*b", "abxb ", 0, HIT(0, 4), ""},
  {"WORD foo*", "foobar x ", 0, HIT(0, 6), ""},
  {"WORD *bar", "x foobar ", 0, HIT(2, 6), ""},
  {"WORD a.b", "x a.b y ", 0, HIT(2, 3), ""},
  {"WORD _x", "a_x _x ", 0, HIT(4, 2), ""},
  {"a AND WORD i", "a int i ", 0, HIT(0, 7), ""},
  {"a*WORD b*c", "a bxc ", 0, HIT(0, 5), ""},
  {kDeepWord, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa ", 0, MISS,
   "[error] too many elements in search expression\n"},
  {kLongPiece, kLongPieceLine, 0, MISS, "[error] int. #219191851\n"},
  {kLongPiece, "abc def ", 0, MISS, ""},
  // path masks: " AND " means OR, case is always folded
  {".cpp AND .h", "src/main.cpp", PATH, BARE, ""},
  {".cpp AND .h", "inc/main.h", PATH, BARE, ""},
  {".cpp AND .h", "doc/main.txt", PATH, MISS, ""},
  {"MAIN", "src/main.cpp", PATH | CASE, BARE, ""},
  {"src NOT test", "src/test/a.cpp", PATH, MISS, ""},
  {"", "anything", PATH, BARE, ""},
  // operators off: the mask is one literal term
  {"a AND b", "x a AND b ", OPS_OFF, HIT(2, 7), ""},
  {"a AND b", "a b ", OPS_OFF, MISS, ""},
  {"foo*bar", "foo*bar ", OPS_OFF, HIT(0, 7), ""},
  {"foo*bar", "foobar ", OPS_OFF, MISS, ""},
  {"\\NOT x", "\\not x ", OPS_OFF, HIT(0, 6), ""},
  {"TAB ", "a tab b ", OPS_OFF, HIT(2, 4), ""},
  // the class signature pre-test
  {"foo", "foo ", FLAGS_WRONG, MISS, ""},
  {"foo OR bar", "foo ", FLAGS_WRONG, HIT(0, 3), ""},
  {"foo", "foo ", FLAGS_LOW, HIT(0, 3), ""},
  {"x y", "x\ty", FAST, HIT(0, 3), ""},      // a blank may stand for a TAB
  {"a NOT b*c", "a b ", 0, HIT(0, 1), ""},   // c belongs to the excluded group
  {"a NOT b*c", "a b c ", 0, MISS, ""},
};
// clang-format on

class SearchMatch : public testing::Test {
 protected:
  // The two tables are filled while the threshold is 192 and keep that content after it is put
  // back, so other tests see the old threshold. googletest runs this once for each suite, and
  // SearchMatchEdges inherits it.
  static void SetUpTestSuite() {
    uint8_t saved = accentThreshold;
    accentThreshold = 192;
    separatorCharTable.fill();
    wordCharTable.fill();
    accentThreshold = saved;
  }
};

std::string describe(const MatchCase &c) {
  return std::string("mask '") + c.mask + "' line '" + c.line + "' options " +
         std::to_string(c.options);
}

TEST_F(SearchMatch, Table) {
  auto context = std::make_unique<SearchContext>();
  auto find = std::make_unique<SearchExpression>();
  auto path = std::make_unique<SearchExpression>();
  for (const MatchCase &c : kCases) {
    SCOPED_TRACE(describe(c));
    // Must come before the LogCapture below: initCodePage holds a capture of its own, whose end
    // sets the log hook to null and would silence the outer one. It must also precede the compile
    // and the signature, which use the tables of the chosen page.
    initCodePage(c.options & CP1250 ? 1250 : 1252);
    SearchContext &ctx = *context;
    // A fresh context drops the switches and maps of the row before. The switches are then set
    // ahead of prepareSearch, because the mask is compiled under them.
    ctx = SearchContext();
    ctx.allowops = !(c.options & OPS_OFF);
    ctx.searchseq = !(c.options & SEQ_OFF);
    ctx.accentSensitive = !(c.options & ACCENTS_FOLDED);
    ctx.punctSensitive = !(c.options & PUNCT_FOLDED);
    ctx.fastLoad = (c.options & FAST) != 0;
    *find = SearchExpression();
    find->caseSensitive = (c.options & CASE) != 0;

    LogCapture log;
    // The signature tells which character classes the line holds, and the pre-test may reject the
    // line by it alone. FLAGS_LOW removes those bits and "foo" must still hit. FLAGS_WRONG claims
    // only the class of 'q': "foo" is then rejected although the line holds it, while "foo OR bar"
    // hits because OR masks do not use the signature.
    uint32_t flagWord = charClassSignature(c.line) | 0x03;
    if (c.options & FLAGS_LOW) flagWord = 0x03;
    if (c.options & FLAGS_WRONG) flagWord = codePageClasses.classBits['q'] | 0x03;
    int start = c.options & FROM_1 ? 1 : 0;
    int offset = -1, length = -1;
    int match;
    if (c.options & PATH) {
      ctx.prepareSearch(*find, *path, c.mask, false);
      match = ctx.matchPath(c.line, *path);
      // An empty path mask has no terms and passes every name, so there is nothing to compare.
      // Otherwise matchLine with the path map must agree with matchPath.
      if (path->termCount > 0) {
        EXPECT_EQ(ctx.matchLine(c.line, 0, *path, ctx.pathMap, &offset, &length, start), match);
      }
      // A file name carries no hit span to check.
      offset = length = -1;
    } else {
      snprintf(find->maskText, sizeof find->maskText, "%s", c.mask);
      ctx.prepareSearch(*find, *path, "", false);
      // With FROM_1 the search starts at offset 1 but offsets still count from the line start:
      // "foo" on "foo foo " gives 4. "LS class" then misses, since only offset 0 is a line start.
      match = ctx.matchLine(c.line, flagWord, *find, ctx.searchMap, &offset, &length, start);
    }
    EXPECT_EQ(match, c.match);
    EXPECT_EQ(offset, c.offset);
    EXPECT_EQ(length, c.length);
    // The capture spans both the compile and the match, so errors of either must be in the
    // expected text, in the order they occur.
    EXPECT_EQ(log.joined(), c.log);
  }
}

class SearchMatchEdges : public SearchMatch {
 protected:
  void SetUp() override { initCodePage(1252); }
  // Compiles the mask anew on each call, so errors in it are reported each time. The flag word 0
  // has no signature bits, as in the FLAGS_LOW rows, so the terms alone decide. Without the
  // pointers only the yes or no is wanted.
  uint8_t match(const char *mask, const char *line, int *offset = nullptr, int *length = nullptr) {
    snprintf(find->maskText, sizeof find->maskText, "%s", mask);
    ctx->prepareSearch(*find, *path, "", false);
    return ctx->matchLine(line, 0, *find, ctx->searchMap, offset, length, 0);
  }
  std::unique_ptr<SearchContext> ctx = std::make_unique<SearchContext>();
  std::unique_ptr<SearchExpression> find = std::make_unique<SearchExpression>();
  std::unique_ptr<SearchExpression> path = std::make_unique<SearchExpression>();
};

TEST_F(SearchMatchEdges, OnlyTheFirst4096CharactersOfALineTakePart) {
  // The 4094 dots put 'a' and 'b' at offsets 4094 and 4095, the last two that count, and 'x' at
  // 4096, the first that does not. So "ab" hits, "abx" misses, and the 'z' that ends the line is
  // not seen by LEND.
  std::string line(4094, '.');
  line += "abxyz ";
  int offset = -1, length = -1;
  EXPECT_EQ(match("ab", line.c_str(), &offset, &length), 1);
  EXPECT_EQ(offset, 4094);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(match("abx", line.c_str()), 0);
  EXPECT_EQ(match("LEND z", line.c_str()), 0);
}

TEST_F(SearchMatchEdges, ColumnsBeyond119AreNotRecorded) {
  // Builds 121 columns, two more than are recorded. Column 119 must still be found with exactly
  // its own text, and the check of column 118 shows that the surplus does not shift the numbers.
  std::string line;
  for (int i = 1; i <= 121; i++) line += "c" + std::to_string(i) + "\t";
  line += " ";
  EXPECT_EQ(match("COL119FULL c119", line.c_str()), 1);
  EXPECT_EQ(match("COL118FULL c119", line.c_str()), 0);
}

TEST_F(SearchMatchEdges, InternalChecksLogAndGiveNoHit) {
  LogCapture log;
  SearchExpression &bad = *find;
  bad = SearchExpression();
  snprintf(bad.terms[0], sizeof bad.terms[0], "x");
  // The expression is filled by hand because compiling gives only the joins 1, 2 and 3 in the low
  // digit. A kind of 5 must be logged with its value and end in no match.
  bad.termKinds[0] = 5;
  bad.termCount = 1;
  EXPECT_EQ(ctx->matchLine("x ", 0, bad, ctx->searchMap, nullptr, nullptr, 0), 0);
  // The range from 0 to 50 reaches far past the end of this two-character text. The call must
  // answer -1 and log it, although 'x' does stand at offset 0.
  EXPECT_EQ(ctx->matchColumn("x ", "x", 0, 50, ANCHOR_CONTAINS), -1);
  EXPECT_EQ(log.joined(), "[error] int. error #950, 5 @0\n[error] int. #212220732\n");
}

TEST_F(SearchMatchEdges, AColumnAsWideAsTheWholeFoldedLineIsChecked) {
  // The folded copy holds 4096 characters; a column of all of them has no room for the
  // terminator of the contains test, and the matcher never asks for it.
  std::string line(5000, 'q');
  EXPECT_EQ(match("COL1 zz", line.c_str()), 0);
  std::string folded(4096, 'q');
  LogCapture log;
  EXPECT_EQ(ctx->matchColumn(folded.c_str(), "zz", 0, 4096, ANCHOR_CONTAINS), -1);
  // 'q' fills the whole text, so this -1 is a refusal and not a plain miss; the logged message is
  // what tells the two apart.
  EXPECT_EQ(ctx->matchColumn(folded.c_str(), "q", 0, 4096, ANCHOR_CONTAINS), -1);
  EXPECT_EQ(log.joined(), "[error] int. #212220732\n[error] int. #212220732\n");
  // Starting at offset 1 leaves 4095 characters, one fewer than the copy holds, so the contains
  // test has room for its terminator and finds 'q' at once. The result counts from the line start,
  // not from the column.
  EXPECT_EQ(ctx->matchColumn(folded.c_str(), "q", 1, 4096, ANCHOR_CONTAINS), 1);
  // The end test takes the full width of 4096. A term of one character has to stand at 4096 - 1 =
  // 4095.
  EXPECT_EQ(ctx->matchColumn(folded.c_str(), "q", 0, 4096, ANCHOR_END), 4095);
}

TEST_F(SearchMatchEdges, ReportedErrorsAreShownInTheStatusLine) {
  struct Shown {
    std::string text;
    int ms;
  };
  // Static so that the hook, a lambda without captures, can reach it. It outlives the test, and is
  // therefore cleared before use in case the test is repeated in one process.
  static std::vector<Shown> shown;
  shown.clear();
  ctx->statusHook = [](void *owner, const char *text, int ms) {
    EXPECT_EQ(owner, reinterpret_cast<void *>(0x1234));
    shown.push_back({text, ms});
  };
  // Only a marker to show that the owner is handed to the hook unchanged; it points to nothing and
  // must not be dereferenced.
  ctx->statusOwner = reinterpret_cast<void *>(0x1234);
  LogCapture log;
  // This mask logs two lines, the error and the ignored rest, but only the error reaches the
  // status line, without its "[error]" prefix. With the column error of the next call that makes
  // two entries.
  match("a NOT b OR c", "a ");
  match("COL999 a", "a ");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "OR after NOT is not allowed in search");
  EXPECT_EQ(shown[0].ms, 1500);
  EXPECT_EQ(shown[1].text, "column number 999 is above the limit of 119 columns");
  EXPECT_EQ(shown[1].ms, 1500);
}

}  // namespace
