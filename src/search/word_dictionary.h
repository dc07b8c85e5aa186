#pragma once
#include <cstdint>

class TextView;

// The global word dictionary and its suggestions of searched words.
class WordDictionary {
 public:
  void clear();
  void freeSuggestions();
  int loadSuggestions(const char *path, int flag);
  // One more use of the first word of the text among the suggestions.
  void countSuggestion(const char *text);
  // The build's state: being fed from the text, or measured and written at its end.
  bool isFeeding() const;
  bool isFinishing() const;
  // Build progress in percent, for the view's dictionary button.
  int32_t progress = 0;
};
extern WordDictionary wordDictionary;

// Starts feeding the loaded text into the dictionary in time slices of the view.
void startDictionaryBuild(TextView *view);

// One time slice of the build (timer 18); 0 when nothing is left.
int dictionaryFeedSlice(TextView *view);
// Lets a build that stalled go on (the hover timer asks).
void resumeStalledDictionary();
