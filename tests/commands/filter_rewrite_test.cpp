/*
 * Runs single lines through rewriteLine, which takes a list of option words and performs
 * replacements, conversions, highlighting and column forms. The line is passed in the global
 * sharedLine and changed in place, with one attribute character per text character in sharedAttrs.
 * The fixture's rewrite() loads both, makes the call and returns its result, after which a test
 * reads the two buffers. Option words can also change toolSettings, runChar and maskNotChar, so
 * these have to be put back. The last tests call the word and pattern helpers directly.
 */
#include "commands/filter_rewrite.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/color_markup.h"
#include "base/tool_settings.h"
#include "commands/text_filter.h"
#include "files/file_set.h"
#include "files/general_options.h"
#include "files/tree_walk.h"
#include "support/message_capture.h"

using testsupport::MessageCapture;
using Strings = std::vector<std::string>;

namespace {

class Rewrite : public testing::Test {
 protected:
  Rewrite() : saved(toolSettings) {}
  ~Rewrite() override {
    // Words such as -uform change these globals, and a later test would then no longer recognise
    // "$col1".
    toolSettings = saved;
    runChar = '$';
    maskNotChar = '!';
  }
  // Rewrites the line with the words; gives rewriteLine's result.
  int rewrite(const Strings &words, const std::string &line, int *changes = nullptr) {
    std::vector<const char *> pointers;
    // The pointers refer to the strings in words, which outlive the call.
    for (const std::string &w : words) pointers.push_back(w.c_str());
    snprintf(sharedLine, sizeof sharedLine, "%s", line.c_str());
    fillLineAttributes(0);
    int local = 0;
    // The last two arguments are what $line and $count stand for, so forms in the tests print 7
    // and 3.
    return rewriteLine(pointers.data(), 0, (int)pointers.size(), changes ? changes : &local, 7, 3);
  }
  static std::string attrs() { return std::string(sharedAttrs); }
  ToolSettings saved;
};

struct RewriteCase {
  Strings words;
  const char *input;
  const char *expected;
  const char *attributes;  // null: not checked
};

TEST_F(Rewrite, LinesAreRewritten) {
  // The first character after -rep is the delimiter, so "/b/xyz/" turns abc into axyzc, with 'a'
  // as the attribute of the three new characters. A star reaches to the next match of what follows
  // it: "_*X_D_" hits aaXbbX twice and gives DD. -lsrep and -lerep replace only at the start or
  // end of the line. A failed -where holds back -rep but not -toupper, and -within b* confines the
  // replacement to the part from b on.
  const RewriteCase cases[] = {
      {{"-rep", "_a_b_"}, "aXa", "bXb", "a a"},
      {{"-lsrep", "_a_b_"}, "XaXa", "XaXa", nullptr},
      {{"-lsrep", "_a_b_"}, "aXa", "bXa", nullptr},
      {{"-lerep", "_a_b_"}, "aXa", "aXb", nullptr},
      {{"-rep", "_*X_D_"}, "aaXbbX", "DD", "aa"},
      {{"-rep", "/b/xyz/"}, "abc", "axyzc", " aaa "},
      {{"-where", "zzz", "-rep", "_a_b_"}, "aXa", "aXa", nullptr},
      {{"-where", "zzz", "-toupper"}, "aXa", "AXA", nullptr},
      {{"-where", "X", "-rep", "_a_b_"}, "aXa", "bXb", "aia"},
      {{"-tolower"}, "AbC", "abc", nullptr},
      {{"-sep", ",", "-form", "$col2,$col1"}, "a,b", "b,a", "   "},
      {{"-blocksep", ",", "-form", "$col1|$col2"}, ",,a,,b", "a|b", nullptr},
      {{"-sep", ",", "-form", "[$col9]"}, "a,b", "[]", nullptr},
      {{"-form", "[$5col1]"}, "ab", "[   ab]", nullptr},
      {{"-form", "[$-5qcol1]"}, "ab", "[\"ab   \"]", nullptr},
      {{"-sep", ";", "-form", "$line/$count $col(start:k) $ x"}, "a;kk;b", "7/3 kk $ x", nullptr},
      {{"-sep", ",", "-form", "$(col1+col2) $(col1+line)"}, "3,4", "34 10", nullptr},
      {{"-tabform", "$col2"}, "a\tb", "b", nullptr},
      {{"-within", "b*", "-rep", "_x_y_"}, "axbx", "axby", "  ta"},
      {{"-encode-perc"}, "a b", "a%20b", nullptr},
      {{"-decode-perc"}, "a%41", "aA", nullptr},
      {{"-noop", "x", "-+y", "-rep", "_a_b_"}, "a", "b", nullptr},
  };
  // In forms, a width of 5 aligns right and -5 left, and q puts the quotes around the padded text.
  // -blocksep treats a run of separators as one and ignores leading ones, and a missing column is
  // empty. $col(start:k) picks the column that begins with k. In $(...) two columns are joined as
  // text, so 3 and 4 give 34, whereas a column plus line is a sum: 3 + 7 = 10.
  for (const RewriteCase &c : cases) {
    int changes = 0;
    EXPECT_EQ(rewrite(c.words, c.input, &changes), 0) << c.words[0] << " " << c.input;
    EXPECT_STREQ(sharedLine, c.expected) << c.words[0] << " " << c.input;
    if (c.attributes) {
      EXPECT_EQ(attrs(), c.attributes) << c.words[0] << " " << c.input;
    }
  }
}

TEST_F(Rewrite, ReplacementsAreCounted) {
  int changes = 0;
  EXPECT_EQ(rewrite({"-rep", "_a_b_"}, "aXa", &changes), 0);
  EXPECT_EQ(changes, 2);
  changes = 0;
  // A form counts as one change for the line.
  EXPECT_EQ(rewrite({"-sep", ",", "-form", "$col1"}, "a,b", &changes), 0);
  EXPECT_EQ(changes, 1);
}

TEST_F(Rewrite, EscapedStarStaysLiteral) {
  // With slashPatterns on, \* stands for a real star and just "a*" is replaced. With it off, the
  // star is a wildcard that takes the rest of the line, so the b goes too.
  toolSettings.slashPatterns = 1;
  EXPECT_EQ(rewrite({"-rep", "_a\\*_D_"}, "xa*b"), 0);
  EXPECT_STREQ(sharedLine, "xDb");
  toolSettings.slashPatterns = 0;
  EXPECT_EQ(rewrite({"-rep", "_a*_D_"}, "xa*b"), 0);
  EXPECT_STREQ(sharedLine, "xD");
}

TEST_F(Rewrite, HighlightUsesTheNamedColour) {
  EXPECT_EQ(rewrite({"-high", "red", "b"}, "abcb"), 0);
  const char red = colorNameToCode("red", 'i');
  // The colour code itself is stored as the attribute of the two matching characters.
  EXPECT_EQ(attrs(), std::string(" ") + red + " " + red);
}

TEST_F(Rewrite, CodePageConversion) {
  const std::string line = "a\xe4\xfc";
  EXPECT_EQ(rewrite({"-ansitodos"}, line), 0);
  // The expected bytes come from the conversion functions themselves, so this checks that they are
  // applied to each character, not what the tables contain.
  std::string expected = "a";
  expected += (char)ansiToDosChar(0xe4);
  expected += (char)ansiToDosChar(0xfc);
  EXPECT_EQ(std::string(sharedLine), expected);
  EXPECT_EQ(rewrite({"-dostoansi"}, expected), 0);
  std::string back = "a";
  // Without the cast a byte above 127 would arrive as a negative number where char is signed.
  back += (char)dosToAnsiChar((uint8_t)expected[1]);
  back += (char)dosToAnsiChar((uint8_t)expected[2]);
  EXPECT_EQ(std::string(sharedLine), back);
}

struct ErrorCase {
  Strings words;
  const char *message;
};

TEST_F(Rewrite, Errors) {
  const ErrorCase cases[] = {
      {{"-rep", "_*_D_"}, "wrong source pattern. try \\* or option -literal to replace *"},
      {{"-rep", "_a_b"}, "illegal replacement string \"_a_b\""},
      {{"-rep", "__b_"}, "source pattern is empty"},
      {{"-rep", "_a_b_c"}, "wrong replacement string syntax \"_a_b_c\"|if \"_\" is the delimiter then \"c\" is unexpected."},
      {{"-rep"}, "-rep must be followed by a pattern"},
      {{"-within", "a", "-x", "_a_b_"}, "missing -replace after -within"},
      {{"-within", "a"}, "missing arguments after -within"},
      {{"-where"}, "missing argument after -where"},
      {{"-form"}, "-form must be followed by $col1 etc., e.g. -form \"$col2 $col5\""},
      {{"-form", "$(col1"}, "missing ')' on expression: (col1"},
      {{"-form", "$(col1*2)"}, "cannot evaluate: col1*2 (rc=6)"},
      {{"-sep", ",", "-form", "$(line+col1)"}, "not a number: x"},
  };
  for (const ErrorCase &c : cases) {
    // A new capture per case keeps an earlier message from satisfying a later check.
    MessageCapture messages;
    EXPECT_EQ(rewrite(c.words, "x,y"), 9) << c.words[0];
    EXPECT_TRUE(messages.has(c.message)) << c.words[0] << ": " << messages.joined();
  }
}

TEST_F(Rewrite, ReplacementPastTheLineSizeFails) {
  MessageCapture messages;
  // 500 matches of ten characters would give 5000, more than the line holds. A replacement fails
  // here, whereas a form that is too long is cut and still returns 0.
  EXPECT_EQ(rewrite({"-rep", "_a_bbbbbbbbbb_"}, std::string(500, 'a')), 9);
  EXPECT_TRUE(messages.has("buffer overflow during replace"));
}

TEST_F(Rewrite, LongFormIsCutAtTheLineSize) {
  std::string form;
  for (int i = 0; i < 20; i++) form += "$col1";
  EXPECT_EQ(rewrite({"-form", form}, std::string(300, 'z')), 0);
  // 20 columns of 300 characters make 6000, of which 4096 are kept.
  EXPECT_EQ(strlen(sharedLine), 4096u);
}

TEST_F(Rewrite, HugeWidthsPrecisionsAndColumnNumbersStopAtTheLineSize) {
  struct Case {
    const char *form;
    std::string expected;
  } cases[] = {
      {"[$.3000000000col1]", "[abc]"},
      {"[$.2col1]", "[ab]"},
      {"$99999999999col1", std::string(4093, ' ') + "abc"},
      {"$-99999999999col1|", "abc" + std::string(4093, ' ')},
      {"[$col99999999999]", "[]"},
      {"[$(col99999999999)]", "[]"},
      {"[$.99999999999(col1)]", "[abc]"},
      {"$(99999999999999999999+99999999999999999999-line)", std::to_string((int)(LLONG_MAX - 7))},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(rewrite({"-form", c.form}, "abc"), 0) << c.form;
    EXPECT_EQ(std::string(sharedLine), c.expected.substr(0, 4096)) << c.form;
  }
}

TEST(PatternWords, WordForms) {
  ToolSettings saved = toolSettings;
  toolSettings.slashPatterns = 0;
  // A longer word matches if it begins with the option, but the dash is required. An s before or
  // after the name also switches slashPatterns on, and a leading u changes the two special
  // characters.
  EXPECT_TRUE(matchPatOption("-rep", "-rep"));
  EXPECT_TRUE(matchPatOption("-replace", "-rep"));
  EXPECT_FALSE(matchPatOption("-lsrep", "-rep"));
  EXPECT_FALSE(matchPatOption("rep", "rep"));
  EXPECT_EQ(toolSettings.slashPatterns, 0);
  EXPECT_TRUE(matchPatOption("-sre", "-re"));
  EXPECT_EQ(toolSettings.slashPatterns, 1);
  // Cleared again so that the trailing s has to set it by itself.
  toolSettings.slashPatterns = 0;
  EXPECT_TRUE(matchPatOption("-reps", "-rep"));
  EXPECT_EQ(toolSettings.slashPatterns, 1);
  EXPECT_TRUE(matchPatOption("-uform", "-form"));
  EXPECT_EQ(runChar, '#');
  EXPECT_EQ(maskNotChar, ':');
  // There is no fixture here, so the globals are restored by hand. EXPECT does not leave the
  // function on failure, so these lines are reached.
  runChar = '$';
  maskNotChar = '!';
  toolSettings = saved;
}

TEST(PatternWords, PreparePattern) {
  char buffer[8];
  bool fromStart = false, toEnd = false, anyStar = false;
  int length = -1;
  EXPECT_EQ(preparePattern(buffer, sizeof buffer, "*ab*", &length, &fromStart, &toEnd, &anyStar),
            0);
  EXPECT_STREQ(buffer, "ab");
  EXPECT_TRUE(fromStart);
  EXPECT_TRUE(toEnd);
  MessageCapture messages;
  // The length is passed by address, so it is set back to -1 before the second call. Ten
  // characters cannot fit into the 8 bytes of the buffer, and the call must refuse them instead of
  // cutting the pattern.
  length = -1;
  EXPECT_EQ(preparePattern(buffer, sizeof buffer, "abcdefghij", &length, &fromStart, &toEnd,
                           &anyStar),
            9);
  EXPECT_TRUE(messages.has("buffer overflow: pattern too large: \"abcdefghij\""));
}

TEST(PatternWords, ExplainStopsTheWalk) {
  MessageCapture messages;
  EXPECT_EQ(explainPatternError("unexpected command", "a\"b", nullptr, 0), 9);
  EXPECT_TRUE(messages.has("unexpected command: a\"b|use -text ... or -binary ...|"));
  EXPECT_TRUE(messages.has("surround your expression by two double quotes"));
  EXPECT_EQ(walkAbort.load(), 1);
  // Left at 1, this global would carry the abort over into later tests.
  walkAbort = 0;
}

}  // namespace
