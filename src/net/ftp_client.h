#pragma once
#include "net/tcp_core.h"

// The ftp client of one connection. Least form: no ftp exchange exists yet, so logging out has
// nothing to end.
class FtpClient : public tcpcore {
 public:
  explicit FtpClient(const char *key) : tcpcore(key) {}
  int logout() { return 9; }
};
