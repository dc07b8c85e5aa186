/*
 * Checks the way from raw text to coloured rows: TABs widen into cells, a type is found from the
 * name or the first line, and colorizeLine writes one code per cell into an attribute row. A flag
 * byte per line ties this together, with the type in its low seven bits and 128 for a block
 * comment still open from the line before. Lines therefore have to be coloured from the top down,
 * as each hands that bit to the next. The keyword sets are global, so tests that need them build
 * them first and free them afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/key_map.h"
#include "config/language_list.h"
#include "render/syntax_colouring.h"
#include "text/char_classes.h"
#include "text/text_store.h"
#include "text/text_test_support.h"

namespace {

using texttest::logged;

// ---- TAB expansion

struct TabCase {
  const char *name;
  const char *source;
  int tabSize;
  // Cells scrolled off to the left. Attribute cell 0 stands for text cell offset, while the text
  // itself is still expanded from column 0.
  int offset;
  // 1 marks blanks and TABs in the attribute row, 2 keeps the TAB character as the last cell of
  // its expansion, and 3 does both.
  int flags;
  // Width of the attribute row, which may be less than the text; cells beyond it are not marked.
  int attrWidth;
  const char *text;   // expected destination
  const char *attrs;  // expected attribute row ('.' untouched)
};

// A TAB fills up to the next multiple of the tab size: at column 1 with size 4 it takes cells 1 to
// 3, marked T for the first and t for the rest. At column 7 with size 8 just one cell is left. In
// the offset case the second TAB covers cells 4 to 7 and the view starts at 6, so its T is out of
// sight and two t remain.
TEST(ExpandTabs, WidensTabsAndMarksVisibleCells) {
  const TabCase cases[] = {
      {"tab at column 7 is one blank", "abcdefg\tx", 8, 0, 1, 12, "abcdefg x", ".......T...."},
      {"tab size 4", "a\tb", 4, 0, 0, 6, "a   b", "......"},
      {"marks T t t", "a\tb", 4, 0, 1, 6, "a   b", ".Ttt.."},
      {"flag 2 keeps a TAB", "a\tb", 4, 0, 2, 6, "a  \tb", "...\t.."},
      {"flags 1 and 2", "a\tb c", 4, 0, 3, 8, "a  \tb c", ".Tt\t.u.."},
      {"a blank is marked u", "a b", 8, 0, 1, 4, "a b", ".u.."},
      {"leading tab", "\tx", 3, 0, 1, 4, "   x", "Ttt."},
      {"offset: only visible cells", "\t\tx", 4, 6, 1, 4, "        x", "tt.."},
      {"offset past the text", "a\tb", 4, 10, 1, 4, "a   b", "...."},
      {"narrow attribute row", "\tx", 4, 0, 1, 2, "    x", "Tt"},
  };
  for (const TabCase &c : cases) {
    RenderContext context;
    context.tabSize = c.tabSize;
    context.horizontalOffset = c.offset;
    char dest[64];
    std::string attrs(static_cast<size_t>(c.attrWidth), '.');
    int n = expandTabs(context, c.source, dest, sizeof dest, c.flags, &attrs[0], c.attrWidth);
    EXPECT_STREQ(dest, c.text) << c.name;
    EXPECT_EQ(n, static_cast<int>(strlen(c.text))) << c.name;
    EXPECT_EQ(attrs, c.attrs) << c.name;
  }
}

TEST(ExpandTabs, StopsAtTheDestinationSize) {
  RenderContext context;
  context.tabSize = 8;
  char dest[6];
  memset(dest, 'z', sizeof dest);
  // Six bytes hold five characters and the terminator. The TAB at column 2 would need six cells to
  // reach column 8, so it is cut after three and "cd" is lost.
  EXPECT_EQ(expandTabs(context, "ab\tcd", dest, sizeof dest, 2, nullptr, 0), 5);
  // The TAB's blanks stop at size - 1, so no TAB character is kept.
  EXPECT_STREQ(dest, "ab   ");
  context.tabSize = 0;  // taken as 1
  EXPECT_EQ(expandTabs(context, "a\tb", dest, sizeof dest, 0, nullptr, 0), 3);
  EXPECT_STREQ(dest, "a b");
}

// ---- file types

TEST(DetectFileType, FromNameAndFirstLine) {
  // The name decides first, and the first line is asked only when the name settles nothing.
  // Extensions ignore case and come from the last part of the path, while a name starting with "//
  // help" gives 8 even when it ends in .xml. On the first line the tag must start at the first
  // character, so a blank before it gives 0. Types add up: 64 stands for markup, so jsp is 64 + 2
  // for Java and html 64 + 5 for JavaScript.
  struct {
    const char *name;
    const char *firstLine;
    int type;
  } cases[] = {
      {"x.cpp", nullptr, 1},
      {"C:\\src\\x.H", nullptr, 1},
      {"x.c++", nullptr, 1},  // the extension stops at the first non-word character: ".c"
      {"x.mm", nullptr, 1},
      {"x.java", nullptr, 2},
      {"x.jsp", nullptr, 66},
      {"x.sql", nullptr, 3},
      {"X.CSS", nullptr, 4},
      {"x.js", nullptr, 5},
      {"x.html", nullptr, 69},
      {"x.shtml", nullptr, 69},
      {"x.xml", nullptr, 96},
      {"x.php", nullptr, 64},
      {"x.dtd", nullptr, 64},
      {"dir.cpp\\x.txt", nullptr, 0},
      {"x.cp", nullptr, 0},
      {"x.", nullptr, 0},
      {"// help", "Chapter 1: x", 8},
      {"// help.xml", nullptr, 8},
      {"README", "<!DOCTYPE HTML PUBLIC", 64},
      {"README", "<html>", 64},
      {"README", "<?xml version=\"1.0\"?>", 96},
      {"README", "<?xmlx", 0},
      {"README", " <html>", 0},
      {"README", nullptr, 0},
      {"x.txt", "plain", 0},
      {"x.cpp", "<?xml ", 1},  // a known name wins over the first line
      {nullptr, "<html", 64},
  };
  for (const auto &c : cases)
    EXPECT_EQ(detectFileType(c.name, c.firstLine), c.type)
        << (c.name ? c.name : "(null)") << " / " << (c.firstLine ? c.firstLine : "(null)");
}

// The two files become blocks 1 and 2 of the store. The first opens a comment and never closes it,
// so the open state has to travel over several lines; the second has the same marker in a file
// without a type.
const char kSnapshot[] =
    ":snapfile zmt,1.0.7,lprefix=:file:,memory\n\n"
    ":file:\nsrc/main.c\nint main() { /* open\nstill open\n}\n\n"
    ":file:\nnotes.txt\nplain /* text\n\n";

TEST(DetectFileType, TheStoreMarksEveryLineOfTheFile) {
  codePageClasses.init(1252);
  auto store = std::make_unique<TextStore>();
  ASSERT_EQ(store->addText(kSnapshot), 0);
  ASSERT_EQ(store->finish(), 0);
  ASSERT_EQ(store->blockCount(), 3);
  TextBlock *c = store->blockAt(1);
  ASSERT_STREQ(c->fileName(), "src/main.c");
  // The mask drops bit 128, which belongs to the comment carry and not to the type.
  for (int32_t i = c->firstLine; i < c->endLine; i++)
    EXPECT_EQ(*storeLineFlags(store.get(), i) & 0x7F, 1) << i << " " << store->line(i);
  TextBlock *plain = store->blockAt(2);
  for (int32_t i = plain->firstLine; i < plain->endLine; i++)
    EXPECT_EQ(*storeLineFlags(store.get(), i), 0) << i;
}

// ---- colouring

class Colorize : public testing::Test {
 protected:
  // Built once for all tests of the fixture, because colouring a built-in type looks its words up
  // in these global sets.
  static void SetUpTestSuite() { buildKeywordSets(); }
  static void TearDownTestSuite() { freeKeywordSets(); }

  void SetUp() override {
    clearMessageRing();
    // The lambda captures nothing and finds the fixture through owner, which is the flagsOwner set
    // below. It hands out a pointer, not a value, because colouring a line also writes the flag
    // byte of the next one.
    context.lineFlags = [](void *owner, int32_t line) {
      auto *self = static_cast<Colorize *>(owner);
      return &self->flags[static_cast<size_t>(line)];
    };
    context.flagsOwner = this;
  }

  // The codes of the line as line 0 with the flag byte, over a blank row of width cells (or the
  // given row).
  std::string colour(uint8_t flagByte, const std::string &text, std::string row = "",
                     const SyntaxLanguage *language = nullptr) {
    // Entry 1 is left as it was, so a test can prepare it before the call and read the carry from
    // it afterwards.
    flags[0] = flagByte;
    if (row.empty()) row.assign(text.size(), ' ');
    colorizeLine(context, 0, text.c_str(), &row[0], static_cast<int>(row.size()), language);
    return row;
  }

  RenderContext context;
  // Colouring line n may write entry n + 1, so the vector must be longer than the highest line a
  // test colours.
  std::vector<uint8_t> flags = std::vector<uint8_t>(8, 0);
};

TEST_F(Colorize, BuiltInFamilies) {
  struct {
    const char *name;
    uint8_t flags;
    const char *text;
    // One code per cell: b and c for the keyword groups, tags and attributes, G for strings, r for
    // comments, a blank for nothing.
    const char *codes;
  } cases[] = {
      {"#include is one keyword", 1, "#include <x.h> ", "bbbbbbbb       "},
      {"first and second group", 1, "virtual int f; ", "ccccccc bbb    "},
      {"no keyword inside a word", 1, "xint intx _int ", "               "},
      {"one letter is too short in C", 1, "a if ", "  bb "},
      {"block start inside a string", 1, "s = \"/*x*/\"; ", "    GGGGGGG  "},
      {"single quotes", 1, "c = '\"'; int ", "    GGG  bbb "},
      {"line comment ended by block end", 1, "// a */ int ", "rrrrrrr bbb "},
      {"comment then code", 1, "int /* x */ int ", "bbb rrrrrrr bbb "},
      {"no escape character", 1, "\"a\\\" int\" ", "GGGG bbbGG"},
      {"java", 2, "public String s; ", "cccccc bbbbbb    "},
      {"sql ignores case", 3, "SELECT avg -- x ", "cccccc bbb rrrrr"},
      {"sql has no // comments", 3, "a // b ", "       "},
      {"css: one letter words", 4, "a { z } // ", "c   b      "},
      {"css block comment", 4, "/* p */ ", "rrrrrrr "},
      {"javascript", 5, "var f = function ", "ccc     bbbbbbbb "},
      {"jsp: java keywords and tags", 66, "<p> int ", "bbb ccc "},
      {"xml: tags, attributes and strings", 96, "<a href=\"x\"> int ", "bb cccccGGGb     "},
      {"xml: only markup comments", 96, "<!-- c --> // x /* ", "rrrrrrrrrr         "},
      {"tag attributes end at / and ?", 96, "<?x a?> ", "bbb cbb "},
      {"markup comment in html", 69, "<!-- if --> if ", "rrrrrrrrrrr cc "},
      {"flag byte 0: nothing", 0, "int x; // c ", "            "},
      {"bytes of 128 and above are no word characters", 1, "\xe9int ", " bbb "},
  };
  for (const auto &c : cases) EXPECT_EQ(colour(c.flags, c.text), c.codes) << c.name;
}

