#pragma once
#include <cstdint>

// Program-wide switches of the start options whose readers come later.

// -noshl switches syntax colouring off for the run.
extern uint8_t syntaxHighlighting;
// -verbose: more messages during start-up.
extern uint8_t verboseStartup;
// -nodict: no word dictionary is built.
extern uint8_t noDictionary;
// -id: the instance id, which names the view class and the view titles.
extern char viewClassId[101];
// -back: the background picture for this run (at most 209 characters).
extern char commandLineBackground[210];
