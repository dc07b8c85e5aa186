/*
 * Collects files and texts for command chaining, creating each container at its first entry. After
 * release both pointers are null, so a later add starts afresh.
 */
#include "commands/command_chain.h"

#include "base/messages.h"
#include "base/tables.h"
#include "files/coi_table.h"

CommandChain commandChain;

void CommandChain::addFile(Coi *coi) {
  if (!coi) return;
  if (!files) files = new CoiTable();
  if (files->insertCopy(coi, -1) != 0) printError("out of memory: chain file list\n");
}

void CommandChain::addText(const char *text, const char *attributes, int flags) {
  (void)flags;
  if (!text) return;
  if (!texts) texts = new TextPipe();
  // Lines and attributes run in parallel, one attribute entry per text, so a null attribute is
  // stored as an empty string.
  if (texts->textLines.addEntry(text) != 0 ||
      texts->attrLines.addEntry(attributes ? attributes : "") != 0)
    printError("out of memory: chain text\n");
}

int32_t CommandChain::fileCount() const { return files ? files->size() : 0; }

void CommandChain::release() {
  if (files) files->destroy(1);
  files = nullptr;
  if (texts) texts->destroy(1);
  texts = nullptr;
}
