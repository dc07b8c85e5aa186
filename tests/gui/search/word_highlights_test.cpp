// Word highlights of a view and its clicks on filtered lines and on the overview strip.
#include <cstring>
#include <string>

#include "search/word_dictionary.h"
#include "search_view_support.h"

namespace {

using searchtest::SearchViewTest;

class HighlightViewTest : public SearchViewTest {
 protected:
  void TearDown() override {
    if (globalHighlights) globalHighlights->reset();
    settingsStore.setFlag(SET_LOCALHIGHLIGHT, 0);
    wordDictionary.freeSuggestions();
    SearchViewTest::TearDown();
  }
  static std::string entries(TextView *v) {
    std::string all;
    StringTable *list = v->highlightList();
    for (int32_t i = 0; list && i < list->numberOfEntries(); i++)
      all += std::string(list->getEntry(i, __LINE__)) + ";";
    return all;
  }
};

TEST_F(HighlightViewTest, ToggleAddsRemovesAndReports) {
  TextView *v = open({{"a.txt", "alpha beta"}});
  ASSERT_NE(v, nullptr);
  v->highlightList()->reset();
  struct Case {
    const char *word, *colour;
    int remove;
    uint8_t caseSwitch;
    const char *status, *list;
  } cases[] = {
      {"Alpha", "red", 0, 0, "word added to highlights.", "red Alpha;"},
      {"alpha", "any", 0, 0, "word already highlighted.", "red Alpha;"},
      {"alpha", "any", 0, 1, "word added to highlights.", "red Alpha;any alpha;"},
      {"ALPHA", "any", 1, 0, "word removed from highlights.", "any alpha;"},
  };
  for (const Case &c : cases) {
    v->markCase = c.caseSwitch;
    v->toggleWordHighlight(c.word, c.colour, c.remove, 1);
    EXPECT_STREQ(v->statusTextOf(), c.status) << c.word;
    EXPECT_EQ(entries(v), c.list) << c.word;
  }
  v->markCase = 0;
  v->addHighlightEntry("green beta", 1);
  v->addHighlightEntry("any gamma", 0);
  EXPECT_EQ(v->countAutoHighlights(), 2);
}

TEST_F(HighlightViewTest, LocalListsBelongToTheirViews) {
  settingsStore.setFlag(SET_LOCALHIGHLIGHT, 1);
  TextView *v = open({{"a.txt", "alpha"}});
  ASSERT_NE(v, nullptr);
  TextView *w = addView();
  ASSERT_NE(w, nullptr);
  v->toggleWordHighlight("alpha", "any", 0, 0);
  EXPECT_EQ(entries(v), "any alpha;");
  EXPECT_EQ(entries(w), "");
  EXPECT_EQ(w->countAutoHighlights(), 0);
}

// A filtered view of text with a hit on many lines; the entry that shows a global line.
class FilteredClickTest : public HighlightViewTest {
 protected:
  TextView *openFiltered(const char *mask) {
    std::string body;
    for (int i = 0; i < 600; i++) body += (i % 50 == 7 ? "cats and dogs" : "a cat here") + std::string("|");
    std::string lines = body;
    for (char &c : lines)
      if (c == '|') c = '\n';
    TextView *v = open({{"a.txt", lines}});
    if (!v) return nullptr;
    v->setFindMask(mask, 1);
    v->toggleFilter(VIEW_FILTERED, 1, 0);
    v->runSearch(1);
    return v;
  }
  static int32_t entryOf(TextView *v, int32_t line) {
    const char *text = mainText.line(line);
    for (int32_t i = 0; i < v->filteredCount; i++)
      if (v->filteredLines[i] == text) return i;
    return -1;
  }
};

TEST_F(FilteredClickTest, OpensTheLineAtTheClickedRowAndCountsLongHitWords) {
  TextView *v = openFiltered("cat");
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->viewMode(), VIEW_FILTERED);
  const int32_t first = mainText.blockAt(1)->firstLine;
  const int32_t farLine = first + 2 + 457;  // "cats and dogs"
  const int32_t e = entryOf(v, farLine);
  ASSERT_GE(e, 10);
  v->pos.topLine = static_cast<uint32_t>(e - 10);
  EXPECT_EQ(v->openFilteredLine(10, 0, 1), 0);
  EXPECT_EQ(v->viewMode(), VIEW_NORMAL);
  EXPECT_EQ(v->pos.topLine, static_cast<uint32_t>(farLine - 10));
  EXPECT_EQ(v->selectedLine, farLine);
  EXPECT_EQ(wordDictionary.suggestionCount("cats"), 1) << "four letters count";

