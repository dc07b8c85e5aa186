/*
 * Wraps Winsock 1.1 startup, cleanup and the lookup of the host's own name.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

#include "base/net_startup_system.h"
#include "base/text_utils.h"

bool systemSocketStartup() {
  WSADATA data;
  return WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

void systemSocketCleanup() { WSACleanup(); }

bool systemLocalAddress(char *out, int size) {
  char host[256];
  if (gethostname(host, sizeof host) != 0) return false;
  host[sizeof host - 1] = '\0';
  hostent *entry = gethostbyname(host);
  // The family check ensures that the address has the four bytes copied below.
  if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list[0]) return false;
  in_addr address;
  memcpy(&address, entry->h_addr_list[0], sizeof address);
  // inet_ntoa returns Winsock's own buffer, so the text is copied out at once.
  copyBounded(out, inet_ntoa(address), size);
  return true;
}
