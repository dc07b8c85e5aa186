/*
 * Follows the help text from its packed bytes to the lines a reader sees: unpacking records,
 * dropping lines meant for the other platform, collecting index entries, then filling a text block
 * with the lines and registering their anchors. Further tests check the table of short how-to
 * texts and the markup in the help source itself. The tests share program-wide state: the Linux
 * mode switch, the message ring and the anchor index. The fixtures therefore save or reset what
 * they touch, and checks on the log clear the ring first. The index has to be collected before the
 * block is filled, because its entries are inserted there.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/help_text.h"
#include "config/help_text_packed.h"
#include "base/app_log.h"
#include "support/temp_file.h"
#include "text/text_store.h"

namespace {

// Finds the text anywhere inside a ring message and cannot tell old messages from new, so a test
// clears the ring before the call it wants to judge.
bool logged(const char *text) {
  for (int i = 0; i < kMessageRingUsed; i++)
    if (strstr(messageRing[i], text)) return true;
  return false;
}

std::string helpSource() {
  return testsupport::readFileBytes(std::string(BVIEW_FIXTURES) + "/../../src/resources/help/help.txt");
}

// Keeps empty lines, but a final newline adds no extra element: "a\n\nb\n" gives "a", "", "b".
std::vector<std::string> splitLines(const std::string &text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The cases fit a control byte whose top two bits give the pattern length and whose low bits give
// a count. With 00 the count is the number of literal bytes that follow. 0x45 repeats one byte
// five times, 0x83 two bytes three times, and 0xc2 three bytes twice.
TEST(HelpUnpack, RecordsTable) {
  struct Case {
    std::vector<uint8_t> packed;
    int32_t size;
    int rc;
    std::string out;
  } cases[] = {
      {{0x83, 'a', 'b'}, 100, 0, "ababab"},              // 2-byte pattern, 3 times
      {{0x02, 'x', 'y'}, 100, 0, "xy"},                  // literal
      {{0x01, 'q', 0x45, '-', 0xc2, '1', '2', '3'}, 100, 0, "q-----123123"},
      {{0x05, 'a', 'b'}, 100, 0, "ab"},                  // literal cut short by the end
      {{0x83, 'a', 'b'}, 6, 0, "ababab"},                // exactly fills the buffer
      {{0x83, 'a', 'b'}, 5, 9, "ababa"},                 // one byte past the size
      {{0x03, 'a', 'b', 'c'}, 2, 9, "ab"},
      {{}, 10, 0, ""},
  };
  for (const Case &c : cases) {
    char buffer[100] = {};
    // The -1 start value shows whether the length is written at all. It must be set on failure
    // too: the size 5 case returns 9 and still reports the five bytes that fitted.
    int32_t length = -1;
    int rc = unpackHelpRecords(c.packed.data(), static_cast<int32_t>(c.packed.size()), buffer,
                               c.size, &length);
    EXPECT_EQ(rc, c.rc) << c.out;
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(length)), c.out);
  }
}

// The committed packed data is the packer's output for the committed text.
TEST(HelpUnpack, PackedTextIsTheSourceText) {
  std::string source = helpSource();
  ASSERT_FALSE(source.empty()) << "help.txt not found";
  EXPECT_EQ(static_cast<int32_t>(source.size()), kHelpTextSize) << "run tools/pack-help.py";
  // The extra zeroed byte ends the string for the comparison below; the size passed to the
  // unpacker does not count it.
  std::unique_ptr<char[]> buffer(new char[source.size() + 1]());
  EXPECT_EQ(unpackHelpText(buffer.get(), static_cast<int32_t>(source.size())), 0);
  EXPECT_EQ(std::string(buffer.get()), source) << "run tools/pack-help.py";
  // One byte short of the text fails.
  EXPECT_EQ(unpackHelpText(buffer.get(), static_cast<int32_t>(source.size()) - 1), 9);

  clearMessageRing();
  const char *text = helpText();
  EXPECT_EQ(std::string(text), source);
  // The same pointer must come back, so a second call may not unpack into a new buffer.
  EXPECT_EQ(helpText(), text);
  EXPECT_FALSE(logged("failed to load help"));
  EXPECT_FALSE(logged("help buffer overflow"));
}

// Saves the Linux mode switch and puts it back afterwards, since the tests change it in the global
// configuration and later tests would inherit the last value.
class HelpLines : public testing::Test {
 protected:
  void SetUp() override {
    savedLinux = configFile.linuxMode;
    clearMessageRing();
  }
  void TearDown() override { configFile.linuxMode = savedLinux; }

  // The shown lines of a text, as the passes take them.
  static std::vector<std::string> shown(const char *text) {
    std::vector<std::string> lines;
    const char *p = text;
    while (*p) {
      // The skip returns the start of the next shown line with its marker already passed, or the
      // end of the text if only hidden lines remain. Hence the second end check, without which an
      // empty line would be added.
      p = skipKeyLayoutLines(p);
      if (!*p) break;
      const char *lf = strchr(p, '\n');
      lines.emplace_back(p, lf ? static_cast<size_t>(lf - p) : strlen(p));
      p = lf ? lf + 1 : p + strlen(p);
    }
    return lines;
  }
  uint8_t savedLinux = 0;
};

TEST_F(HelpLines, PlatformMarkersFollowTheStartMode) {
  const char *text =
      "plain\nw:windows\nu:linux\nb:never\nx:always\nw:w2\nb:b2\nu:u2\nlast";
  configFile.linuxMode = 0;
  // Outside Linux mode w: lines show and u: lines do not; Linux mode swaps the two. Lines marked
  // b: are hidden in both modes, x: lines appear in both, and the two marker characters never
  // reach the output.
  EXPECT_EQ(shown(text), (std::vector<std::string>{"plain", "windows", "always", "w2", "last"}));
  configFile.linuxMode = 1;
  EXPECT_EQ(shown(text), (std::vector<std::string>{"plain", "linux", "always", "u2", "last"}));
  // Hidden lines at the very end leave nothing.
  configFile.linuxMode = 0;
  EXPECT_EQ(shown("a\nb:x\nu:y"), (std::vector<std::string>{"a"}));
  EXPECT_STREQ(skipKeyLayoutLines("u:y\nb:z\n"), "");
}

TEST_F(HelpLines, IndexListsChaptersAndHeadings) {
  const char *text =
      "intro\n"
      "Chapter 1: First Steps   <<top/Help Contents>>\n"
      "[Opening a folder]\n"
      "w:[Windows only]\n"
      "u:[Linux only]\n"
      "Chapter 2: No gap here\n"
      "[no closing bracket\n"
      "Chapter 7: Advanced Search    <<top/Help Contents>>\n"
      "[Operators] and more\n";
  configFile.linuxMode = 0;
  StringTable entries;
  EXPECT_EQ(collectHelpIndex(text, entries), 0);
  std::vector<std::string> got;
  for (int32_t i = 0; i < entries.numberOfEntries(); ++i) got.push_back(entries.getEntry(i, 1));
  // Each entry is a link: the shown name, a slash, then the text to find. A chapter's name ends at
  // the run of three spaces, so chapter 2, which has none, is left out, as is the bracket that
  // never closes. The single blank entry separates chapter 7 from the entries before it. For the
  // last heading the pattern is the whole line, not just the bracketed part.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "   <<1: First Steps/Chapter 1: First Steps>>",
                     "      <<Opening a folder/[Opening a folder]>>",
                     "      <<Windows only/[Windows only]>>",
                     " ",
                     "   <<7: Advanced Search/Chapter 7: Advanced Search>>",
                     "      <<Operators/[Operators] and more>>",
                 }));
}

// A long heading's entry is a help line that still ends its link, with the whole heading as the
// pattern that finds it; only the name shown is cut. A heading too long for that gets no entry.
TEST_F(HelpLines, ALongHeadingsEntryKeepsItsPatternWhole) {
  const std::string heading = "[" + std::string(4000, 'h') + "]";
  // The three spaces and the x are the 4 characters cut off again below to get the pattern.
  const std::string chapter = "Chapter 9: " + std::string(3990, 'c') + "   x";
  const std::string tooLong = "[" + std::string(4080, 'h') + "]";
  StringTable entries;
  EXPECT_EQ(collectHelpIndex((heading + "\n" + tooLong + "\n" + chapter + "\n").c_str(), entries), 0);
  ASSERT_EQ(entries.numberOfEntries(), 3);
  const std::string bracket = entries.getEntry(0, 1);
  EXPECT_EQ(bracket.substr(0, 8), "      <<");
  // The 3 extra characters are the slash before the pattern and the two closing brackets after it.
  EXPECT_EQ(bracket.substr(bracket.size() - heading.size() - 3), "/" + heading + ">>");
  EXPECT_EQ(bracket.size(), static_cast<size_t>(kHelpLineMax - 1));
  // The too long heading left no trace: this blank is the separator in front of the chapter.
  EXPECT_EQ(std::string(entries.getEntry(1, 1)), " ");
  const std::string chapterEntry = entries.getEntry(2, 1);
  const std::string pattern = chapter.substr(0, chapter.size() - 4);
  EXPECT_EQ(chapterEntry.substr(chapterEntry.size() - pattern.size() - 3), "/" + pattern + ">>");
  EXPECT_LT(chapterEntry.size(), static_cast<size_t>(kHelpLineMax));
}

TEST_F(HelpLines, OverlongLineEndsThePass) {
  // 4086 characters still pass and 4087 do not. The pass stops at the b line with 9, keeping the
  // entries for One and Two and never reaching Three.
  std::string text = "[One]\n" + std::string(4086, 'a') + "\n[Two]\n" +
                     std::string(4087, 'b') + "\n[Three]\n";
  StringTable entries;
  EXPECT_EQ(collectHelpIndex(text.c_str(), entries), 9);
  EXPECT_TRUE(logged("help overflow"));
  EXPECT_EQ(entries.numberOfEntries(), 2);
}

// Gives each test an empty anchor index and a fresh block open for adding. The index is global, so
// it is also cleared afterwards, lest anchors point into a block that is gone.
class HelpBlock : public HelpLines {
 protected:
  void SetUp() override {
    HelpLines::SetUp();
    helpIndex.reset();
    store.reset(new TextStore());
    block = store->addBlock(nullptr);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->openForAdding(), 0);
  }
  void TearDown() override {
    helpIndex.reset();
    HelpLines::TearDown();
  }
  // Closes the block before reading, so call it only after the last line was added. Trailing
  // blanks are stripped; a test that cares about them must read the block directly.
  std::vector<std::string> lines() {
    block->close();
    std::vector<std::string> out;
    for (int32_t i = 0; i < block->lineCount; ++i) {
      std::string l = block->line(i);
      while (!l.empty() && l.back() == ' ') l.pop_back();
      out.push_back(l);
    }
    return out;
  }
  std::unique_ptr<TextStore> store;
  TextBlock *block = nullptr;
};

TEST_F(HelpBlock, ContentPassPlacesIndexAndAnchors) {
  const char *text =
      "top line @(1)\n"
      "{index} rest ignored\n"
      "Chapter 1: First Steps   <<top/top line>>\n"
      "u:linux only @(lx)\n"
      "@(10)Opening folders\n"
      "a @(broken\n"
      "[Heading]\n";
  configFile.linuxMode = 0;
  StringTable entries;
  ASSERT_EQ(collectHelpIndex(text, entries), 0);
  ASSERT_EQ(addHelpLines(block, text, entries), 0);
  std::vector<std::string> got = lines();
  // Four header lines, then seven from the text: the {index} line is replaced by its two entries,
  // and the Linux line is dropped.
  ASSERT_EQ(got.size(), 11u);
  EXPECT_EQ(got[0], "Brelvin View");
  EXPECT_EQ(got[1], "Release 1.5.6 Revision 2 of Oct 26 2012");
  EXPECT_EQ(got[3], "");
  EXPECT_EQ(got[4], "top line");  // the marker is blanked
  EXPECT_EQ(std::string(block->line(4)).substr(0, 13), "top line     ");
  EXPECT_EQ(got[5], "   <<1: First Steps/Chapter 1: First Steps>>");
  EXPECT_EQ(got[6], "      <<Heading/[Heading]>>");
  EXPECT_EQ(got[7], "Chapter 1: First Steps   <<top/top line>>");
  // The five characters of "@(10)" become five spaces, so the rest of the line keeps its column.
  EXPECT_EQ(got[8], "     Opening folders");
  EXPECT_EQ(got[9], "a @(broken");
  // An anchor without its closing parenthesis is logged and its line kept as written; the pass
  // still returns 0.
  EXPECT_TRUE(logged("helplink error 9"));

  // Anchors hold zero-based block lines with the header counted, so the first text line is 4.
  EXPECT_EQ(findHelpAnchor("1"), 4);
  EXPECT_EQ(findHelpAnchor("10"), 8);
  clearMessageRing();
  EXPECT_EQ(findHelpAnchor("lx"), -1);  // its line is not shown outside Linux mode
  EXPECT_TRUE(logged("broken help link: lx"));
}

TEST_F(HelpBlock, AnchorNamesAreCutTo89) {
  std::string longName(120, 'n');
  registerHelpAnchor(longName.c_str(), static_cast<int32_t>(longName.size()), 42);
  EXPECT_EQ(findHelpAnchor(longName.substr(0, 89).c_str()), 42);
  clearMessageRing();
  EXPECT_EQ(findHelpAnchor("nosuch"), -1);
  EXPECT_TRUE(logged("broken help link: nosuch"));
  registerHelpAnchor("zero", 4, 0);
  EXPECT_EQ(findHelpAnchor("zero"), 0);
}

TEST(HowTo, EveryTableTextAndNoOther) {
  struct Case {
    int32_t id;
    const char *firstLine;
  } cases[] = {
      {2010, "To reload a single file content:"},
      {2055, "To jump to a line number:"},
      {2056, "To create a bookmark:"},
      {2059, "To rearrange bookmarks:"},
      {2062, "To edit a bookmark remark line,"},
      {2063, "To search a phrase in the current view:"},
      {2064, "To search a phrase in a nearby view:"},
      {2065, "To search a phrase in a left side view:"},
      {2066, "To quick copy a word or phrase,"},
      {2082, "To quick copy a word or phrase,"},
      {2067, "To quick copy a whole text line,"},
      {2069, "To copy a text file content to clipboard:"},
      {2071, "To highlight word(s) in different colors,"},
      {2072, "To highlight a word everywhere temporarily:"},
      {2073, "In global search mode, you can limit"},
      {2076, "Filtered Views show only text lines"},
      {2077, "To highlight an exact character phrase:"},
      {2080, "To highlight word(s) across all views,"},
      {2088, "Left click on any word in the text"},
      {2089, "Right click on blank space to show the"},
      {2090, "To fly over all text:"},
      {2091, "To fly over text in two windows parallel:"},
      {2109, "To rewrap text in global search mode:"},
      {2203, "If multiple views (windows) are open,"},
      {2204, "Jump to next file: CONTROL + Page Down"},
      {2205, "Shift text display to the right: SHIFT + Cursor Right"},
  };
  for (const Case &c : cases) {
    const char *text = howToText(c.id);
    // Has to stop the test here, as the code below reads through the pointer.
    ASSERT_NE(text, nullptr) << c.id;
    std::string first(text, strcspn(text, "\n"));
    EXPECT_EQ(first, c.firstLine) << c.id;
    int lines = 0;
    // Counts newlines, so a last line without one is not included. The length limit further down
    // applies to the whole text, not to single lines.
    for (const char *p = text; *p; ++p) lines += *p == '\n';
    EXPECT_GE(lines, 2) << c.id;
    EXPECT_LE(lines, 25) << c.id;
    // Every line fits the info box.
    EXPECT_LT(strlen(text), 789u) << c.id;
  }
  // 2011 and 2057 lie between valid ids, so a lookup that only checked the range, or took the
  // nearest entry, would fail here.
  for (int32_t id : {0, 2000, 2011, 2057, 2250, 2251, 2356, 9999}) EXPECT_EQ(howToText(id), nullptr) << id;
}

// The authored text keeps the markup the help build and the views rely on.
TEST(HelpSource, KeepsItsMarkup) {
  std::vector<std::string> lines = splitLines(helpSource());
  ASSERT_FALSE(lines.empty());
  const char *chapters[] = {"Chapter 1: First Steps",
                            "Chapter 2: How To Search A Word",
                            "Chapter 3: Basic Search Within Many Text Files",
                            "Chapter 4: Copying Text To Clipboard",
                            "Chapter 5: Multi Window Text Operations",
                            "Chapter 7: Advanced Search Within Many Text Files",
                            "Chapter 8: More About Filtered Views",
                            "Chapter 10: Painting In Text With Colorful Markers",
                            "Chapter 18: Tips and Tricks",
                            "Chapter 19: Function Reference and FAQ"};
  std::vector<std::string> found;
  std::set<std::string> anchors;
  std::set<std::string> headings;
  int indexLines = 0;
  for (const std::string &raw : lines) {
    std::string l = raw;
    // Drops the platform marker so that lines for either platform are checked alike. A heading
    // written once under w: and again under u: therefore counts as a duplicate below.
    if (l.size() >= 2 && (l[1] == ':') && strchr("wubx", l[0])) l = l.substr(2);
    EXPECT_LT(l.size(), 390u) << l.substr(0, 60);
    if (l.compare(0, 8, "Chapter ") == 0) {
      // The index cuts the chapter name at these three spaces; without them the chapter would get
      // no entry.
      size_t gap = l.find("   ");
      ASSERT_NE(gap, std::string::npos) << l;
      EXPECT_NE(l.find("<<", gap), std::string::npos) << l;  // the link back to the top
      found.push_back(l.substr(0, gap));
    }
    if (!l.empty() && l[0] == '[') {
      // The index uses the heading line as its search pattern, so two equal headings would give
      // two entries with the same target.
      EXPECT_TRUE(headings.insert(l).second) << "twice: " << l;
      // Anchors are blanked when the line is added, so a pattern still containing one would no
      // longer match the shown heading.
      EXPECT_EQ(l.find("@("), std::string::npos) << "an anchor would spoil the index target: " << l;
    }
    if (l.compare(0, 7, "{index}") == 0) indexLines++;
    size_t at = l.find("@(");
    if (at != std::string::npos) {
      size_t close = l.find(')', at);
      ASSERT_NE(close, std::string::npos) << l;
      anchors.insert(l.substr(at + 2, close - at - 2));
    }
  }
  // Compares order as well as names, so adding, renaming or moving a chapter means changing the
  // list above.
  EXPECT_EQ(found, std::vector<std::string>(std::begin(chapters), std::end(chapters)));
  EXPECT_EQ(indexLines, 1);
  for (const char *name : {"1", "2", "10"}) EXPECT_EQ(anchors.count(name), 1u) << name;
}

}  // namespace
