#pragma once
#include <cstdint>

// One command of the chain command table with its collect kind: bit 1 the command takes file
// names, bit 2 it takes text.
struct ChainCommand {
  const char *name;
  int kind;
};
extern const ChainCommand chainCommandTable[];
extern const int chainCommandCount;

// The chain words: negative results of classifyChainToken.
enum : int {
  CHAIN_FILENAMES_TO_TEXT = -1,  // +ftt, +filenamestotext
  CHAIN_FILES = -2,              // +files
  CHAIN_TEXT_TO_FILENAMES = -3,  // +ttf, +texttofilenames
  CHAIN_TEXT = -4,               // +text
  CHAIN_THEN = -5,               // +then
};

// A chain word gives its negative code; a '+' token the index of the first table entry whose
// name is a prefix of the token behind the '+'; anything else (and a '+' token without entry)
// 0 with kind 0. (Entry 0 shares the 0: kind tells them apart for callers that need it.)
int classifyChainToken(const char *token, int *kind);
// From start on, the first token with a non-zero collect kind: its kind, with the token in
// word and whether it is a chain word; 0 when there is none.
int findChainType(int start, const char *const *argv, int argc, const char **word,
                  bool *chainWord);
// True when a chain starts at argv[index]: sets the collect flags of commandChain and gives in
// nextIndex the index of the command that takes over. An unknown '+' command, or a chain word
// without anything behind it, ends the program with 9.
bool processChainParm(const char *commandName, const char *const *argv, int argc, int index,
                      int *nextIndex, bool longFormat);
