#include "base/library_lifecycle.h"

#include "base/md5.h"
#include "base/messages.h"
#include "base/tool_settings.h"
#include "commands/command_chain.h"
#include "commands/command_globals.h"
#include "commands/text_filter.h"
#include "files/coi_cache.h"
#include "files/file_set.h"
#include "files/file_set_parms.h"
#include "files/file_status.h"
#include "files/general_options.h"
#include "net/http_client.h"
#include "net/tcp_core.h"

void shutdownLibrary() {
  freeGlobalTables();
  fileSet.release();
  seenUrls.reset();
  clearToolCaches();
  freeFlatParmTokens();
  freeOptionTexts();
  commandChain.release();
  freeFilterBuffers();
  if (createdDirs.numberOfEntries() > 0 && toolSettings.verbose >= 1) {
    printWarning("createddirs list has remaining entries:\n");
    createdDirs.dump(0);
  }
  createdDirs.reset();
  releaseUnbufferedReadPages();
  sysCleanup();
}

void postLoadHook() {}
