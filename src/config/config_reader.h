#pragma once
#include <cstdint>

// Small text helpers of the configuration reader, also used by the user commands and the
// command line.

// The text itself when it begins with the word, else null.
const char *startsWith(const char *text, const char *word);
char *startsWith(char *text, const char *word);

// Copies characters up to the first character of the delimiter set into the buffer.
// 0: a delimiter was found; the cursor stands behind it and *delimiter holds it.
// 1: the text ended first; the cursor is unchanged and the buffer holds the rest.
// 2: the token needs more than size - 9 characters; the buffer is emptied.
int nextToken(const char **cursor, char *buffer, int size, const char *delimiters,
              char *delimiter);
int nextToken(char **cursor, char *buffer, int size, const char *delimiters, char *delimiter);

// Copies at most size - 1 of the length characters and terminates; 3 when the text had to be
// cut, else 0.
int copySpan(const char *text, int64_t length, char *buffer, int size);

// Flag of ConfigFile::parseKeyCommand: the key is one of the numeric keypad.
constexpr int32_t kKeyCommandNumpad = 1;

// The configuration search looks for this name.
constexpr const char *kConfigFileName = "bview-config.txt";
