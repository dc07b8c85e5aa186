#pragma once

class Coi;

constexpr int kRunTemplateSize = 4096;

// A placeholder of a run or output template: "#" or "$" and a name such as "file", "qpath" or
// "base". Rows name the value: 0 folder part, 1 whole name, 2 whole name with blanks as '_',
// 3 name without folder, 4 that without extension, 5 extension, 6 reference name of "-since",
// 7 text. Columns 0 to 3 insert the value bare, 4 to 6 in double quotes.

// The row of the placeholder at text (which points at a '#' or '$'), -1 when none; gives the
// marker's length, whether the form is quoted and whether it names the text.
int findRunPlaceholder(const char *text, int *length, bool *quoted, bool *isText);
bool hasFilePlaceholder(const char *command);
bool hasTextPlaceholder(const char *command);

// Expands the template for the file into out (4096 bytes): 0 when a placeholder was replaced,
// 1 when none was, 9 after an error message. The fourth argument is not used.
int expandRunPlaceholders(char *out, Coi *coi, const char *templateText, const char *extraText);

// What the run command needs beyond the expansion: whether an inserted value holds a character
// that the command interpreter would act on (a control character; in bare forms also
// & | < > ^ ( ) % and '"'; in quoted forms '"' and '%').
struct RunExpansion {
  bool unsafe = false;
};
int expandRunPlaceholdersFor(char *out, Coi *coi, const char *templateText, RunExpansion *check);
// The same for a folder: only the rows 0 and 7 are replaced, by the folder's name.
int expandRunPlaceholdersForDir(char *out, const char *folder, const char *templateText,
                                RunExpansion *check);

// True when an inserted value of that form would be unsafe (see RunExpansion).
bool unsafeForInterpreter(const char *value, bool quoted);

// The text after one leading backslash, else the text.
const char *skipLeadingBackslash(const char *text);
