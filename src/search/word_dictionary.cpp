/*
 * Collects the words of the loaded text in short time slices and completes typed words from them.
 * feedSlice splits lines into counted words in the buckets; once all lines are in, repeated calls
 * of finishStep measure the words, write them as one flat text of words and counts, and lower-case
 * a copy of it. The state field carries the build from phase to phase, and completeWord answers
 * only at kReady. It searches the lower-case copy and takes the result from the same offset in the
 * cased one. Words the user searched for are counted separately and are proposed before dictionary
 * words.
 */
#include "search/word_dictionary.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "text/char_classes.h"
#include "text/search_log.h"
#include "text/neighbours.h"
#include "text/text_store.h"

// Goes into the buckets like any other word. finalCheck looks for its lower-case form, so the two
// spellings must change together.
const char kDictionaryEndMarker[] = "zzzzzBViewSuggestEndMarker";

WordDictionary wordDictionary;

namespace {

constexpr int kMinWord = 5;
constexpr int kMaxWord = 189;
// A slice's length and how often it looks at the user.
constexpr int64_t kSliceMs = 50;
// Shorter than the slice, so that user activity can end a slice before its time is used up.
constexpr int64_t kCheckMs = 20;

// The digits of the value in decimal: 0 gives 1, 123 gives 3. measureWords relies on this matching
// what writeWords prints.
int decimalLength(uint32_t value) {
  int n = 1;
  while (value >= 10) {
    value /= 10;
    n++;
  }
  return n;
}

// Buckets, two-character index and probes all fold case through this one map; a different folding
// in one of them would make lookups miss.
unsigned char lowerByte(unsigned char c) { return lowerCaseMap.map[c]; }

bool isAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The suggestion map keeps its use counts directly in the value pointers, so nothing is allocated
// for them and a null reads as 0.
intptr_t countOf(void *value) { return reinterpret_cast<intptr_t>(value); }

}  // namespace

// ---- WordBuckets

WordBuckets::WordBuckets() { reset(); }

int WordBuckets::bucketOf(const char *word) { return lowerByte(static_cast<unsigned char>(word[0])); }

int WordBuckets::add(const char *word) {
  // A new word shifts the global numbers, so wordAt refuses to work until buildIndexes has run
  // again.
  indexed = 0;
  int rc = buckets[bucketOf(word)].put(word, 1);
  // Counts each occurrence, known words included, while size() gives the distinct words.
  if (rc == 0 || rc == 1) wordCount++;
  return rc;
}

int WordBuckets::buildIndexes() {
  int32_t total = 0;
  for (int b = 0; b < 256; b++) {
    if (buckets[b].buildIndex() != 0) {
      indexed = 0;
      return 9;
    }
    // Running totals: buckets of 3, 0 and 2 words start at 0, 3 and 3, and the next one at 5. An
    // empty bucket shares its start with the bucket after it.
    bucketStart[b] = total;
    total += buckets[b].size();
  }
  bucketStart[256] = total;
  indexed = 1;
  return 0;
}

int32_t WordBuckets::wordAt(int32_t number, const char **word) {
  if (word) *word = nullptr;
  if (!indexed || number < 0 || number >= bucketStart[256]) {
    searchLog("[error] int. #113290724");
    return 0;
  }
  // The last bucket whose first number is not above the wanted one, skipping empty buckets.
  int low = 0, high = 255;
  // With starts 0, 3, 3, 5, number 3 ends at the third bucket and becomes its entry 0. The middle
  // is rounded up because low = mid would otherwise repeat forever once high is low + 1.
  while (low < high) {
    int mid = (low + high + 1) / 2;
    if (bucketStart[mid] <= number)
      low = mid;
    else
      high = mid - 1;
  }
  return buckets[low].getByIndex(number - bucketStart[low], word);
}

int32_t WordBuckets::size() {
  // The stored total is valid only while indexed; otherwise the trees are summed.
  if (indexed) return bucketStart[256];
  int32_t total = 0;
  for (StringTreeMap &bucket : buckets) total += bucket.size();
  return total;
}

