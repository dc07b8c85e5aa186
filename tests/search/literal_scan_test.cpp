#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "search/literal_scan.h"
#include "search/search_scan.h"
#include "search_store_fixture.h"

namespace {

int64_t fakeNow = 0;
int64_t fakeTick() { return fakeNow; }

// A store whose lines put the masks below at their edges: case, accents (1252), typographic
// punctuation, TAB columns, words across line ends, a hit beyond the matched part of a long line
// and, in the long file, hits on both sides of every 1024-line step of the scan.
class LiteralScanTest : public SearchStoreTest {
 protected:
  void SetUp() override {
    SearchStoreTest::SetUp();
    longLine = std::string(kLineFoldMax + 20, 'x') + " alpha";
    big.clear();
    for (int i = 0; i < 3000; i++) {
      int k = i % 1024;
      big += (k >= 1019 || k <= 2 || i % 97 == 0) ? "row Alpha beta|" : "row plain text|";
    }
    load({{"a.cpp",
           "alpha beta|ALPHA|Beta alpha|get_the_Name here|getName|static const char|"
           "const static|x foo|bar y|caf\xe9 au lait|CAF\xc9|cafe|don\x92t|don't|"
           "one\tbeta\tx|beta\tbeta2\tend|a*b star|ab|alphabet|  alpha"},
          {"b.txt", longLine.c_str()},
          {"c.cpp", big.c_str()},
          {"d.txt", "nothing here|Alpha at the start|ends in beta"}});
  }
  // The hits of the scan and of the matcher line by line over the selected files.
  void compare(const char *mask, const char *pathMask, const char *what) {
    ASSERT_EQ(select(mask, pathMask), 0) << what;
    std::vector<int32_t> plain;
    for (int32_t b = selection.next(*store, -1); b >= 0; b = selection.next(*store, b)) {
      TextBlock *block = store->blockAt(b);
      for (int32_t i = 0; i < block->lineCount; i++) {
        uint32_t flags = 0;
        const char *text = block->lineWithClasses(i, &flags);
        if (context->matchLine(text, flags, *find, context->searchMap, nullptr, nullptr, 0))
          plain.push_back(block->firstLine + i);
      }
    }
    std::vector<int32_t> seen;
    SearchScan scan = selectedScan();
    scan.noInterrupt = true;
    scan.onHit = [](void *owner, int32_t line, TextBlock *, int32_t) {
      static_cast<std::vector<int32_t> *>(owner)->push_back(line);
    };
    scan.owner = &seen;
    EXPECT_EQ(scanSelectedFiles(scan, 0), 0) << what;
    EXPECT_EQ(seen, plain) << what;
    EXPECT_EQ(scan.hitCount, plain.size()) << what;
    EXPECT_EQ(scan.firstHit, plain.empty() ? -1 : plain[0]) << what;
    int64_t selectedLines = 0;
    for (int32_t b = selection.next(*store, -1); b >= 0; b = selection.next(*store, b))
      selectedLines += store->blockAt(b)->lineCount;
    EXPECT_EQ(scan.linesScanned, selectedLines) << what;
  }
  // A scan of the selected files with the find expression.
  SearchScan selectedScan() {
    SearchScan scan;
    scan.store = store.get();
    scan.selection = &selection;
    scan.context = context.get();
    scan.find = find.get();
    return scan;
  }
  std::string longLine, big;
};

TEST_F(LiteralScanTest, GivesTheLinesOfTheLineMatcher) {
  LogCapture log;
  struct Case {
    const char *mask, *pathMask;
    bool skips;  // whether the scan may skip lines
  } cases[] = {
      {"alpha", "", true},
      {"ALPHA", "", true},
      {"caf\xe9", "", true},
      {"cafe", "", true},
      {"don't", "", true},
      {"alpha AND beta", "", true},
      {"beta AND alpha", "", true},
      {"static AND const", "", true},
      {"beta AND alpha AND caf\xe9", "", true},
      {"alpha AND zzz", "", true},
      {"alpha OR beta", "", true},
      {"alpha OR caf\xe9", "", true},
      {"zzz OR ALPHA", "", true},
      {"alpha AND zzz OR caf\xe9 AND lait", "", true},
      {"static AND const OR getName OR x AND foo", "", true},
      {"LS alpha OR LEND beta", "", true},
      {"WORD get*Name OR bar", "", true},
      {"COL2 beta OR COL3FULL x", "", true},
      {"alpha OR beta NOT lait", "", true},
      {"alpha OR WORD *", "", false},  // a branch that needs no literal
      {"alpha NOT beta*x", "", true},
      {"alpha NOT beta", "", true},
      {"alpha AND NOT beta", "", true},
      {"NOT alpha", "", false},
      {"alpha*beta", "", true},
      {"const*char", "", true},
      {"WORD get*Name", "", true},
      {"WORD alpha", "", true},
      {"COL2 beta", "", true},
      {"COL2START beta", "", true},
      {"COL3FULL x", "", true},
      {"alpha AND COL2 beta", "", true},
      {"LS alpha", "", true},
      {"LSTART Alpha", "", true},
      {"LEND beta", "", true},
      {"LEND lait", "", true},
      {"one TAB beta", "", true},
      {"one beta", "", true},  // a blank of the mask meets a TAB of the line
      {"a**b", "", true},
      {"foo bar", "", true},
      {"x alpha", "", true},
      {"alpha NEAR3 beta", "", true},
      {"alpha", ".cpp", true},
      {"alpha", "d.txt", true},
      {"beta", "NOT .cpp", true},
  };
  struct Switches {
    uint8_t caseSensitive, accents, punctuation, allowops, sequence;
  } switches[] = {{0, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 1}, {1, 0, 1, 1, 0},
                  {0, 1, 0, 0, 1}};
  for (const Switches &s : switches) {
    context->accentSensitive = s.accents;
    context->punctSensitive = s.punctuation;
    context->allowops = s.allowops;
    context->searchseq = s.sequence;
    find->caseSensitive = s.caseSensitive;
    for (const Case &c : cases) {
      std::string what = std::string("'") + c.mask + "' in '" + c.pathMask + "', switches " +
                         std::to_string(s.caseSensitive) + std::to_string(s.accents) +
                         std::to_string(s.punctuation) + std::to_string(s.allowops) +
                         std::to_string(s.sequence);
      compare(c.mask, c.pathMask, what.c_str());
      if (s.allowops) {
        LiteralScan literal;
        EXPECT_EQ(literal.prepare(*find, context->searchMap), c.skips) << what;
      }
    }
  }
}

TEST_F(LiteralScanTest, TakesTheRarestRequiredLiteral) {
  struct Case {
    const char *mask, *literal;
  } cases[] = {
      {"the AND quiz", "quiz"},
      {"alphabet AND zebra", "zebra"},
      {"WORD get*Name", "get"},
      {"alpha NOT zzz", "alpha"},
      {"zebra OR alpha", "zebra"},
      {"CAF\xc9", "caf\xe9"},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(select(c.mask, ""), 0);
    LiteralScan literal;
    ASSERT_TRUE(literal.prepare(*find, context->searchMap)) << c.mask;
    EXPECT_STREQ(literal.literal(), c.literal) << c.mask;
  }
}

TEST_F(LiteralScanTest, FindsTheLiteralAtEveryPlaceInARun) {
  ASSERT_EQ(select("QuIz", ""), 0);
  LiteralScan literal;
  ASSERT_TRUE(literal.prepare(*find, context->searchMap));
  // On both sides of the sixteen-byte steps, the first of two, and never across the run's end.
  for (int at = 0; at <= 36; at++) {
    std::string text(40, '.');
    text.replace(static_cast<size_t>(at), 4, "qUIZ");
    if (at < 30) text.replace(36, 4, "QUIZ");
    EXPECT_EQ(literal.find(text.data(), text.data() + text.size()), text.data() + at) << at;
    EXPECT_EQ(literal.find(text.data(), text.data() + at + 3), nullptr) << at;
  }
}

TEST_F(LiteralScanTest, FindsEveryBranchAtEveryPlaceInARun) {
  ASSERT_EQ(select("QuIz OR xy OR longer word", ""), 0);
  LiteralScan literal;
  ASSERT_TRUE(literal.prepare(*find, context->searchMap));
  EXPECT_EQ(literal.branchCount(), 3);
  const char *const words[] = {"qUIZ", "XY", "LONGER WORD"};
  // Each literal on both sides of the sixteen-byte steps and near the end, where a longer
  // literal no longer fits; the first of two places wins, whichever literal stands there.
  for (const char *word : words) {
    const int length = static_cast<int>(strlen(word));
    for (int at = 0; at + length <= 48; at++) {
      std::string text(48, '.');
      text.replace(static_cast<size_t>(at), static_cast<size_t>(length), word);
      if (at + length < 46) text.replace(46, 2, "xy");
      EXPECT_EQ(literal.find(text.data(), text.data() + text.size()), text.data() + at)
          << word << " at " << at;
      EXPECT_EQ(literal.find(text.data(), text.data() + at + length - 1), nullptr)
          << word << " at " << at;
    }
  }
  // A line holds a whole branch or none.
  ASSERT_EQ(select("alpha AND beta OR gamma AND delta", ""), 0);
  ASSERT_TRUE(literal.prepare(*find, context->searchMap));
  EXPECT_TRUE(literal.checksLines());
  struct Line {
    const char *text;
    bool holds;
  } lines[] = {{"beta alpha", true}, {"gamma x delta", true}, {"alpha delta", false},
               {"beta gamma", false}, {"", false}};
  for (const Line &l : lines)
    EXPECT_EQ(literal.holdsTheOthers(l.text, l.text + strlen(l.text)), l.holds) << l.text;
}

TEST_F(LiteralScanTest, SkippedLinesKeepTheSlicesAndTheLineLimit) {
  fakeNow = 1000;
  tickHook = fakeTick;
  static int probes;
  ASSERT_EQ(select("Alpha", "c.cpp"), 0);
  SearchScan scan = selectedScan();
  // Each look at the input takes a slice, so the next look at the clock finds it over again.
  scan.inputWaiting = [] {
    fakeNow += 60;
    return ++probes > 1;
  };
  probes = 0;
  int64_t deadline = fakeNow + kScanSliceMs;
  fakeNow += 60;
  // Every look at the clock after 1023 lines, as line by line: the first finds no input, the
  // second gives way.
  EXPECT_EQ(scanSelectedFiles(scan, deadline), 1);
  EXPECT_TRUE(scan.gaveWay);
  EXPECT_EQ(probes, 2);
  EXPECT_EQ(scan.linesScanned, 2047);
  tickHook = nullptr;

  struct Case {
    int32_t local;  // the limit as a line of the long file
  } limits[] = {{500}, {1022}, {1023}, {1024}};
  for (const Case &c : limits) {
    SearchScan limited = selectedScan();
    limited.noInterrupt = true;
    const int32_t first = store->blockAt(3)->firstLine;
    limited.lineLimit = first + c.local;
    EXPECT_EQ(scanSelectedFiles(limited, 0), 1) << c.local;
    EXPECT_EQ(limited.badLine, limited.lineLimit) << c.local;
    EXPECT_EQ(limited.linesScanned, c.local) << c.local;
  }
}

}  // namespace
