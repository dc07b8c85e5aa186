/*
 * Checks WordDictionary from the text of a store to the completion of a typed word. build resets
 * the dictionary, feeds it the lines slice by slice and then steps it through its final phases;
 * only then is the word list there to be searched. Suggestions, the words counted from find masks,
 * are kept apart from that list, and proposeCompletionFor draws on both. A stepping clock replaces
 * the real one, so the length of a slice can be measured in clock reads.
 */
#include "search/word_dictionary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/clock.h"
#include "search_store_fixture.h"

namespace {

// A clock that moves a fixed step each time it is read.
int64_t fakeNow = 0;
// At 0 the clock stands still and a slice cannot run out of time; at 1 each read costs one
// millisecond.
int64_t fakeStep = 0;
int64_t steppingClock() {
  // Steps before it answers, so the first read already shows one step gone.
  fakeNow += fakeStep;
  return fakeNow;
}

class DictionaryTest : public SearchStoreTest {
 protected:
  void SetUp() override {
    SearchStoreTest::SetUp();
    wordCharTable.fill();
    separatorCharTable.fill();
    dict = std::make_unique<WordDictionary>();
    fakeNow = 1000;
    fakeStep = 0;
    tickHook = steppingClock;
    log = std::make_unique<LogCapture>();
  }
  void TearDown() override {
    // The hook is global and would otherwise leave later tests on the stepping clock.
    tickHook = nullptr;
    log.reset();
  }

