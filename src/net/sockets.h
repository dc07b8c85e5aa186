#pragma once
// Blocking IPv4 stream sockets: Winsock in the product, the POSIX calls in the host build.
#include <cstdint>

using SocketHandle = intptr_t;
constexpr SocketHandle NO_SOCKET = -1;

// The most sockets one select call watches; the Windows socket set is made this large.
enum { SOCKET_SET_SIZE = 200 };

// A new stream socket, or NO_SOCKET.
SocketHandle socketOpenStream();
// The first IPv4 address of a host name or dotted address, in network order; false when none.
bool socketResolve(const char *name, uint32_t *address);
// 0, or -1 (socketLastError tells why).
int socketConnect(SocketHandle s, uint32_t address, unsigned port);
int socketBindAny(SocketHandle s, unsigned port);
int socketListen(SocketHandle s, int backlog);
SocketHandle socketAccept(SocketHandle s);
int socketLocalPort(SocketHandle s, unsigned *port);
// The IPv4 address (network order) of the connected peer; 0 or -1.
int socketPeerAddress(SocketHandle s, uint32_t *address);
int socketSetBlocking(SocketHandle s, bool blocking);
// The result of one send or recv call: bytes, 0 at the peer's close, below 0 on error.
int socketSend(SocketHandle s, const char *data, int length);
int socketRecv(SocketHandle s, char *buffer, int size);
// Waits at most the given milliseconds until one of the sockets has data or was closed: the
// number of such sockets with ready[i] set for each, 0 when the time ran out, -1 on error.
int socketWaitReadable(const SocketHandle *sockets, int count, uint8_t *ready, int milliseconds);
// A new datagram socket, or NO_SOCKET.
SocketHandle socketOpenDatagram();
int socketSetReuseAddress(SocketHandle s);
// One datagram to the IPv4 address (network order) and port; bytes sent, below 0 on error.
int socketSendTo(SocketHandle s, const char *data, int length, uint32_t address, unsigned port);
// One datagram with its sender; bytes, below 0 on error.
int socketRecvFrom(SocketHandle s, char *buffer, int size, uint32_t *address, unsigned *port);
// Joins the multicast group on the interface of the given own address; 0 or -1.
int socketJoinMulticast(SocketHandle s, uint32_t group, uint32_t interfaceAddress);
// The own host name; 0 or -1.
int socketHostName(char *out, int size);
// how: 0 receiving, 1 sending, 2 both.
void socketShutdown(SocketHandle s, int how);
void socketClose(SocketHandle s);
int socketLastError();
