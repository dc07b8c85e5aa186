/*
 * Turns words from a command line, one text line or a parameter file into the layers of fileSet,
 * and into single names kept in flist. processFlatDirParms splits a text and hands the words to
 * processDirParms, which fills the set while it reads; a parameter file is loaded, split and
 * parsed by a nested call of the same function. setupSingleDir builds a one-root set without
 * parsing. Each parse adds to what is already there, so resetFileSet has to run first when a fresh
 * set is wanted. Failure is return code 9; option handlers also report through
 * optionExitRequested.
 */
#include "files/file_set_parms.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/messages.h"
#include "base/tables.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "files/command_chain.h"
#include "files/chain_parms.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/coi_dir.h"
#include "files/coi_table.h"
#include "files/file_set.h"
#include "files/file_status.h"
#include "files/general_options.h"

// Owns the words of the last flat text. flatParmArgs holds pointers to its entries, so the two are
// freed and rebuilt together.
StringTable *flatParmTokens = nullptr;
const char **flatParmArgs = nullptr;
int32_t flatParmCount = 0;
// Set by processFlatDirParms when every word is an absolute path; the short form of
// processDirParms then treats a leading folder as one name among several, not as the root for the
// masks after it.
uint8_t allAbsoluteFlag = 0;
uint8_t anyFlag = 0;
// Set when a folder mask under -dir begins with '+'; like anyFlag it stays set until resetFileSet.
uint8_t rootMaskFlag = 0;
uint8_t strictOrderWording = 0;
StringTable patternWords;
StringTable extraBinaryExtensions;

namespace {

constexpr int kFlatTextMax = 4096;
constexpr int kArchiveMaskMax = 89;
// Parameter files may name further parameter files; a file that names itself must not recurse
// without end.
constexpr int kMaxParmFileDepth = 16;
// Number of parameter files being parsed right now; parseParameterFile raises it around the nested
// parse and lowers it again whatever the result.
int parmFileDepth = 0;

// Parse states of processDirParms.
enum State {
  S_NONE = 0,
  S_DIR = 1,
  S_FILE = 2,
  S_PAT = 3,
  S_ADDBIN = 4,
  S_ANY = 5,
  S_SUB = 6,
};

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits text (changed in place) into tokens appended to table; with flatTests also counts the
// absolute paths and turns archive contents on for archive names. 0, or 9 when the table cannot
// grow.
int tokenize(char *text, StringTable &table, bool flatTests, int *absolute) {
  // Words are cut in place by writing terminators into text, so the caller must pass a writable
  // buffer.
  char *p = text;
  for (;;) {
    // Comments are looked for at the start of a word only: a#b stays one word, while a word that
    // really begins with '#' or ';' has to be quoted.
    skipBlanksAndComments(&p);
    if (!*p) break;
    char *start = p;
    if (*p == '"') {
      // Blanks inside the quotes stay in the token.
      p++;
      while (*p && *p != '"') p++;
    }
    while (*p && !isWhite(*p)) p++;
    // At the end of the text p stays on the terminator, which ends the loop on the next round;
    // stepping past it would read beyond the buffer.
    if (*p) *p++ = '\0';
    char *token = start;
    size_t len = strlen(token);
    // The opening quote goes, and the closing one only if it is the last character: "a b" gives a
    // b, and "" gives an empty word. A lone quote has length 1 and is kept as it is.
    if (token[0] == '"' && len > 1) {
      token++;
      len--;
      if (token[len - 1] == '"') token[--len] = '\0';
    }
    if (toolSettings.debug) printOut("token: <<%s>>\n", token);
    if (table.addEntry(token)) return 9;
    if (flatTests) {
      if (isAbsolutePath(token)) ++*absolute;
      Coi probe(token);
      if (isArchiveMask(token) || probe.isZipEntry()) setArchiveContents(1, 1);
    }
  }
  return 0;
}

// The pointer array over a token table.
std::vector<const char *> tokenPointers(StringTable &table) {
  // The pointers lead into the table, so the table must outlive the array and must not be changed
  // while the array is in use.
  std::vector<const char *> args;
  int32_t n = table.numberOfEntries();
  args.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; i++) {
    const char *t = table.getEntry(i, __LINE__);
    args.push_back(t ? t : "");
  }
  return args;
}

