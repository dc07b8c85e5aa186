/*
 * Turns one command-line token at a time into settings. setGeneralOption looks the token up in the
 * ordered kOptions table, and its switch then writes to the chosen ToolSettings record, to
 * generalOptions or to globals of other modules. Options with a separate value fetch the next
 * token through valueToken, which moves the caller's index. A missing value, a bad date or an
 * unreadable list ends the program, while a bad proxy port or memory limit only prints a message
 * and changes nothing. Texts that must outlast the tokens are copied into owned storage, which
 * freeOptionTexts releases.
 */
#include "files/general_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/color_markup.h"
#include "base/line_reader.h"
#include "base/md5.h"
#include "base/messages.h"
#include "base/process_exit.h"
#include "base/progress.h"
#include "base/temp_settings.h"
#include "base/text_match.h"
#include "base/time_text.h"
#include "base/tool_settings.h"
#include "files/temp_files.h"
#include "files/archive_stream.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/coi_table.h"
#include "files/disk_cache.h"
#include "files/file_set.h"
#include "files/file_set_parms.h"
#include "files/file_stat.h"
#include "files/file_status.h"
#include "files/selection_trace.h"
#include "files/thread_priority.h"
#include "files/proxy.h"

GeneralOptions generalOptions;
char runChar = '$';
bool optionExitRequested = false;

