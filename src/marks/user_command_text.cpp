#include "marks/user_command_text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text_utils.h"
#include "config/config_reader.h"
#include "files/coi_dir.h"
#include "render/screen_codes.h"
#include "base/app_log.h"
#include "text/neighbours.h"

namespace {

// Expansion stops this many bytes before the end of the buffer.
constexpr int32_t kOverflowMargin = 10;

bool isCommandSafeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         strchr("\\/:._-+", c) != nullptr;
}

// The expanded command line. Without quoting, template and values go in as they are. For a
// line that starts a program, the Windows argument rules decide where an argument ends: a value
// is put in so that it stays inside the argument the template gives it, as one piece, empty or
// not. The template's own characters keep their meaning, so the line reads as its author wrote
// it; only quotes are added around values, and never two quotes in a row, which inside quotes
// would stand for a quote character.
class Output {
 public:
  Output(char *out, int32_t size, int quoting) : out_(out), size_(size), quoting_(quoting) {
    out_[0] = 0;
  }

  // One character of the template.
  bool templateChar(char c) {
    if (quoting_ == QUOTE_PLAIN) return append(c);
    if (c == '"') return templateQuote();
    if (!settleQuote()) return false;
    if (c == '\\') {
      pendingSlashes_++;
      return true;
    }
    if (!flushSlashes() || !closeOwn() || !append(c)) return false;
    lastClose_ = -1;
    trailingSlashes_ = 0;
    return true;
  }

  // A value, which only ever adds text to its argument.
  bool value(const char *text) {
    int32_t n = static_cast<int32_t>(strlen(text));
    if (quoting_ == QUOTE_PLAIN) return appendText(text, n);
    if (!settleQuote() || !flushSlashes()) return false;
    if (!quoted_) {
      bool quote = n == 0;
      for (int32_t i = 0; i < n && !quote; ++i) quote = !isCommandSafeChar(text[i]);
      if (quote && !openOwn()) return false;
    }
    lastClose_ = -1;
    if (!appendText(text, n)) return false;
    int32_t slashes = 0;
    while (slashes < n && text[n - 1 - slashes] == '\\') ++slashes;
    trailingSlashes_ = slashes == n ? trailingSlashes_ + n : slashes;
    return true;
  }

  // The end of the text: our own quote closes.
  bool finish() {
    if (quoting_ == QUOTE_PLAIN) return true;
    return settleQuote() && flushSlashes() && closeOwn();
  }

 private:
  bool append(char c) {
    if (length_ >= size_ - kOverflowMargin) return false;
    out_[length_++] = c;
    out_[length_] = 0;
    return true;
  }
  bool appendText(const char *text, int32_t n) {
    if (length_ + n > size_ - kOverflowMargin) return false;
    memcpy(out_ + length_, text, static_cast<size_t>(n));
    length_ += n;
    out_[length_] = 0;
    return true;
  }
  bool appendSlashes(int32_t n) {
    for (int32_t i = 0; i < n; ++i)
      if (!append('\\')) return false;
    return true;
  }

  // Template backslashes that no quote follows mean themselves.
  bool flushSlashes() {
    if (!pendingSlashes_) return true;
    int32_t n = pendingSlashes_;
    pendingSlashes_ = 0;
    if (!closeOwn() || !appendSlashes(n)) return false;
    lastClose_ = -1;
    trailingSlashes_ += n;
    return true;
  }

