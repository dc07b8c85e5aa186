#pragma once

class CoiOpenState;

// The cache of open http and ftp connections.
class ConnectionCache {
 public:
  static void closeAll();
};

// Give the open state's client back to the connection cache; 9 when it holds none.
int releasehttp(CoiOpenState *state);
int releaseFtp(CoiOpenState *state);