namespace {

// The ids are only compared, so their order means nothing. A new option needs an id here, a row in
// kOptions and a case in setGeneralOption; without the case its token would be taken with no
// effect.
enum Option {
  O_STEST, O_DEBUG, O_MEMCHECK, O_COI, O_NOOP, O_QUIET, O_QUIET2, O_NOHEAD, O_NOCHECK, O_NOINF,
  O_NOFILE, O_NONAME, O_SIM, O_NOREC, O_NOSUB, O_WITHSUB, O_STDIN, O_VERBOSE, O_VERBOSE2,
  O_VERBOSE3, O_VERBOSE4, O_SHOWIP, O_JUSTRC, O_HID, O_NOHID, O_YES, O_UMLAUTS, O_NOUMLAUTS,
  O_NOACC, O_UTF, O_NOUTF, O_NOCOL, O_COL, O_CASE, O_NOCASE, O_WITHDIRS, O_WDIR, O_JUSTDIRS,
  O_NAMES, O_REL, O_ABSNAME, O_QUOT, O_NOCCONV, O_CCONV, O_INCREF, O_FORCE, O_LIT, O_SPAT,
  O_NOSPAT, O_BRIGHT, O_DARK, O_NOCHAIN, O_SHOWRC, O_EXECTIME, O_NOWARN, O_NOERR, O_NONOTE,
  O_NOFO, O_RAWFLAGS, O_LTARG, O_STOPONERR, O_ECHOONERR, O_RCFROMERR, O_WAITONERR, O_WAIT,
  O_EXTERR, O_DETAIL, O_SHOWSKIP, O_ALLOWDUP, O_FAST, O_NOVER, O_VERIFY, O_NOPROG, O_NOTEXT,
  O_TEST, O_OLDMD5, O_TEXT, O_TEXTFILE, O_BIN, O_BINFILE, O_BINARYFILE, O_SNAP, O_SNAPW, O_UPAT,
  O_QARC, O_ZIP, O_ARC, O_NOZIP, O_NOARC, O_EXTDOM, O_XD, O_CACHEALL, O_CACHESTAT, O_NOCACHE,
  O_NOIPEX, O_CRASHTEST, O_PURE, O_ALLBIN, O_INCLUDE_ALL_BINARIES, O_WRAP, O_REWRAP, O_WRAP_EQ,
  O_REWRAP_EQ, O_WRAPBIN, O_WRAPBIN_EQ, O_MEMLIMIT, O_KEEPSTALE, O_HTML, O_HTMLPAGE, O_SINCEDIR,
  O_SD, O_SINCEADD, O_SINCEDIF, O_SINCECH, O_SC, O_IGNORETIME, O_IGNORE3600, O_NOIGNORE3600,
  O_TRACESEL, O_TRACEDIR, O_TRACEFILE, O_USECTIME, O_PROXY, O_SINCE, O_BEFORE, O_TO, O_TOFILE,
  O_TMPDIR, O_KEEPTMP, O_SHOWTMP, O_TODAY, O_FLIST, O_FL, O_PRIO, O_DIRDELAY, O_FILEDELAY,
  O_SLOW3, O_SLOW2, O_SLOW, O_BROAD, O_FIRSTHIT,
};

// One row of the lookup table. With prefix set, anything may follow the name, so "-hid" also takes
// "-hidden"; otherwise the whole token must match.
struct OptionName {
  const char *name;
  bool prefix;  // the name only needs to begin the token
  Option id;
};

// In the order in which they are tested: the first that fits decides.
constexpr OptionName kOptions[] = {
    {"-stest", false, O_STEST},
    {"-debug", false, O_DEBUG},
    {"-memcheck", false, O_MEMCHECK},
    {"-coi", true, O_COI},
    {"-noop", false, O_NOOP},
    {"-quiet", false, O_QUIET},
    {"-quiet=2", false, O_QUIET2},
    {"-nohead", false, O_NOHEAD},
    {"-nocheck", false, O_NOCHECK},
    {"-noinf", true, O_NOINF},
    {"-nofile", true, O_NOFILE},
    {"-noname", true, O_NONAME},
    {"-sim", false, O_SIM},
    {"-norec", false, O_NOREC},
    {"-nosub", true, O_NOSUB},
    {"-withsub", false, O_WITHSUB},
    {"-i", false, O_STDIN},
    {"-verbose", false, O_VERBOSE},
    {"-verbose=2", false, O_VERBOSE2},
    {"-verbose=3", false, O_VERBOSE3},
    {"-verbose=4", false, O_VERBOSE4},
    {"-showip", false, O_SHOWIP},
    {"-justrc", false, O_JUSTRC},
    {"-hid", true, O_HID},
    {"-nohid", true, O_NOHID},
    {"-yes", false, O_YES},
    {"-umlauts", false, O_UMLAUTS},
    {"-noumlauts", false, O_NOUMLAUTS},
    {"-noacc", true, O_NOACC},
    {"-utf", true, O_UTF},
    {"-noutf", true, O_NOUTF},
    {"-nocol", false, O_NOCOL},
    {"-col", false, O_COL},
    {"-case", false, O_CASE},
    {"-nocase", false, O_NOCASE},
    {"-withdirs", false, O_WITHDIRS},
    {"-wdir", true, O_WDIR},
    {"-justdirs", false, O_JUSTDIRS},
    {"-names", false, O_NAMES},
    {"-rel", true, O_REL},
    {"-absname", true, O_ABSNAME},
    {"-quot", true, O_QUOT},
    {"-nocconv", false, O_NOCCONV},
    {"-cconv", false, O_CCONV},
    {"-incref", false, O_INCREF},
    {"-force", false, O_FORCE},
    {"-lit", true, O_LIT},
    {"-spat", true, O_SPAT},
    {"-nospat", true, O_NOSPAT},
    {"-bright", false, O_BRIGHT},
    {"-dark", false, O_DARK},
    {"-nochain", false, O_NOCHAIN},
    {"-showrc", false, O_SHOWRC},
    {"-exectime", false, O_EXECTIME},
    {"-nowarn", true, O_NOWARN},
    {"-noerr", true, O_NOERR},
    {"-nonote", true, O_NONOTE},
    {"-nofo", true, O_NOFO},
    {"-rawflags", true, O_RAWFLAGS},
    {"-ltarg", true, O_LTARG},
    {"-stoponerr", true, O_STOPONERR},
    {"-echoonerr", true, O_ECHOONERR},
    {"-rcfromerr", true, O_RCFROMERR},
    {"-waitonerr", true, O_WAITONERR},
    {"-wait", true, O_WAIT},
    {"-exterr", true, O_EXTERR},
    {"-detail", true, O_DETAIL},
    {"-showskip", false, O_SHOWSKIP},
    {"-allowdup", true, O_ALLOWDUP},
    {"-fast", false, O_FAST},
    {"-nover", true, O_NOVER},
    {"-verify", true, O_VERIFY},
    {"-noprog", false, O_NOPROG},
    {"-notext", false, O_NOTEXT},
    {"-test", false, O_TEST},
    {"-oldmd5", false, O_OLDMD5},
    {"-text", true, O_TEXT},
    {"-textfile", true, O_TEXTFILE},
    {"-bin", true, O_BIN},
    {"-binfile", true, O_BINFILE},
    {"-binaryfile", true, O_BINARYFILE},
    {"-snap", false, O_SNAP},
    {"-snapw", true, O_SNAPW},
    {"-upat", false, O_UPAT},
    {"-qarc", false, O_QARC},
    {"-zip", false, O_ZIP},
    {"-arc", false, O_ARC},
    {"-nozip", false, O_NOZIP},
    {"-noarc", false, O_NOARC},
    {"-extdom", false, O_EXTDOM},
    {"-xd", false, O_XD},
    {"-cacheall", false, O_CACHEALL},
    {"-cachestat", false, O_CACHESTAT},
    {"-nocache", false, O_NOCACHE},
    {"-noipex", true, O_NOIPEX},
    {"-crashtest", true, O_CRASHTEST},
    {"-pure", false, O_PURE},
    {"-allbin", false, O_ALLBIN},
    {"-include-all-binaries", false, O_INCLUDE_ALL_BINARIES},
    {"-wrap", false, O_WRAP},
    {"-rewrap", false, O_REWRAP},
    {"-wrap=", true, O_WRAP_EQ},
    {"-rewrap=", true, O_REWRAP_EQ},
    {"-wrapbin", true, O_WRAPBIN},
    {"-wrapbin=", true, O_WRAPBIN_EQ},
    {"-memlimit=", true, O_MEMLIMIT},
    {"-keepstale=", true, O_KEEPSTALE},
    {"-html", true, O_HTML},
    {"-htmlpage", false, O_HTMLPAGE},
    {"-sincedir", false, O_SINCEDIR},
    {"-sd", false, O_SD},
    {"-sinceadd", false, O_SINCEADD},
    {"-sincedif", true, O_SINCEDIF},
    {"-sincech", true, O_SINCECH},
    {"-sc", false, O_SC},
    {"-ignoretime", true, O_IGNORETIME},
    {"-ignore3600", false, O_IGNORE3600},
    {"-noignore3600", false, O_NOIGNORE3600},
    {"-tracesel", true, O_TRACESEL},
    {"-tracedir", true, O_TRACEDIR},
    {"-tracefile", true, O_TRACEFILE},
    {"-usectime", false, O_USECTIME},
    {"-proxy", false, O_PROXY},
    {"-since", false, O_SINCE},
    {"-before", false, O_BEFORE},
    {"-to", false, O_TO},
    {"-tofile", false, O_TOFILE},
    {"-tmpdir", false, O_TMPDIR},
    {"-keeptmp", false, O_KEEPTMP},
    {"-showtmp", false, O_SHOWTMP},
    {"-today", false, O_TODAY},
    {"-flist", false, O_FLIST},
    {"-fl", false, O_FL},
    {"-prio=", true, O_PRIO},
    {"-dirdelay=", true, O_DIRDELAY},
    {"-filedelay=", true, O_FILEDELAY},
    {"-slow=3", false, O_SLOW3},
    {"-slow=2", false, O_SLOW2},
    {"-slow", true, O_SLOW},
    {"-broad", false, O_BROAD},
    {"-firsthit", false, O_FIRSTHIT},
};

constexpr int kProxyMax = 189;
constexpr int kListLineMax = 4086;

// Owned copies of option values that outlive the token table they came from.
struct OptionTexts {
  // One slot for each settings record: toNameLive holds the text for toolSettings.toName,
  // toNameCopy the one for toolSettingsCopy.toName.
  std::unique_ptr<char[]> toNameLive, toNameCopy;
} optionTexts;

// Replaces the slot's text and frees the previous one, so the caller must store the returned
// pointer at once in place of the old. The text must not lie in the slot itself, because the old
// buffer goes before the copy is made.
char *ownCopy(std::unique_ptr<char[]> &slot, const char *text) {
  size_t n = strlen(text);
  slot.reset(new char[n + 1]);
  memcpy(slot.get(), text, n + 1);
  return slot.get();
}

// Case-sensitive search from the top. A longer name must stand before its own prefix: "-waitonerr"
// before "-wait", "-slow=3" before "-slow". Where it stands behind, as "-textfile" does behind
// "-text", the shorter row's id comes back, so both need a shared case or a look at the token.
const OptionName *findOption(const char *token) {
  for (const OptionName &o : kOptions) {
    size_t n = strlen(o.name);
    if (o.prefix ? !strncmp(token, o.name, n) : !strcmp(token, o.name)) return &o;
  }
  return nullptr;
}

// A decimal number up to the first character that is not a digit (a sign first allowed, 0 when
// there is none); very long numbers stay at the 64-bit limits.
int64_t leadingNumber(const char *text) {
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; text++) {
    int digit = *text - '0';
    // The test comes before the multiplication, so nothing overflows: at 922337203685477580 a next
    // digit 7 still fits and gives exactly INT64_MAX, while 8 lowers the bound to
    // 922337203685477579 and the value is clamped.
    if (value > (INT64_MAX - digit) / 10) {
      value = INT64_MAX;
      while (*text >= '0' && *text <= '9') text++;
      break;
    }
    value = value * 10 + digit;
  }
  // The lowest result is -INT64_MAX, so the negation cannot overflow.
  return negative ? -value : value;
}