// Headings in capitals or starting with Chapter get 5, bracketed ones 1, and a double blank ends
// them. The offset is taken off the front: OPTIONS has seven letters, so an offset of 3 leaves
// four cells and an offset of 7 none. The same chapter line is coloured in a row of 110 cells and
// not in one of 100.
TEST_F(Colorize, HelpHeadings) {
  struct {
    const char *text;
    int offset;
    int width;
    std::string codes;
  } cases[] = {
      {"OPTIONS  (ALL) ", 0, 15, "5555555        "},
      // Without a double blank the heading runs to the end of the text, not beyond it.
      {"Chapter 3: Searching ", 0, 110, std::string(21, '5') + std::string(89, ' ')},
      {"[Heading] ", 0, 110, std::string(10, '1') + std::string(100, ' ')},
      {"[HEADING]  X ", 0, 13, "555555555    "},  // the later rule wins
      {"ABC  ", 0, 5, "     "},                  // three capitals are no heading
      {"Chapter 3: Searching ", 0, 100, std::string(100, ' ')},  // ends too near the edge
      {"OPTIONS  (ALL) ", 3, 12, "5555        "},
      {"OPTIONS  (ALL) ", 7, 8, "        "},
      {"plain text ", 0, 11, "           "},
  };
  for (const auto &c : cases) {
    context.horizontalOffset = c.offset;
    EXPECT_EQ(colour(8, c.text, std::string(static_cast<size_t>(c.width), ' ')), c.codes)
        << c.text << " offset " << c.offset;
  }
  // Cells that hold another code keep it, as on every other line.
  context.horizontalOffset = 0;
  const std::string blanks(100, ' ');
  // The text has seven characters, so the heading covers cells 0 to 6, and the T in cell 2
  // survives. The added blanks bring the row to 110 cells, enough room for a heading that runs to
  // the end of its text.
  EXPECT_EQ(colour(8, "[Tab]\tx", "  T     xy" + blanks), "11T1111 xy" + blanks);
}

