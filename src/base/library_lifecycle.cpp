#include "base/library_lifecycle.h"

#include "base/md5.h"
#include "commands/command_chain.h"
#include "commands/command_globals.h"
#include "commands/text_filter.h"
#include "net/http_client.h"
#include "net/tcp_core.h"

void shutdownLibrary() {
  freeGlobalTables();
  seenUrls.reset();
  commandChain.release();
  freeFilterBuffers();
  releaseUnbufferedReadPages();
  sysCleanup();
}

void postLoadHook() {}