// Clamps instead of wrapping: "3000000000" becomes 2147483647. Text without a leading number gives
// 0.
int32_t leadingInt(const char *text) {
  int64_t v = leadingNumber(text);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The flag is raised before exitProgram because that call normally does not come back. When it
// does, OPTION_TAKEN lets the option handlers leave with a single return statement, and
// optionExitRequested is what tells the failure.
int endProgram(const char *format, const char *text) {
  printError(format, text);
  optionExitRequested = true;
  exitProgram(9);
  return OPTION_TAKEN;
}

// The value token behind the option, with the index moved onto it; null after the error (the
// program then ends).
const char *valueToken(const char *const *argv, int argc, int *index) {
  // The next token is taken whatever it looks like, even when it begins with '-'. On the error the
  // index stays on the option.
  if (*index + 1 >= argc) {
    endProgram("missing parameter after %s\n", argv[*index]);
    return nullptr;
  }
  ++*index;
  return argv[*index];
}

// A relative time word or count, else an absolute date; false after the parser's message.
bool readTime(const char *text, int64_t *time) {
  if (parseRelativeTime(text, time)) return true;
  return parseDateTime(text, time) == 0;
}

int setSince(ToolSettings &s, const char *value) {
  int64_t t = 0;
  if (!readTime(value, &t)) {
    optionExitRequested = true;
    exitProgram(9);
    return OPTION_TAKEN;
  }
  // A beforeTime of 0 means that no upper bound was given. Whichever of the two options comes
  // second makes the check, and equal times fail too: with beforeTime at 1000, a since time of
  // 1000 is refused and 999 is taken.
  if (s.beforeTime != 0 && s.beforeTime <= t)
    return endProgram("%s", "-before lower or equal than -since was specified.\n");
  s.sinceTime = t;
  return OPTION_TAKEN;
}

int setBefore(ToolSettings &s, const char *value) {
  int64_t t = 0;
  if (!readTime(value, &t)) {
    optionExitRequested = true;
    exitProgram(9);
    return OPTION_TAKEN;
  }
  if (s.sinceTime != 0 && s.sinceTime >= t)
    return endProgram("%s", "-since greater or equal than -before was specified.\n");
  s.beforeTime = t;
  return OPTION_TAKEN;
}

int setReferenceDir(const char *option, const char *value, int32_t mode) {
  // Catches a forgotten folder name: in "-sincedir -quiet" the second option would otherwise be
  // used as the folder.
  if (value[0] == '-') return endProgram("need directory name, no option allowed after %s\n", option);
  if (!selfTestMode && !isDir(value)) return endProgram("no such directory: %s\n", value);
  free(generalOptions.refDir);
  generalOptions.refDir = strdup(value);
  // Modes add up over repeated options while the last folder given wins: -sinceadd (1) followed by
  // -sincedif (2) leaves mode 3.
  generalOptions.refCompareMode |= mode;
  return OPTION_TAKEN;
}

// The names go into the one flist whichever record was chosen; s supplies the debug switch and
// receives fileListGiven. A list that adds no entry, such as an empty file, leaves that flag as it
// was and still counts as a taken option.
int readFileList(ToolSettings &s, const char *name) {
  Coi list(name);
  if (list.open("rb") != 0) return endProgram("cannot read filename list file: %s\n", name);
  char line[kListLineMax + 1];
  bool added = false;
  while (list.readLine(line, sizeof line) > 0) {
    // The line end has to go first, or a blank line would pass the next test as a name.
    stripLineEnd(line);
    // An empty line names no file.
    if (!line[0]) continue;
    if (s.debug) printOut("] add2flist.1: %s\n", line);
    Coi entry(line);
    if (flist.insertCopy(&entry, -1) == 0) added = true;
  }
  list.close();
  if (added) s.fileListGiven = 1;
  return OPTION_TAKEN;
}

// Splits at the first colon; without one, port 0 is handed to setProxy. A refused port returns
// before that call, so an earlier proxy setting stays.
void setProxyFrom(const char *value) {
  char text[kProxyMax + 1];
  // The split writes into the text, so it works on a copy, which is cut at 189 characters.
  snprintf(text, sizeof text, "%s", value);
  int port = 0;
  if (char *colon = strchr(text, ':')) {
    *colon = '\0';
    // Digits only, read with a bound: a long text of digits must not wrap into a valid port.
    const char *digits = colon + 1;
    int64_t value = 0;
    const char *p = digits;
    // Ends once the value passes 65535, so it cannot grow beyond 655359. "70000" is refused below,
    // "8080/x" gives 8080, and p still at digits means that no digit followed the colon.
    for (; *p >= '0' && *p <= '9' && value <= 65535; p++) value = value * 10 + (*p - '0');
    if (p == digits || value < 1 || value > 65535) {
      printError("illegal proxy port, ignoring -proxy: %s", digits);
      return;
    }
    port = static_cast<int>(value);
  }
  setProxy(text, port);
}

// -wrap, -rewrap and their "=" forms: a width of 0 changes nothing.
void setWrapWidth(ToolSettings &s, int32_t width, bool rewrapFlag) {
  if (width != 0) {
    s.wrapColumns = width;
    // The binary width follows only while it is 80: -wrap=120 then sets both to 120, and a later
    // -wrap=100 changes wrapColumns alone. A width of 60 from -wrapbin=60 is kept.
    if (s.binWrapWidth == 80) s.binWrapWidth = width;
  }
  // Does not depend on the width, so -rewrap=0 still switches rewrapping on.
  if (rewrapFlag) s.rewrap = 1;
}

}  // namespace

