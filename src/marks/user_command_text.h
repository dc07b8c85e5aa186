#pragma once
#include <cstdint>

// The text side of user commands: variable expansion, parameter splitting and the mark syntax.
// No window is needed; the view gathers the values and hands them over.

constexpr int32_t kCommandBufferSize = 4096;

// How expanded values are put into the command line. Plain: unchanged. Program: the line starts
// a program, so a value may not add arguments. Interpreter: the line goes through the command
// interpreter, which expands %VAR% even inside quotes.
enum CommandQuoting { QUOTE_PLAIN = 0, QUOTE_PROGRAM = 1, QUOTE_INTERPRETER = 2 };

// Flag of expandUserCommand: the text is a quoted argument (starts after the opening quote, \"
// is a quote character, the next plain quote ends it).
constexpr int kCommandQuotedArgument = 4;

// The values a command's variables take. The mouse and clipboard values are asked for only
// when the text names them.
struct CommandVars {
  const char *findMask = "";
  const char *pathMask = "";
  // The current file as the command sees it (trailing blank dropped, slashes in Linux mode).
  const char *curFile = "";
  // The working folder with its trailing backslash.
  const char *workFolder = "";
  int64_t lineNumber = 0;  // the mouse line within its block, minus 1
  int32_t column = 0;      // the mouse column from 1, the horizontal shift included
  // Null when not set.
  const char *replaceSource = nullptr;
  const char *replaceTarget = nullptr;
  // The word (whole 0) or line (whole 1) under the mouse into out: 0, 1 not on text, 2 blanks.
  int (*mouseText)(void *context, int whole, char *out, int32_t size) = nullptr;
  // The last text put on the clipboard as a new text (freed with free), null when none.
  char *(*clipText)(void *context) = nullptr;
  void *context = nullptr;
};

// Expands the variables of text into out (size bytes). 0 done; 5 a value is missing (its message
// is in notice); 9 after the error was logged.
int expandUserCommand(const char *text, int flags, const CommandVars &vars, int quoting,
                      char *out, int32_t size, char *notice, int32_t noticeSize);

// The pieces of a file name that the variables give.
const char *fileNamePartOf(const char *path);
void fileBaseOf(const char *path, char *out, int32_t size);
const char *fileExtensionOf(const char *path);
// Up to the last backslash (without it) or up to and including the last ':'; "." for neither
// unless noDot.
void filePathOf(const char *path, int noDot, char *out, int32_t size);

// Takes the first parameter: up to the next quote when it starts with one (missing: error,
// false), else up to the next blank, TAB, CR or LF. The separator is cut off, white space after
// it skipped; rest starts there. An empty parameter is an error too.
bool splitCommandParam(char **cursor, const char *name, char **outParam, char **outRest);

// True, and the cursor behind the word, when the text starts with it.
bool skipIfPrefix(const char **cursor, const char *word);

// "colour /expression/": 0 parsed; 1 nothing follows the colour (no message); 9 after the error
// was logged. colour needs 26 bytes.
int parseMarkCommand(const char *text, char *colour, int32_t colourSize, char *expression,
                     int32_t expressionSize);

// The monitor command's words after the file: the values come in as the previous ones and go
// out changed. 0, or 9 after the error was logged.
struct MonitorOptions {
  int32_t delay = 0;
  int32_t maxWait = 0;
  uint8_t deep = 0;
  char show[90] = {};
};
int parseMonitorOptions(const char *text, MonitorOptions *options);

