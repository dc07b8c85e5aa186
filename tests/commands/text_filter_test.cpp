/*
 * Drives the line filter from its option words to the lines, attributes, files and messages it
 * produces. A fixture test first calls prescan(), which parses words into the global
 * filterOptions, then run() for chained lines or runFile() for a file, and reads the outcome
 * through out() and attrs() or from the file itself. Options, unique-line memory, toolSettings and
 * the command chain are globals, so the fixture resets them, and a test that prescans again
 * assigns fresh FilterOptions first. What an option stores in toolSettings survives that and needs
 * its own reset.
 */
#include "commands/text_filter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/color_markup.h"
#include "base/tables.h"
#include "base/tool_settings.h"
#include "files/command_chain.h"
#include "commands_test_support.h"
#include "files/coi.h"
#include "files/coi_table.h"
#include "files/file_set.h"
#include "files/general_options.h"
#include "support/message_capture.h"

using testsupport::MessageCapture;
using testsupport::readWhole;
using testsupport::TempFolder;
using Strings = std::vector<std::string>;

namespace {

// The message hook gets the texts without their line ends.
bool said(const MessageCapture &messages, std::string text) {
  // The expected texts keep their line ends for readability; "a.\n|b" is looked for as "a.|b".
  std::string plain;
  for (char c : text)
    if (c != '\n') plain += c;
  return messages.has(plain);
}

// Runs the filter words over inputs of the chain (or files) and collects what it passes on.
class Filter : public testing::Test {
 protected:
  Filter() : saved(toolSettings), folder("filter") {
    filterOptions = FilterOptions();
    uniqueLines.reset();
    commandChain.release();
    commandChain.clear();
    commandChain.init();
    // Makes the filter deliver its lines to textOut, from which out() and attrs() read.
    commandChain.collectText = 1;
  }
  ~Filter() override {
    toolSettings = saved;
    filterOptions = FilterOptions();
    // The trace test closes its own file, so a pointer left here would refer to a closed stream.
    filterTraceStream = nullptr;
    runChar = '$';
    maskNotChar = '!';
    commandChain.release();
    commandChain.clear();
  }
  // The prescan's result.
  int prescan(const Strings &words) {
    // Members, not locals: the pointer array refers to the characters of these strings, which stay
    // alive until the next prescan. The pointers are taken only once the copy is complete.
    args = words;
    pointers.clear();
    for (const std::string &w : args) pointers.push_back(w.c_str());
    const char *name = nullptr;
    int patterns = 0, fileSet = -1, chain = -1;
    return prescanFilterOptions(pointers.data(), (int)pointers.size(), 0, &patterns, filterOptions,
                                &name, &fileSet, &chain);
  }
  // Filters the lines as chained input; gives filterFile's result.
  int run(const Strings &input) {
    // One call stands for one input. Earlier output is cleared first, so out() shows the latest
    // run only, while options and the unique-line memory carry over.
    TextPipe pipe;
    for (const std::string &line : input) pipe.addLine(line.c_str(), nullptr);
    commandChain.textOut->clear();
    return filterFile(nullptr, nullptr, &pipe, -1, nullptr);
  }
  Strings out() const {
    Strings lines;
    for (int32_t i = 0; i < commandChain.textOut->lineCount(); i++)
      lines.push_back(commandChain.textOut->getLine(i));
    return lines;
  }
  // A line without attributes gives an empty string, which can be compared like any other.
  std::string attrs(int32_t i) const {
    const char *a = nullptr;
    commandChain.textOut->getLine(i, &a);
    return a ? a : "";
  }
  // With a null outName, write mode rewrites the input file; a name sends the result there
  // instead.
  int runFile(Coi *coi, const char *outName = nullptr) {
    commandChain.textOut->clear();
    return filterFile(coi, nullptr, nullptr, -1, outName);
  }