void setMemLimit(int64_t megabytes) {
  // Only what a signed 32-bit byte count holds: 10 to 2047 megabytes.
  constexpr int64_t kMaxMegabytes = INT32_MAX >> 20;
  // The range tests stand before the shift, so a huge number cannot overflow it. 2047 << 20 is
  // 2146435072 and fits a signed 32-bit count; 9 << 20 is 9437184, below 10000000, which makes 10
  // the smallest value taken.
  if (megabytes < 0 || megabytes > kMaxMegabytes || (megabytes << 20) < 10000000) {
    char text[32];
    snprintf(text, sizeof text, "%lld", static_cast<long long>(megabytes));
    printError("ignoring memlimit, illegal value: %s", text);
    return;
  }
  // The limit is kept in bytes and passed on to the tar code in the same step, so the two agree. A
  // refused value has left both as they were.
  memLimit = megabytes << 20;
  generalOptions.memLimitGiven = 1;
  setTarMemLimit(memLimit);
}

void freeOptionTexts() {
  // The comparison must come before the reset: afterwards get() is null, and toName would keep
  // pointing to freed memory. A toName that points to other storage is left alone.
  if (toolSettings.toName == optionTexts.toNameLive.get()) toolSettings.toName = nullptr;
  if (toolSettingsCopy.toName == optionTexts.toNameCopy.get()) toolSettingsCopy.toName = nullptr;
  optionTexts.toNameLive.reset();
  optionTexts.toNameCopy.reset();
  free(generalOptions.refDir);
  // With null here, a second call or a later -sincedir can free the pointer again without harm.
  generalOptions.refDir = nullptr;
}

