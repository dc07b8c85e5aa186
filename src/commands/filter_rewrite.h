#pragma once
#include <string>
#include <vector>

// The processing words of the text filter: replacements, highlights, gates, column forms and
// conversions of the current line (sharedLine) and its attributes (sharedAttrs).

extern char separatorChars[191];

// Applies the processing words in order. 0, or 9 after an error message.
int rewriteLine(const char *const *words, int first, int count, int *changes, int lineNumber,
                int outNumber);

// The word is the option, the option with "s" behind it (backslash escapes), "-s" plus the
// option without its dash (escapes) or "-u" plus it (':' and '#' as mask characters).
bool matchPatOption(const char *word, const char *option);
bool matchOptionPrefix(const char *word, const char *option);

// Copies the pattern without a leading and a trailing wildcard star. 0, or 9 when it does not
// fit. length: in the pattern's length (-1: up to its end), out the prepared one.
int preparePattern(char *buffer, int bufferSize, const char *pattern, int *length,
                   bool *fromStart, bool *toEnd, bool *anyStar);

// A replacement expression dSRCdDSTd on the current line. 0 or 9.
int applyReplacement(const char *expression, int *changes, bool anchorStart, bool anchorEnd);

// Rebuilds the current line from its columns by the form text. 0 or 9.
int buildColumnForm(const char *form, bool blockSeparators, int lineNumber, int outNumber);

// One column of the current line.
struct FilterColumn {
  const char *text;
  int length;
};

// Evaluates a column expression into result. 0, or 6, 8, 10, 11, 12 after a message.
int evalColumnExpression(const char *start, const char *end,
                         const std::vector<FilterColumn> &columns, int lineNumber,
                         int outNumber, std::string *result);

bool isSeparatorChar(char c);
void ansiToDos(char *text);
void dosToAnsi(char *text);
// mode 1 upper case, 2 lower case.
void changeCase(char *text, int mode);

// Explains a word that should have been a pattern and stops the walk. 9.
int explainPatternError(const char *kind, const char *word, const char *fileName,
                        int lineNumber);
