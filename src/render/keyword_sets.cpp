#include "render/keyword_sets.h"

// Syntax colouring is not built yet: there are no keyword sets to make.
void buildKeywordSets() {}
void freeKeywordSets() {}