TEST_F(Colorize, KeepsCodesAlreadyInTheRowAndFollowsTheOffset) {
  // The first int falls on cells that are already taken and leaves no mark; the second finds
  // blanks at cells 7 to 9.
  EXPECT_EQ(colour(1, "int a; int ", "Tf_        "), "Tf_    bbb ");
  // Cells past the end of the line stay blank.
  EXPECT_EQ(colour(1, "int", "     "), "bbb  ");
  context.horizontalOffset = 4;
  // The word starts at text cell 4, which is row cell 0 at this offset.
  EXPECT_EQ(colour(1, "a = int x; ", "       "), "bbb    ");
  // Too far right for the scratch row: nothing is merged.
  context.horizontalOffset = 4090;
  // The word sits at text cells 4090 to 4092, so it would land in row cells 0 to 2 if the merge
  // took place.
  EXPECT_EQ(colour(1, std::string(4089, ' ') + " int", "      "), "      ");
}

TEST_F(Colorize, OpenBlockCommentCarriesIntoTheNextLine) {
  flags[1] = 1;
  EXPECT_EQ(colour(1, "a /* b "), "  rrrrr");
  // The carry adds its bit and leaves the type of the next line as it was.
  EXPECT_EQ(flags[1], 1 | 128);
  std::string row(9, ' ');
  colorizeLine(context, 1, "c */ int ", &row[0], 9, nullptr);
  EXPECT_EQ(row, "rrrr bbb ");
  EXPECT_EQ(flags[2], 0);
  // A closed comment clears the carry.
  flags[1] = 1 | 128;
  colour(1, "/* a */ ");
  EXPECT_EQ(flags[1], 1);
  // A line comment does not carry.
  colour(1, "// /* ");
  EXPECT_EQ(flags[1] & 128, 0);
  // The filtered view leaves the next entry alone.
  context.filteredView = 1;
  colour(1, "/* ");
  EXPECT_EQ(flags[1] & 128, 0);
}

