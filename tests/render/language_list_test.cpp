/*
 * Runs the parser for Language blocks over short texts and checks the error numbers, the position
 * reported, the stored languages, keyword lookup and the choice of a language by file extension.
 * The fixture's parse copies a block into a writable buffer, calls parseLanguage and keeps the
 * unread remainder in rest, so that a test can go on with the next block. Messages are checked
 * through a log shared by the tests, which is why the fixture clears it before each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/language_list.h"
#include "text/text_test_support.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "text/text_block.h"

namespace {

using texttest::logged;

// The tag is left open, so that a case can add attributes or close it with > itself.
const std::string kOpen = "<Language name=\"a\" ext=\"c\"";

class Languages : public testing::Test {
 protected:
  void SetUp() override {
    clearMessageRing();
    list = std::make_unique<LanguageList>();
  }
  // traceMode is global; a test that switches it on must not change what later tests log.
  void TearDown() override { traceMode = 0; }

  // Parses the block; the text at the error position (cut to 12) goes to errorText.
  int parse(const std::string &block, std::string *errorText = nullptr) {
    // The text is copied before rest is assigned, so a test may pass rest itself as the block. The
    // copy lives in a member and ends with a zero, which the parser needs as its end.
    text.assign(block.begin(), block.end());
    text.push_back('\0');
    char *cursor = text.data();
    char *error = nullptr;
    int rc = list->parseLanguage(&cursor, &error);
    if (errorText) *errorText = error ? std::string(error).substr(0, 12) : "(none)";
    rest = cursor;
    return rc;
  }

  std::unique_ptr<LanguageList> list;
  std::vector<char> text;
  std::string rest;
};

// Each attribute has its own numbers. For extends, 24 is a value without its closing quote, 25 a
// name that merely begins with extends, and 26 a value other than xml. The position is the start
// of the offending attribute or element, except for 35, where it is the > behind which the closing
// tag is missing.
TEST_F(Languages, ErrorNumbersWithTheirPositions) {
  const std::string longName(190, 'o');
  struct {
    std::string block;
    int error;
    const char *position;
  } cases[] = {
      {"no block here", 1, "(none)"},
      {"<Language name></Language>", 2, "name></Langu"},
      {"<Language title=\"a\"></Language>", 10, "title=\"a\"></"},
      {"<Language name=\"a\" ext=c></Language>", 11, "ext=c></Lang"},
      {"<Language name=\"a\" extension=\"c\"></Language>", 12, "extension=\"c"},
      {kOpen + " commentLine=\"//></Language>", 13, "commentLine="},
      {kOpen + " commentLineX=\"//\"></Language>", 14, "commentLineX"},
      {kOpen + " commentStart></Language>", 20, "commentStart"},
      {kOpen + " commentStartX=\"/*\"></Language>", 21, "commentStart"},
      {kOpen + " commentEnd", 22, "commentEnd"},
      {kOpen + " commentEnds=\"*/\"></Language>", 23, "commentEnds="},
      {kOpen + " extends=\"xml></Language>", 24, "extends=\"xml"},
      {kOpen + " extendsX=\"xml\"></Language>", 25, "extendsX=\"xm"},
      {kOpen + " extends=\"html\"></Language>", 26, "extends=\"htm"},
      {kOpen + " opt" + longName + "=\"nocase\"></Language>", 27, "optooooooooo"},
      {kOpen + " optX=\"nocase\"></Language>", 28, "optX=\"nocase"},
      {kOpen + " opt=\"fast\"></Language>", 29, "opt=\"fast\"><"},
      {kOpen + " color=\"red\"></Language>", 30, "color=\"red\">"},
      {kOpen + "><Rule/></Language>", 31, "<Rule/></Lan"},
      {kOpen + "><Keywords name></Keywords></Language>", 32, "name></Keywo"},
      {kOpen + "><Keywords id=\"keys1\">x</Keywords></Language>", 33, "id=\"keys1\">x"},
      {kOpen + "><Keywords name=\"keys1\" x>y</Keywords></Language>", 34, "x>y</Keyword"},
      {kOpen + "><Keywords name=\"keys1\">int </Language>", 35, ">int </Langu"},
  };
  for (const auto &c : cases) {
    std::string position;
    EXPECT_EQ(parse(c.block, &position), c.error) << c.block;
    EXPECT_EQ(position, c.position) << c.block;
    // A failed block adds nothing, so one list can serve all the cases.
    EXPECT_EQ(list->count, 0) << c.block;
  }
}