  // A quote of the template with the backslashes in front of it.
  bool templateQuote() {
    int32_t n = pendingSlashes_;
    pendingSlashes_ = 0;
    if (quotePending_) {
      quotePending_ = false;
      // Inside quotes two quotes are a quote character, and the quotes go on.
      if (n == 0) return append('"') && append('"');
      if (!closeTemplateQuote()) return false;
    }
    if (own_ && n == 0) {
      // Our quote stands open right in front of the template's: it becomes the template's.
      own_ = false;
      lastClose_ = -1;
      return true;
    }
    if (!closeOwn()) return false;
    // A value's backslashes in front of the template's are doubled, so they stay the value's.
    if (!appendSlashes(trailingSlashes_) || !appendSlashes(n)) return false;
    trailingSlashes_ = 0;
    lastClose_ = -1;
    if (n % 2) return append('"');  // an escaped quote: a quote character
    if (quoted_) {
      quotePending_ = true;  // a closing quote, unless another one follows
      return true;
    }
    quoted_ = true;
    return append('"');
  }
  // A quote of the template inside quotes that no second quote followed: it closes them.
  bool settleQuote() {
    if (!quotePending_) return true;
    quotePending_ = false;
    return closeTemplateQuote();
  }
  bool closeTemplateQuote() {
    int32_t at = length_;
    if (!append('"')) return false;
    quoted_ = false;
    lastClose_ = at;
    lastCloseSlashes_ = 0;
    while (lastCloseSlashes_ < at && out_[at - 1 - lastCloseSlashes_] == '\\') ++lastCloseSlashes_;
    return true;
  }

  bool openOwn() {
    if (lastClose_ >= 0 && lastClose_ == length_ - 1) {
      // The template closed its quote right here: open it again instead of adding a quote
      // behind it. The backslashes in front of that quote stood for half their number; with no
      // quote behind them they stand for themselves.
      length_ = lastClose_ - lastCloseSlashes_ / 2;
      out_[length_] = 0;
      trailingSlashes_ = lastCloseSlashes_ / 2;
      lastClose_ = -1;
      quoted_ = own_ = true;
      return true;
    }
    // The backslashes in front of our quote stay what they were.
    if (!appendSlashes(trailingSlashes_) || !append('"')) return false;
    trailingSlashes_ = 0;
    quoted_ = own_ = true;
    return true;
  }
  bool closeOwn() {
    if (!own_) return true;
    if (!appendSlashes(trailingSlashes_) || !append('"')) return false;
    trailingSlashes_ = 0;
    quoted_ = own_ = false;
    return true;
  }

  char *out_;
  int32_t size_;
  int quoting_;
  int32_t length_ = 0;
  bool quoted_ = false;          // the argument rules stand inside quotes here
  bool own_ = false;             // those quotes are ours, opened for a value
  bool quotePending_ = false;    // a template quote inside quotes waits for its follower
  int32_t pendingSlashes_ = 0;   // template backslashes not yet written
  int32_t trailingSlashes_ = 0;  // backslashes at the end that stand for themselves
  int32_t lastClose_ = -1;       // the template's closing quote, when it is the last character
  int32_t lastCloseSlashes_ = 0;
};

struct Variable {
  const char *name;
  int id;
};
enum {
  V_DOLLAR, V_FINDMASK, V_PATHMASK, V_RELFILE, V_FNBASE, V_FNEXT, V_CURFILE, V_ABSFILE,
  V_LINENUM, V_COLNUM, V_COLRAW, V_CURPATH, V_ABSPATH, V_REPSRC, V_REPDST, V_MOUSEWORD,
  V_MOUSELINE, V_CLIPLINE, V_STRIPCLIP
};
// In the order they are tried: the first that fits is taken.
const Variable kVariables[] = {
    {"$$", V_DOLLAR},           {"$findmask", V_FINDMASK},   {"$pathmask", V_PATHMASK},
    {"$relfile", V_RELFILE},    {"$fnbase", V_FNBASE},       {"$fnext", V_FNEXT},
    {"$curfile", V_CURFILE},    {"$absfile", V_ABSFILE},     {"$linenum", V_LINENUM},
    {"$colnum", V_COLNUM},      {"$colraw", V_COLRAW},       {"$curpath", V_CURPATH},
    {"$abspath", V_ABSPATH},    {"$repsrc", V_REPSRC},       {"$repdst", V_REPDST},
    {"$mouseword", V_MOUSEWORD}, {"$mouseline", V_MOUSELINE}, {"$clipline", V_CLIPLINE},
    {"$strip(clipline)", V_STRIPCLIP},
};

