#pragma once
#include <cstdint>

// Settings of the find step (its patterns are the words of patternWords, which the binary
// extractor's find mode searches as well).
extern uint8_t binaryAutoDetect;  // decide per file; when 0 binaryMode applies
extern uint8_t binaryMode;        // treat every file as binary
extern uint8_t showLineNumbers;   // prefix hit lines with their number

// Lines read by find (files and folders count in toolSettings.scanFileCount / scanDirCount).
extern int32_t findLinesRead;