TEST_F(Colorize, CarryOfTheLastLineGoesToTheSpareWord) {
  codePageClasses.init(1252);
  auto store = std::make_unique<TextStore>();
  ASSERT_EQ(store->addText(kSnapshot), 0);
  ASSERT_EQ(store->finish(), 0);
  RenderContext view;
  view.lineFlags = storeLineFlags;
  view.flagsOwner = store.get();
  TextBlock *c = store->blockAt(1);
  std::vector<std::string> rows;
  // The order matters: each call leaves its carry in the store, where the next call finds it.
  for (int32_t i = c->firstLine; i < c->endLine; i++) {
    std::string row(12, ' ');
    colorizeLine(view, i, store->line(i), &row[0], 12, nullptr);
    rows.push_back(row);
  }
  // The comment opens at cell 13, outside this row of 12 cells, and still carries into the next
  // line. The scan therefore covers the whole line, not just the visible part.
  EXPECT_EQ(rows[2], "bbb         ");  // int main() { /* open
  EXPECT_EQ(rows[3], "rrrrrrrrrrr ");    // still open
  int32_t last = store->lineCount() - 1;
  // No line follows the last one, so its carry goes to this spare entry. It is cleared first so
  // that the bit found at the end comes from the calls below.
  store->spareFlags[1] = 0;
  std::string row(8, ' ');
  colorizeLine(view, last, "/* x ", &row[0], 8, nullptr);  // the line's byte is 0: not coloured
  // The pointer leads into the store, so setting the byte through it gives the line type 1 for the
  // second call.
  uint8_t *byte = storeLineFlags(store.get(), last);
  *byte = 1;
  colorizeLine(view, last, "/* x ", &row[0], 8, nullptr);
  EXPECT_EQ(store->spareFlags[1] & 128, 128u);
}

