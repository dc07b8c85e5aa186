#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/key_map.h"
#include "base/rb_tree.h"

class TextView;
class TextStore;

// The last word of every dictionary list, so that a walk over the list always meets an end.
extern const char kDictionaryEndMarker[];

// Words of the loaded text with their counts, in one tree per lower-cased first byte, all
// ignoring case: walking the buckets in order gives every word sorted ignoring case.
class WordBuckets {
 public:
  WordBuckets();
  WordBuckets(const WordBuckets &) = delete;
  WordBuckets &operator=(const WordBuckets &) = delete;

  // 0 for a new word, 1 for a known one (its count went up), above 4 when the store failed.
  int add(const char *word);
  // The count and the word of a global word number (valid after buildIndexes); 0 beyond the
  // last word.
  int32_t wordAt(int32_t number, const char **word);
  // The number of distinct words.
  int32_t size();
  // 0, or 9 when an index cannot be built.
  int buildIndexes();
  void reset();
  int32_t lookup(const char *word);

  int64_t wordCount = 0;

 private:
  static int bucketOf(const char *word);
  StringTreeMap buckets[256];
  // The global number of each bucket's first word once the indexes are built; -1 before.
  int32_t bucketStart[257] = {};
  uint8_t indexed = 0;
};

// Whether the user is busy with the program right now; the build gives way while it is.
using UserActiveFn = bool (*)(void *context);

// How a feeding slice ended.
enum DictionarySliceEnd {
  kSlicePaused = 0,  // the user became active
  kSliceFailed = 1,  // the store failed; the dictionary is cleared and stopped
  kSliceAllFed = 2,  // every line is in; the final phases follow (state 4)
  kSliceUsed = 3,    // the slice's time ran out with lines left
};

// The dictionary of all loaded words for the completion of the find mask, with the searched
// words and their use counts.
class WordDictionary {
 public:
  enum State : int32_t {
    kNeverBuilt = 0,
    kFeeding = 1,
    kReady = 2,
    kStopped = 3,
    kAllFed = 4,
    kMeasuring = 5,
    kWriting = 6,
    kFinalCheck = 7,
  };

  WordDictionary();
  WordDictionary(const WordDictionary &) = delete;
  WordDictionary &operator=(const WordDictionary &) = delete;

  // Splits a text line into words and keeps those of 5 to 189 characters: 9 when stopped, the
  // store's failure code when it failed (then stopped), else 0.
  int addWords(const char *line);

  // One feeding slice over the store: at most 50 ms, looking at the user every 20 ms.
  // progressRose is set when the progress grew by 10 or more within the slice.
  DictionarySliceEnd feedSlice(TextStore &store, UserActiveFn userActive, void *context,
                               bool *progressRose = nullptr);
  // One step of the final phases (states 4 to 7): 0, or 9 when stopped or failed.
  int finishStep(UserActiveFn userActive, void *context);

  bool isFeeding() const { return state == kFeeding; }
  bool isReady() const { return state == kReady; }
  bool isStopped() const { return state == kStopped; }
  bool isFinishing() const { return state > kStopped; }

  void reset();
  void clear();
  void freeSuggestions();
  bool suggestionsChanged() const { return suggestions.size() != savedSuggestionCount; }
  void setSuggestionFile(const char *bookmarkPath);
  int saveSuggestions(const char *path, int flag);
  int loadSuggestions(const char *path, int flag);

  // One more use of the first word of the text among the suggestions: 0 counted, 4 shorter
  // than 4 letters, 3 longer than 90.
  int countSuggestion(const char *text);
  int32_t suggestionCount(const char *word) const;
  // The most used suggestion that contains word ignoring case (the first in key order on equal
  // counts); null when none does.
  const char *bestSuggestion(const char *word, int32_t *count) const;

  // The most frequent dictionary word that begins with word (ignoring case), taken with its
  // own case into out: 0 found, 1 none, 3 no list text, 4 the word is longer than 100
  // characters, 9 not ready.
  int completeWord(const char *word, char *out, int32_t outSize) const;
  // The offset in the list of the first entry beginning with the two characters, -1 none.
  int32_t indexOf(unsigned char first, unsigned char second) const;

  const char *wordList() const { return wordText.get(); }
  const char *lowerList() const { return lowerText.get(); }

  int32_t state = kNeverBuilt;
  int32_t nextLine = 0;
  int64_t wordsSeen = 0;
  int64_t newWords = 0;
  int32_t progress = 0;
  int32_t wordIndex = 0;
  int64_t buildStartTick = 0;
  int64_t sliceTick = 0;
  WordBuckets buckets;
  KeyMap suggestions;
  int64_t writePos = 0;
  int64_t textLength = 0;

 private:
  struct FreeDeleter {
    void operator()(char *p) const { free(p); }
  };
  void freeTexts();
  void stop();
  int measureWords(int64_t stepStart, UserActiveFn userActive, void *context);
  int writeWords(int64_t stepStart, UserActiveFn userActive, void *context);
  int finalCheck();

  std::unique_ptr<char, FreeDeleter> wordText;
  std::unique_ptr<char, FreeDeleter> lowerText;

 public:
  int32_t twoCharIndex[70000];
  char suggestionFile[4106] = {};
  int32_t savedSuggestionCount = 0;
};
extern WordDictionary wordDictionary;

// The completion state of one find mask: the proposal, the one before it and how often in a
// row the same recent word was proposed.
struct CompletionState {
  char *completion;
  char *previous;
  int32_t size;
  int32_t *repeats;
};

// The completion of the word at the end of a find mask, first from the searched words, then
// from the dictionary. 0 proposed (or the word is too short for the dictionary), 1 nothing to
// complete, 2 a word of more than 30 characters, 3 no list text, 4 the best word is longer than
// 100 characters, 9 the dictionary is not ready.
int proposeCompletionFor(const WordDictionary &dictionary, const char *mask,
                         CompletionState state);

// Starts building the dictionary in time slices of the view (message 1286 and timer 18).
void startDictionaryBuild(TextView *view);
// One slice of the build; the view's message 1286 and timer 18 call it.
void dictionaryFeedSlice(TextView *view);
// One step of the final phases; posts 1286 again while they last, else redraws.
void dictionaryFinishStep(TextView *view);
int buildDictionaryStep(TextView *view);
// Input waits, a mouse button is held, or the last of either lies less than 250 ms back.
bool userIsActive(TextView *view);
