#include "search/word_dictionary.h"

// The dictionary is not built yet: it stays empty.
WordDictionary wordDictionary;

void WordDictionary::clear() {}
void WordDictionary::freeSuggestions() {}
int WordDictionary::loadSuggestions(const char *, int) { return 0; }
void startDictionaryBuild(TextView *) {}
int dictionaryFeedSlice(TextView *) { return 0; }
void resumeStalledDictionary() {}
