/*
 * Prints the messages of a freeze run and gathers them, along with the names of stale archives, in
 * two global tables.
 */
#include "commands/freeze_messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/messages.h"

StringTable freezeKeptMessages;
StringTable staleArchives;

void printAndKeep(const char *format, ...) {
  char text[4097];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  printOut("%s\n", text);
  freezeKeptMessages.addEntry(text);
}

void addStaleArchive(const char *archive) {
  // Cut before the lookup, so ".\a.zip" and "a.zip" share one entry.
  if (!strncmp(archive, ".\\", 2)) archive += 2;
  if (staleArchives.find(archive) < 0) staleArchives.addEntry(archive);
}
