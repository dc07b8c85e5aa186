#pragma once

class StringTable;

// Moves over blanks, TABs, CRs and LFs and over a '#' right after a LF. *last holds the last
// character passed (in and out); *lineFeed becomes true when a LF was passed.
void skipScriptBlanks(const char **cursor, char *last, bool *lineFeed);
void skipScriptBlanks(char **cursor, char *last, bool *lineFeed);

// Moves to the first blank, TAB, CR or LF outside double quotes; a quote after a backslash does
// not count.
void scriptTokenEnd(const char **cursor);
void scriptTokenEnd(char **cursor);

// Replaces the placeholders $1..$9 and %1..%9 (or paramPrefix and the digit, when set) of the
// token at *cursor by the arguments args[first] .. args[first + count - 1], empty past count.
// Surrounding quotes of the token are removed and \" becomes " in the token itself. With a
// replacement the result is stored in the table and *cursor points to it.
// 0 done or nothing to replace, 1 an empty result, 9 after an error message.
int substituteParams(char **cursor, StringTable &table, const char *const *args, int first,
                     int count);
