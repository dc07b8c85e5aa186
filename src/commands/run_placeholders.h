#pragma once

class Coi;

constexpr int kRunTemplateSize = 4096;

// Expands the placeholders of a run or output template for one file into out (4096 bytes).
// Above 8 a failure; 1 to 8 one output shared by all files; 0 otherwise.
int expandRunPlaceholders(char *out, Coi *coi, const char *templateText, const char *extraText);