void WordBuckets::reset() {
  for (StringTreeMap &bucket : buckets) {
    bucket.reset();
    // The constructor comes through here too, so the trees ignore case before the first word goes
    // in.
    bucket.setCaseSensitive(0);
  }
  wordCount = 0;
  indexed = 0;
}

int32_t WordBuckets::lookup(const char *word) {
  if (!word || !word[0]) return 0;
  return buckets[bucketOf(word)].get(word);
}

// ---- WordDictionary

WordDictionary::WordDictionary() {
  for (int32_t &entry : twoCharIndex) entry = -1;
}

void WordDictionary::freeTexts() {
  wordText.reset();
  lowerText.reset();
}

// Rewinds the build to the first line and lets a stopped dictionary feed again. The words in the
// trees stay; clear() is what empties them.
void WordDictionary::reset() {
  state = kFeeding;
  nextLine = 0;
  progress = 0;
  wordIndex = 0;
  freeTexts();
  for (int32_t &entry : twoCharIndex) entry = -1;
  wordsSeen = newWords = 0;
  buckets.wordCount = 0;
  buildStartTick = currentTick();
  sliceTick = 0;
}

// Drops words and texts but leaves state and nextLine alone, so a caller that gives up must also
// call stop().
void WordDictionary::clear() {
  buckets.reset();
  wordsSeen = newWords = 0;
  freeTexts();
  for (int32_t &entry : twoCharIndex) entry = -1;
  sliceTick = 0;
}

// From here addWords and finishStep return 9 until reset() sets the feeding state again.
void WordDictionary::stop() { state = kStopped; }

void WordDictionary::freeSuggestions() {
  suggestions.reset();
  savedSuggestionCount = 0;
}

void WordDictionary::setSuggestionFile(const char *bookmarkPath) {
  snprintf(suggestionFile, sizeof suggestionFile, "%s.m.bvdb", bookmarkPath ? bookmarkPath : "");
}

// The suggestion file is not written or read in this program.
int WordDictionary::saveSuggestions(const char *, int) { return 0; }
int WordDictionary::loadSuggestions(const char *, int) { return 0; }

// Alternates between skipping separators and collecting word bytes. Words outside the length
// limits are dropped whole, not cut, and do not count as an error.
int WordDictionary::addWords(const char *line) {
  if (state == kStopped) return 9;
  const unsigned char *p = reinterpret_cast<const unsigned char *>(line);
  char word[kMaxWord + 1];
  while (*p) {
    while (*p && separatorCharTable.flags[*p]) p++;
    // The word is p minus start bytes long; 0 means that p stands on the end of the line or on a
    // byte in neither table.
    const unsigned char *start = p;
    while (*p && wordCharTable.has(*p)) p++;
    const int64_t length = p - start;
    if (length == 0) {
      // A byte that is neither: step over it so the walk always moves.
      if (*p) p++;
      continue;
    }
    if (length < kMinWord || length > kMaxWord) continue;
    memcpy(word, start, static_cast<size_t>(length));
    word[length] = '\0';
    int rc = buckets.add(word);
    // 0 and 1 are the normal results for a new and a known word; above 4 the store failed and the
    // whole build is stopped.
    if (rc > 4) {
      searchLog("[error] dictionary error %ld, possibly out of memory", static_cast<long>(rc));
      stop();
      return rc;
    }
    wordsSeen++;
    if (rc == 0) newWords++;
  }
  return 0;
}

