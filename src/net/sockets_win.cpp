// The socket set of select must hold every connection of a core.
#define FD_SETSIZE 200
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

#include "net/sockets.h"

// WSAStartup must have succeeded earlier in the process, or socket fails and the caller gets
// NO_SOCKET.
SocketHandle socketOpenStream() {
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  return s == INVALID_SOCKET ? NO_SOCKET : (SocketHandle)s;
}

bool socketResolve(const char *name, uint32_t *address) {
  // inet_addr gives the address in network order, or INADDR_NONE for text that is not a dotted
  // address, which then goes to the name lookup.
  unsigned long numeric = inet_addr(name);
  if (numeric != INADDR_NONE) {
    *address = (uint32_t)numeric;
    return true;
  }
  hostent *entry = gethostbyname(name);
  // The address list ends with a null pointer, so a null first entry means the name has no
  // address.
  if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list[0]) return false;
  // The hostent belongs to Winsock, which may reuse it on the thread's next lookup; the address is
  // therefore copied out and nothing is freed.
  memcpy(address, entry->h_addr_list[0], sizeof *address);
  return true;
}

int socketConnect(SocketHandle s, uint32_t address, unsigned port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons((u_short)port);
  to.sin_addr.s_addr = address;
  return ::connect((SOCKET)s, (const sockaddr *)&to, sizeof to) == 0 ? 0 : -1;
}

int socketBindAny(SocketHandle s, unsigned port) {
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons((u_short)port);
  at.sin_addr.s_addr = htonl(INADDR_ANY);
  return ::bind((SOCKET)s, (const sockaddr *)&at, sizeof at) == 0 ? 0 : -1;
}

int socketListen(SocketHandle s, int backlog) {
  return ::listen((SOCKET)s, backlog) == 0 ? 0 : -1;
}

SocketHandle socketAccept(SocketHandle s) {
  // The new socket is a separate handle that the caller must close; the listening socket stays
  // open for further calls.
  SOCKET a = ::accept((SOCKET)s, nullptr, nullptr);
  return a == INVALID_SOCKET ? NO_SOCKET : (SocketHandle)a;
}

int socketLocalPort(SocketHandle s, unsigned *port) {
  sockaddr_in at{};
  int length = sizeof at;
  if (getsockname((SOCKET)s, (sockaddr *)&at, &length) != 0) return -1;
  *port = ntohs(at.sin_port);
  return 0;
}

int socketPeerAddress(SocketHandle s, uint32_t *address) {
  sockaddr_in at{};
  int length = sizeof at;
  if (getpeername((SOCKET)s, (sockaddr *)&at, &length) != 0) return -1;
  *address = at.sin_addr.s_addr;
  return 0;
}

int socketSetBlocking(SocketHandle s, bool blocking) {
  // FIONBIO takes the opposite sense of the parameter: nonzero turns blocking off.
  u_long nonBlocking = blocking ? 0 : 1;
  return ioctlsocket((SOCKET)s, FIONBIO, &nonBlocking) == 0 ? 0 : -1;
}

int socketSend(SocketHandle s, const char *data, int length) {
  return ::send((SOCKET)s, data, length, 0);
}

int socketRecv(SocketHandle s, char *buffer, int size) {
  return ::recv((SOCKET)s, buffer, size, 0);
}

int socketWaitReadable(const SocketHandle *sockets, int count, uint8_t *ready, int milliseconds) {
  fd_set set;
  FD_ZERO(&set);
  // An fd_set has room for FD_SETSIZE sockets. With 250 given, the first 200 are watched and
  // ready[200] to ready[249] are not written.
  if (count > FD_SETSIZE) count = FD_SETSIZE;
  for (int i = 0; i < count; i++) FD_SET((SOCKET)sockets[i], &set);
  timeval wait;
  wait.tv_sec = milliseconds / 1000;
  // The time is split because tv_usec holds only the part below a second: 2500 ms becomes 2 s and
  // 500000 microseconds.
  wait.tv_usec = (milliseconds % 1000) * 1000;
  // Winsock ignores the first argument. It rejects a call with no sockets at all, so a count of 0
  // gives -1 instead of a wait.
  int n = ::select(0, &set, nullptr, nullptr, &wait);
  if (n <= 0) return n < 0 ? -1 : 0;
  // select has reduced the set to the sockets that are readable or closed, so membership now means
  // ready. After a timeout or error this line is not reached and ready[] keeps its old content.
  for (int i = 0; i < count; i++) ready[i] = FD_ISSET((SOCKET)sockets[i], &set) ? 1 : 0;
  return n;
}

void socketShutdown(SocketHandle s, int how) {
  ::shutdown((SOCKET)s, how == 0 ? SD_RECEIVE : how == 1 ? SD_SEND : SD_BOTH);
}

// Winsock handles are not C runtime file descriptors, so they need closesocket instead of close.
void socketClose(SocketHandle s) { closesocket((SOCKET)s); }

// Winsock keeps its own error per thread, apart from errno; the codes are WSA values, so they
// differ from those of the POSIX build.
int socketLastError() { return WSAGetLastError(); }

SocketHandle socketOpenDatagram() {
  SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  return s == INVALID_SOCKET ? NO_SOCKET : (SocketHandle)s;
}

int socketSetReuseAddress(SocketHandle s) {
  int on = 1;
  return setsockopt((SOCKET)s, SOL_SOCKET, SO_REUSEADDR, (const char *)&on, sizeof on) == 0 ? 0 : -1;
}

int socketSendTo(SocketHandle s, const char *data, int length, uint32_t address, unsigned port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons((u_short)port);
  to.sin_addr.s_addr = address;
  return ::sendto((SOCKET)s, data, length, 0, (const sockaddr *)&to, sizeof to);
}

int socketRecvFrom(SocketHandle s, char *buffer, int size, uint32_t *address, unsigned *port) {
  sockaddr_in from{};
  int length = sizeof from;
  // A datagram longer than size makes Winsock return an error, where the POSIX call returns the
  // cut data; the sender is then not stored.
  int n = ::recvfrom((SOCKET)s, buffer, size, 0, (sockaddr *)&from, &length);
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
  // The membership belongs to this socket and ends when it is closed. Both addresses are passed on
  // unswapped, so they must be in network order.
  return setsockopt((SOCKET)s, IPPROTO_IP, IP_ADD_MEMBERSHIP, (const char *)&request, sizeof request) == 0 ? 0 : -1;
}

int socketHostName(char *out, int size) { return gethostname(out, size) == 0 ? 0 : -1; }
