/*
 * Finds out whether an argument starts a chained command and records in the shared commandChain
 * what the current command has to collect for it: file names, text or both. An explicit chain word
 * decides this first. Otherwise the arguments from the command onwards are scanned for the first
 * one that takes input, and a few command pairs replace the kind found there. Flags that are
 * already set are kept, and only the word that separates two commands clears them. Wrong chains
 * print an error and end the program.
 */
#include "files/chain_parms.h"

#include <cstring>

#include "base/messages.h"
#include "base/process_exit.h"
#include "base/tool_settings.h"
#include "files/command_chain.h"
#include "files/general_options.h"

// Searched in this order; the first name that is a prefix of the command wins, so +filter means
// filt and +hexdump hexdump, while +hex means hex.
const ChainCommand chainCommandTable[] = {
    {"filt", 2},     {"ffilt", 1},    {"filefilt", 1},   {"list", 1},       {"sel", 0},
    {"md5gento", 1}, {"snapto", 1},   {"scantab", 1},    {"detab", 2},      {"entab", 1},
    {"lf-to-crlf", 1}, {"crlf-to-lf", 1}, {"addcr", 1},  {"remcr", 1},      {"find", 1},
    {"grep", 1},     {"ftext", 1},    {"run", 1},        {"inst", 1},       {"deblank", 1},
    {"noop", 0},     {"rep", 1},      {"view", 2},       {"fv", 1},         {"vc", 2},
    {"del", 1},      {"rmtree", 1},   {"sleep", 0},      {"label", 0},      {"tail", 3},
    {"head", 3},     {"ttail", 2},    {"thead", 2},      {"toclip", 2},     {"tolog", 2},
    {"tonetlog", 2}, {"beep", 0},     {"loop", 0},       {"hextobin", 2},   {"echo", 0},
    {"hexdump", 1},  {"dup", 1},      {"copy", 1},       {"script", 2},     {"fscript", 1},
    {"end", 0},      {"ftee", 1},     {"tee", 2},        {"toterm", 2},     {"tofile", 2},
    {"append", 2},   {"appendto", 2}, {"zmt", 0},        {"then", 0},       {"stat", 1},
    {"fromclip", 0}, {"pause", 0},    {"dec", 2},        {"hex", 2},        {"sort", 2},
    {"count", 2},    {"ftp", 1},      {"zft", 1},        {"mkdir", 0},      {"cd", 0},
    {"getcwd", 0},   {"cwd", 0},      {"ver", 0},        {"md5", 1},        {"wget", 2},
    {"strlen", 2},   {"linelen", 2},  {"webreq", 2},     {"call", 1},       {"if", 1},
    {"require", 2},  {"difflines", 2},
};
// Taken from the array itself, so a new table entry needs no second change.
const int chainCommandCount = sizeof chainCommandTable / sizeof chainCommandTable[0];

namespace {

// Unlike the table's command names, these words are compared as a whole: "+textual" is not
// "+text". The kind uses the same two bits as the table.
struct ChainWord {
  const char *word;
  int code;
  int kind;
};
constexpr ChainWord kChainWords[] = {
    {"+ftt", CHAIN_FILENAMES_TO_TEXT, 1}, {"+filenamestotext", CHAIN_FILENAMES_TO_TEXT, 1},
    {"+files", CHAIN_FILES, 1},           {"+ttf", CHAIN_TEXT_TO_FILENAMES, 2},
    {"+texttofilenames", CHAIN_TEXT_TO_FILENAMES, 2}, {"+text", CHAIN_TEXT, 2},
    {"+then", CHAIN_THEN, 0},
};

// Default collect kinds for a command followed by another: (current, next, kind).
struct TypeMapping {
  const char *command;
  const char *next;
  int kind;
};
// Detab normally takes text (kind 2), but behind sel or list it is given file names (kind 1). The
// next command is compared by prefix.
constexpr TypeMapping kTypeMappings[] = {
    {"sel", "detab", 1}, {"list", "detab", 1}, {"fromclip", "bv", 2}};

// The table index of the command named by the text (a leading '+' skipped), -1 when none.
int findChainCommand(const char *text) {
  if (text[0] == '+') text++;
  // The first match wins, so a name must stand before any shorter name it begins with: md5gento
  // comes ahead of md5, otherwise "+md5gento" would find md5.
  for (int i = 0; i < chainCommandCount; i++) {
    const char *name = chainCommandTable[i].name;
    if (!strncmp(text, name, strlen(name))) return i;
  }
  return -1;
}

// The codes are negative, which leaves 0 free for "no chain word". In that case kind is not
// touched, so a caller has to preset it.
int chainWordCode(const char *token, int *kind) {
  for (const ChainWord &w : kChainWords) {
    if (!strcmp(token, w.word)) {
      if (kind) *kind = w.kind;
      return w.code;
    }
  }
  return 0;
}

// Adds flags and clears none; kind 3 sets both, kind 0 changes nothing.
void setCollectFlags(int kind) {
  if (kind & 1) commandChain.collectFiles = 1;
  if (kind & 2) commandChain.collectText = 1;
}

void traceChain(const char *commandName, const char *next, int index) {
  if (!toolSettings.verbose) return;
  printOut("[chain from %s to %s. collect f=%d t=%d, idir %d %p]\n", commandName, next,
           commandChain.collectFiles, commandChain.collectText, index,
           static_cast<void *>(&commandChain));
}

bool endWithError(const char *format, const char *text) {
  printError(format, text);
  optionExitRequested = true;
  exitProgram(9);
  // Should control come back here, the caller returns true and the argument counts as handled.
  return true;
}

}  // namespace