DictionarySliceEnd WordDictionary::feedSlice(TextStore &store, UserActiveFn userActive,
                                             void *context, bool *progressRose) {
  const int64_t start = currentTick();
  const int64_t sliceEnd = start + kSliceMs;
  int64_t nextCheck = start + kCheckMs;
  const int32_t progressBefore = progress;
  const int32_t total = store.lineCount();
  DictionarySliceEnd end = kSliceUsed;
  for (;;) {
    // Tested before the clock, so a slice that feeds the last line reports kSliceAllFed even when
    // its time is also up.
    if (nextLine >= total) {
      end = kSliceAllFed;
      break;
    }
    if (currentTick() >= sliceEnd) break;
    // The position moves on before the words are added, so the next slice continues with the
    // following line.
    const char *line = store.line(nextLine++);
    if (line && line[0] && addWords(line) != 0) {
      end = kSliceFailed;
      break;
    }
    const int64_t now = currentTick();
    if (now >= nextCheck) {
      nextCheck = now + kCheckMs;
      if (userActive && userActive(context)) {
        end = kSlicePaused;
        break;
      }
    }
  }
  // 64 bits: lines x 80 leaves 32 bits above 26 million lines.
  progress = static_cast<int32_t>(static_cast<int64_t>(nextLine) * 80 / (total > 0 ? total : 1));
  // Feeding covers 0 to 80 of the progress: 1000 of 4000 lines give 20, and a slice that began at
  // 0 then reports a rise.
  if (progressRose) *progressRose = progress - progressBefore >= 10;
  if (end == kSliceFailed) {
    searchLog("[note] dictionary creation stopped.");
    clear();
    stop();
  } else if (end == kSliceAllFed) {
    state = kAllFed;
  }
  return end;
}

// Sums the exact size of the list before it is allocated. Each entry takes a blank, the word, a
// blank and the count: "hello" seen 12 times adds 5 + 1 + 2 + 1 = 9 bytes.
int WordDictionary::measureWords(int64_t stepStart, UserActiveFn userActive, void *context) {
  const int32_t total = buckets.size();
  while (wordIndex < total) {
    const char *word = nullptr;
    uint32_t count = static_cast<uint32_t>(buckets.wordAt(wordIndex, &word));
    if (!word) {
      searchLog("[error] int. #113290736");
      stop();
      return 9;
    }
    textLength += static_cast<int64_t>(strlen(word)) + 1 + decimalLength(count) + 1;
    wordIndex++;
    // The user and the clock are looked at once per 256 words. Returning 0 with the state
    // unchanged lets the next finishStep go on at wordIndex with the sum so far.
    if (wordIndex % 256 == 0 &&
        ((userActive && userActive(context)) || currentTick() - stepStart > kSliceMs))
      return 0;
  }
  freeTexts();
  // The 100 spare bytes take the leading blank, the closing blank and the terminator, which the
  // sum leaves out.
  wordText.reset(static_cast<char *>(calloc(static_cast<size_t>(textLength) + 100, 1)));
  if (!wordText) {
    searchLog("[error] dictionary: out of memory (1)");
    stop();
    return 9;
  }
  lowerText.reset(static_cast<char *>(calloc(static_cast<size_t>(textLength) + 100, 1)));
  if (!lowerText) {
    freeTexts();
    searchLog("[error] dictionary: out of memory (2)");
    stop();
    return 9;
  }
  progress = 90;
  wordIndex = 0;
  // Entries start at offset 1, behind this extra blank.
  wordText.get()[0] = ' ';
  writePos = 1;
  state = kWriting;
  return 0;
}

