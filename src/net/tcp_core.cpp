#include "net/tcp_core.h"

// The network layer starts no socket layer yet, so there is nothing to stop.
void sysCleanup() {}
