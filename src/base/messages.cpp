/*
 * Formats printf-style messages and sends them to a hook or to the console. printError,
 * printWarning and printNote share one path: return at once when toolSettings switches their kind
 * off, format into a per-thread buffer, then give the text to messageHook or, without one, to
 * printToConsole. Errors and warnings are also counted, and an error ends in afterError, which may
 * echo the command line and wait for ENTER. printOut and printOutOem write to standard output and
 * bypass the hook.
 */
#include "base/messages.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/code_page.h"
#include "base/color_markup.h"
#include "base/console.h"
#include "base/line_reader.h"
#include "base/progress.h"
#include "base/text_utils.h"
#include "base/tool_settings.h"

MessageHookFn messageHook = nullptr;
TraceHookFn traceHook = nullptr;
std::atomic<int32_t> errorCount{0};
std::atomic<int32_t> warningCount{0};
std::atomic<uint8_t> errorSeen{0};
uint8_t oemConversion = 1;
uint8_t forceOemConversion = 0;
uint8_t consolePresent = 0;
uint8_t waitOnError = 0;

namespace {

constexpr int kTextMax = 4096;
constexpr int kTraceMax = 1024;
// Both threads print; each formats into its own buffers.
thread_local char errorText[kTextMax + 1];
// Notes have a buffer of their own, so a note that follows an error leaves the text behind
// lastErrorText intact.
thread_local char noteText[kTextMax + 1];
thread_local char oemText[kTextMax + 1];
thread_local char traceText[kTraceMax + 1];

// A longer text is cut to size - 1 characters and still terminated. After a formatting failure the
// contents are not reliable, so the buffer is made empty.
void formatInto(char *buf, int size, const char *format, va_list args) {
  int n = vsnprintf(buf, static_cast<size_t>(size), format, args);
  if (n < 0) buf[0] = '\0';
}

// A line feed anywhere in the text is enough. A full text of 4096 characters loses its last one:
// the line feed goes to index 4095 and the terminator to 4096, the last byte of the buffer.
void ensureLineFeed(char *text) {
  if (strchr(text, '\n')) return;
  size_t len = strlen(text);
  if (len >= static_cast<size_t>(kTextMax)) len = kTextMax - 1;
  text[len] = '\n';
  text[len + 1] = '\0';
}

// Removes a leading "[nopre] " in place; true when it was there.
bool takeNoPrefixTag(char *text) {
  if (strncmp(text, "[nopre] ", 8) != 0) return false;
  // Source and target overlap, which memmove allows; the + 1 takes the terminator along.
  memmove(text, text + 8, strlen(text + 8) + 1);
  return true;
}

// The console side of the three printers: the progress line gives way, the text goes to
// standard error in its colour.
void printToConsole(const char *prefix, int color, const char *text) {
  // This has to come first: it blanks the progress line on standard output and flushes, so the
  // message starts on an empty line.
  progressLine.clear();
  setTextColor(color);
  fprintf(stderr, "%s%s", prefix, text);
  fflush(stderr);
  setTextColor(-1);
}

const char *hostBanner = nullptr;
char bannerSuffix[40] = "";
thread_local char bannerText[90];

}  // namespace

int printOut(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vfprintf(stdout, format, args);
  va_end(args);
  return 0;
}

int printOutOem(const char *format, ...) {
  va_list args;
  va_start(args, format);
  formatInto(oemText, sizeof oemText, format, args);
  va_end(args);
  // The conversion replaces byte for byte, so the text keeps its length and needs no second
  // buffer.
  if (oemConversion && (forceOemConversion || consolePresent)) {
    for (char *p = oemText; *p; p++)
      *p = static_cast<char>(ansiToDosChar(static_cast<uint8_t>(*p)));
  }
  fputs(oemText, stdout);
  fflush(stdout);
  return 0;
}

// With noerr set, the error is neither counted nor followed up. The constant result 0 lets a
// caller print and fail in one expression, as startSockets does with + 9.
int printError(const char *format, ...) {
  if (toolSettings.noerr) return 0;
  va_list args;
  va_start(args, format);
  formatInto(errorText, sizeof errorText, format, args);
  va_end(args);
  if (messageHook) {
    // A hook gets the bare text without line end or prefix; the type tells it the kind.
    stripLineEnd(errorText);
    messageHook(MSG_ERROR, errorText);
  } else {
    ensureLineFeed(errorText);
    printToConsole("error: ", colorCodes.err, errorText);
  }
  errorSeen = 1;
  errorCount++;
  // Comes last because it may block on ENTER; by then the message is out and counted.
  afterError();
  return 0;
}