// Writes the entries in bucket order and records where each pair of first characters begins. Like
// the measuring, it can stop after 256 words and resume, since wordIndex and writePos are members.
int WordDictionary::writeWords(int64_t stepStart, UserActiveFn userActive, void *context) {
  const int32_t total = buckets.size();
  const int64_t room = textLength + 100;
  char *text = wordText.get();
  if (!text) {
    searchLog("[error] int. #113290737");
    stop();
    return 9;
  }
  while (wordIndex < total) {
    const char *word = nullptr;
    uint32_t count = static_cast<uint32_t>(buckets.wordAt(wordIndex, &word));
    if (!word) {
      searchLog("[error] int. #113290737");
      stop();
      return 9;
    }
    const int64_t length = static_cast<int64_t>(strlen(word));
    // The two lower-cased bytes form the key: "he" gives 104 * 256 + 101 = 26725. The highest key
    // is 65535, inside the table, and the minimum word length ensures a second byte.
    int32_t &slot = twoCharIndex[lowerByte(static_cast<unsigned char>(word[0])) * 256 +
                                 lowerByte(static_cast<unsigned char>(word[1]))];
    // Only the first entry of a pair is kept. The offset is that of the blank in front of the
    // word, where completeWord starts comparing.
    if (slot == -1 || slot > writePos) slot = static_cast<int32_t>(writePos);
    if (writePos + 1 + length + 1 >= room) {
      searchLog("[error] int. #113290738");
      stop();
      return 9;
    }
    text[writePos++] = ' ';
    memcpy(text + writePos, word, static_cast<size_t>(length));
    writePos += length;
    int n = snprintf(text + writePos, static_cast<size_t>(room - writePos), " %lu",
                     static_cast<unsigned long>(count));
    // snprintf returns the length it needed, so a count that was cut off shows up here as well.
    if (n < 0 || writePos + n >= room) {
      searchLog("[error] int. #113290739");
      stop();
      return 9;
    }
    writePos += n;
    wordIndex++;
    if (wordIndex % 256 == 0 &&
        ((userActive && userActive(context)) || currentTick() - stepStart > kSliceMs))
      return 0;
  }
  // After exact measuring writePos is textLength + 1. Being further off means that the words
  // differ from those measured.
  if (writePos + 1 >= room || writePos + 1 > textLength + 10) {
    searchLog("[error] int. #219121");
    stop();
    return 9;
  }
  // Closes the last count with a blank like all the others; the walks in completeWord find the
  // next entry by that blank.
  text[writePos++] = ' ';
  text[writePos] = '\0';
  memcpy(lowerText.get(), text, static_cast<size_t>(writePos) + 1);
  state = kFinalCheck;
  return 0;
}

int WordDictionary::finalCheck() {
  char *lower = lowerText.get();
  if (!lower) {
    searchLog("[error] int. #113290737");
    stop();
    return 9;
  }
  // The map replaces byte for byte, so an offset in the lower-case text means the same word in the
  // cased one.
  lowerCaseMap.apply(lower);
  // A missing marker is only logged; the dictionary still becomes ready.
  if (!strstr(lower, " zzzzzbviewsuggestendmarker")) searchLog("[error] int. #30390654");
  const long megabytes = static_cast<long>(textLength * 3 / 1000000);
  if (traceMode)
    searchLog("%ld uwords, %ld total, %ld mb", static_cast<long>(buckets.size()),
              static_cast<long>(buckets.wordCount), megabytes);
  else
    searchLog("%ld unique words with %ld mb", static_cast<long>(buckets.size()), megabytes);
  state = kReady;
  return 0;
}

// Does one piece of work per call, and the caller repeats it while isFinishing() holds. States
// outside the final phases give 9.
int WordDictionary::finishStep(UserActiveFn userActive, void *context) {
  const int64_t stepStart = currentTick();
  switch (state) {
    case kAllFed: {
      for (int32_t &entry : twoCharIndex) entry = -1;
      // The marker must go in before buildIndexes, because add makes the indexes invalid.
      int rc = buckets.add(kDictionaryEndMarker);
      if (rc > 4 || buckets.buildIndexes() != 0) {
        searchLog("[error] dictionary error %ld, possibly out of memory",
                  static_cast<long>(rc > 4 ? rc : 9));
        stop();
        return 9;
      }
      wordIndex = 0;
      textLength = 0;
      state = kMeasuring;
      return 0;
    }
    case kMeasuring:
      return measureWords(stepStart, userActive, context);
    case kWriting:
      return writeWords(stepStart, userActive, context);
    case kFinalCheck:
      return finalCheck();
    default:
      return 9;
  }
}

int32_t WordDictionary::indexOf(unsigned char first, unsigned char second) const {
  return twoCharIndex[lowerByte(first) * 256 + lowerByte(second)];
}

namespace {

// Whether the lower-case list word of the length begins with the typed text, ignoring case.
bool beginsWithTyped(const char *listWord, int32_t length, const char *typed, size_t typedLength) {
  if (typedLength > static_cast<size_t>(length)) return false;
  for (size_t i = 0; i < typedLength; i++)
    if (static_cast<unsigned char>(listWord[i]) != lowerByte(static_cast<unsigned char>(typed[i]))) return false;
  return true;
}

}  // namespace