// Applies the one token at *index; the caller goes on at *index + 1, since a value option has
// moved the index. A fatal option error also returns OPTION_TAKEN, so callers have to look at
// optionExitRequested as well. Several options write globals or one fixed record whatever
// useSecondRecord says.
int setGeneralOption(const char *const *argv, int argc, int *index, bool useSecondRecord) {
  if (!argv || !index || *index < 0 || *index >= argc || !argv[*index]) return OPTION_NONE;
  const char *token = argv[*index];
  const OptionName *option = findOption(token);
  if (!option) return OPTION_NONE;
  ToolSettings &s = useSecondRecord ? toolSettingsCopy : toolSettings;
  // For "-wrap=100" the matched name "-wrap=" has 6 characters, so value is "100".
  const char *value = token + strlen(option->name);  // behind "=" for the "=" forms

  switch (option->id) {
    case O_STEST: selfTestMode = 1; break;
    case O_DEBUG: s.debug = 1; s.memcheck = 1; break;
    case O_MEMCHECK: s.memcheck = 1; break;
    case O_COI: coiTrace = 1; break;
    case O_NOOP: break;
    case O_QUIET: s.quiet = 1; break;
    case O_QUIET2: s.quiet = 2; break;
    case O_NOHEAD: s.noHead = 1; break;
    case O_NOCHECK: s.noCheck = 1; break;
    case O_NOINF: s.noInfo = 1; break;
    case O_NOFILE:
    case O_NONAME: s.noFile = 1; break;
    case O_SIM: s.sim = 1; break;
    case O_NOREC:
    case O_NOSUB: s.withSub = 0; break;
    case O_WITHSUB: s.withSub = 1; break;
    case O_STDIN: generalOptions.readNamesFromStdin = 1; break;
    case O_VERBOSE: s.verbose = 1; break;
    case O_VERBOSE2: s.verbose = 2; break;
    case O_VERBOSE3: s.verbose = 3; break;
    case O_VERBOSE4: s.verbose = 4; break;
    case O_SHOWIP: s.showIp = 1; break;
    case O_JUSTRC: s.justRc = 1; break;
    case O_HID: s.withHidden = 1; break;
    case O_NOHID: s.withHidden = 0; break;
    case O_YES: s.yes = 1; break;
    case O_UMLAUTS: accentThreshold = 192; break;
    case O_NOUMLAUTS:
    case O_NOACC: accentThreshold = 255; break;
    case O_UTF: s.wideText = 1; break;
    case O_NOUTF: s.wideText = 0; break;
    case O_NOCOL: colorsOn = 0; break;
    case O_COL: colorsOn = 1; break;
    case O_CASE: s.caseSensitive = 1; break;
    case O_NOCASE: s.caseSensitive = 0; s.replaceNoCase = 1; break;
    case O_WITHDIRS:
    case O_WDIR: s.withDirs = 1; break;
    case O_JUSTDIRS: s.justDirs = 1; break;
    case O_NAMES: s.names = 1; break;
    case O_REL: s.rel = 1; break;
    case O_ABSNAME: s.absName = 1; break;
    case O_QUOT: generalOptions.quot = 1; break;
    case O_NOCCONV: oemConversion = 0; break;
    case O_CCONV: oemConversion = 1; break;
    case O_INCREF: generalOptions.incRef = 1; break;
    case O_FORCE: s.force = 1; break;
    case O_LIT: s.wildcards = 0; s.slashPatterns = 0; break;
    case O_SPAT: s.slashPatterns = 1; break;
    case O_NOSPAT: s.slashPatterns = 0; break;
    case O_BRIGHT: parseColorConfig("bright"); break;
    case O_DARK: parseColorConfig("dark"); break;
    case O_NOCHAIN: s.noChain = 1; break;
    // Goes to toolSettingsCopy whichever record was chosen, as execTime and cacheStat do;
    // arcOnePass, broad and firstHit go to toolSettings in the same way.
    case O_SHOWRC: toolSettingsCopy.showRc = 1; break;
    case O_EXECTIME: toolSettingsCopy.execTime = 1; break;
    case O_NOWARN: s.nowarn = 1; break;
    case O_NOERR: s.noerr = 1; break;
    case O_NONOTE: s.nonote = 1; break;
    case O_NOFO: s.noFollow = 1; break;
    case O_RAWFLAGS: s.rawFlags = 1; break;
    case O_LTARG: s.ltarg = 1; break;
    case O_STOPONERR: s.stopThreshold = 9; break;
    case O_ECHOONERR: s.echoOnErr = 1; break;
    case O_RCFROMERR: s.rcFromErr = 1; break;
    case O_WAITONERR: waitOnError = 1; break;
    case O_WAIT: generalOptions.wait = 1; break;
    case O_EXTERR: generalOptions.extErr = 1; break;
    case O_DETAIL: generalOptions.detail = 1; break;
    case O_SHOWSKIP: s.showSkip = 1; break;
    case O_ALLOWDUP: s.allowDup = 0; break;
    case O_FAST: s.fast = 1; break;
    case O_NOVER: s.verify = 0; break;
    case O_VERIFY: s.verify = 1; break;
    case O_NOPROG: s.noProg = 1; break;
    case O_NOTEXT: s.noText = 1; break;
    case O_TEST: s.test = 1; break;
    case O_OLDMD5: oldMd5 = 1; break;
    case O_TEXT:
    case O_TEXTFILE: s.textOnly = 1; break;
    case O_BIN:
    case O_BINFILE:
    case O_BINARYFILE: s.binaryOnly = 1; break;
    case O_SNAP: s.snap = 1; break;
    case O_SNAPW: s.snap = 1; s.snapWrap = 1; break;
    // Both characters are globals, so the change holds for both settings records.
    case O_UPAT: maskNotChar = ':'; runChar = '#'; break;
    case O_QARC:
      s.arc = 1;
      s.quickArc = 1;
      s.archiveSupport = 1;
      // 0 here and 1 for -zip and -arc, so the last of these options on the command line decides.
      toolSettings.arcOnePass = 0;
      break;
    case O_ZIP:
    case O_ARC:
      s.arc = 1;
      s.archiveSupport = 1;
      toolSettings.arcOnePass = 1;
      break;
    case O_NOZIP:
    case O_NOARC: s.arc = 0; break;
    case O_EXTDOM: s.extDom = 1; break;
    case O_XD: s.archiveSupport = 1; break;
    case O_CACHEALL: s.cacheAll = 1; break;
    case O_CACHESTAT: toolSettingsCopy.cacheStat = 1; break;
    case O_NOCACHE: setDiskCache(false); break;
    case O_NOIPEX: s.noIpEx = 1; break;
    case O_CRASHTEST: s.crashTest = 1; break;
    case O_PURE: s.pure = 1; break;
    case O_ALLBIN:
    case O_INCLUDE_ALL_BINARIES: s.allBinaries = 1; break;
    case O_WRAP: setWrapWidth(s, consoleColumns(), false); break;
    case O_REWRAP: setWrapWidth(s, consoleColumns(), true); break;
    case O_WRAP_EQ: setWrapWidth(s, leadingInt(value), false); break;
    case O_REWRAP_EQ: setWrapWidth(s, leadingInt(value), true); break;
    case O_WRAPBIN:
    case O_WRAPBIN_EQ: {
      // The prefix test also takes "-wrapbin=N": with a value, that width.
      const char *eq = strchr(token, '=');
      // The token was found under the name "-wrapbin", so for "-wrapbin=60" value is "=60", which
      // leadingInt would read as 0. The number is therefore taken from behind the "=" itself.
      int32_t width = eq ? leadingInt(eq + 1) : consoleColumns();
      if (width != 0) s.binWrapWidth = width;
      break;
    }
    case O_MEMLIMIT: setMemLimit(leadingNumber(value)); break;
    case O_KEEPSTALE: keepStaleDays = leadingInt(value); break;
    case O_HTML:
    case O_HTMLPAGE:
      htmlMode = 1;
      // These HTML colours are applied only when ZMT_COLORS is not set in the environment.
      if (!getenv("ZMT_COLORS")) parseColorConfig("file:1,head:4,examp:8");
      // The "-html" prefix row also catches "-htmlpage", so the id cannot tell the two apart and
      // the token is compared. Other tokens that begin with "-html" print no page start.
      if (!strcmp(token, "-htmlpage")) printOut("<font face=\"courier\" size=\"2\"><pre>\n");
      break;
    case O_SINCEDIR:
    case O_SD:
    case O_SINCEADD:
    case O_SINCEDIF:
    case O_SINCECH:
    case O_SC: {
      const char *dir = valueToken(argv, argc, index);
      if (!dir) return OPTION_TAKEN;
      // 7 sets all three compare bits for -sincedir and -sd; the 3 of -sincech and -sc leaves out
      // time-only differences.
      int32_t mode = 7;
      if (option->id == O_SINCEADD) mode = 1;
      if (option->id == O_SINCEDIF) mode = 2;
      if (option->id == O_SINCECH || option->id == O_SC) mode = 3;
      return setReferenceDir(token, dir, mode);
    }
    case O_IGNORETIME: generalOptions.ignoreTime = 1; break;
    case O_IGNORE3600: ignore3600 = 1; break;
    case O_NOIGNORE3600: ignore3600 = 0; break;
    case O_TRACESEL: selectionTrace = 3; break;
    case O_TRACEDIR: selectionTrace = 1; break;
    case O_TRACEFILE: selectionTrace = 2; break;
    case O_USECTIME: s.useCtime = 1; break;
    case O_PROXY: {
      const char *v = valueToken(argv, argc, index);
      if (v) setProxyFrom(v);
      break;
    }
    case O_SINCE: {
      const char *v = valueToken(argv, argc, index);
      return v ? setSince(s, v) : OPTION_TAKEN;
    }
    case O_BEFORE: {
      const char *v = valueToken(argv, argc, index);
      return v ? setBefore(s, v) : OPTION_TAKEN;
    }
    case O_TO:
    case O_TOFILE: {
      const char *v = valueToken(argv, argc, index);
      if (!v) break;
      s.toName = ownCopy(useSecondRecord ? optionTexts.toNameCopy : optionTexts.toNameLive, v);
      // Assigned both ways, so a -to after -tofile clears the flag again.
      s.toSingleFile = option->id == O_TOFILE;
      break;
    }
    case O_TMPDIR: {
      const char *v = valueToken(argv, argc, index);
      if (v) setTempDir(v);
      break;
    }
    case O_KEEPTMP: tempSettings.keep = 1; break;
    case O_SHOWTMP: tempSettings.show = 1; break;
    // Goes through setSince, so it is checked against an earlier -before as well.
    case O_TODAY: return setSince(s, "today");
    case O_FLIST:
    case O_FL: {
      const char *v = valueToken(argv, argc, index);
      return v ? readFileList(s, v) : OPTION_TAKEN;
    }
    case O_PRIO: setPriority(leadingInt(value)); break;
    case O_DIRDELAY: s.dirDelay = leadingInt(value); break;
    case O_FILEDELAY: s.fileDelay = leadingInt(value); break;
    // Sets both delays, while -slow=2 sets dirDelay alone. Any other token that begins with
    // "-slow", such as "-slow=5", reaches the next case and changes the priority instead of a
    // delay.
    case O_SLOW3: s.dirDelay = 10; s.fileDelay = 10; break;
    case O_SLOW2: s.dirDelay = 100; break;
    case O_SLOW: setPriority(-1); break;
    case O_BROAD: toolSettings.broad = 1; break;
    case O_FIRSTHIT: toolSettings.firstHit = 1; break;
  }
  return OPTION_TAKEN;
}
