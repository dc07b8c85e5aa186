// Least form: connections are never opened yet, so there is nothing to close or give back.
#include "net/connection_cache.h"

#include "base/messages.h"
#include "files/coi.h"

void ConnectionCache::closeAll() {}

int releasehttp(CoiOpenState *state) {
  if (!state->httpClient) {
    printError("releasehttp without ptr, %p", (void *)state);
    return 9;
  }
  state->httpClient = nullptr;
  return 0;
}

int releaseFtp(CoiOpenState *state) {
  if (!state->ftpClient) {
    printError("releaseFtp without ptr, %p", (void *)state);
    return 9;
  }
  state->ftpClient = nullptr;
  return 0;
}
