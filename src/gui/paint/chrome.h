#pragma once
#include <cstdint>

// Set the first time a find mask with a wildcard or an operator is painted, never cleared:
// from then on the bottom bar keeps room for the operator buttons, so they do not jump.
extern uint8_t operatorsSeen;

// Whether a find mask uses a wildcard or a search operator.
bool maskUsesOperators(const char *mask);
// Whether the word-sequence switch matters for the mask: it holds "*" or " AND ".
bool maskHasSequence(const char *mask);