TEST_F(Colorize, ConfiguredLanguage) {
  auto list = std::make_unique<LanguageList>();
  char text[] =
      "<Language name=\"mini\" ext=\"mi\" commentLine=\"#\" commentStart=\"{\" commentEnd=\"}\">\n"
      "<Keywords name=\"keys1\">begin end</Keywords>\n"
      "<Keywords name=\"keys6\">&lt; ==</Keywords>\n"
      "</Language>\n";
  char *cursor = text;
  char *error = nullptr;
  ASSERT_EQ(list->parseLanguage(&cursor, &error), 0);
  ASSERT_EQ(list->count, 1);
  // Words from keys1 get i and those from keys6 get c. In the first line below, == is found
  // although it touches x and 1: symbols need no word boundary, while begin inside xbegin is
  // passed over.
  const SyntaxLanguage *mini = list->languages[0];
  // The language's markers replace the built-in ones; a flag byte of 0 does not matter.
  EXPECT_EQ(colour(0, "begin x==1 { end } # end ", "", mini),
            "iiiii  cc  rrrrrrr rrrrrr");
  // The entity in the keyword list is held as a plain "<". The two slashes are no comment marker
  // in this language, so the rest stays blank.
  EXPECT_EQ(colour(0, "<a // x ", "", mini), "c       ");
  EXPECT_EQ(colour(0, "xbegin endx ", "", mini), "            ");

  // Empty markers never match; extends="xml" brings the markup ones and the tags.
  char xmlText[] =
      "<Language name=\"x\" ext=\"xx\" extends=\"xml\">\n"
      "<Keywords name=\"instre\">item</Keywords>\n"
      "</Language>\n";
  // The second language goes into the same list and is found at index 1.
  cursor = xmlText;
  ASSERT_EQ(list->parseLanguage(&cursor, &error), 0);
  EXPECT_EQ(colour(0, "<item a> <!-- x --> item ", "", list->languages[1]),
            "bbbbb cb rrrrrrrrrr bbbb ");
}

// ---- keyword sets and word tests