  // Feeds every line and runs the final phases to the end; the state reached.
  int32_t build() {
    // Makes build repeatable and discards any state a test has set by hand.
    dict->reset();
    // The guard turns a dictionary that makes no progress into a failed state check instead of an
    // endless loop.
    for (int guard = 0; guard < 1000 && dict->isFeeding(); guard++)
      dict->feedSlice(*store, nullptr, nullptr);
    for (int guard = 0; guard < 1000 && dict->isFinishing(); guard++)
      dict->finishStep(nullptr, nullptr);
    return dict->state;
  }
  std::unique_ptr<WordDictionary> dict;
  std::unique_ptr<LogCapture> log;
};

TEST_F(DictionaryTest, ListHoldsWordsWithCountsAndEndsWithTheMarker) {
  load({{"a.txt", "apple apple banana|banana banana apple banana|banana banana banana"}});
  EXPECT_EQ(build(), WordDictionary::kReady);
  const std::string list = dict->wordList();
  // Searching backwards from position 0 tests for a prefix. The counts add up over the three
  // lines: apple 2 + 1, banana 1 + 3 + 3.
  EXPECT_EQ(list.rfind("  apple 3 banana 7", 0), 0u) << list;
  const std::string tail = std::string(" ") + kDictionaryEndMarker + " 1 ";
  // Must end the test on failure, because the subtraction below would wrap around for a shorter
  // list.
  ASSERT_GE(list.size(), tail.size());
  EXPECT_EQ(list.substr(list.size() - tail.size()), tail);
  // The lower-case copy matches position by position.
  const std::string lower = dict->lowerList();
  // Equal length lets an offset found in the lower-case copy be used in the list itself.
  ASSERT_EQ(lower.size(), list.size());
  EXPECT_NE(lower.find(" zzzzzbviewsuggestendmarker 1 "), std::string::npos);
  EXPECT_NE(log->joined().find("unique words with 0 mb"), std::string::npos) << log->joined();
}

TEST_F(DictionaryTest, KeepsWordsOfFiveTo189Characters) {
  // Each length has a letter of its own, so no search can find a part of another word.
  const std::string w4(4, 'q'), w5(5, 'r'), w189(189, 's'), w190(190, 't');
  const std::string line = w4 + " " + w5 + " " + w189 + " " + w190;
  load({{"a.txt", line.c_str()}});
  build();
  const std::string list = dict->wordList();
  EXPECT_EQ(list.find(" " + w4 + " "), std::string::npos);
  EXPECT_NE(list.find(" " + w5 + " 1"), std::string::npos);
  EXPECT_NE(list.find(" " + w189 + " 1"), std::string::npos);
  EXPECT_EQ(list.find(std::string(190, 't')), std::string::npos);
}

TEST_F(DictionaryTest, CaseFormsAreOneEntryWithTheFirstFormSeen) {
  load({{"a.txt", "Network|network|NETWORK"}});
  build();
  const std::string list = dict->wordList();
  EXPECT_NE(list.find(" Network 3 "), std::string::npos) << list;
  // The search is case-sensitive, so it would find a second entry in lower case.
  EXPECT_EQ(list.find("network"), std::string::npos);
  char out[120];
  // Lower-case input finds the entry and returns it in its stored form.
  EXPECT_EQ(dict->completeWord("netw", out, sizeof out), 0);
  EXPECT_STREQ(out, "Network");
}

TEST_F(DictionaryTest, EmptyStoreGoesToReadyWithOnlyTheMarker) {
  // A store that was never loaded has no lines at all.
  ASSERT_EQ(store->lineCount(), 0);
  dict->reset();
  EXPECT_EQ(dict->feedSlice(*store, nullptr, nullptr), kSliceAllFed);
  // States 4, 5, 6, 7 and ready on successive steps.
  const int32_t expected[] = {WordDictionary::kMeasuring, WordDictionary::kWriting,
                              WordDictionary::kFinalCheck, WordDictionary::kReady};
  EXPECT_EQ(dict->state, WordDictionary::kAllFed);
  for (int32_t state : expected) {
    // Each step advances by exactly one state and returns 0.
    EXPECT_EQ(dict->finishStep(nullptr, nullptr), 0);
    EXPECT_EQ(dict->state, state);
  }
  EXPECT_EQ(std::string(dict->wordList()), std::string("  ") + kDictionaryEndMarker + " 1 ");
  // The list starts with two spaces, so 1 is the offset of the space just before the marker, not
  // of its first letter.
  EXPECT_EQ(dict->indexOf('z', 'z'), 1);
}

TEST_F(DictionaryTest, SliceEndsWithin50Milliseconds) {
  std::string body;
  for (int i = 0; i < 400; i++) body += "alpha" + std::to_string(i) + "|";
  load({{"a.txt", body.c_str()}});
  dict->reset();
  // Set after reset, so that the measured time belongs to the slice alone.
  fakeStep = 1;
  const int64_t start = fakeNow;
  EXPECT_EQ(dict->feedSlice(*store, nullptr, nullptr), kSliceUsed);
  EXPECT_LE(fakeNow - start, 52);
  // The slice has to stop part way and keep its place in nextLine for the next one.
  EXPECT_GT(dict->nextLine, 0);
  EXPECT_LT(dict->nextLine, store->lineCount());
  EXPECT_TRUE(dict->isFeeding());
}

TEST_F(DictionaryTest, ActivityPausesTheSliceAtItsNextCheck) {
  std::string body;
  for (int i = 0; i < 400; i++) body += "alpha" + std::to_string(i) + "|";
  load({{"a.txt", body.c_str()}});
  dict->reset();
  fakeStep = 1;
  int asked = 0;
  auto active = [](void *context) {
    ++*static_cast<int *>(context);
    return true;
  };
  const int64_t start = fakeNow;
  EXPECT_EQ(dict->feedSlice(*store, active, &asked), kSlicePaused);
  EXPECT_EQ(asked, 1);
  // Well below the 50 of a full slice: the activity check must come earlier than the end of the
  // slice.
  EXPECT_LE(fakeNow - start, 22);
  EXPECT_TRUE(dict->isFeeding());
}

TEST_F(DictionaryTest, StoppedDictionaryRefusesWordsAndSteps) {
  // Set by hand; from here on both calls must refuse with 9.
  dict->state = WordDictionary::kStopped;
  EXPECT_EQ(dict->addWords("something longer"), 9);
  EXPECT_EQ(dict->finishStep(nullptr, nullptr), 9);
}

TEST_F(DictionaryTest, SuggestionCountsAndTheirLimits) {
  struct Case {
    const char *text;
    int result;
    const char *word;
  } cases[] = {
      {"  (word", 0, "word"}, {"wor", 4, nullptr}, {"12 under_score!", 0, "under_score"},
      {"", 4, nullptr},
  };
  // Each accepted word occurs once in the table, so its count is 1 right after the call. Leading
  // blanks, digits and punctuation are skipped: "12 under_score!" counts under_score. Three
  // letters are too short and give 4.
  for (const Case &c : cases) {
    EXPECT_EQ(dict->countSuggestion(c.text), c.result) << c.text;
    if (c.word) {
      EXPECT_EQ(dict->suggestionCount(c.word), 1) << c.text;
    }
  }
  // The limit lies between 90 and 91 characters.
  EXPECT_EQ(dict->countSuggestion(std::string(91, 'x').c_str()), 3);
  EXPECT_EQ(dict->countSuggestion(std::string(90, 'x').c_str()), 0);
  // Second time for this word, after "  (word" in the table, hence the count of 2 below.
  EXPECT_EQ(dict->countSuggestion("word"), 0);
  EXPECT_EQ(dict->suggestionCount("word"), 2);
  EXPECT_TRUE(dict->suggestionsChanged());
}

TEST_F(DictionaryTest, SuggestionFileSitsBesideTheBookmarks) {
  dict->setSuggestionFile("c:\\data\\zz-bookmarks");
  EXPECT_STREQ(dict->suggestionFile, "c:\\data\\zz-bookmarks.m.bvdb");
  // No suggestion has been counted here, so saving and loading must succeed with none.
  EXPECT_EQ(dict->saveSuggestions(dict->suggestionFile, 0), 0);
  EXPECT_EQ(dict->loadSuggestions(dict->suggestionFile, 0), 0);
}

// Completion of a find mask: recent words first, then the dictionary.
class CompletionTest : public DictionaryTest {
 protected:
  int propose(const char *mask) {
    // previous and repeats live in the fixture and carry over from call to call; that is how a
    // proposal can depend on the ones before it.
    return proposeCompletionFor(*dict, mask, {completion, previous, sizeof completion, &repeats});
  }
  char completion[100] = {};
  char previous[100] = {};
  int32_t repeats = 0;
};

TEST_F(CompletionTest, RecentWordThreeTimesThenTheDictionary) {
  load({{"a.txt", "networking networking network"}});
  build();
  dict->countSuggestion("netwise");
  // The recent word comes three times, then the dictionary has its turn with networking, which
  // occurs twice against once for network, and then the recent word returns.
  const char *expected[] = {"netwise", "netwise", "netwise", "networking", "netwise"};
  for (const char *want : expected) {
    EXPECT_EQ(propose("netw"), 0);
    EXPECT_STREQ(completion, want);
  }
}

// Foolhardy beats foolish by 2 to 1, and Network beats networks by 2 to 1. The bracket before foo
// is no part of the word and has to reappear in front of the completion.
TEST_F(CompletionTest, LeadIsKeptAndTheMostFrequentWordWins) {
  load({{"a.txt", "Network network|networks|foolish foolhardy foolhardy"}});
  build();
  struct Case {
    const char *mask;
    int result;
    const char *completion;
  } cases[] = {
      {"(foo", 0, "(foolhardy"},  {"Netw", 0, "Network"},  {"NETWORKS", 0, "networks"},
      {"x", 1, ""},               {"12", 1, ""},           {"ne", 0, ""},
      {"qqqqq", 1, ""},           {"abcdefghijklmnopqrstuvwxyzabcde", 2, ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(propose(c.mask), c.result) << c.mask;
    // Cases without a proposal follow ones that had one, so this also shows that the old text is
    // cleared.
    EXPECT_STREQ(completion, c.completion) << c.mask;
  }
  EXPECT_EQ(propose(std::string(91, 'a').c_str()), 1);
}

TEST_F(DictionaryTest, OnlyWordsAreProposedNeverACount) {
  std::string line = "12aaa";
  // Gives hello a count of 123, which puts digits into the list that a typed number could match by
  // mistake.
  for (int i = 0; i < 123; i++) line += " hello";
  line += " 12bbb " + std::string(80, 'q') + "ccccc";
  load({{"a.txt", line.c_str()}});
  ASSERT_EQ(build(), WordDictionary::kReady);
  ASSERT_NE(std::string(dict->wordList()).find(" hello 123 "), std::string::npos);
  struct Case {
    const char *word;
    int result;
    const char *completion;
  } cases[] = {
      {"123", 1, ""},       // only the count of hello begins so
      {"12", 0, "12aaa"},   // the first of two on equal counts
      {"12b", 0, "12bbb"},  {"hel", 0, "hello"},
      {"12c", 1, ""},
      // The typed text must begin the word: not run on into the count, not differ past the
      // part the lookup compares.
      {"hello ", 1, ""},  {"hello 1", 1, ""},
  };
  for (const Case &c : cases) {
    // Filled beforehand, so an empty result proves that the call cleared it.
    char out[120] = "x";
    EXPECT_EQ(dict->completeWord(c.word, out, sizeof out), c.result) << c.word;
    EXPECT_STREQ(out, c.completion) << c.word;
  }
  char out[120] = "x";
  const std::string q80 = std::string(80, 'q');
  // The typed text has 82 characters. Both variants share the first 81 with the stored word, and
  // the second differs in the last one alone.
  EXPECT_EQ(dict->completeWord((q80 + "cc").c_str(), out, sizeof out), 0);
  EXPECT_EQ(std::string(out), q80 + "ccccc");
  EXPECT_EQ(dict->completeWord((q80 + "cd").c_str(), out, sizeof out), 1);
  EXPECT_STREQ(out, "");
}

TEST_F(CompletionTest, NotReadyNoTextAndOverlongWords) {
  // Nothing has been built yet, hence 9.
  EXPECT_EQ(propose("netw"), 9);
  // Ready but without list text.
  dict->state = WordDictionary::kReady;
  EXPECT_EQ(propose("netw"), 3);
  const std::string longWord = "abc" + std::string(120, 'd');
  // The word has 123 characters and the completion buffer holds 100. The answer is 4 and an empty
  // text, not a word cut short.
  load({{"a.txt", longWord.c_str()}});
  build();
  EXPECT_EQ(propose("abcd"), 4);
  EXPECT_STREQ(completion, "");
}

}  // namespace