void copyNotice(char *notice, int32_t size, const char *text) {
  if (notice && size > 0) copyBounded(notice, text, size);
}

// The first line of the clipboard text, or with lastWord only its last run of letters and
// digits.
void clipLineOf(const char *text, bool lastWord, char *out, int32_t size) {
  size_t n = strcspn(text, "\r\n");
  if (lastWord) {
    size_t end = n;
    while (end > 0 && !isalnum(static_cast<unsigned char>(text[end - 1]))) --end;
    size_t start = end;
    while (start > 0 && isalnum(static_cast<unsigned char>(text[start - 1]))) --start;
    text += start;
    n = end - start;
  }
  if (n >= static_cast<size_t>(size)) n = static_cast<size_t>(size) - 1;
  memcpy(out, text, n);
  out[n] = 0;
}

// Puts a value into a command line that starts a program: it may not end the argument it
// stands in nor add one of its own.
// A value for a command line that starts a program may not hold what would end its argument
// or the line; 9 after the error was logged.
int checkCommandValue(const char *value, int quoting, const char *command) {
  bool refused = strpbrk(value, "\"\r\n") != nullptr ||
                 (quoting == QUOTE_INTERPRETER && strchr(value, '%') != nullptr);
  if (!refused) return 0;
  logError(2, "text not allowed in a command line:");
  logMessage("[note] %s", command);
  return 9;
}

}  // namespace

const char *fileNamePartOf(const char *path) {
  const char *slash = strrchr(path, '\\');
  const char *forward = strrchr(path, '/');
  if (forward && (!slash || forward > slash)) slash = forward;
  if (slash) return slash + 1;
  const char *colon = strrchr(path, ':');
  return colon ? colon + 1 : path;
}

void fileBaseOf(const char *path, char *out, int32_t size) {
  const char *name = fileNamePartOf(path);
  const char *dot = strrchr(name, '.');
  size_t n = dot ? static_cast<size_t>(dot - name) : strlen(name);
  if (n >= static_cast<size_t>(size)) n = static_cast<size_t>(size) - 1;
  memcpy(out, name, n);
  out[n] = 0;
}

const char *fileExtensionOf(const char *path) {
  const char *name = fileNamePartOf(path);
  const char *dot = strrchr(name, '.');
  return dot ? dot + 1 : "";
}

void filePathOf(const char *path, int noDot, char *out, int32_t size) {
  const char *slash = strrchr(path, '\\');
  const char *forward = strrchr(path, '/');
  if (forward && (!slash || forward > slash)) slash = forward;
  size_t n;
  if (slash) {
    n = static_cast<size_t>(slash - path);
  } else if (const char *colon = strrchr(path, ':')) {
    n = static_cast<size_t>(colon - path) + 1;
  } else {
    copyBounded(out, noDot ? "" : ".", size);
    return;
  }
  if (n >= static_cast<size_t>(size)) n = static_cast<size_t>(size) - 1;
  memcpy(out, path, n);
  out[n] = 0;
}