// A name may have 189 characters and a value 589; one more gives 4 or 8. Text that ends too early
// gives 5 after the name, 6 after the equals sign and 7 inside the quotes. A > in first place
// gives -1, which marks the end of the attributes.
TEST_F(Languages, AttributeLimits) {
  char name[kLanguageNameSize], value[kLanguageValueSize];
  struct {
    std::string text;
    int result;
  } cases[] = {
      {"a=\"b\"  >", 0},
      {std::string(189, 'n') + "=\"v\"", 0},
      {std::string(190, 'n') + "=\"v\"", 4},
      {"name", 5},
      {"name=", 6},
      {"name=\"v", 7},
      {"n=\"" + std::string(589, 'v') + "\"", 0},
      {"n=\"" + std::string(590, 'v') + "\"", 8},
      {"> name=\"v\"", -1},
  };
  for (const auto &c : cases) {
    std::vector<char> buffer(c.text.begin(), c.text.end());
    buffer.push_back('\0');
    char *cursor = buffer.data();
    EXPECT_EQ(list->parseAttribute(&cursor, name, value), c.result) << c.text.substr(0, 20);
  }
  std::vector<char> buffer = {'k', '=', ' ', '"', 'v', '"', ' ', '>', '\0'};
  char *cursor = buffer.data();
  ASSERT_EQ(list->parseAttribute(&cursor, name, value), 0);
  EXPECT_STREQ(name, "k");
  EXPECT_STREQ(value, "v");
  // Blanks behind the value are consumed too, so the next call starts directly at the next
  // attribute or at the >.
  EXPECT_STREQ(cursor, ">");

  // Three characters and the closing zero fill the buffer exactly. A fourth is reported with 1,
  // and the buffer still reads as a terminated abc.
  char small[4];
  EXPECT_EQ(LanguageList::copyLimited(small, "abc", 3, sizeof small), 0);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(LanguageList::copyLimited(small, "abcd", 4, sizeof small), 1);
  EXPECT_STREQ(small, "abc");
}

TEST_F(Languages, UnsupportedValuesAreLogged) {
  EXPECT_EQ(parse(kOpen + " extends=\"html\"></Language>"), 26);
  EXPECT_TRUE(logged("unsupported: extends=\"html\""));
  EXPECT_TRUE(logged("[note] only extends=\"xml\" is supported."));
  EXPECT_EQ(parse(kOpen + " opt=\"fast\"></Language>"), 29);
  EXPECT_TRUE(logged("unsupported: opt=\"fast\""));
  EXPECT_TRUE(logged("[note] only opt=\"nocase\" is supported."));
}

// A skipped block is no error: the result is 0, nothing is stored, and the cursor moves past its
// closing tag to the next block. note() holds the reason until the next parse, which empties it.
TEST_F(Languages, ABlockWithoutExtensionsIsSkipped) {
  std::string two =
      "<Language name=\"x\" ext=\"\">\n<Keywords name=\"keys1\">a</Keywords>\n</Language>\n"
      "<Language name=\"y\" ext=\"y\"></Language>\n";
  EXPECT_EQ(parse(two), 0);
  EXPECT_TRUE(logged("[note] empty ext= parameter, skipping language \"x\"."));
  EXPECT_STREQ(list->note(), "[note] empty ext= parameter, skipping language \"x\".");
  EXPECT_EQ(list->count, 0);
  ASSERT_EQ(rest.substr(0, 9), "<Language");
  EXPECT_EQ(parse(rest), 0);
  ASSERT_EQ(list->count, 1);
  EXPECT_STREQ(list->languages[0]->nameText(), "y");
  EXPECT_STREQ(list->note(), "");

  EXPECT_EQ(parse("<Language name=\"z\" commentLine=\"#\"></Language>"), 0);
  EXPECT_TRUE(logged("[note] missing ext= parameter, skipping language \"z\"."));
  EXPECT_EQ(list->count, 1);
}

// The second ext replaces the first. An empty value does not switch a flag off, though: opt=""
// after opt="nocase" leaves noCase at 1.
TEST_F(Languages, AttributesInAnyOrderLaterOnesWin) {
  ASSERT_EQ(parse("<Language name=\"L\" opt=\"nocase\" ext=\"A b\" commentEnd=\"*)\" "
                  "extends=\"\" commentStart=\"(*\" ext=\"Pas PP\" extends=\"xml\" opt=\"\">\n"
                  "</Language>\n   next"),
            0);
  ASSERT_EQ(list->count, 1);
  const SyntaxLanguage *l = list->languages[0];
  EXPECT_STREQ(l->nameText(), "L");
  // Extensions are stored in lower case with a blank at both ends, so the first and last ones are
  // delimited like those between them.
  EXPECT_STREQ(l->extensionText(), " pas pp ");
  EXPECT_STREQ(l->lineComment.get(), "");
  EXPECT_STREQ(l->blockStart.get(), "(*");
  EXPECT_STREQ(l->blockEnd.get(), "*)");
  EXPECT_EQ(l->markup, 1);
  EXPECT_EQ(l->noCase, 1);
  EXPECT_EQ(rest, "next");
}

