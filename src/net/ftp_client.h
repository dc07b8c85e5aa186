#pragma once
#include <cstdint>

#include "net/tcp_core.h"

// The ftp client of one connection. Least form: no ftp exchange exists yet, so logging out has
// nothing to end.
class FtpClient : public tcpcore {
 public:
  explicit FtpClient(const char *key) : tcpcore(key) {}
  int logout() { return 9; }
};

// Option -bulk: zft transfers in bulk. No ftp transfer uses it yet, so nothing is kept.
void setBulkMode(uint8_t on);
