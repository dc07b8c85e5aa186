#pragma once
// The blocking TCP layer under the http and ftp clients: the start of the socket layer, a named
// set of connections (tcpcore) and one connection (tcpcon).
#include <cstdint>

#include "base/printf_format.h"
#include "net/sockets.h"

// The socket layer is started.
extern uint8_t sysinitDone;

// The socket calls under every tcp connection (connect, the ftp data connection, send, receive,
// waits, close): the real sockets by default. A test or fuzz target puts an in-memory peer in
// their place, the whole table at once, and puts realTcpWire back after.
struct TcpWire {
  SocketHandle (*openStream)();
  bool (*resolve)(const char *name, uint32_t *address);
  int (*connect)(SocketHandle s, uint32_t address, unsigned port);
  int (*peerAddress)(SocketHandle s, uint32_t *address);
  int (*send)(SocketHandle s, const char *data, int length);
  int (*recv)(SocketHandle s, char *buffer, int size);
  int (*waitReadable)(const SocketHandle *sockets, int count, uint8_t *ready, int milliseconds);
  void (*shutdown)(SocketHandle s, int how);
  void (*close)(SocketHandle s);
};
extern const TcpWire realTcpWire;
extern TcpWire tcpWire;

// Starts the socket layer once and, while no proxy was set, takes the proxy from ZMT_PROXY;
// 0 or 9.
int sysinit();
// Stops the socket layer when the network layer started it.
void sysCleanup();

// The name to look up for a host: a bare number (one leading '.' allowed) becomes an address of
// the own subnet ("17" on 192.168.1.5 gives 192.168.1.17) unless -noipex is set. The text goes
// into out (size bytes, at most 100 used).
void completeHostShorthand(const char *name, char *out, int size);
// The first IPv4 address of the completed name; false when it has none.
bool resolveHostShorthand(const char *name, uint32_t *address);

// Splits scheme://host[:port][/path] (at most 289 characters behind the scheme) into host
// (hostSize bytes), *port (only when the address names one) and *path (behind the first '/'
// after the host, pointing into host; the empty text behind a port without path; null when
// absent). 0, or 9 for another scheme, an address holding a line end, or a port that is not a
// number from 1 to 65535 (that one with its message).
int splitNetAddress(const char *url, const char *scheme, char *host, int hostSize, char **path,
                    int32_t *port);

// Shuts the socket down (both ways when both flags are set, sending when only write is set,
// receiving otherwise) and closes it.
void shutdownAndClose(SocketHandle socket, bool read, bool write);

// The operation that created a connection; the leak message prints it.
enum : int32_t { TAG_LISTEN = 1, TAG_ACCEPT = 2, TAG_CONNECT = 3, TAG_PASSIVE = 4 };

class tcpcon;

// A named set of open connections, owned, with the socket set that select watches.
class tcpcore {
 public:
  enum { MAX_CONNECTIONS = 200, CONNECT_LIMIT = 198 };

  explicit tcpcore(const char *name);
  ~tcpcore();
  tcpcore(const tcpcore &) = delete;
  tcpcore &operator=(const tcpcore &) = delete;

  // Closes every connection.
  void shutdown();
  int connect(const char *host, unsigned port, tcpcon **out);
  int listen(unsigned port, tcpcon **out);
  int accept(tcpcon *listener, tcpcon **out);
  // Waits until a connection (only that one, when given) can be read: 0 with it in *out, 1 when
  // another one is ready, 9 on failure. A user break hands out the first one, whose next read
  // then ends at once.
  int select(tcpcon **out, tcpcon *only);
  // Removes, closes and deletes the connection; 0.
  int closeConnection(tcpcon *connection);
  int addConnection(tcpcon *connection);
  int removeConnection(tcpcon *connection);

  int lock() { return ++lockCount_; }
  int unlock() { return --lockCount_; }
  int lockCount() const { return lockCount_; }
  const char *name() const { return name_ ? name_ : ""; }
  void setVerbose(bool flag) { verbose_ = flag ? 1 : 0; }
  bool verbose() const { return verbose_ != 0; }
  int connectionCount() const { return connectionCount_; }
  int lastError() const;

 private:
  char *name_ = nullptr;
  int32_t connectionCount_ = 0;
  tcpcon *connections_[MAX_CONNECTIONS] = {};
  SocketHandle socketSet_[MAX_CONNECTIONS] = {};
  int32_t socketSetCount_ = 0;
  uint8_t verbose_ = 0;
  int32_t lockCount_ = 0;
};

// One open connection: its socket and a line buffer made on first use.
class tcpcon {
 public:
  enum { LINE_SIZE = 4096, LINE_SLACK = 100, SEND_MAX = LINE_SIZE - 10 };

  tcpcon(SocketHandle socket, tcpcore *core, int32_t creationTag);
  ~tcpcon();
  tcpcon(const tcpcon &) = delete;
  tcpcon &operator=(const tcpcon &) = delete;

  void close();
  int setBlocking(bool flag);
  // Receives until size bytes came, the peer closed or the user stopped; the count. Nothing at
  // all when userBreak is already set.
  int receive(char *buffer, int size);
  // One receive of at most size bytes (waiting for the first); the count, 0 at the end.
  int receiveSome(char *buffer, int size);
  int sendRaw(const char *data, int length);
  // One line without its line end (into the line buffer when buffer is null); null when the
  // connection ends before a line feed or the user stopped.
  char *readLine(char *buffer, int size);
  // The text with CR LF (unless it ends with them); 0, or 9 when it is too long or not all sent.
  int sendLine(const char *text);
  int sendFormat(const char *format, ...) ZMT_PRINTF(2, 3);
  // The line buffer (null when memory runs out) and its usable size.
  char *lineBuffer(int *size);
  tcpcore *core() const { return core_; }
  SocketHandle socket() const { return socket_; }

 private:
  // Waits in short steps until the socket can be read; false once userBreak is set or on error.
  bool waitReadable();
  int sendBuffered(int length);

  tcpcore *core_ = nullptr;
  SocketHandle socket_ = NO_SOCKET;
  char *lineBuffer_ = nullptr;
  int32_t creationTag_ = 0;
};

// Closes the connection held in *field through its core at scope end and clears the field.
class ConAutoClose {
 public:
  ConAutoClose(int32_t tag, tcpcore *core, tcpcon **field) : tag_(tag), core_(core), field_(field) {}
  ~ConAutoClose();
  ConAutoClose(const ConAutoClose &) = delete;
  ConAutoClose &operator=(const ConAutoClose &) = delete;

 private:
  int32_t tag_;
  tcpcore *core_;
  tcpcon **field_;
};
