/*
 * Runs BinaryTextExtractor over byte strings held in memory and checks the text it finds there.
 * The helper extract() wraps the bytes as the content of a Coi, opens it and runs one mode. With
 * EXTRACT_SNAP the lines go to the sink that SinkCapture records; EXTRACT_PRINT and EXTRACT_FIND
 * leave lines and attributes in commandChain.textOut. Global settings, patterns and chain flags
 * steer the result, so they must be set before extract() is called.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/tables.h"
#include "files/command_chain.h"
#include "files/binary_text.h"
#include "files/coi.h"
#include "files/coi_table.h"
#include "files/file_set_parms.h"
#include "snap_test_support.h"

namespace {

using fstest::Strings;
using snaptest::LoaderTest;
using snaptest::SinkCapture;

class Extractor : public LoaderTest {
 protected:
  // Runs the extraction over the bytes as the content of a Coi; its status.
  static int extract(const std::string &bytes, int mode) {
    Coi coi("mem.bin");
    // Allocated with malloc and not freed here, because setContent() hands the buffer to the Coi.
    // The ten spare bytes are not part of the size passed on.
    char *buffer = (char *)malloc(bytes.size() + 10);
    memcpy(buffer, bytes.data(), bytes.size());
    coi.setContent(buffer, (int64_t)bytes.size(), 0);
    // EXPECT and not ASSERT: an ASSERT returns without a value, which does not compile in a
    // function that returns int.
    EXPECT_EQ(coi.open("rb"), 0);
    BinaryTextExtractor extractor(&coi);
    int rc = extractor.extract(mode);
    coi.close();
    return rc;
  }
  // A literal "\0" would convert to an empty string, as the conversion stops at the first NUL.
  static std::string nul() { return std::string(1, '\0'); }
  static Strings chainTexts() {
    Strings out;
    // textOut can be null; the empty list then compares as no output.
    if (!commandChain.textOut) return out;
    for (int32_t i = 0; i < commandChain.textOut->lines.numberOfEntries(); i++)
      out.push_back(commandChain.textOut->lines.getEntry(i, __LINE__));
    return out;
  }
  static std::string chainAttrs(int32_t i) {
    // There is no null check here, so call it after chainTexts() has shown that line i exists.
    return commandChain.textOut->attrs.getEntry(i, __LINE__);
  }
};

TEST_F(Extractor, KeepsWordsAndDropsFragments) {
  const std::string z = nul();
  // A word closed by a separator gets a trailing blank, so NUL "abc" NUL gives "abc " with four
  // characters. The 300 x have no separator: they are cut into 80 + 80 + 80 + 60 and get no blank.
  struct Case {
    const char *what;
    std::string bytes;
    Strings lines;
  } cases[] = {
      {"only NUL bytes", std::string(5000, '\0'), {}},
      {"two letters between NULs vanish, three stay", z + "ab" + z + "abc" + z, {"abc "}},
      {"a phrase keeps its blanks and commas", z + "hello world, this is some text" + z,
       {"hello world, this is some text "}},
      {"double blanks collapse", z + "one  two" + z, {"one two "}},
      {"control bytes separate words", z + "left\x01\x02right" + z, {"left right "}},
      {"words without separator run end at the wrap width",
       std::string(300, 'x'),
       {std::string(80, 'x'), std::string(80, 'x'), std::string(80, 'x'), std::string(60, 'x')}},
      {"high accents keep a word going", z + "caf\xe9 au lait" + z, {"caf\xe9 au lait "}},
      // Words that begin like a header are quoted, or they would start a file of their own.
      {"a file header's prefix", z + ":file: not a file" + z, {"':file: not a file "}},
      {"a snapshot header", z + ":snapfile zmt,1.0" + z, {"':snapfile zmt,1.0 "}},
  };
  for (const Case &c : cases) {
    SinkCapture sink;
    EXPECT_EQ(extract(c.bytes, EXTRACT_SNAP), 0) << c.what;
    EXPECT_EQ(SinkCapture::lines(), c.lines) << c.what;
    EXPECT_TRUE(SinkCapture::everyLineEnds()) << c.what;
  }
}

TEST_F(Extractor, LinesAreJoinedUpToTheWrapWidth) {
  std::string bytes;
  for (int i = 0; i < 30; i++) bytes += std::string(1, '\0') + "word" + std::to_string(i);
  SinkCapture sink;
  ASSERT_EQ(extract(bytes, EXTRACT_SNAP), 0);
  Strings lines = SinkCapture::lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 12), "word0 word1 ");
  // A line ends with the word that reaches the width.
  for (size_t i = 0; i + 1 < lines.size(); i++) {
    // The first line takes ten words of 6 characters with their blank, then three of 7: 60 + 21 =
    // 81. The longest word takes 7, so a line still at 79 ends at 86 at most.
    EXPECT_GE(lines[i].size(), 79u) << lines[i];
    EXPECT_LE(lines[i].size(), 86u) << lines[i];
  }
  // Every word arrives once, in order.
  std::string all;
  Strings words, expected;
  for (const std::string &l : lines) {
    all += l;
    size_t at = 0;
    while (at < l.size()) {
      size_t blank = l.find(' ', at);
      if (blank == std::string::npos) blank = l.size();
      // The test skips empty words, which doubled blanks would otherwise yield.
      if (blank > at) words.push_back(l.substr(at, blank - at));
      at = blank + 1;
    }
  }
  for (int i = 0; i < 30; i++) expected.push_back("word" + std::to_string(i));
  EXPECT_EQ(words, expected);
  // Both counters are compared with absolute values, so they must be zero when the extraction
  // starts.
  EXPECT_EQ(toolSettings.snapLineCount, (int32_t)lines.size());
  EXPECT_EQ(loadedBytes.load(), (int64_t)all.size());
}

TEST_F(Extractor, AccentThresholdDecidesWhatALetterIs) {
  std::string bytes = nul() + "abc\xc8xyz" + nul();
  {
    SinkCapture sink;
    extract(bytes, EXTRACT_SNAP);
    EXPECT_EQ(SinkCapture::lines(), Strings{"abc\xc8xyz "});
  }
  accentThreshold = 224;  // 0xC8 is below it: a separator
  {
    SinkCapture sink;
    extract(bytes, EXTRACT_SNAP);
    EXPECT_EQ(SinkCapture::lines(), Strings{"abc xyz "});
  }
}

TEST_F(Extractor, RewrapFlowsTextLinesTogether) {
  // The line breaks of the input turn into blanks, and the 40 resulting characters fit on one
  // line.
  toolSettings.rewrap = 1;
  SinkCapture sink;
  ASSERT_EQ(extract("one two three\nfour five six seven eight\n", EXTRACT_SNAP), 0);
  EXPECT_EQ(SinkCapture::lines(), Strings{"one two three four five six seven eight "});
}

TEST_F(Extractor, ASinkStatusEndsTheExtraction) {
  SinkCapture sink;
  // Call 0 answers 19. The 300 x would fill four lines, so a single recorded call shows that
  // nothing was sent after the refusal.
  sink.failAt(0, 19);
  EXPECT_EQ(extract(std::string(300, 'x'), EXTRACT_SNAP), 19);
  EXPECT_EQ(SinkCapture::calls().size(), 1u);
}

TEST_F(Extractor, PrintModeCollectsLinesForTheChain) {
  commandChain.init();
  commandChain.collectText = 1;
  const std::string z = nul();
  EXPECT_EQ(extract(z + "first words" + z, EXTRACT_PRINT), 0);
  EXPECT_EQ(chainTexts(), Strings{"first words "});
  // One attribute for each character, the trailing blank included: "first words " has 12.
  EXPECT_EQ(chainAttrs(0), std::string(12, 'f'));
}

TEST_F(Extractor, FindModeMatchesAcrossALineBreak) {
  commandChain.init();
  patternWords.addEntry("alpha");
  patternWords.addEntry("beta");
  commandChain.collectText = 1;
  // "one alpha two three " is exactly 20 characters long, so the line breaks there and the two
  // patterns land on different lines.
  toolSettings.binWrapWidth = 20;
  const std::string z = nul();
  std::string bytes = z + "one alpha two three four" + z + "five beta six" + z;
  EXPECT_EQ(extract(bytes, EXTRACT_FIND), 0);
  // A complete search returns 0 whether or not it found something; findFlag tells that there was a
  // hit.
  EXPECT_EQ(toolSettings.findFlag, 1);
  ASSERT_EQ(chainTexts(), (Strings{":file mem.bin", " / one alpha two three ",
                                   "   four five beta six "}));
  // The hits are marked behind the lead of three characters.
  EXPECT_EQ(chainAttrs(1).substr(3 + 4, 5), "iiiii");
  // Three characters of lead and the four of "one " put the first mark at column 7.
  EXPECT_EQ(chainAttrs(1).find('i'), 7u);
  // "four five " takes ten characters, so "beta" starts at 3 + 10 = 13.
  EXPECT_EQ(chainAttrs(2).substr(3 + 10, 4), "iiii");
}

TEST_F(Extractor, FindModeStopsAtTheFirstHitWhenAsked) {
  commandChain.init();
  patternWords.addEntry("needle");
  const std::string z = nul();
  std::string bytes = z + "hay needle hay" + z;
  {
    commandChain.collectFiles = 1;
    EXPECT_EQ(extract(bytes, EXTRACT_FIND), 1);
    // The Coi that extract() searched was local to it and is gone by now, so the list must hold an
    // entry of its own.
    ASSERT_EQ(commandChain.filesOut->size(), 1);
    EXPECT_STREQ(commandChain.filesOut->get(0, __LINE__)->name(), "mem.bin");
  }
  commandChain.collectFiles = 0;
  commandChain.collectText = 1;
  toolSettings.firstHit = 1;
  EXPECT_EQ(extract(bytes, EXTRACT_FIND), 1);
  toolSettings.firstHit = 0;
  EXPECT_EQ(extract(z + "no such word" + z, EXTRACT_FIND), 0);
}

}  // namespace