  // A line nearer the top than the row: the top line stops at 0.
  v = openFiltered("cat");
  ASSERT_NE(v, nullptr);
  const int32_t nearTop = first + 2;  // "a cat here": three letters, not counted
  ASSERT_LT(nearTop, 10);
  const int32_t n = entryOf(v, nearTop);
  ASSERT_GE(n, 0);
  v->pos.topLine = 0;
  EXPECT_EQ(v->openFilteredLine(n, 0, 1), 0);
  EXPECT_EQ(v->pos.topLine, static_cast<uint32_t>(nearTop >= n ? nearTop - n : 0));
  EXPECT_EQ(wordDictionary.suggestionCount("cat"), 0);

  // What does not open: not filtered, beyond the rows, beyond the list.
  EXPECT_EQ(v->openFilteredLine(0, 0, 1), 9);
  v = openFiltered("cat");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->openFilteredLine(600, 0, 1), 1);
  v->pos.topLine = static_cast<uint32_t>(v->filteredCount);
  EXPECT_EQ(v->openFilteredLine(0, 0, 1), 4);
}

// The line under a filtered row opens in another view; this view stays filtered.
TEST_F(FilteredClickTest, OpensTheLineInAnotherView) {
  TextView *v = openFiltered("cat");
  ASSERT_NE(v, nullptr);
  const int32_t first = mainText.blockAt(1)->firstLine;
  const int32_t farLine = first + 2 + 457;
  const int32_t e = entryOf(v, farLine);
  ASSERT_GE(e, 10);
  v->pos.topLine = static_cast<uint32_t>(e - 10);
  EXPECT_EQ(v->openFilteredLineElsewhere(10, 0, ' ', 1), 0);
  EXPECT_EQ(v->viewMode(), VIEW_FILTERED);
  EXPECT_EQ(v->selectedLine, farLine);
  ASSERT_GE(viewCount, 2);
  TextView *right = viewTable[1];
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->viewMode(), VIEW_NORMAL);
  EXPECT_EQ(right->selectedLine, farLine);
  EXPECT_EQ(right->pos.topLine, static_cast<uint32_t>(farLine - 10));

  // Mode m from the first view goes to the last one; past the row's text it gets an empty
  // request and shows no line of this click.
  v->activate(0);
  right->selectedLine = -1;
  EXPECT_EQ(v->openFilteredLineElsewhere(10, 300, 'm', 0), 2);
  EXPECT_NE(right->selectedLine, farLine);
  EXPECT_EQ(v->openFilteredLineElsewhere(10, 0, 'm', 1), 0);
  EXPECT_EQ(right->selectedLine, farLine);

  // Not in the filtered view: an internal error, nothing sent.
  EXPECT_EQ(right->openFilteredLineElsewhere(0, 0, ' ', 1), 9);
}

TEST_F(HighlightViewTest, OverviewClickSetsTheTopLine) {
  std::string body;
  for (int i = 0; i < 2000; i++) body += "line\n";
  TextView *v = open({{"a.txt", body}});
  ASSERT_NE(v, nullptr);
  settingsStore.setFlag(SET_SCROLLALL, 1);
  v->barLeft = 200;
  v->barTop = 100;
  v->barBottom = 515;
  v->pos.topLine = 700;
  EXPECT_TRUE(v->clickOverviewStrip(205, 110));
  EXPECT_EQ(v->pos.topLine, 0u);
  EXPECT_FALSE(v->clickOverviewStrip(150, 110));
  // A strip of 15 pixels: no division by zero, the top stays inside the text.
  v->barBottom = 115;
  EXPECT_TRUE(v->clickOverviewStrip(205, 112));
  EXPECT_LT(v->pos.topLine, static_cast<uint32_t>(v->lineCount()));
  settingsStore.setFlag(SET_SCROLLALL, 0);
}

}  // namespace