TEST(KeywordSets, HoldTheListsWithTheirCaseRules) {
  // The sets are built here again, as the Colorize fixture frees them when its tests end.
  buildKeywordSets();
  struct {
    int set;
    const char *word;
    bool held;
  } cases[] = {
      {1, "virtual", true},   {1, "Virtual", false},   {2, "#undef", true},   {2, "int", true},
      {3, "threadsafe", true}, {4, "Win32Process", true}, {4, "string", false}, {5, "SeLeCt", true},
      {5, "force", true},     {6, "FOREIGN", true},    {6, "lenght", true},    {7, "BlockQuote", true},
      {8, "Z", true},         {8, "select", true},     {9, "prototype", true}, {9, "True", false},
      {10, "onUnload", true},  {10, "onunload", false},  {10, "function", true},
  };
  for (const auto &c : cases) {
    int n = static_cast<int>(strlen(c.word));
    // The result is the word's length when the set holds it and 0 otherwise. Sets 1, 9 and 10 turn
    // down a word in the wrong case, while 5, 6 and 7 accept SeLeCt, FOREIGN and BlockQuote.
    EXPECT_EQ(wordInSet(c.word, n, keywordSets[c.set]), c.held ? n : 0) << c.set << " " << c.word;
  }
  // Duplicates in a list stay one entry.
  EXPECT_EQ(keywordSets[1]->size(), 12);
  EXPECT_EQ(keywordSets[2]->size(), 44);
  EXPECT_EQ(keywordSets[3]->size(), 48);
  EXPECT_EQ(keywordSets[4]->size(), 173);
  EXPECT_EQ(keywordSets[7]->size(), 34);
  EXPECT_EQ(keywordSets[10]->size(), 123);
  freeKeywordSets();
  for (KeyMap *set : keywordSets) EXPECT_EQ(set, nullptr);
  // A null set counts as holding nothing, so a lookup after the sets are freed finds no word and
  // does not fail.
  EXPECT_EQ(wordInSet("int", 3, nullptr), 0);
}

TEST(KeywordSets, TakeWordAndMatchWordList) {
  clearMessageRing();
  char word[80];
  struct {
    const char *text;
    int minLength;
    int length;
    const char *word;
  } cases[] = {
      {"#define X", 2, 7, "#define"}, {"int(", 2, 3, "int"}, {"a b", 2, 0, "a"},
      {"a b", 1, 1, "a"},             {"(x", 1, 2, "(x"}, {"((", 1, 1, "("},     {"", 1, 0, ""},
  };
  for (const auto &c : cases) {
    // The first character is taken whatever it is, then word characters follow, which is how
    // "#define" and "(x" come out whole. A word below the minimum length returns 0 but is still
    // copied, as "a" with a minimum of 2 shows.
    EXPECT_EQ(takeWord(c.text, c.minLength, word, sizeof word), c.length) << c.text;
    EXPECT_STREQ(word, c.word) << c.text;
  }
  std::string long39(39, 'w'), long40(40, 'w');
  // 39 characters are the most a word may have; one more gives 0, not a shortened word.
  EXPECT_EQ(takeWord(long39.c_str(), 1, word, sizeof word), 39);
  EXPECT_EQ(takeWord(long40.c_str(), 1, word, sizeof word), 0);
  char small[79];
  // A buffer below 80 bytes is refused with a message, however short the word.
  EXPECT_EQ(takeWord("int", 1, small, sizeof small), 0);
  EXPECT_TRUE(logged("int. #12292351"));

  const char *const words[] = {"int", "interface", "Select", nullptr};
  // "int" comes first in the list and starts the text too, but a match must end where the word
  // ends, so the longer entry wins with 9. The same rule gives "integer" no match.
  EXPECT_EQ(matchWordList("interface x", words, 1, 1), 9);
  EXPECT_EQ(matchWordList("int;", words, 1, 1), 3);
  EXPECT_EQ(matchWordList("integer", words, 1, 1), 0);
  EXPECT_EQ(matchWordList("SELECT *", words, 1, 1), 0);
  // With the third argument at 0 case is ignored, and SELECT finds Select.
  EXPECT_EQ(matchWordList("SELECT *", words, 0, 1), 6);
  // The last argument is the least length that counts, and int has three characters.
  EXPECT_EQ(matchWordList("int", words, 1, 4), 0);
  std::string word31 = "int" + std::string(28, 'x');
  const char *const longWords[] = {word31.c_str(), nullptr};
  // 3 + 28 makes a word of 31 characters, which is not matched although the list holds it exactly.
  EXPECT_EQ(matchWordList(word31.c_str(), longWords, 1, 1), 0);
}

}  // namespace