// Finds the first entry that begins with the typed text, then compares counts over the run of
// matching entries behind it. With "hello 12" and "helmet 30" in the list, "hel" gives "helmet".
int WordDictionary::completeWord(const char *word, char *out, int32_t outSize) const {
  if (out && outSize > 0) out[0] = '\0';
  if (state != kReady) return 9;
  const char *lower = lowerText.get();
  const char *cased = wordText.get();
  if (!lower || !cased) return 3;
  const size_t wordLength = strlen(word);
  // The index needs two characters, so a shorter word has no starting point.
  if (wordLength < 2) return 1;
  const int32_t start = indexOf(static_cast<unsigned char>(word[0]),
                                static_cast<unsigned char>(word[1]));
  if (start < 0) {
    if (traceMode) searchLog("no such 2char");
    return 1;
  }
  // " " + the word in lower case, at most 80 characters of it.
  char probe[82];
  // Longer words are probed by their first 80 characters; beginsWithTyped later compares the full
  // length.
  const size_t probeLength = wordLength > 80 ? 80 : wordLength;
  probe[0] = ' ';
  for (size_t i = 0; i < probeLength; i++)
    probe[i + 1] = static_cast<char>(lowerByte(static_cast<unsigned char>(word[i])));
  probe[probeLength + 1] = '\0';
  // The first entry whose word begins with the probe. Entries are walked one by one from the
  // indexed one: a plain text search would also stop inside a count ("hello 123" for "123").
  // The words of one first letter stand together, so the walk ends behind them.
  const char *at = nullptr;
  const unsigned char firstLetter = static_cast<unsigned char>(probe[1]);
  for (const char *entry = lower + start; entry[0] == ' ' && entry[1];) {
    if (static_cast<unsigned char>(entry[1]) != firstLetter) break;
    if (strncmp(entry, probe, probeLength + 1) == 0) {
      at = entry;
      break;
    }
    // The first blank ends the word and the second ends its count, which is also the blank in
    // front of the next entry. At the last entry it is the closing blank, and the loop condition
    // ends the walk.
    const char *gap = strchr(entry + 1, ' ');
    const char *next = gap ? strchr(gap + 1, ' ') : nullptr;
    if (!next) break;
    entry = next;
  }
  if (!at) return 1;
  const char *best = nullptr;
  int32_t bestLength = 0;
  unsigned long bestCount = 0;
  // Each entry: a blank, the word, a blank and its count.
  for (const char *entry = at; strncmp(entry, probe, probeLength + 1) == 0;) {
    const char *w = entry + 1;
    const char *gap = strchr(w, ' ');
    if (!gap) break;
    const unsigned long count = strtoul(gap + 1, nullptr, 10);
    const int32_t length = static_cast<int32_t>(gap - w);
    if (traceMode) searchLog("[%ld %.*s]", static_cast<long>(count), static_cast<int>(length), w);
    // The probe may run on past the word into the blank and its count ("hello " matches
    // " hello 12"), or be cut from a longer typed word: only a word that begins with the whole
    // typed text is proposed.
    if (!beginsWithTyped(w, length, word, wordLength)) {
      const char *next = strchr(gap + 1, ' ');
      if (!next) break;
      entry = next;
      continue;
    }
    // Strictly greater, so on equal counts the word that comes first in the list stays.
    if (!best || count > bestCount) {
      best = w;
      bestLength = length;
      bestCount = count;
    }
    const char *next = strchr(gap + 1, ' ');
    if (!next) break;
    entry = next;
  }
  if (!best) return 1;
  if (bestLength > 100) return 4;
  snprintf(out, static_cast<size_t>(outSize), "%.*s", static_cast<int>(bestLength),
           cased + (best - lower));
  return 0;
}