  ToolSettings saved;
  TempFolder folder;
  Strings args;
  std::vector<const char *> pointers;
};

struct SelectCase {
  const char *what;
  Strings words;
  Strings input;
  Strings expected;
};

// Words with "-+" are alternatives and those with "++" are required: given -+a and ++b, the line
// "b" passes without the optional a, while "a" fails. A "!" or ":" in place of the plus rejects
// matching lines, and "ls" or "le" ties the text to the line's start or end.
TEST_F(Filter, SelectionWordsChooseLines) {
  // Empty means no characters, blank also covers spaces and TABs, so "  " survives the first of
  // these two options only. The keep words exempt lines from -unique: both k1 lines pass, but z
  // only once.
  const SelectCase cases[] = {
      {"no words", {}, {"a", "b"}, {"a", "b"}},
      {"only negatives", {"-!b", "-:c"}, {"a", "b", "ab", "c", "d"}, {"a", "d"}},
      {"optional and required", {"-+a", "++b"}, {"b", "a", "ab", "c"}, {"b", "ab"}},
      {"line start", {"-ls+x"}, {"ax", "xa"}, {"xa"}},
      {"line end", {"-le+x"}, {"ax", "xa"}, {"ax"}},
      {"must start", {"+ls+x", "-+q"}, {"xa", "ax", "aq"}, {"xa"}},
      {"start negative", {"-ls!x"}, {"xa", "ax"}, {"ax"}},
      {"end negative", {"-le:x"}, {"xa", "ax"}, {"xa"}},
      {"no empty lines", {"-no-empty-lines"}, {"", "  ", "a"}, {"  ", "a"}},
      {"no blank lines", {"-no-blank-lines"}, {"", " \t", "a"}, {"a"}},
      {"unique keeps empty", {"-unique", "-keep-empty"}, {"a", "", "a", "", "b"}, {"a", "", "", "b"}},
      {"unique keeps a text", {"-unique", "-keep", "k"}, {"k1", "k1", "z", "z"}, {"k1", "k1", "z"}},
  };
  for (const SelectCase &c : cases) {
    // Prescan writes into the options object it is given, so each row has to start from the
    // defaults.
    filterOptions = FilterOptions();
    uniqueLines.reset();
    ASSERT_EQ(prescan(c.words), 0) << c.what;
    EXPECT_EQ(run(c.input), 0) << c.what;
    EXPECT_EQ(out(), c.expected) << c.what;
  }
}

TEST_F(Filter, OccurrencesAreMarked) {
  ASSERT_EQ(prescan({"-+b"}), 0);
  EXPECT_EQ(run({"abcb"}), 0);
  // Attributes run parallel to the text, one character each: the hits at positions 1 and 3 of
  // "abcb" become "i", the rest stays blank.
  EXPECT_EQ(attrs(0), " i i");
}

TEST_F(Filter, TraceWithoutWordsSaysAllLines) {
  std::string traceName = folder.file("trace.txt");
  folder.track(traceName);
  FILE *trace = fsOpen(traceName.c_str(), "w+b");
  ASSERT_NE(trace, nullptr);
  filterTraceStream = trace;
  toolSettings.verbose = 2;
  ASSERT_EQ(prescan({}), 0);
  EXPECT_EQ(run({"a", "b", "c"}), 0);
  // The stream was opened for writing and reading. C requires a reposition between the two, and
  // the test wants the text from the top.
  rewind(trace);
  char text[200] = {};
  size_t n = fread(text, 1, sizeof text - 1, trace);
  fclose(trace);
  // An exact comparison, so it also proves that three input lines leave a single note in the
  // trace.
  EXPECT_EQ(std::string(text, n), "[read stdin, find: ALL LINES: no filters given.]\n");
}

TEST_F(Filter, UniqueMemoryIsPerFileUnlessGlobal) {
  ASSERT_EQ(prescan({"-unique"}), 0);
  EXPECT_EQ(run({"a", "a", "b"}), 0);
  // The second input passes "a" again, because the memory starts anew with each input. With
  // -global-unique, below, "a" still counts as seen and only "c" is left.
  EXPECT_EQ(run({"a", "c"}), 0);
  EXPECT_EQ(out(), (Strings{"a", "c"}));

  filterOptions = FilterOptions();
  uniqueLines.reset();
  ASSERT_EQ(prescan({"-unique", "-global-unique"}), 0);
  EXPECT_EQ(run({"a", "a", "b"}), 0);
  EXPECT_EQ(run({"a", "c"}), 0);
  EXPECT_EQ(out(), (Strings{"c"}));
}

struct BlockCase {
  const char *what;
  Strings words;
  Strings input;
  Strings expected;
  int rc;
  const char *message;  // part of the messages, or null
};

// A trailing minus turns the handling of the marker lines round: -inc- drops them, -cut- keeps
// them. A star as start opens the block at the first line, and as end lets it run to the end of
// the input without complaint.
TEST_F(Filter, Blocks) {
  // Result 5 means the input ended inside a block, 9 a wrong order or wrong words, and 99 a cut
  // from star whose end never came; that last case passes no lines at all. With -nocheck a stray
  // end marker is ignored and a block left open still returns 0.
  const BlockCase cases[] = {
      {"inc", {"-inc", "S", "to", "E"}, {"x", "S", "y", "E", "z"}, {"S", "y", "E"}, 0, nullptr},
      {"exclusive", {"-inc-", "S", "to", "E"}, {"x", "S", "y", "E", "z"}, {"y"}, 0, nullptr},
      {"cut keeps markers", {"-cut-", "S", "to", "E"}, {"x", "S", "y", "E", "z"},
       {"x", "S", "E", "z"}, 0, nullptr},
      {"cut", {"-cut", "S", "to", "E"}, {"x", "S", "y", "E", "z"}, {"x", "z"}, 0, nullptr},
      {"start never comes", {"-inc", "S", "to", "E"}, {"x", "y"}, {}, 0, nullptr},
      {"end before start", {"-inc", "S", "to", "E"}, {"x", "E"}, {}, 9,
       "filter -inc: found end of block without start: E|file  line 2\n"},
      {"end before start, nocheck", {"-nocheck", "-inc", "S", "to", "E"}, {"x", "E", "S"}, {"S"},
       0, nullptr},
      {"missing to", {"-cut", "S", "till", "E"}, {"x"}, {}, 9, "filter -cut: missing \"to\" keyword"},
      {"inc from star", {"-inc", "*", "to", "E"}, {"a", "E", "b"}, {"a", "E"}, 0, nullptr},
      {"exclusive from star", {"-inc-", "*", "to", "E"}, {"a", "E", "b"}, {"a"}, 0, nullptr},
      {"inc to star", {"-inc", "S", "to", "*"}, {"a", "S", "b"}, {"S", "b"}, 0, nullptr},
      {"cut from star", {"-cut", "*", "to", "E"}, {"a", "E", "b"}, {"b"}, 0, nullptr},
      {"cut- from star", {"-cut-", "*", "to", "E"}, {"a", "E", "b"}, {"E", "b"}, 0, nullptr},
      {"cut to star", {"-cut", "S", "to", "*"}, {"a", "S", "b"}, {"a"}, 0, nullptr},
      {"star cut without end", {"-cut", "*", "to", "E"}, {"a", "b"}, {}, 99,
       "filter -cut from * end marker not found, stopped processing."},
      {"two star blocks", {"-inc", "*", "to", "E", "-cut", "S", "to", "*"}, {"a"}, {}, 9,
       "filter -cut: only one -inc or -cut with * allowed"},
      {"inc left open", {"-inc", "S", "to", "E"}, {"S", "a"}, {"S", "a"}, 5,
       "1 filter -inc block(s) open at end of: |"},
      {"cut left open", {"-cut", "S", "to", "E"}, {"a", "S", "b"}, {"a"}, 5,
       "1 filter -cut block(s) open at end of: |"},
  };
  for (const BlockCase &c : cases) {
    filterOptions = FilterOptions();
    // The -nocheck row switches this on in toolSettings, which fresh FilterOptions do not undo;
    // later rows would then miss their errors.
    toolSettings.noCheck = 0;
    // A new capture per row, so that a message from an earlier row cannot satisfy this one.
    MessageCapture messages;
    // Must succeed even for the rows that expect 9: a wrong keyword in place of "to", or a second
    // block with a star, is noticed only when the filter runs.
    ASSERT_EQ(prescan(c.words), 0) << c.what;
    EXPECT_EQ(run(c.input), c.rc) << c.what << " " << messages.joined();
    EXPECT_EQ(out(), c.expected) << c.what;
    if (c.message) {
      EXPECT_TRUE(said(messages, c.message)) << c.what << ": " << messages.joined();
    }
  }
}

TEST_F(Filter, MarkersAreHighlighted) {
  ASSERT_EQ(prescan({"-inc", "S", "to", "E"}), 0);
  // A marker may sit anywhere in its line. In "aS" the highlight falls on position 1, in "Ea" on
  // position 0.
  EXPECT_EQ(run({"aS", "b", "Ea"}), 0);
  EXPECT_EQ(attrs(0), " i");
  EXPECT_EQ(attrs(2), "i ");
}

TEST_F(Filter, AddmarkOnClosingLines) {
  // With -inc the mark follows the closing line of the block; with -cut, below, it stands in the
  // place of the removed lines.
  ASSERT_EQ(prescan({"-inc", "S", "to", "E", "-addmark", "---"}), 0);
  EXPECT_EQ(run({"S", "a", "E", "b"}), 0);
  EXPECT_EQ(out(), (Strings{"S", "a", "E", "---"}));

  filterOptions = FilterOptions();
  ASSERT_EQ(prescan({"-cut", "S", "to", "E", "-addmark", "---"}), 0);
  EXPECT_EQ(run({"x", "S", "a", "E", "z"}), 0);
  EXPECT_EQ(out(), (Strings{"x", "---", "z"}));
  // The mark is highlighted over its full width, one "i" for each of its three characters.
  EXPECT_EQ(attrs(1), "iii");
}

TEST_F(Filter, PreContextShowsOnlyLinesNotShownYet) {
  // Three lines back from the first h are 2, 3 and 4. For the second h they would be 4, h and x,
  // but the first two have been shown already, so only x is added.
  ASSERT_EQ(prescan({"-precontext=3:red", "-+h"}), 0);
  EXPECT_EQ(run({"1", "2", "3", "4", "h", "x", "h"}), 0);
  EXPECT_EQ(out(), (Strings{"2", "3", "4", "h", "x", "h"}));
  // A colour is a single code character, so a context line of one character has an attribute
  // string of length one.
  const std::string red(1, colorNameToCode("red", 0));
  EXPECT_EQ(attrs(0), red);
  EXPECT_EQ(attrs(4), red);
  EXPECT_EQ(attrs(3), "i");
}

TEST_F(Filter, PostContextColourAndSeparator) {
  // The value holds count, colour and separator. The separator follows each finished context, also
  // the last one, and keeps default attributes.
  ASSERT_EQ(prescan({"-postcontext=1:green:--", "-+h"}), 0);
  EXPECT_EQ(run({"h", "a", "b", "h", "c"}), 0);
  EXPECT_EQ(out(), (Strings{"h", "a", "--", "h", "c", "--"}));
  EXPECT_EQ(attrs(1), std::string(1, colorNameToCode("green", 0)));
  EXPECT_EQ(attrs(2), "  ");
}

TEST_F(Filter, OutputPrefixesAndJoin) {
  // The number is the line's position in the input, not in the output. The prefix "007 " is four
  // characters wide and shifts the highlight by as many.
  ASSERT_EQ(prescan({"-lnum", "-+g"}), 0);
  EXPECT_EQ(run({"a", "b", "c", "d", "e", "f", "g"}), 0);
  EXPECT_EQ(out(), (Strings{"007 g"}));
  EXPECT_EQ(attrs(0), "    i");

  filterOptions = FilterOptions();
  ASSERT_EQ(prescan({"-count", "-+a"}), 0);
  EXPECT_EQ(run({"a", "b", "a"}), 0);
  EXPECT_EQ(out(), (Strings{"001 a", "002 a"}));

  filterOptions = FilterOptions();
  // Lines are put together with nothing between them.
  ASSERT_EQ(prescan({"-join"}), 0);
  EXPECT_EQ(run({"a", "b"}), 0);
  EXPECT_EQ(out(), (Strings{"ab"}));
}

TEST_F(Filter, WrapCutsAfterTheLastBlank) {
  // The first ten characters are "aaa bbb cc". Their last blank is the eighth, so the cut comes
  // after it and the blank stays on the first line.
  ASSERT_EQ(prescan({"-wrap=10"}), 0);
  EXPECT_EQ(run({"aaa bbb ccc ddd"}), 0);
  EXPECT_EQ(out(), (Strings{"aaa bbb ", "ccc ddd"}));
}

TEST_F(Filter, ChainedFileGetsHeaderAndIndent) {
  std::string name = folder.write("one.txt", "a\nb\n");
  ASSERT_EQ(prescan({"-+a"}), 0);
  Coi coi(name.c_str());
  EXPECT_EQ(runFile(&coi), 0);
  EXPECT_FALSE(coi.isOpen());
  // Lines from a file are announced by a header and indented by three blanks, which moves the
  // highlight along. The header carries "f" over its whole length.
  ASSERT_EQ(out(), (Strings{":file " + name, "   a"}));
  EXPECT_EQ(attrs(0), std::string(out()[0].size(), 'f'));
  EXPECT_EQ(attrs(1), "   i");
  EXPECT_EQ(filterOptions.anyResult, 1);
}

TEST_F(Filter, HitFilesGoToTheChain) {
  std::string hit = folder.write("hit.txt", "x\nneedle\n");
  std::string miss = folder.write("miss.txt", "x\n");
  // The fixture turned text collection on; here the chain has to gather files instead, and only
  // the one with a hit gets in.
  commandChain.collectText = 0;
  commandChain.collectFiles = 1;
  ASSERT_EQ(prescan({"-hitfiles", "-+needle"}), 0);
  Coi a(hit.c_str()), b(miss.c_str());
  EXPECT_EQ(runFile(&a), 0);
  EXPECT_EQ(runFile(&b), 0);
  ASSERT_EQ(commandChain.filesOut->size(), 1);
}

TEST_F(Filter, WriteModeRewritesOnlyRealChanges) {
  std::string name = folder.write("crlf.txt", "a\r\nb\r\n");
  // No line changes, so the file is left as it is and anyResult stays 0. With -writeall, below,
  // the same content counts as a result.
  ASSERT_EQ(prescan({"-write"}), 0);
  Coi coi(name.c_str());
  EXPECT_EQ(runFile(&coi), 0);
  EXPECT_EQ(filterOptions.anyResult, 0);
  EXPECT_EQ(readWhole(name), "a\r\nb\r\n");

  filterOptions = FilterOptions();
  ASSERT_EQ(prescan({"-writeall"}), 0);
  EXPECT_EQ(runFile(&coi), 0);
  EXPECT_EQ(filterOptions.anyResult, 1);

  filterOptions = FilterOptions();
  // Set by -writeall in toolSettings, so fresh FilterOptions do not clear it. The same goes for
  // sim further down.
  toolSettings.writeAll = 0;
  std::string other = folder.write("rep.txt", "aXa\nb\n");
  Coi rep(other.c_str());
  // The first character of the -rep value is the delimiter: "_a_b_" replaces a by b and turns
  // "aXa" into "bXb". With -sim the change counts as a result but the file keeps its content.
  ASSERT_EQ(prescan({"-rep", "_a_b_", "-write", "-sim"}), 0);
  EXPECT_EQ(runFile(&rep), 0);
  EXPECT_EQ(filterOptions.anyResult, 1);
  EXPECT_EQ(readWhole(other), "aXa\nb\n");

  filterOptions = FilterOptions();
  toolSettings.sim = 0;
  ASSERT_EQ(prescan({"-rep", "_a_b_", "-write"}), 0);
  EXPECT_EQ(runFile(&rep), 0);
  std::string now = readWhole(other);
  // The line end of a rewritten file differs by platform, so both forms are accepted.
  EXPECT_TRUE(now == "bXb\nb\n" || now == "bXb\r\nb\r\n") << now;
}

TEST_F(Filter, WriteModeLeavesAStarCutWithoutEndAlone) {
  std::string name = folder.write("star.txt", "a\nb\n");
  MessageCapture messages;
  // Without an end marker the cut would take the whole file. Chained input returns 99 for this;
  // write mode returns 0, warns and keeps the file.
  ASSERT_EQ(prescan({"-cut", "*", "to", "E", "-write"}), 0);
  Coi coi(name.c_str());
  EXPECT_EQ(runFile(&coi), 0);
  EXPECT_EQ(readWhole(name), "a\nb\n");
  EXPECT_TRUE(said(messages, "filter -cut from * end marker not found, will not rewrite.\n"));
}

TEST_F(Filter, LongLinesAreNeverRewrittenBroken) {
  // The first line is changed before the overlong second one is met, so comparing the complete
  // content shows that no partly converted text reached the file.
  const std::string content = "short\n" + std::string(5000, 'x') + "\nend\n";
  std::string name = folder.write("long.txt", content);
  MessageCapture messages;
  ASSERT_EQ(prescan({"-rep", "_short_long_", "-write"}), 0);
  Coi coi(name.c_str());
  EXPECT_EQ(runFile(&coi), 9);
  EXPECT_EQ(readWhole(name), content);
  EXPECT_TRUE(said(messages, "line too long to rewrite (more than 4096 characters): " + name +
                           " line 2\n"))
      << messages.joined();

  // A line that fits the reader but not an output line with its prefix.
  const std::string wide = std::string(4090, 'y') + "\n";
  std::string second = folder.write("wide.txt", wide);
  filterOptions = FilterOptions();
  messages.clear();
  // The line numbers widen the output, so the limit drops to 4085: 4090 characters can be read but
  // not written with their prefix.
  ASSERT_EQ(prescan({"-lnum", "-write"}), 0);
  Coi coi2(second.c_str());
  EXPECT_EQ(runFile(&coi2), 9);
  EXPECT_EQ(readWhole(second), wide);
  EXPECT_TRUE(said(messages, "line too long to rewrite (more than 4085 characters)"));
}

TEST_F(Filter, MarksBeyondTheAttributeLineStayDefault) {
  std::string line(4095, 'x');
  line[4090] = 'Q';
  ASSERT_EQ(prescan({"-+Q", "-rep", "_x_x_", "-high", "red", "Q", "-rep", "_Q_R_"}), 0);
  EXPECT_EQ(run({line}), 0);
  ASSERT_EQ(out().size(), 1u);
  EXPECT_EQ(out()[0][4090], 'R');
  EXPECT_EQ(attrs(0).size(), 4095u);
  // Both -+Q and -high matched at this position, and the replacement did reach it, yet its
  // attribute stays a blank. The attribute string still has the full length of the text.
  EXPECT_EQ(attrs(0)[4090], ' ');
}

#ifndef _WIN32
TEST_F(Filter, FullDiskFailsTheInput) {
  std::string name = folder.write("full.txt", "a\n");
  MessageCapture messages;
  ASSERT_EQ(prescan({"-rep", "_a_b_", "-write"}), 0);
  Coi coi(name.c_str());
  EXPECT_EQ(runFile(&coi, "/dev/full"), 9);
  // The error itself goes straight to standard error; its explanation is a note.
  EXPECT_TRUE(said(messages, "no space left")) << messages.joined();
  // A write that failed does not count as a result.
  EXPECT_EQ(filterOptions.anyResult, 0);
}
#endif

struct PrescanCase {
  Strings words;
  int rc;
  const char *message;
};

TEST_F(Filter, PrescanErrors) {
  // Rows with result 0 and a message are warnings: the words are accepted all the same. A null
  // message means that none is checked.
  const PrescanCase cases[] = {
      {{"-rep", "_a_b_", "-+x"}, 9,
       "selection options (-+x) are not allowed after processing options.\n|say +filter -+x instead.\n"},
      {{"-inc", "a", "to"}, 9, "missing parameter(s) after -inc\n"},
      {{"-high", "red"}, 9, "missing parameter(s) after -high\n"},
      {{"-rep"}, 9, "missing parameter after -rep\n"},
      {{"-sep", "-form"}, 9, "-sep must be followed by separator characters, e.g. -sep \"; \"\n"},
      {{"in.txt", "two.txt"}, 9,
       "unexpected parameter: two.txt\n|filter does not support short dir+file selection syntax.\n"},
      {{"in.txt", ">out"}, 9,
       "if you try to redirect output, there might be a quote count problem.\n"},
      {{"-bogusword"}, 9, "unknown option: -bogusword\n"},
      {{"-precontext=101"}, 9, "-(pre)context supports only up to 100 lines\n"},
      {{"-wrap=10", "-write"}, 9, "-wrap together with -write is not supported.\n"},
      {{"-lnum", "-write"}, 0, "-lnum or -count AND -write will change all selected files.\n"},
      {{"-+a", "-write"}, 0, "line selection option(s) AND -write may cause massive changes.\n"},
      {{"-pat", "x", "-notpat", "y"}, 0, nullptr},
  };
  for (const PrescanCase &c : cases) {
    filterOptions = FilterOptions();
    // Options such as -writeall and -sim store into toolSettings, so a row would otherwise inherit
    // the settings of the ones before it.
    toolSettings = saved;
    MessageCapture messages;
    EXPECT_EQ(prescan(c.words), c.rc) << c.words[0];
    if (c.message) {
      EXPECT_TRUE(said(messages, c.message)) << c.words[0] << ": " << messages.joined();
    }
  }
}

TEST_F(Filter, PrescanStopsAtFileSetAndKeepsOptions) {
  const char *words[] = {"-+a", "-lnum", "-precon=2:blue:==", "-dir", "x"};
  const char *name = nullptr;
  int patterns = 0, fileSet = -1, chain = -1;
  // Parsing ends at "-dir", index 3, and the three words in front of it are counted in patterns.
  // The shortened "-precon" is taken like the full word, and its value splits at the colons into
  // 2, blue and "==".
  ASSERT_EQ(prescanFilterOptions(words, 5, 0, &patterns, filterOptions, &name, &fileSet, &chain),
            0);
  EXPECT_EQ(fileSet, 3);
  EXPECT_EQ(patterns, 3);
  EXPECT_EQ(filterOptions.lineNumbers, 1);
  EXPECT_EQ(filterOptions.preContext, 2u);
  EXPECT_EQ(filterOptions.preColor, colorNameToCode("blue", 0));
  EXPECT_STREQ(filterOptions.preSeparator, "==");
}

// Position 1 is the newest line and higher numbers go back in time. After 107 lines numbered from
// 0, get(1) is "106" and get(105) is 107 - 105, so "2". Position 0 gives null.
TEST(ContextRing, GivesLinesBackUntilForgotten) {
  ContextRing ring;
  EXPECT_EQ(ring.get(1), nullptr);
  for (int i = 0; i < 107; i++) ring.put(std::to_string(i).c_str());
  EXPECT_STREQ(ring.get(1), "106");
  EXPECT_STREQ(ring.get(105), "2");
  EXPECT_EQ(ring.get(0), nullptr);
  // After this, older lines are out of reach: with one new line stored, get(2) is null again.
  ring.forget();
  ring.put("new");
  EXPECT_STREQ(ring.get(1), "new");
  EXPECT_EQ(ring.get(2), nullptr);
  // The slots hold heap memory, released here by hand and set to null so that no freed pointer
  // stays in the ring.
  for (char *&slot : ring.slots) {
    free(slot);
    slot = nullptr;
  }
}

}  // namespace