// Releases a Coi reference taken for the parse.
struct CoiRef {
  Coi *coi = nullptr;
  ~CoiRef() {
    if (coi && coi->decRef() <= 0) delete coi;
  }
};

// A new object gets its reference here, which CoiRef drops at the end of the parse; the object is
// deleted when the count reaches zero.
Coi *cachedOrNewCoi(const char *name) {
  Coi *coi = coiCache.get(name);
  if (coi) return coi;
  coi = new Coi(name);
  coi->incRef("parm");
  return coi;
}

// setGeneralOption and processChainParm signal failure through this shared flag and not through
// their result, so it has to be tested after each call, also when they return false.
bool optionFailed() { return optionExitRequested; }

// trace is used as the print format with name as its single argument, so it must hold exactly one
// %s.
int addToFlist(const char *name, const char *trace) {
  if (toolSettings.debug) printOut(trace, name);
  Coi coi(name);
  return flist.insertCopy(&coi, -1);
}

// Reads a parameter file and parses its tokens in place of the rest.
int parseParameterFile(const char *commandName, const char *fileName, int flags,
                       uint8_t *added) {
  // The outermost file is checked at depth 0 and the sixteenth nested one at depth 15, so the
  // seventeenth is refused.
  if (parmFileDepth >= kMaxParmFileDepth) {
    printError("parameter files nested too deeply: %s\n", fileName);
    return 9;
  }
  char *content = loadFile(fileName, false);
  if (!content) return 9;
  StringTable tokens;
  int abs = 0;
  int rc = tokenize(content, tokens, false, &abs);
  // The words are read after this point, so they must come from the table and not from content.
  free(content);
  if (rc) return 9;
  std::vector<const char *> args = tokenPointers(tokens);
  parmFileDepth++;
  // The restricted flag is not passed on, so a parameter file may use -copy, -zip, -pat and
  // -addbin even when the outer parse may not.
  rc = processDirParms(commandName, static_cast<int>(args.size()), args.data(), 0,
                       flags & (PARMS_COMPLETE_MASKS | PARMS_COMPLETE_ROOT), nullptr, added);
  parmFileDepth--;
  return rc;
}

}  // namespace

// Loops because a comment can be followed by blanks and further comments. The cursor ends on the
// first character of a word or on the terminator.
void skipBlanksAndComments(char **cursor) {
  char *p = *cursor;
  for (;;) {
    while (isWhite(*p)) p++;
    if (*p != '#' && *p != ';') break;
    while (*p && *p != '\n') p++;
    if (*p == '\n') p++;
  }
  *cursor = p;
}

bool hasWildcard(const char *text) { return strpbrk(text, "*?") != nullptr; }

void stripTrailingBackslashes(char *text) {
  size_t n = strlen(text);
  while (n > 0 && text[n - 1] == '\\') text[--n] = '\0';
}

bool endsWithBackslash(const char *text) {
  size_t n = strlen(text);
  return n > 0 && text[n - 1] == '\\';
}

bool isDirParm(const char *token) {
  return !strcmp(token, "-dir") || !strcmp(token, "-file") || !strcmp(token, "-fileset") ||
         !strcmp(token, "-view") || !strncmp(token, "-from=", 6);
}

// Can be called repeatedly, since the pointers are reset to null. The array is freed without its
// strings, which belong to the table.
void freeFlatParmTokens() {
  delete flatParmTokens;
  flatParmTokens = nullptr;
  delete[] flatParmArgs;
  flatParmArgs = nullptr;
  flatParmCount = 0;
}