int expandUserCommand(const char *text, int flags, const CommandVars &vars, int quoting,
                      char *out, int32_t size, char *notice, int32_t noticeSize) {
  copyNotice(notice, noticeSize, "");
  if (!out || size <= kOverflowMargin) return 9;
  Output output(out, size, quoting);
  const char *p = text ? text : "";
  bool quotedArgument = (flags & kCommandQuotedArgument) != 0;
  if (quotedArgument && *p == '"') ++p;
  static thread_local char value[kCommandBufferSize];
  int fault = 0;  // 1 overflow, 2 a value without text
  while (*p && !fault) {
    if (quotedArgument && p[0] == '\\' && p[1] == '"') {
      if (!output.templateChar('"')) fault = 1;
      p += 2;
      continue;
    }
    if (quotedArgument && *p == '"') break;
    const Variable *found = nullptr;
    if (*p == '$')
      for (const Variable &v : kVariables)
        if (strncmp(p, v.name, strlen(v.name)) == 0) {
          found = &v;
          break;
        }
    if (!found) {
      if (!output.templateChar(*p)) fault = 1;
      ++p;
      continue;
    }
    p += strlen(found->name);
    const char *result = value;
    value[0] = 0;
    const char *file = vars.curFile ? vars.curFile : "";
    switch (found->id) {
      case V_DOLLAR:
        // "$$" is no value: the dollar sign belongs to the command text.
        if (!output.templateChar('$')) fault = 1;
        continue;
      case V_FINDMASK: result = vars.findMask; break;
      case V_PATHMASK: result = vars.pathMask; break;
      case V_RELFILE: result = fileNamePartOf(file); break;
      case V_FNBASE: fileBaseOf(file, value, sizeof value); break;
      case V_FNEXT: result = fileExtensionOf(file); break;
      case V_CURFILE: result = file; break;
      case V_ABSFILE:
        if (isAbsolutePath(file)) result = file;
        else snprintf(value, sizeof value, "%s%s", vars.workFolder ? vars.workFolder : "", file);
        break;
      case V_LINENUM: snprintf(value, sizeof value, "%lld", static_cast<long long>(vars.lineNumber)); break;
      case V_COLNUM:
      case V_COLRAW: snprintf(value, sizeof value, "%d", static_cast<int>(vars.column)); break;
      case V_CURPATH: filePathOf(file, 0, value, sizeof value); break;
      case V_ABSPATH:
        if (isAbsolutePath(file)) {
          filePathOf(file, 0, value, sizeof value);
        } else {
          char part[kCommandBufferSize];
          filePathOf(file, 1, part, sizeof part);
          snprintf(value, sizeof value, "%s%s", vars.workFolder ? vars.workFolder : "", part);
        }
        break;
      case V_REPSRC:
      case V_REPDST: {
        const char *given = found->id == V_REPSRC ? vars.replaceSource : vars.replaceTarget;
        if (!given) {
          copyNotice(notice, noticeSize,
                     found->id == V_REPSRC ? "no replace source is set"
                                           : "no replace destination is set");
          return 5;
        }
        result = given;
        break;
      }
      case V_MOUSEWORD:
      case V_MOUSELINE: {
        int got = vars.mouseText ? vars.mouseText(vars.context, found->id == V_MOUSELINE, value,
                                                  sizeof value)
                                 : 1;
        if (got == 1) {
          copyNotice(notice, noticeSize, "cursor outside text");
          return 5;
        }
        if (got != 0) {
          copyNotice(notice, noticeSize, "no word under cursor selected");
          return 5;
        }
        break;
      }
      case V_CLIPLINE:
      case V_STRIPCLIP: {
        char *clip = vars.clipText ? vars.clipText(vars.context) : nullptr;
        if (!clip) {
          logError(2, "command failed, no text found in clipboard:");
          logMessage("[note] %s", text);
          return 9;
        }
        clipLineOf(clip, found->id == V_STRIPCLIP, value, sizeof value);
        free(clip);
        if (traceMode)
          logMessage(found->id == V_STRIPCLIP ? "use.2: \"%s\"" : "use.1: \"%s\"", value);
        break;
      }
    }
    if (!result) {
      fault = 2;
      break;
    }
    if (quoting != QUOTE_PLAIN && checkCommandValue(result, quoting, text)) return 9;
    if (!output.value(result)) fault = 1;
  }
  if (!fault && !output.finish()) fault = 1;
  if (fault) {
    logError(2, fault == 1 ? "buffer overflow in user command:" : "internal error in user command:");
    logMessage("[note] %s", text);
    return 9;
  }
  return 0;
}

