/*
 * Hooks the network layer into the library's shutdown: one step resets seenUrls, the other runs
 * sysCleanup.
 */
#include "net/net_start.h"

#include "base/library_lifecycle.h"
#include "net/http_client.h"
#include "net/tcp_core.h"

namespace {

void forgetAddresses() { seenUrls.reset(); }

}  // namespace

void startNetLayer() {
  setShutdownStep(SHUTDOWN_NET_ADDRESSES, forgetAddresses);
  setShutdownStep(SHUTDOWN_SOCKETS, sysCleanup);
}
