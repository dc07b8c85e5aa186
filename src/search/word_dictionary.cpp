#include "search/word_dictionary.h"

// The dictionary is not built yet: it stays empty.
WordDictionary wordDictionary;

void WordDictionary::clear() {}
void WordDictionary::freeSuggestions() {}
int WordDictionary::loadSuggestions(const char *, int) { return 0; }
void startDictionaryBuild(TextView *) {}
int dictionaryFeedSlice(TextView *) { return 0; }
void resumeStalledDictionary() {}

// Suggestions of searched words are not counted yet.
void WordDictionary::countSuggestion(const char *) {}

// No build runs yet.
bool WordDictionary::isFeeding() const { return false; }
bool WordDictionary::isFinishing() const { return false; }
