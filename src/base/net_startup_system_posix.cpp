/*
 * Finds the local address by resolving the host's own name; startup and cleanup have nothing to do
 * here.
 */
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/net_startup_system.h"

bool systemSocketStartup() { return true; }
void systemSocketCleanup() {}

bool systemLocalAddress(char *out, int size) {
  char host[256];
  if (gethostname(host, sizeof host) != 0) return false;
  // A name that was cut may arrive without a terminator.
  host[sizeof host - 1] = '\0';
  addrinfo hints{};
  // Restricting the lookup to IPv4 makes the cast to sockaddr_in valid.
  hints.ai_family = AF_INET;
  addrinfo *found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
  const sockaddr_in *address = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
  bool ok = inet_ntop(AF_INET, &address->sin_addr, out, static_cast<socklen_t>(size)) != nullptr;
  freeaddrinfo(found);
  return ok;
}
