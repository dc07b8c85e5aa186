#pragma once
#include <cstdint>

class TextView;

// The global word dictionary and its suggestions of searched words.
class WordDictionary {
 public:
  void clear();
  void freeSuggestions();
  int loadSuggestions(const char *path, int flag);
};
extern WordDictionary wordDictionary;

// Starts feeding the loaded text into the dictionary in time slices of the view.
void startDictionaryBuild(TextView *view);
// One time slice of feeding the dictionary for the view.
void dictionaryFeedSlice(TextView *view);
