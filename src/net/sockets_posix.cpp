/*
 * Carries out the socket interface with plain POSIX calls, with descriptors widened to
 * SocketHandle and narrowed back to int at each call. Addresses stay in network order throughout,
 * while ports are in host order outside and converted here. Most failures come back as -1,
 * NO_SOCKET or false, and the cause stays in errno until another call changes it. No state is kept
 * between calls, so the caller owns each handle until socketClose.
 */
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "net/sockets.h"

SocketHandle socketOpenStream() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  return s < 0 ? NO_SOCKET : (SocketHandle)s;
}

bool socketResolve(const char *name, uint32_t *address) {
  in_addr numeric;
  // Dotted text is tried first, so it needs no name lookup; inet_pton answers 1 only when the
  // whole text is a valid address.
  if (inet_pton(AF_INET, name, &numeric) == 1) {
    *address = numeric.s_addr;
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *found = nullptr;
  // The AF_INET hint limits the list to IPv4 entries, which is what makes the cast to sockaddr_in
  // below valid. Only the first entry is used.
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return false;
  *address = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr.s_addr;
  // The list was allocated by getaddrinfo, so it is freed here, after the address has been copied
  // out of it.
  freeaddrinfo(found);
  return true;
}

int socketConnect(SocketHandle s, uint32_t address, unsigned port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  // Only the port is swapped, since the address already comes in network order: port 80 (0x0050)
  // is stored as the bytes 00 50.
  to.sin_port = htons((uint16_t)port);
  to.sin_addr.s_addr = address;
  return ::connect((int)s, (const sockaddr *)&to, sizeof to) == 0 ? 0 : -1;
}

int socketBindAny(SocketHandle s, unsigned port) {
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons((uint16_t)port);
  at.sin_addr.s_addr = htonl(INADDR_ANY);
  return ::bind((int)s, (const sockaddr *)&at, sizeof at) == 0 ? 0 : -1;
}

int socketListen(SocketHandle s, int backlog) { return ::listen((int)s, backlog) == 0 ? 0 : -1; }

SocketHandle socketAccept(SocketHandle s) {
  int a = ::accept((int)s, nullptr, nullptr);
  return a < 0 ? NO_SOCKET : (SocketHandle)a;
}

int socketLocalPort(SocketHandle s, unsigned *port) {
  sockaddr_in at{};
  socklen_t length = sizeof at;
  // For a socket bound to port 0 this is how to learn the port the system picked.
  if (getsockname((int)s, (sockaddr *)&at, &length) != 0) return -1;
  *port = ntohs(at.sin_port);
  return 0;
}

int socketPeerAddress(SocketHandle s, uint32_t *address) {
  sockaddr_in at{};
  socklen_t length = sizeof at;
  if (getpeername((int)s, (sockaddr *)&at, &length) != 0) return -1;
  *address = at.sin_addr.s_addr;
  return 0;
}

int socketSetBlocking(SocketHandle s, bool blocking) {
  // The present flags are read first so that changing O_NONBLOCK leaves the other status flags as
  // they were.
  int flags = fcntl((int)s, F_GETFL, 0);
  if (flags < 0) return -1;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl((int)s, F_SETFL, flags) == 0 ? 0 : -1;
}

int socketSend(SocketHandle s, const char *data, int length) {
  // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which by default
  // ends the process; with it the call just returns -1.
  return (int)::send((int)s, data, (size_t)length, MSG_NOSIGNAL);
}

int socketRecv(SocketHandle s, char *buffer, int size) {
  return (int)::recv((int)s, buffer, (size_t)size, 0);
}

// poll, since a select set cannot hold descriptors above its fixed size.
int socketWaitReadable(const SocketHandle *sockets, int count, uint8_t *ready, int milliseconds) {
  std::vector<pollfd> fds((size_t)count);
  for (int i = 0; i < count; i++) {
    fds[(size_t)i].fd = (int)sockets[i];
    fds[(size_t)i].events = POLLIN;
  }
  int n = ::poll(fds.data(), (nfds_t)count, milliseconds);
  // On a timeout or error ready[] is not written, so callers must check the result before reading
  // it. Otherwise a hang-up or socket error also counts as ready, because the next socketRecv then
  // reports it without waiting.
  if (n <= 0) return n < 0 ? -1 : 0;
  for (int i = 0; i < count; i++)
    ready[i] = (fds[(size_t)i].revents & (POLLIN | POLLHUP | POLLERR)) ? 1 : 0;
  return n;
}

void socketShutdown(SocketHandle s, int how) {
  ::shutdown((int)s, how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR);
}

void socketClose(SocketHandle s) { ::close((int)s); }

int socketLastError() { return errno; }

SocketHandle socketOpenDatagram() {
  int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  return s < 0 ? NO_SOCKET : (SocketHandle)s;
}

int socketSetReuseAddress(SocketHandle s) {
  int on = 1;
  return setsockopt((int)s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 ? 0 : -1;
}

int socketSendTo(SocketHandle s, const char *data, int length, uint32_t address, unsigned port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons((uint16_t)port);
  to.sin_addr.s_addr = address;
  return (int)::sendto((int)s, data, (size_t)length, 0, (const sockaddr *)&to, sizeof to);
}

int socketRecvFrom(SocketHandle s, char *buffer, int size, uint32_t *address, unsigned *port) {
  sockaddr_in from{};
  socklen_t length = sizeof from;
  // A datagram longer than size is cut and its rest is lost; the sender is stored only when the
  // call succeeds, and 0 is a valid, empty datagram.
  int n = (int)::recvfrom((int)s, buffer, (size_t)size, 0, (sockaddr *)&from, &length);
  if (n >= 0) {
    *address = from.sin_addr.s_addr;
    *port = ntohs(from.sin_port);
  }
  return n;
}

int socketJoinMulticast(SocketHandle s, uint32_t group, uint32_t interfaceAddress) {
  ip_mreq request{};
  request.imr_multiaddr.s_addr = group;
  request.imr_interface.s_addr = interfaceAddress;
  return setsockopt((int)s, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) == 0 ? 0 : -1;
}

int socketHostName(char *out, int size) { return gethostname(out, (size_t)size) == 0 ? 0 : -1; }