// Takes the first run of letters, in which underscores may follow the first letter. "12 foo_bar9"
// counts "foo_bar"; the digit ends it.
int WordDictionary::countSuggestion(const char *text) {
  const char *p = text;
  while (*p && !isAsciiLetter(static_cast<unsigned char>(*p))) p++;
  const char *start = p;
  while (*p && (isAsciiLetter(static_cast<unsigned char>(*p)) || *p == '_')) p++;
  const int64_t length = p - start;
  if (length < 4) return 4;
  if (length > 90) return 3;
  char word[92];
  memcpy(word, start, static_cast<size_t>(length));
  word[length] = '\0';
  // A word without an entry starts from a null value, so its first use is stored as 1.
  const intptr_t count = countOf(suggestions.get(word)) + 1;
  if (suggestions.put(word, reinterpret_cast<void *>(count)) != 0) return 9;
  if (toolSettings.verbose) searchLog("count %ld \"%s\"", static_cast<long>(count), word);
  return 0;
}

int32_t WordDictionary::suggestionCount(const char *word) const {
  return static_cast<int32_t>(countOf(suggestions.get(word)));
}

// Looks through all suggestions, since word may stand anywhere inside a key and the key order
// cannot narrow the search.
const char *WordDictionary::bestSuggestion(const char *word, int32_t *count) const {
  const char *best = nullptr;
  intptr_t bestCount = 0;
  for (int32_t i = 0; i < suggestions.size(); i++) {
    const char *key = nullptr;
    const intptr_t c = countOf(suggestions.entryAt(i, &key));
    if (!key || !findTextNoCase(key, word)) continue;
    if (!best || c > bestCount) {
      best = key;
      bestCount = c;
    }
  }
  if (count) *count = static_cast<int32_t>(bestCount);
  return best;
}

// The state is passed by value, but its pointers write into the caller's buffers and counter.
int proposeCompletionFor(const WordDictionary &dictionary, const char *mask,
                         CompletionState state) {
  // The last proposal must be kept before it is cleared; the repeat test below compares against
  // it.
  snprintf(state.previous, static_cast<size_t>(state.size), "%s", state.completion);
  state.completion[0] = '\0';
  if (strlen(mask) >= 91) return 1;
  // The lead is everything before the first letter; the word starts there.
  const char *word = mask;
  while (*word && !isAsciiLetter(static_cast<unsigned char>(*word))) word++;
  const size_t leadLength = static_cast<size_t>(word - mask);
  if (leadLength >= 91) return 1;
  // For the mask "*.hello" the lead is "*." and the word "hello"; the lead goes back in front of
  // the proposal.
  char lead[92];
  memcpy(lead, mask, leadLength);
  lead[leadLength] = '\0';
  char wordText[90];
  snprintf(wordText, sizeof wordText, "%s", word);
  const size_t wordLength = strlen(wordText);
  if (wordLength <= 1) return 1;

  int32_t count = 0;
  if (const char *recent = dictionary.bestSuggestion(wordText, &count)) {
    if (traceMode) searchLog("usevdict %lu %s", static_cast<unsigned long>(count), recent);
    char proposal[100];
    snprintf(proposal, sizeof proposal, "%s%s", lead, recent);
    if (strcmp(proposal, state.previous) == 0)
      (*state.repeats)++;
    else
      *state.repeats = 0;
    // The same recent word is offered three times in a row, with repeats at 0, 1 and 2. The fourth
    // time the dictionary gets its turn and the counter starts again.
    if (*state.repeats < 3) {
      snprintf(state.completion, static_cast<size_t>(state.size), "%s", proposal);
      return 0;
    }
  }

  *state.repeats = 0;
  if (!dictionary.isReady()) return 9;
  if (wordLength > 30) return 2;
  // Two letters are enough for the searched words but not for the dictionary; the completion stays
  // empty and the result is still 0.
  if (wordLength <= 2) return 0;
  // Holds the 100 characters that completeWord allows at most, and the terminator.
  char found[102];
  int rc = dictionary.completeWord(wordText, found, sizeof found);
  if (rc != 0) return rc;
  snprintf(state.completion, static_cast<size_t>(state.size), "%s%s", lead, found);
  return 0;
}