int processFlatDirParms(const char *firstToken, const char *text, int flags) {
  if (toolSettings.debug) printOut("processFlatDirParms\n");
  optionExitRequested = false;
  // tokenize writes into its text, so it works on a copy. A null text counts as empty, and text
  // beyond 4096 characters is cut.
  std::unique_ptr<char[]> copy(new char[kFlatTextMax + 1]);
  snprintf(copy.get(), kFlatTextMax + 1, "%s", text ? text : "");

  // Nothing keeps pointers into the tokens of the previous text: the parser copies what it keeps.
  freeFlatParmTokens();
  flatParmTokens = new StringTable;
  // firstToken is added without being split, so blanks in it do not separate words.
  if (firstToken && flatParmTokens->addEntry(firstToken)) return 9;
  int absolute = 0;
  if (firstToken) {
    if (isAbsolutePath(firstToken)) absolute++;
  }
  if (tokenize(copy.get(), *flatParmTokens, true, &absolute)) return 9;

  flatParmCount = flatParmTokens->numberOfEntries();
  flatParmArgs = new const char *[flatParmCount > 0 ? flatParmCount : 1];
  for (int32_t i = 0; i < flatParmCount; i++) {
    const char *t = flatParmTokens->getEntry(i, __LINE__);
    flatParmArgs[i] = t ? t : "";
  }
  // Options and masks count as words too: two absolute paths alone give 2 of 2 and set the flag,
  // while one further word that is not absolute gives 2 of 3 and clears it.
  allAbsoluteFlag = flatParmCount > 0 && absolute == flatParmCount;
  return processDirParms("", flatParmCount, flatParmArgs, 0, flags, nullptr, nullptr);
}

