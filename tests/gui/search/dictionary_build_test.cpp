// The dictionary build on a view: its slices on message 1286, its pauses on timer 18, and the
// completion it then offers while the find mask is typed.
#include <cstring>
#include <string>

#include "text/search_log.h"
#include "search/word_dictionary.h"
#include "search_view_support.h"

namespace {

using searchtest::SearchViewTest;

constexpr UINT kSliceMessage = WM_USER + 262;

bool inputNow = false;
bool fakeInput() { return inputNow; }

class DictionaryBuildTest : public SearchViewTest {
 protected:
  void SetUp() override {
    SearchViewTest::SetUp();
    wordCharTable.fill();
    separatorCharTable.fill();
    inputNow = false;
    inputWaitingHook = fakeInput;
    searchLogHook = logSearchMessage;
    wordDictionary.clear();
    wordDictionary.state = WordDictionary::kNeverBuilt;
  }
  void TearDown() override {
    inputWaitingHook = nullptr;
    searchLogHook = nullptr;
    wordDictionary.clear();
    wordDictionary.freeSuggestions();
    wordDictionary.state = WordDictionary::kNeverBuilt;
    SearchViewTest::TearDown();
  }
  static void slice(TextView *v) { SendMessageA(v->window, kSliceMessage, 0, 0); }
};

TEST_F(DictionaryBuildTest, SlicesStepThroughTheStatesAndGiveWayToInput) {
  TextView *v = open({{"a.txt", "network networks\nNetworking"}});
  ASSERT_NE(v, nullptr);
  startDictionaryBuild(v);
  EXPECT_TRUE(wordDictionary.isFeeding());

  // Input waits: the slice feeds nothing and comes back on timer 18 after 250 ms.
  inputNow = true;
  timerCalls().clear();
  slice(v);
  EXPECT_EQ(armedPeriod(18), 250);
  EXPECT_EQ(wordDictionary.nextLine, 0);
  // The input is gone but lies less than 250 ms back: still paused.
  inputNow = false;
  searchtest::fakeNow() += 249;
  timerCalls().clear();
  v->onTimer(18);
  EXPECT_EQ(armedPeriod(18), 250);
  EXPECT_TRUE(wordDictionary.isFeeding());
  // A pending search holds the build as well.
  searchtest::fakeNow() += 1;
  v->searchState = 1;
  timerCalls().clear();
  slice(v);
  EXPECT_EQ(armedPeriod(18), 250);
  v->searchState = 0;

  // Then every line in one slice, and the final phases one message each.
  slice(v);
  EXPECT_EQ(wordDictionary.state, WordDictionary::kAllFed);
  const int32_t states[] = {WordDictionary::kMeasuring, WordDictionary::kWriting,
                            WordDictionary::kFinalCheck, WordDictionary::kReady};
  for (int32_t state : states) {
    slice(v);
    EXPECT_EQ(wordDictionary.state, state);
  }
  EXPECT_TRUE(viewtest::logHas("unique words with 0 mb"));
  EXPECT_NE(strstr(wordDictionary.wordList(), " network 1 Networking 1 networks 1 "), nullptr)
      << wordDictionary.wordList();
}

TEST_F(DictionaryBuildTest, StalledBuildIsResumedByTheHoverTimer) {
  TextView *v = open({{"a.txt", "network"}});
  ASSERT_NE(v, nullptr);
  startDictionaryBuild(v);
  searchtest::fakeNow() += 999;
  timerCalls().clear();
  v->resumeStalledDictionary();
  EXPECT_NE(wordDictionary.sliceTick, 0);
  searchtest::fakeNow() += 1;
  v->resumeStalledDictionary();
  EXPECT_EQ(wordDictionary.sliceTick, 0);
  bool killed = false;
  for (const viewtest::TimerCall &c : timerCalls())
    if (c.id == 18 && c.period < 0) killed = true;
  EXPECT_TRUE(killed);
}

TEST_F(DictionaryBuildTest, TypingShowsTheCompletionOfALoadedWord) {
  TextView *v = open({{"a.txt", "Network network networks"}});
  ASSERT_NE(v, nullptr);
  settingsStore.setFlag(SET_AUTOSUGGEST, 1);
  startDictionaryBuild(v);
  for (int guard = 0; guard < 20 && !wordDictionary.isReady(); guard++) slice(v);
  ASSERT_TRUE(wordDictionary.isReady());
  type(v, "(netw");
  EXPECT_STREQ(v->completion, "(Network");
  settingsStore.setFlag(SET_AUTOSUGGEST, 0);
}

}  // namespace
