#pragma once

// Helpers of the command front ends.

// True for "-h", "-help", "-?", "/?" and "/help".
bool isHelpOption(const char *word);

// True when words[*index] (one leading '+' passed over) is the option with a value: either
// "option=value" in the same word, or the option and the value in the next word (then *index
// moves to it). A missing next word is an error. *value is null unless true is returned.
bool getOptionValue(const char *const *words, int count, int *index, const char *option,
                    const char **value);

// The number of digits behind ".part" for a text that begins at a name's last '.'; 0 for any
// other text, and 0 after an error message when a character behind ".part" is no digit.
int partSuffixDigits(const char *text);

// Seeds the C library's random numbers from the time and the texts (null-terminated list).
void seedRandom(const char *const *texts);