// The group is found by a part of its name: mytype2x counts as type2. It also contains type, so
// the numbered names have to take precedence, or the code would be c instead of K. A name with two
// matches, keys1 type, gets the code of keys1.
TEST_F(Languages, KeywordGroupsAndTheirCodes) {
  struct {
    const char *group;
    char code;
  } cases[] = {
      {"keys1", 'i'},   {"keys2", 'I'}, {"keys3", 'k'},   {"keys4", 'K'},   {"keys5", 'b'},
      {"keys6", 'c'},   {"instre1", 'i'}, {"type1", 'I'}, {"instre2", 'k'}, {"type2", 'K'},
      {"instre", 'b'},  {"type", 'c'},  {"mytype2x", 'K'}, {"keys1 type", 'i'},
  };
  for (const auto &c : cases) {
    // The list is emptied each time, so that languages[0] is the language just parsed.
    list->clear();
    ASSERT_EQ(parse(kOpen + ">\n<Keywords name=\"" + c.group + "\">word</Keywords>\n</Language>"),
              0)
        << c.group;
    ASSERT_EQ(list->count, 1);
    char code = 0;
    EXPECT_EQ(list->languages[0]->keywordCode("word ", &code), 4) << c.group;
    EXPECT_EQ(code, c.code) << c.group;
  }
}

TEST_F(Languages, KeywordMatching) {
  ASSERT_EQ(parse(kOpen + ">\n"
                          "<Keywords name=\"keys1\">int interface both &lt; &amp;&amp; &gt;</Keywords>\n"
                          "<Keywords name=\"empty\"/>\n"
                          "<Keywords name=\"keys6\">both zz</Keywords>junk\n"
                          "</Language>"),
            0);
  ASSERT_EQ(list->count, 1);
  const SyntaxLanguage *l = list->languages[0];
  int32_t bits = 0;
  EXPECT_EQ(l->matchKeyword("both ", &bits), 4);
  // Group n sets bit n: keys1 gives 2 and keys6 gives 64. For a word in both groups keywordCode
  // reports c, the code of keys6.
  EXPECT_EQ(bits, 2 | 64);
  struct {
    const char *text;
    int length;
    char code;
  } cases[] = {
      {"both", 4, 'c'},       {"interface x", 9, 'i'}, {"integer", 0, ' '}, {"int(", 3, 'i'},
      {"<a", 1, 'i'},         {"&&", 0, ' '},          {">", 1, 'i'},       {"zz", 2, 'c'},
      {"Int", 0, ' '},        {"", 0, ' '},            {"aaa", 0, ' '},     {"zzz", 0, ' '},
  };
  // A word must end where the keyword ends, so integer does not match int, while int( does. A
  // symbol has no such need: <a matches the keyword <. Without a match the length is 0 and code
  // keeps its old value.
  for (const auto &c : cases) {
    char code = ' ';
    EXPECT_EQ(l->keywordCode(c.text, &code), c.length) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
  }
  // Only whole-word entities are turned into their characters.
  EXPECT_EQ(l->keywordCode("&amp;&amp;", nullptr), 10);
}

TEST_F(Languages, NoCaseAndTheBinarySearch) {
  std::string words;
  for (char a = 'a'; a <= 'z'; a++) words += std::string(1, a) + "kw" + std::string(1, a) + " ";
  ASSERT_EQ(parse(kOpen + " opt=\"nocase\">\n<Keywords name=\"keys2\">select " + words +
                  "Update</Keywords>\n</Language>"),
            0);
  const SyntaxLanguage *l = list->languages[0];
  ASSERT_EQ(l->keywordCount(), 28);
  // Sorted ignoring case: "Update" sits between the u and v words.
  EXPECT_STREQ(l->keywords.getEntry(22, __LINE__), "Update");
  // akwa and zkwz are the first and last entries, where a wrong search bound would show. The
  // expected length stops at a blank or a star, so "select *" gives 6.
  for (const char *text : {"SELECT", "select *", "UPDATE", "akwa", "MKWM", "zkwz", "ukwu"}) {
    char code = 0;
    EXPECT_EQ(l->keywordCode(text, &code), static_cast<int>(strcspn(text, " *"))) << text;
    EXPECT_EQ(code, 'I') << text;
  }
  // Neither a longer word that begins with a keyword nor the beginning of a keyword may match.
  EXPECT_EQ(l->keywordCode("selection", nullptr), 0);
  EXPECT_EQ(l->keywordCode("mkw", nullptr), 0);
}