// Parses from argv[start] in one of three forms, chosen by the first word left after the general
// options: a parameter file, the long form (the word begins with '-') or the short form. Some
// failures return 9 at once; others set error, so that the remaining words and the final checks
// still get their messages, and give 9 at the end. Whatever was added before a failure stays in
// fileSet.
int processDirParms(const char *commandName, int argc, const char *const *argv, int start,
                    int flags, int *nextIndex, uint8_t *addedOut) {
  if (!commandName) commandName = "";
  // No option failed yet in this parse (a failure returns at once).
  optionExitRequested = false;
  const bool restricted = flags & PARMS_RESTRICTED;
  int i = start;
  // Indexed by State; the final checks use it to demand entries just for the options that were
  // used.
  uint8_t seen[17] = {};
  int state = S_NONE;
  bool fileFirst = false, error = false, added = false;
  bool completeAfter = true;

  // setGeneralOption gets i by address because an option may take further words; the increment
  // then moves on to the next unread word. False means that an option failed, not that none was
  // found.
  auto skipGeneralOptions = [&]() {
    while (i < argc && setGeneralOption(argv, argc, &i, false)) {
      if (optionFailed()) return false;
      i++;
    }
    return true;
  };

  if (!skipGeneralOptions()) return 9;

  if (i >= argc) {
    if (!toolSettings.fileListGiven && (flags & PARMS_COMPLETE_ROOT)) {
      if (fileSet.addRootDir(".", __LINE__, false)) error = true;
    }
  } else if (!strcmp(argv[i], "-fileset") || !strcmp(argv[i], "-view") ||
             !strncmp(argv[i], "-from=", 6)) {
    const char *fileName;
    // The letters "fr" tell -from= from -fileset and -view. -from=list.txt carries its name behind
    // the six-character prefix, while the other two take it from the next word.
    if (argv[i][1] == 'f' && argv[i][2] == 'r') {
      fileName = argv[i] + 6;
    } else {
      if (i + 1 >= argc) {
        printError("missing filename after %s\n", argv[i]);
        return 9;
      }
      fileName = argv[i + 1];
    }
    int rc = parseParameterFile(commandName, fileName, flags, addedOut);
    // Words after the file name are not parsed, so the caller is told that all are used up. The
    // nested parse has already done the final checks.
    if (nextIndex) *nextIndex = argc;
    return rc;
  } else {
    // A layer must exist before roots or masks are added, which is why the first -dir or -file
    // below does not begin one.
    if (fileSet.beginLayer(false)) return 9;
    if (!skipGeneralOptions()) return 9;
    const char *first = i < argc ? argv[i] : "";

    if (first[0] == '-') {
      if (toolSettings.debug) printOut("process long format\n");
      for (; i < argc; i++) {
        const char *tok = argv[i];
        if (!strcmp(tok, "-enddir")) {
          if (nextIndex) *nextIndex = i + 1;
          break;
        }
        // Tested before the option words, so a chain ends this parse even in the middle of a -dir
        // or -file list.
        bool chain = processChainParm(commandName, argv, argc, i, nextIndex, true);
        if (optionFailed()) return 9;
        if (chain) break;
        seen[state] = 1;
        if (toolSettings.debug) printOut("] \"%s\" [\n", tok);

        if (!strcmp(tok, "-debug")) {
          toolSettings.debug = 1;
          continue;
        }
        if (!strcmp(tok, "-dir")) {
          seen[S_DIR] = 1;
          int rc = 0;
          // Decides whether this -dir opens a layer. In "-dir a -file *.c -dir b" the second -dir
          // does, as a is complete with its masks. In "-file *.c -dir a" it does not, because the
          // masks came first and a belongs to them; in that form the next -file opens the layer,
          // and "-dir a -dir b" puts both roots into one.
          if (state == S_FILE && !fileFirst) {
            if (toolSettings.debug) printOut("] -dir: begin layer\n");
            rc = fileSet.beginLayer(false);
          } else if (state == S_SUB) {
            if (toolSettings.debug) printOut("] -dir: begin layer.3\n");
            rc = fileSet.beginLayer(false);
          } else if (state == S_DIR && !fileFirst) {
            // The pending layer had no -file: it takes all files.
            if (fileSet.addFileMask("*")) error = true;
            seen[S_FILE] = 1;
            if (toolSettings.debug) printOut("] -dir: begin layer.2\n");
            rc = fileSet.beginLayer(false);
          } else if (toolSettings.debug) {
            printOut("] -dir: no begin layer\n");
          }
          if (rc) return 9;
          state = S_DIR;
          // A new -dir has no -file of its own yet, so the final check for missing file masks
          // starts over.
          seen[S_FILE] = 0;
          continue;
        }
        if (!strcmp(tok, "-sub") || !strcmp(tok, "-subdir")) {
          seen[S_SUB] = 1;
          if (state != S_DIR) {
            printError("-sub[dir] is allowed only after -dir");
            return 9;
          }
          state = S_SUB;
          continue;
        }
        if (!strcmp(tok, "-any")) {
          anyFlag = 1;
          state = S_ANY;
          continue;
        }
        // After -dir a negated word is a folder mask, otherwise a file mask. Under -sub it is left
        // to the switch below, which adds it as a folder mask.
        if (tok[0] == maskNotChar && state != S_SUB) {
          int rc = state == S_DIR ? fileSet.addDirMask(tok) : fileSet.addFileMask(tok);
          if (rc) error = true;
          added = true;
          continue;
        }
        // A wildcard or '+' word under -dir is a mask, not a root: "-dir src *test*" walks src
        // with the mask *test*. With no root in the set, as in "-dir *test*", the mask needs
        // something to apply to, so "." is added first.
        if (state == S_DIR && (tok[0] == '+' || hasWildcard(tok))) {
          if (fileSet.rootCount() == 0 && fileSet.addRootDir(".", __LINE__, false)) return 9;
          if (tok[0] == '+') rootMaskFlag = 1;
          if (fileSet.addDirMask(tok)) return 9;
          added = true;
          continue;
        }
        // In a restricted parse these words are not recognized here and go on to the option checks
        // below.
        if (!restricted) {
          if (!strcmp(tok, "-copy")) {
            if (fileSet.setRootCommand(1)) return 9;
            continue;
          }
          if (!strcmp(tok, "-zip")) {
            if (fileSet.setRootCommand(2)) return 9;
            continue;
          }
          if (!strcmp(tok, "-pat")) {
            state = S_PAT;
            continue;
          }
          if (!strcmp(tok, "-addbin") || !strcmp(tok, "-include-binary-files")) {
            state = S_ADDBIN;
            continue;
          }
        }
        if (!strcmp(tok, "-file")) {
          seen[S_FILE] = 1;
          if (!strncmp(commandName, "freezeto=", 9)) {
            printError("no -file masks supported with freezeto command.\n");
            return 9;
          }
          // After -dir ... -sub the masks still belong to that -dir: this is no file-first form.
          if (state != S_DIR && state != S_SUB) {
            fileFirst = true;
          } else if (fileFirst) {
            // In the file-first form each further -file after a -dir starts the next layer, as its
            // masks belong to the roots that follow.
            if (fileSet.beginLayer(false)) return 9;
          }
          state = S_FILE;
          continue;
        }
        if (restricted && !strcmp(tok, "-yes")) {
          toolSettings.yes = 1;
          continue;
        }
        if (restricted && !strcmp(tok, "-justrc")) {
          toolSettings.justRc = 1;
          continue;
        }
        if (setGeneralOption(argv, argc, &i, false)) {
          if (optionFailed()) return 9;
          continue;
        }
        // -all is the one word with a leading '-' that may go through as a mask, so it is refused
        // outside -file and exempted from the unknown-option test below.
        if (!strcmp(tok, "-all") && state != S_FILE) {
          printError("wrong context for -all. use within -file.\n");
          return 9;
        }
        if (tok[0] == '-' && strcmp(tok, "-all")) {
          printError("unknown dir or file parameter: %s\n", tok);
          printNote("try to specify %s before -dir ... -file\n", tok);
          return 9;
        }
        switch (state) {
          case S_DIR:
            if (fileSet.addRootDir(tok, __LINE__, true)) return 9;
            added = true;
            break;
          case S_FILE:
            if (fileSet.addFileMask(tok)) error = true;
            break;
          case S_PAT: {
            const char *word = tok;
            // A backslash lets a pattern word begin with a character that would otherwise be read
            // as an option or prefix: \-x is stored as -x and \\n as \n, while \n stays unchanged.
            if (word[0] == '\\' && (word[1] == '\\' || word[1] == '+' || word[1] == '-')) word++;
            if (patternWords.addEntry(word)) return 9;
            break;
          }
          case S_ADDBIN:
            if (extraBinaryExtensions.addEntry(tok)) return 9;
            break;
          // Folders become roots to walk; anything else goes to flist as a single name.
          case S_ANY: {
            Coi coi(tok);
            if (coi.isDir()) {
              if (fileSet.addRootDir(tok, __LINE__, false)) return 9;
            } else if (addToFlist(tok, "add2flist.2: %s\n")) {
              return 9;
            }
            added = true;
            break;
          }
          case S_SUB:
            if (fileSet.addDirMask(tok)) return 9;
            added = true;
            break;
          default:
            // A plain word before -dir, -file or -any names nothing the parser could take.
            printError("unknown dir or file parameter: %s\n", tok);
            printNote("try to specify %s before -dir ... -file\n", tok);
            return 9;
        }
      }
    } else if (processChainParm(commandName, argv, argc, i, nextIndex, false) ||
               optionFailed()) {
      // The chain takes over from the first token.
      if (optionFailed()) return 9;
    } else if (first[0]) {
      CoiRef held;
      held.coi = cachedOrNewCoi(first);
      // A leading folder is the root and the words after it are masks, as in "src .cpp .h". When
      // all words are absolute paths they are names in their own right, so this branch is skipped.
      if (!allAbsoluteFlag && held.coi->isDir()) {
        if (fileSet.addRootDir(first, __LINE__, false)) return 9;
        added = true;
        const bool archiveWalk =
            toolSettings.archiveSupport && toolSettings.arc && !toolSettings.quickArc;
        for (i++; i < argc; i++) {
          const char *tok = argv[i];
          bool chain = processChainParm(commandName, argv, argc, i, nextIndex, false);
          if (optionFailed()) return 9;
          if (chain) break;
          if (setGeneralOption(argv, argc, &i, false)) {
            if (optionFailed()) return 9;
            continue;
          }
          if (!strcmp(tok, "-file")) {
            printError(
                "mixing of short and long syntax not allowed. you may try -dir %s -file ...\n",
                first);
            return 9;
          }
          if (!strcmp(tok, "-dir")) {
            printError("mixing of short and long syntax not allowed. you may try -dir %s ...\n",
                       first);
            return 9;
          }
          if (tok[0] == '-' && strcmp(tok, "-all")) {
            printError("unexpected option in short filename list: %s\n", tok);
            printNote("try specifying %s directly after %s\n", tok, commandName);
            return 9;
          }
          // While archives are walked, an archive name selects a place in the path, so it becomes
          // a folder mask that matches at any depth: lib.zip turns into *lib.zip and !lib.zip into
          // !*lib.zip, while *.zip is kept. The result is cut at 89 characters.
          if (archiveWalk && isArchiveName(tok)) {
            char mask[kArchiveMaskMax + 1];
            if (hasWildcard(tok))
              snprintf(mask, sizeof mask, "%s", tok);
            else if (tok[0] == maskNotChar)
              snprintf(mask, sizeof mask, "%c*%s", maskNotChar, tok + 1);
            else
              snprintf(mask, sizeof mask, "*%s", tok);
            if (toolSettings.verbose > 1)
              printNote("auto-converting %s to path mask %s\n", tok, mask);
            if (fileSet.addDirMask(mask)) return 9;
          } else if (fileSet.addFileMask(tok)) {
            return 9;
          }
        }
      } else {
        // Named files: the walk takes them as they are, and no root or mask is added to them.
        completeAfter = false;
        const int firstIndex = i;
        for (; i < argc; i++) {
          const char *tok = argv[i];
          // The first word was already offered to processChainParm before this branch was chosen,
          // so it is not offered again.
          bool chain =
              i > firstIndex && processChainParm(commandName, argv, argc, i, nextIndex, false);
          if (optionFailed()) return 9;
          if (chain) break;
          if (tok[0] == '-') {
            if (setGeneralOption(argv, argc, &i, false)) {
              if (optionFailed()) return 9;
              continue;
            }
            printError("wrong context or unknown option: %s\n", tok);
            return 9;
          }
          Coi coi(tok);
          // With absolute paths, folders are still walked as roots, and the other names go to
          // flist.
          if (allAbsoluteFlag && coi.computeDirFlag()) {
            if (fileSet.addRootDir(tok, __LINE__, false)) return 9;
          } else if (addToFlist(tok, "add2flist.3: %s\n")) {
            return 9;
          }
          added = true;
        }
      }
    }
  }

  // Final checks: each one marks the parse failed and the others still run.
  if (seen[S_ADDBIN] && extraBinaryExtensions.numberOfEntries() == 0) {
    printError("please supply a list of file extensions after -addbin or -include-binary-files.\n");
    error = true;
  }
  if (seen[S_PAT] && patternWords.numberOfEntries() == 0) {
    printError("please supply some pattern words after option -pat.\n");
    error = true;
  }
  if (seen[S_FILE] && fileSet.FileMasks.numberOfEntries() == 0) {
    printError("please supply some file extensions after option -file.\n");
    error = true;
  }
  if (seen[S_DIR] && fileSet.rootCount() == 0) {
    printError("please supply some directory names after option -dir.\n");
    error = true;
  }
  if (!toolSettings.fileListGiven && completeAfter) {
    // The PARMS flags are handed over as they are, so their values must match the bits of
    // autocomplete. This runs before checkLayerOrder, which therefore sees the completed set.
    if (fileSet.autocomplete(flags & (PARMS_COMPLETE_MASKS | PARMS_COMPLETE_ROOT))) error = true;
  }
  if (seen[S_DIR] || seen[S_FILE]) {
    if (fileSet.checkLayerOrder()) error = true;
  }
  if (toolSettings.debug) fileSet.dump();
  // Building moves the current rows, so readers are set back to the first root and layer, also
  // after an error.
  fileSet.selectFirstRows();
  if (generalOptions.refDir && !fileSet.hasRoot(0)) {
    printError("-sincedir/add/diff requires two directories.\n");
    return 9;
  }
  // Reports roots, folder masks, single names and negated masks; plain file masks alone leave it
  // false. Early returns do not write it, so the caller has to initialize its variable.
  if (addedOut) *addedOut = added;
  return error ? 9 : 0;
}

int setupSingleDir(const char *name) {
  // A web or ftp address cannot be tested as a local folder, so it is taken as a root unchecked.
  bool address = !strncmp(name, "http://", 7) || !strncmp(name, "ftp://", 6);
  if (!address) {
    Coi folder(name);
    if (!folder.isDir()) {
      printError("directory not found: %s\n", name);
      return 9;
    }
  }
  if (fileSet.beginLayer(true)) return 9;
  if (fileSet.addRootDir(name, __LINE__, false)) return 9;
  // The new layer has no masks yet; this gives it "*" so that all files of the root match.
  if (fileSet.autocomplete(PARMS_COMPLETE_MASKS | PARMS_COMPLETE_ROOT)) return 9;
  if (toolSettings.debug) fileSet.dump();
  fileSet.selectFirstRows();
  return 0;
}

// Empties the set, the single names and the flags that go with them. The pattern words, the extra
// binary extensions and the words of the last flat text are kept.
void resetFileSet() {
  fileSet.clear();
  commandChain.haveInFiles = 0;
  generalOptions.readNamesFromStdin = 0;
  flist.clear();
  // These describe the set just emptied; a later parse must not inherit them.
  anyFlag = 0;
  rootMaskFlag = 0;
}
