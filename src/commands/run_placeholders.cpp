#include "commands/run_placeholders.h"

#include "base/messages.h"

// The run templates belong to the file commands, which this build does not have yet.
int expandRunPlaceholders(char *out, Coi *coi, const char *templateText, const char *extraText) {
  (void)coi;
  (void)extraText;
  if (out) out[0] = 0;
  printError("output templates not available: %s\n", templateText ? templateText : "");
  return 9;
}