// Reading stops at the unknown group, so three is not stored, but one is kept and the result is 0.
// The cursor still moves behind the closing tag.
TEST_F(Languages, UnknownGroupEndsTheBodyButKeepsTheLanguage) {
  ASSERT_EQ(parse(kOpen + ">\n<Keywords name=\"keys3\">one</Keywords>\n"
                          "<Keywords name=\"colours\">two</Keywords>\n"
                          "<Keywords name=\"keys3\">three</Keywords>\n</Language>\nafter"),
            0);
  EXPECT_TRUE(logged("unknown key group id: colours"));
  EXPECT_TRUE(logged("[error] within: <Language name=\"a\" ext=\"c\">"));
  ASSERT_EQ(list->count, 1);
  EXPECT_EQ(list->languages[0]->keywordCount(), 1);
  EXPECT_EQ(rest, "after");
}

TEST_F(Languages, VerboseModeCountsKeywords) {
  traceMode = 1;
  ASSERT_EQ(parse("<Language name=\"v\" ext=\"v\"><Keywords name=\"keys1\">a b a</Keywords> "
                  "</Language>"),
            0);
  // The repeated a is counted once, hence 2 keywords and not 3.
  EXPECT_TRUE(logged("[blue] lang=v nkeys=2"));
}

// The language beyond the limit is skipped with a note and result 0, so the blocks after it can
// still be read. clear() empties the slots as well as the count, and the list can be filled again.
TEST_F(Languages, AtMostAThousandLanguages) {
  for (int i = 0; i < kMaxLanguages; i++)
    ASSERT_EQ(parse("<Language name=\"n" + std::to_string(i) + "\" ext=\"e\"></Language>"), 0);
  EXPECT_EQ(list->count, kMaxLanguages);
  EXPECT_EQ(parse("<Language name=\"extra\" ext=\"e\"></Language>"), 0);
  EXPECT_EQ(list->count, kMaxLanguages);
  EXPECT_TRUE(logged("[note] more than 1000 languages, skipping language \"extra\"."));
  list->clear();
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(list->languages[0], nullptr);
  EXPECT_EQ(parse("<Language name=\"again\" ext=\"e\"></Language>"), 0);
  EXPECT_EQ(list->count, 1);
}

TEST_F(Languages, FindLanguageOfABlock) {
  auto config = std::make_unique<ConfigFile>();
  std::string blocks[] = {
      "<Language name=\"pascal\" ext=\"pas pp\"></Language>",
      "<Language name=\"cpp\" ext=\"h cpp CC\"></Language>",
      "<Language name=\"other\" ext=\"cpp\"></Language>",
  };
  // The order fixes the indexes used below: pascal 0, cpp 1, other 2.
  for (const std::string &b : blocks) {
    std::vector<char> t(b.begin(), b.end());
    t.push_back('\0');
    char *cursor = t.data();
    char *error = nullptr;
    ASSERT_EQ(config->languages.parseLanguage(&cursor, &error), 0);
  }
  TextBlock block(nullptr);
  struct {
    const char *name;
    const char *language;
  } cases[] = {
      {"Makefile", nullptr}, {"x.", nullptr},         {"X.CPP", "cpp"}, {"dir.pp/x.cc", "cpp"},
      {"a.pp", "pascal"},    {"a.p", nullptr},        {"a.h.bak", nullptr},
  };
  for (const auto &c : cases) {
    ASSERT_EQ(block.setFileName(c.name), 0);
    // -1 means that no language is cached, which forces a search. The first language with the
    // extension wins, so cpp is found before other. Only the part behind the last dot of the file
    // name counts: a.h.bak finds nothing, and the dot in dir.pp is ignored.
    block.languageIndex = -1;
    SyntaxLanguage *found = config->findLanguage(&block);
    EXPECT_STREQ(found ? found->nameText() : nullptr, c.language) << c.name;
    EXPECT_EQ(block.languageIndex, c.language ? (strcmp(c.language, "cpp") ? 0 : 1) : -1)
        << c.name;
  }
  // A cache that still fits is used as it is, even when an earlier language would fit too.
  ASSERT_EQ(block.setFileName("b.cpp"), 0);
  block.languageIndex = 2;
  EXPECT_STREQ(config->findLanguage(&block)->nameText(), "other");
  // A stale cache is dropped.
  traceMode = 1;
  clearMessageRing();
  // Index 0 is pascal, which lacks cpp, so the search runs again and stores 1.
  block.languageIndex = 0;
  EXPECT_STREQ(config->findLanguage(&block)->nameText(), "cpp");
  EXPECT_TRUE(logged("tlre 0  cpp "));
  EXPECT_TRUE(logged("ext cpp lang cpp"));
  EXPECT_EQ(block.languageIndex, 1);
  // An index beyond the list must be dropped without being used to look up a language; as txt
  // belongs to none, the cache goes back to -1.
  block.languageIndex = 999;
  ASSERT_EQ(block.setFileName("b.txt"), 0);
  EXPECT_EQ(config->findLanguage(&block), nullptr);
  EXPECT_EQ(block.languageIndex, -1);
  EXPECT_EQ(config->findLanguage(nullptr), nullptr);
}

}  // namespace