int printWarning(const char *format, ...) {
  if (toolSettings.nowarn) return 0;
  va_list args;
  va_start(args, format);
  formatInto(errorText, sizeof errorText, format, args);
  va_end(args);
  bool noPrefix = takeNoPrefixTag(errorText);
  if (messageHook) {
    stripLineEnd(errorText);
    messageHook(MSG_WARNING, errorText);
  } else {
    ensureLineFeed(errorText);
    printToConsole(noPrefix ? "" : "warn : ", colorCodes.warn, errorText);
  }
  warningCount++;
  return 0;
}

int printNote(const char *format, ...) {
  if (toolSettings.nonote) return 0;
  va_list args;
  va_start(args, format);
  formatInto(noteText, sizeof noteText, format, args);
  va_end(args);
  bool noPrefix = takeNoPrefixTag(noteText);
  if (messageHook) {
    stripLineEnd(noteText);
    messageHook(MSG_NOTE, noteText);
  } else {
    printToConsole(noPrefix ? "" : "note : ", colorCodes.time, noteText);
  }
  return 0;
}

void traceOut(const char *format, ...) {
  // Without a hook the cost of formatting is saved.
  if (!traceHook) return;
  va_list args;
  va_start(args, format);
  formatInto(traceText, sizeof traceText, format, args);
  va_end(args);
  traceHook(traceText);
}

// The pointer leads into the calling thread's errorText, which its next printError or printWarning
// overwrites.
const char *lastErrorText() { return errorSeen ? errorText : ""; }

void waitForEnter(FILE *in) {
  // End of input counts as ENTER: without it a closed or redirected input would wait forever.
  for (int c = fgetc(in); c != EOF && c != '\n'; c = fgetc(in)) {
  }
}

void afterError() {
  if (toolSettings.echoOnErr) {
    const ToolSettings &s = toolSettings;
    if (s.argCount > 0 && s.argValues) {
      fputs("[cmd]: ", stderr);
      for (int i = 0; i < s.argCount; i++)
        fprintf(stderr, "%s ", s.argValues[i] ? s.argValues[i] : "");
      fputs("\n", stderr);
      fflush(stderr);
    } else {
      printOut("cmd  : [none]\n");
    }
  }
  if (waitOnError) {
    printOut("Press ENTER to continue.\n");
    // The prompt must be visible before the wait begins, even when standard output is buffered.
    fflush(stdout);
    // A program without a standard input (a window program) has nobody to press ENTER.
    if (standardInputPresent()) waitForEnter(stdin);
  }
}

void explainWriteError(const char *callName) {
  // Take both error numbers before anything else can change them.
  int cError = errno;
  uint32_t systemError = lastSystemError();
  if (callName && strcmp(callName, "fwrite") == 0) {
    printNote("the target volume may have no space left on the device.\n");
    printNote("if the target is a network drive, a file size limit may apply.\n");
  }
  char systemText[400];
  systemErrorText(systemError, systemText, sizeof systemText);
  stripLineEnd(systemText);
  progressLine.clear();
  setTextColor(colorCodes.warn);
  printOut("cerno: %d,%s\n", cError, strerror(cError));
  printOut("werno: %u,%s\n", static_cast<unsigned>(systemError), systemText);
  fflush(stdout);
  setTextColor(-1);
}

// A host banner is returned unchanged. Otherwise the text is rebuilt in the thread's buffer on
// every call, so a changed suffix shows at once.
const char *toolBanner() {
  if (hostBanner) return hostBanner;
  if (bannerSuffix[0])
    snprintf(bannerText, sizeof bannerText, "Zomtool 1.6.6 %s (windows-any)", bannerSuffix);
  else
    snprintf(bannerText, sizeof bannerText, "Zomtool 1.6.6 (windows-any)");
  // Capitalise the words of the platform part: "(Windows-Any)".
  char *open = strchr(bannerText, '(');
  if (open) {
    for (char *p = open + 1; *p; p++) {
      // Upper case counts as a letter too, because the character before may just have been raised:
      // in "(windows-any)" the w after the bracket becomes W, and the i after it must stay small.
      bool prevLetter = (p[-1] >= 'a' && p[-1] <= 'z') || (p[-1] >= 'A' && p[-1] <= 'Z');
      if (!prevLetter && *p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
    }
  }
  return bannerText;
}

void setToolBanner(const char *banner) { hostBanner = banner; }

// Scopes may nest if they end in reverse order, since each puts back the suffix it found. The
// suffix is shared by all threads.
BannerSuffixScope::BannerSuffixScope(const char *text) {
  copyBounded(saved_, bannerSuffix, sizeof saved_);
  copyBounded(bannerSuffix, text, sizeof bannerSuffix);
}

BannerSuffixScope::~BannerSuffixScope() { copyBounded(bannerSuffix, saved_, sizeof bannerSuffix); }

// The text goes through "%s" so that a percent sign in it is not read as a format.
void routeLogMessage(int type, const char *text) {
  switch (type) {
    case 7: printNote("%s", text); break;
    case 8: printWarning("%s", text); break;
    case 9: printError("%s", text); break;
    default: break;
  }
}