bool splitCommandParam(char **cursor, const char *name, char **outParam, char **outRest) {
  char *p = *cursor;
  while (*p == ' ' || *p == '\t') ++p;
  char *param = p;
  char *end;
  if (*p == '"') {
    param = p + 1;
    end = strchr(param, '"');
    if (!end) {
      logError(2, "missing closing quote on %s command.", name);
      return false;
    }
  } else {
    end = p + strcspn(p, " \t\r\n");
  }
  if (end == param) {
    logError(2, "missing parameter after %s command.", name);
    return false;
  }
  char *rest = end;
  if (*rest) {
    *rest++ = 0;
    while (*rest == ' ' || *rest == '\t' || *rest == '\r' || *rest == '\n') ++rest;
  }
  *outParam = param;
  if (outRest) *outRest = rest;
  *cursor = rest;
  return true;
}

bool skipIfPrefix(const char **cursor, const char *word) {
  size_t n = strlen(word);
  if (strncmp(*cursor, word, n) != 0) return false;
  *cursor += n;
  return true;
}

int parseMarkCommand(const char *text, char *colour, int32_t colourSize, char *expression,
                     int32_t expressionSize) {
  colour[0] = 0;
  expression[0] = 0;
  const char *p = text;
  while (*p == ' ' || *p == '\t') ++p;
  char word[34];
  char delimiter = 0;
  int got = nextToken(&p, word, sizeof word, " \t", &delimiter);
  if (got == 2) {
    logError(2, "wrong mark syntax: %s", text);
    return 9;
  }
  if (got == 1) return 1;
  if (strcmp(word, "any") != 0 && highlightColorCode(word) == 0) {
    logError(2, "no such color: \"%s\"", word);
    return 9;
  }
  copyBounded(colour, word, colourSize);
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return 1;
  char mark = *p;
  const char *from = p;
  const char *close = strrchr(p + 1, mark);
  const char *after = close ? close + 1 : nullptr;
  if (after)
    while (*after == ' ' || *after == '\t' || *after == '\r' || *after == '\n') ++after;
  if (!close || *after) {
    if (!close) logError(2, "missing \"%c\" delimiter after: %s", mark, from);
    else logError(2, "unexpected text after \"%c\" delimiter: %s", mark, from);
    logMessage("[note] if %c is not a delimiter, add \"\" quotes like:", mark);
    logMessage("[note] \"%s\"", from);
    return 9;
  }
  int32_t n = static_cast<int32_t>(close - (p + 1));
  if (n >= expressionSize) n = expressionSize - 1;
  memcpy(expression, p + 1, static_cast<size_t>(n));
  expression[n] = 0;
  return 0;
}

int parseMonitorOptions(const char *text, MonitorOptions *options) {
  const char *p = text ? text : "";
  char word[300];
  while (true) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (!*p) return 0;
    size_t n = strcspn(p, " \t\r\n");
    size_t kept = n < sizeof word ? n : sizeof word - 1;
    memcpy(word, p, kept);
    word[kept] = 0;
    p += n;
    const char *value = word;
    if (skipIfPrefix(&value, "delay=")) {
      options->delay = atoi(value);
    } else if (skipIfPrefix(&value, "maxwait=")) {
      options->maxWait = atoi(value);
    } else if (strcmp(word, "deep") == 0) {
      options->deep = 1;
    } else if (skipIfPrefix(&value, "show=")) {
      if (strcmp(value, "top") != 0 && strcmp(value, "bottom") != 0) {
        logError(2, "wrong show parameter after monitor: \"%s\"", value);
        logMessage("[note] ... only \"top\" and \"bottom\" are supported.");
        return 9;
      }
      copyBounded(options->show, value, sizeof options->show);
    } else {
      logError(2, "unexpected text after monitor command:");
      logMessage("[note] %s", text);
      return 9;
    }
  }
}
