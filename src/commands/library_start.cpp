/*
 * Brings up the library's layers in a fixed order: files, then net, then commands. The command
 * layer registers two shutdown steps and hands its naming, file and folder functions to the tree
 * walk through walkCommandHooks.
 */
#include "commands/library_start.h"

#include "base/library_lifecycle.h"
#include "files/command_chain.h"
#include "commands/command_globals.h"
#include "commands/text_filter.h"
#include "commands/walk_steps.h"
#include "files/files_start.h"
#include "files/tree_walk.h"
#include "net/net_start.h"

namespace {

void releaseCommandChain() {
  commandChain.release();
  freeFilterBuffers();
}

}  // namespace

void startCommandLayer() {
  setShutdownStep(SHUTDOWN_COMMAND_TABLES, freeGlobalTables);
  setShutdownStep(SHUTDOWN_COMMAND_CHAIN, releaseCommandChain);
  walkCommandHooks.outputName = commandOutputName;
  walkCommandHooks.fileStep = commandFileStep;
  walkCommandHooks.dirStep = commandDirStep;
}

void startLibrary() {
  startFileLayer();
  startNetLayer();
  startCommandLayer();
}