int classifyChainToken(const char *token, int *kind) {
  if (kind) *kind = 0;
  int code = chainWordCode(token, kind);
  // Chain words are tested before the table, because they also start with '+' and would otherwise
  // be looked up as commands.
  if (code) return code;
  if (token[0] != '+') return 0;
  int i = findChainCommand(token);
  if (i < 0) return 0;
  if (kind) *kind = chainCommandTable[i].kind;
  return i;
}

int findChainType(int start, const char *const *argv, int argc, const char **word,
                  bool *chainWord) {
  for (int i = start; i < argc; i++) {
    int kind = 0;
    int code = classifyChainToken(argv[i], &kind);
    // Passes over plain arguments and commands that take no input. In "+sel x +tail" neither sel
    // nor x has a kind, so tail decides with 3.
    if (kind == 0) continue;
    if (word) *word = argv[i];
    if (chainWord) *chainWord = code < 0;
    return kind;
  }
  if (word) *word = nullptr;
  if (chainWord) *chainWord = false;
  return 0;
}

bool processChainParm(const char *commandName, const char *const *argv, int argc, int index,
                      int *nextIndex, bool longFormat) {
  (void)longFormat;
  if (toolSettings.noChain || index < 0 || index >= argc) return false;
  const char *token = argv[index];
  int code = chainWordCode(token, nullptr);
  int commandIndex = index;
  if (code) {
    // A chain word only describes the link, so a command has to follow it.
    if (index + 1 >= argc) return endWithError("missing +command after %s\n", token);
    switch (code) {
      case CHAIN_THEN:
        // Both commands run on their own: nothing is collected, not even what an earlier call
        // asked for. The index given back is that of the chain word itself, while the other cases
        // point at the command.
        commandChain.collectFiles = commandChain.collectText = 0;
        if (nextIndex) *nextIndex = index;
        traceChain(commandName, argv[index + 1], index);
        return true;
      case CHAIN_TEXT:
        commandChain.collectText = 1;
        break;
      case CHAIN_TEXT_TO_FILENAMES:
        commandChain.collectText = 1;
        commandChain.textToFiles = 1;
        break;
      case CHAIN_FILES:
        commandChain.collectFiles = 1;
        break;
      case CHAIN_FILENAMES_TO_TEXT:
        commandChain.collectFiles = 1;
        commandChain.filesToText = 1;
        break;
    }
    // With "+text" at index 3, the command that takes over is looked for at index 4.
    commandIndex = index + 1;
  } else if (token[0] != '+') {
    return false;
  }

  const char *command = argv[commandIndex];
  int entry = findChainCommand(command);
  if (entry < 0) {
    // Find and grep keep an unknown '+' argument for themselves, as does any command with one that
    // starts with "++" or "+ls". For them false means that no chain starts here.
    bool exempt = !strcmp(commandName, "find") || !strcmp(commandName, "grep") ||
                  !strncmp(token, "++", 2) || !strncmp(token, "+ls", 3);
    if (!exempt) return endWithError("unknown chain command: %s\n", command);
    return false;
  }

  // Skipped when a chain word or an earlier call has already set a flag, so an explicit choice is
  // not overruled by a guess from the commands.
  if (!commandChain.collectFiles && !commandChain.collectText) {
    const char *word = nullptr;
    bool chainWord = false;
    // The scan starts at the command itself and goes on behind it, so a command without a kind of
    // its own passes on what a later one needs.
    int kind = findChainType(commandIndex, argv, argc, &word, &chainWord);
    if (kind) {
      if (toolSettings.verbose) printOut("[found chain type %d at %s]\n", kind, word);
      // The pair table applies only when a command was found; a chain word further along states
      // its kind explicitly and keeps it.
      if (!chainWord) {
        const char *next = word[0] == '+' ? word + 1 : word;
        for (const TypeMapping &m : kTypeMappings) {
          if (!strcmp(commandName, m.command) && !strncmp(next, m.next, strlen(m.next))) {
            kind = m.kind;
            if (toolSettings.verbose) printOut("[but using default type mapping %d]\n", kind);
            break;
          }
        }
      }
      setCollectFlags(kind);
    }
    if (!commandChain.collectFiles && !commandChain.collectText)
      setCollectFlags(chainCommandTable[entry].kind);
  }
  if (nextIndex) *nextIndex = commandIndex;
  traceChain(commandName, command, commandIndex);
  return true;
}
