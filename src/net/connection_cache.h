#pragma once
// The http and ftp clients of the run, one per scheme, host and port, borrowed by the file layer.
#include <cstdint>

#include "base/key_map.h"

class CoiOpenState;
class FtpClient;
class HttpClient;
class tcpcore;

class ConnectionCache {
 public:
  enum { KEEP = 10, MAX_LOCKS = 2 };

  ConnectionCache() = default;
  ~ConnectionCache();
  ConnectionCache(const ConnectionCache &) = delete;
  ConnectionCache &operator=(const ConnectionCache &) = delete;

  // The client for the key ("http://host[:port]"), locked for the caller; null when the key is
  // not http or the client has two borrowers already.
  HttpClient *acquireHttp(const char *key);
  FtpClient *acquireFtp(const char *key);
  // Closes every client that is not borrowed, then forgets all of them.
  static void closeAll();
  int closeClient(tcpcore *client);
  int evictOldest();
  int shutdownAll();
  int unlockHttp(HttpClient *client);
  int unlockFtp(FtpClient *client);

  int32_t clientCount() const { return clients.size(); }
  tcpcore *client(const char *key) const { return (tcpcore *)clients.get(key); }

 private:
  tcpcore *acquire(const char *key, bool http);
  void closeEvery();

  KeyMap clients;
  uint64_t nextSequence = 0;
  StringMap ages;
};

extern ConnectionCache connectionCache;

// Give the open state's client back to the connection cache; 9 when it holds none.
int releasehttp(CoiOpenState *state);
int releaseFtp(CoiOpenState *state);
