/*
 * Checks how colour codes, attribute letters, colour names, configuration text and markup turn
 * into output, mostly by capturing standard output in HTML mode and comparing the font tags. The
 * tests share one fixture that saves the global colour settings, sets a known start state and puts
 * the old values back afterwards. Expected results sit in tables that are run from top to bottom.
 * In the tag test the rows build on each other, because the current colour carries over from one
 * call to the next. The last test turns HTML mode off and drives the console setup through
 * environment variables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/color_markup.h"
#include "base/messages.h"
#include "base/progress.h"
#include "files/file_set.h"
#include "files/general_options.h"
#include "support/environment.h"

namespace {

void setEnv(const char *name, const char *value) { testsupport::setEnvironment(name, value); }

// The colour settings are globals: each test starts from the start values and puts the old
// ones back. HTML mode makes the colours visible on standard output.
class ColorOutput : public testing::Test {
 protected:
  // The old values are read before the first assignment, since TearDown relies on them. A test may
  // then change these settings freely without restoring them itself.
  void SetUp() override {
    savedOn = colorsOn;
    savedHelp = helpColors;
    savedHtml = htmlMode;
    savedUpper = upperCaseBase;
    savedLower = lowerCaseBase;
    savedCodes = colorCodes;
    colorsOn = 1;
    helpColors = 1;
    upperCaseBase = 1;
    lowerCaseBase = 0;
    colorCodes = ColorCodes();
    html(1);
  }
  // html runs first, while the settings the test ended with still hold, so a colour the test left
  // on is ended in the mode that began it.
  void TearDown() override {
    html(savedHtml);
    colorsOn = savedOn;
    helpColors = savedHelp;
    upperCaseBase = savedUpper;
    lowerCaseBase = savedLower;
    colorCodes = savedCodes;
  }
  // Switches the mode with the default colour in place, so no tag is left open.
  static void html(uint8_t on) {
    // The capture swallows whatever the switch back to the default colour prints, such as a
    // closing tag. Google Test allows one standard output capture at a time, so html must not be
    // called while a test is capturing.
    testing::internal::CaptureStdout();
    setTextColor(-1);
    htmlMode = on;
    testing::internal::GetCapturedStdout();
  }
  uint8_t savedOn = 0, savedHelp = 0, savedHtml = 0;
  int32_t savedUpper = 0, savedLower = 0;
  ColorCodes savedCodes;
};

// Each row starts from the colour the row before has set. A change closes the old tags before it
// opens new ones, with font inside b, and going from 1 to 19 closes and reopens b although both
// codes use it.
TEST_F(ColorOutput, HtmlTagsOfTheColourCodes) {
  struct Step { int code; const char *out; };
  const Step steps[] = {
      {5, "<font color=\"00FF00\">"},
      {5, ""},  // the same code again prints nothing
      {2, "</font><font color=\"990000\">"},
      {14, "</font><font color=\"999999\">"},
      {15, "</font><font color=\"FFFFFF\">"},
      {1, "</font><b><font color=\"000000\">"},
      {19, "</font></b><b><font color=\"FF0000\">"},
      {-1, "</font></b>"},
      {-1, ""},
      {0, "<font color=\"000000\">"},
      {-1, "</font>"},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.code);
    // One capture for each step ties the tags to a single call, so a tag printed too early or too
    // late shows up in the right row.
    testing::internal::CaptureStdout();
    setTextColor(s.code);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), s.out);
  }
}

// The upper four bits of the saved value are the background and pass through, while the lower four
// are replaced. With 0x1F and code 3 the 0x10 stays and bright red puts in 0xC, which gives 0x1C.
TEST_F(ColorOutput, ConsoleAttributesKeepTheBackground) {
  struct Case { int code; uint16_t saved, attributes; };
  const Case cases[] = {
      {3, 0x1F, 0x1C},   // bright red on blue
      {0, 0x1F, 0x17},   // normal: white
      {9, 0x70, 0x79},   // bright blue on white
      {12, 0x07, 0x03},  // cyan
      {-1, 0x1F, 0x1F},  // back to the saved attributes
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(consoleAttributesFor(c.code, c.saved), c.attributes);
  }
}

TEST_F(ColorOutput, AttributedTextInRunsWithEscapes) {
  testing::internal::CaptureStdout();
  // Neighbours with the same attribute share one pair of tags: f covers the a, and the three e
  // cover the rest, whose special characters come out as entities. The last argument 1 adds the
  // line end, which the calls with 0 do not print.
  printAttributed("a<b&", "feee", 1);
  printAttributed("plain", "ff", 0);  // attributes too short: no colours at all
  // A blank as attribute means the default colour, so the tags close before the space and open
  // again for y although both letters have R.
  printAttributed("x y", "R R", 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "<font color=\"FF00FF\">a</font><font color=\"FF0000\">&lt;b&amp;</font>\n"
            "plain"
            "<font color=\"FF0000\">x</font> <font color=\"FF0000\">y</font>");
}

// For the letters of real colours the base value of their case is added: with the bases 0 and 1, r
// gives 2 and R gives 3. A blank and unknown letters such as A and z give -1, the default colour.
TEST_F(ColorOutput, AttributeLetters) {
  struct Case { char letter; int color; };
  const Case cases[] = {
      {'b', 8},  {'c', 12}, {'g', 4},  {'m', 10}, {'r', 2},  {'v', 14}, {'y', 6},
      {'B', 9},  {'R', 3},  {'V', 15}, {'a', 7},  {'e', 3},  {'f', 11}, {'h', 5},
      {'i', 5},  {'l', 12}, {'p', 9},  {'t', 9},  {'w', 11}, {'x', 11}, {' ', -1},
      {'A', -1}, {'z', -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.letter);
    EXPECT_EQ(attrLetterToColor(c.letter), c.color);
  }
  // Swapping the bases swaps the results, so r is now 2 + 1 and R is 2 + 0.
  lowerCaseBase = 1;
  upperCaseBase = 0;
  EXPECT_EQ(attrLetterToColor('r'), 3);
  EXPECT_EQ(attrLetterToColor('R'), 2);
}

// A colour name passes the case of its first letter on to the result, so red gives r and Red gives
// R. WARN still gives a small w, and def and Default both give a blank.
TEST_F(ColorOutput, ColourNames) {
  struct Case { const char *name; char letter; };
  const Case cases[] = {
      {"red", 'r'},  {"Red", 'R'},     {"GREEN", 'G'},  {"magenta", 'm'}, {"def", ' '},
      {"Default", ' '}, {"white", 'v'}, {"White", 'V'}, {"err", 'e'},     {"WARN", 'w'},
      {"head", 'h'}, {"examp", 'x'},   {"file", 'f'},   {"hit", 'i'},     {"rep", 'a'},
      {"pre", 'p'},  {"time", 't'},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // No row expects the question mark, so a name that is not recognised cannot pass by accident.
    EXPECT_EQ(colorNameToCode(c.name, '?'), c.letter);
  }
  // Unknown names give the default letter, and the first one of the run a warning.
  testing::internal::CaptureStderr();
  // Both lookups run in one capture, so the expected text also proves that orange adds no second
  // warning.
  EXPECT_EQ(colorNameToCode("purple", 'f'), 'f');
  EXPECT_EQ(colorNameToCode("orange", 'x'), 'x');
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "warn : unsupported color name: purple (try \"zmt help color\")\n");
}

TEST_F(ColorOutput, ParseColorConfig) {
  // After the text and the colour switch before the call come the expected results. Where the text
  // names no other value, head stays 5, file 11, err 3 and time 9.
  struct Case {
    const char *text;
    uint8_t onBefore;
    uint8_t on, help;
    int32_t head, file, err, time;
    int32_t lower, upper;
  };
  const Case cases[] = {
      {"off", 1, 0, 0, 5, 11, 3, 9, 0, 1},
      {"off theme:white", 1, 1, 0, 4, 11, 3, 8, 0, 1},  // a theme word turns colours back on
      {"on", 0, 1, 1, 5, 11, 3, 9, 0, 1},
      {"theme:black,file:3", 0, 1, 1, 5, 3, 3, 9, 1, 1},
      {"bright dark", 0, 1, 1, 5, 11, 3, 9, 1, 0},
      {"head:x", 0, 0, 1, 5, 11, 3, 9, 0, 1},  // no number: no word
      {"err:12,time:0,head:7", 0, 1, 1, 7, 11, 12, 0, 0, 1},
      {"theme:white head:2", 0, 1, 1, 2, 11, 3, 8, 0, 1},  // colour words win over the theme
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // The parser changes just the settings its text names, so all of them are put back before each
    // row. Otherwise a value from the row before could pass for a result of this one.
    colorsOn = c.onBefore;
    helpColors = 1;
    colorCodes = ColorCodes();
    lowerCaseBase = 0;
    upperCaseBase = 1;
    parseColorConfig(c.text);
    EXPECT_EQ(colorsOn, c.on);
    EXPECT_EQ(helpColors, c.help);
    EXPECT_EQ(colorCodes.head, c.head);
    EXPECT_EQ(colorCodes.file, c.file);
    EXPECT_EQ(colorCodes.err, c.err);
    EXPECT_EQ(colorCodes.time, c.time);
    EXPECT_EQ(lowerCaseBase, c.lower);
    EXPECT_EQ(upperCaseBase, c.upper);
  }
}

// A $ or # at the start of a line colours it up to the line end, and doubling the character prints
// it as such. A colour still on at the end of the text is closed by the call, so the rows do not
// affect each other. Unknown brackets stay as text.
TEST_F(ColorOutput, Markup) {
  struct Case { const char *markup; const char *html; };
  const Case cases[] = {
      {"$head line\nnext", "<font color=\"00FF00\">head line</font>\nnext"},
      {"#example\nplain", "<font color=\"FF00FF\">example</font>\nplain"},
      {"<time>t\nu<def>v", "<font color=\"0000FF\">t\nu</font>v"},  // tags hold past a line end
      {"$$5 and ##3 \\* x", "$5 and #3 * x"},
      {"<file>a.txt<def> ok", "<font color=\"FF00FF\">a.txt</font> ok"},
      {"<head>h<prefix>p<examp>x<hit>i", "<font color=\"00FF00\">h</font><font color=\"0000FF\">p"
                                         "</font><font color=\"FF00FF\">x</font><font color=\""
                                         "00FF00\">i</font>"},
      {"<rep>r<err>e<warn>w", "<font color=\"FFFF00\">r</font><font color=\"FF0000\">e</font>"
                              "<font color=\"FF00FF\">w</font>"},
      {"[Red]x[def]y[red]z", "<font color=\"FF0000\">x</font>y<font color=\"990000\">z</font>"},
      {"[YELLOW]y", "<font color=\"FFFF00\">y</font>"},
      {"[[a]] <wild><sla><exp>", "[a] *\\set"},
      {"a[LF]b[CR]", "a\nb\r"},
      {"a<b [x]", "a&lt;b [x]"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.markup);
    testing::internal::CaptureStdout();
    // The markup goes in as an argument, which shows that tags are also found in text that the
    // format has filled in.
    printMarkup("%s", c.markup);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.html);
  }
}

TEST_F(ColorOutput, PatternCharactersFollowTheOptions) {
  char savedNot = maskNotChar, savedRun = runChar;
  testing::internal::CaptureStdout();
  // The two characters are looked up at each call, so the same tags print ! and $ here and : and #
  // after the change. The fixture does not save these globals, so the test restores them itself.
  printMarkup("<not>.bak <run>1|");
  maskNotChar = ':';
  runChar = '#';
  printMarkup("<not>.bak <run>1");
  maskNotChar = savedNot;
  runChar = savedRun;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "!.bak $1|:.bak #1");
}

TEST_F(ColorOutput, HelpTagSwitchesColoursOnOnlyWhenAllowed) {
  testing::internal::CaptureStdout();
  colorsOn = 0;
  // With helpColors at 1 the tag turns the colours on; with 0 it leaves them off. The tag itself
  // prints nothing either way, so x is the whole output.
  printMarkup("<help>");
  EXPECT_EQ(colorsOn, 1);
  colorsOn = 0;
  helpColors = 0;
  printMarkup("<help>x");
  EXPECT_EQ(colorsOn, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "x");
}

TEST_F(ColorOutput, HelpLayout) {
  testing::internal::CaptureStdout();
  // The first, the deep and the plain line gain three blanks, so "deep line" moves from column 6
  // to 9, and the empty line stays empty. In the option line just -x is coloured. The plain line,
  // with no dash after its first word, is coloured whole, its own indent included.
  printHelp("Usage\n  -x  - does x\n\n      deep line\n  plain %s\n", "head");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "   <font color=\"FF00FF\">Usage</font>\n"
            "      <font color=\"00FF00\">-x</font>  - does x\n"
            "\n"
            "         deep line\n"
            "   <font color=\"00FF00\">  plain head</font>\n");
}

TEST_F(ColorOutput, ConsoleSetupReadsTheEnvironment) {
  int32_t savedWidth = consoleWidth;
  uint8_t savedFixed = consoleWidthFixed;
  ProgressLine savedLine = progressLine;
  consoleWidth = 0;
  consoleWidthFixed = 0;
  html(0);

  setEnv("ZMT_CONFIG", "x columns:100");
  setEnv("ZMT_COLORS", "theme:white");
  consoleSetup();
  // Of the 100 columns asked for, 98 are usable, and the progress line takes one less, 97.
  EXPECT_EQ(consoleColumns(), 98);
  EXPECT_EQ(progressLine.lineWidth, 97);
  EXPECT_EQ(colorCodes.head, 4);
  // The test programs write to no console: colours end up off.
  EXPECT_EQ(colorsOn, 0);
  EXPECT_EQ(helpColors, 0);
  EXPECT_EQ(consolePresent, 0);

  // Without this reset the width of the first setup would still be there, and the check could not
  // tell whether 39 was ignored.
  consoleWidth = 0;
  consoleWidthFixed = 0;
  setEnv("ZMT_CONFIG", "columns:39");
  setEnv("ZMT_COLORS", nullptr);
  consoleSetup();
  EXPECT_EQ(consoleWidth, 0) << "fewer than 40 columns are ignored";

  setEnv("ZMT_CONFIG", nullptr);
  // These values lie outside the fixture and are put back by hand, while the colour settings that
  // consoleSetup changed are left to TearDown.
  consoleWidth = savedWidth;
  consoleWidthFixed = savedFixed;
  progressLine = savedLine;
}

}  // namespace
