/*
 * Opens, tracks and closes TCP connections and moves bytes and text lines over them. connect,
 * listen and accept wrap a socket in a tcpcon and register it with the tcpcore, which then owns
 * it; closeConnection unregisters, closes and deletes it. Those three fail until sysinit has set
 * sysinitDone. A tcpcon reads, sends, waits and closes through the swappable tcpWire table, while
 * listening and accepting call the real sockets. Waits run in short steps so that userBreak is
 * noticed.
 */
#include "net/tcp_core.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "base/messages.h"
#include "base/net_startup.h"
#include "base/progress.h"
#include "base/text_utils.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "net/proxy.h"

uint8_t sysinitDone = 0;

namespace {
// The entries are matched to the TcpWire members by position, so their order must follow the
// struct.
constexpr TcpWire kRealWire = {socketOpenStream,  socketResolve, socketConnect,
                               socketPeerAddress, socketSend,    socketRecv,
                               socketWaitReadable, socketShutdown, socketClose};
// A silent peer must not outlast the user's stop: every wait ends this often to look at it.
constexpr int kWaitStepMs = 250;
uint8_t proxyNoteDue = 1;

void closeOnWire(SocketHandle s) {
  tcpWire.shutdown(s, 2);
  tcpWire.close(s);
}
}  // namespace

const TcpWire realTcpWire = kRealWire;
TcpWire tcpWire = kRealWire;

// Can be called repeatedly: the sockets start once, while the proxy part runs on each call until
// proxySet is set. A failed start returns before the proxy is looked at.
int sysinit() {
  if (!sysinitDone && startSockets() != 0) return 9;
  if (!proxySet) {
    proxyHost[0] = '\0';
    proxyPort = 0;
    if (const char *env = getenv("ZMT_PROXY")) {
      // Works on a copy because the colon is overwritten. "myproxy:8080" gives host myproxy and
      // port 8080; without a colon the port stays 0.
      char text[190];
      copyBounded(text, env, sizeof text);
      long port = 0;
      if (char *colon = strchr(text, ':')) {
        *colon = '\0';
        port = atol(colon + 1);
      }
      setProxy(text, (int)port);
      if (proxyNoteDue) {
        proxyNoteDue = 0;
        printOut("using proxy %s port %d\n", proxyHost, proxyPort);
      }
    }
  }
  sysinitDone = 1;
  return 0;
}

void sysCleanup() {
  if (sysinitDone) stopSockets();
  sysinitDone = 0;
}

void completeHostShorthand(const char *name, char *out, int size) {
  // The plain name is stored first, so each early return below leaves it as the result.
  copyBounded(out, name, size);
  const char *digits = name[0] == '.' ? name + 1 : name;
  for (const char *p = digits; *p; p++)
    if (*p < '0' || *p > '9') return;
  if (toolSettings.noIpEx) return;
  const char *own = ownIpText(nullptr, 0, nullptr);
  const char *third = own;
  for (int dots = 0; third && dots < 3; dots++) {
    third = strchr(third, '.');
    if (third) third++;
  }
  if (!third) return;
  char completed[100];
  snprintf(completed, sizeof completed, "%.*s%s", (int)(third - own), own, digits);
  copyBounded(out, completed, size);
  if (toolSettings.showIp) printNote("[nopre] [using %s]\n", out);
}

bool resolveHostShorthand(const char *name, uint32_t *address) {
  char completed[100];
  completeHostShorthand(name, completed, sizeof completed);
  return socketResolve(completed, address);
}

int splitNetAddress(const char *url, const char *scheme, char *host, int hostSize, char **path,
                    int32_t *port) {
  host[0] = '\0';
  *path = nullptr;
  size_t n = strlen(scheme);
  if (strncmp(url, scheme, n) != 0) return 9;
  // A line end would end the request or command early and smuggle in one of its own.
  if (strchr(url, '\r') || strchr(url, '\n')) return 9;
  copyBounded(host, url + n, hostSize < 290 ? hostSize : 290);
  char *p = host;
  while (*p && *p != '/' && *p != ':') p++;
  if (*p == ':') {
    *p = '\0';
    // Digits only, 1 to 65535: a longer number would wrap or be cut to 16 bits and reach
    // another port than the one the address names.
    const char *digits = p + 1;
    // The loop stops once the value is beyond 65535, so a long row of digits cannot overflow:
    // "99999999999" ends at 99999 and is refused below.
    long value = 0;
    size_t count = 0;
    while (digits[count] >= '0' && digits[count] <= '9' && value <= 65535)
      value = value * 10 + (digits[count++] - '0');
    if (count == 0 || value < 1 || value > 65535 || (digits[count] && digits[count] != '/')) {
      printError("wrong port in address, not 1 to 65535: %s", url);
      host[0] = '\0';
      *path = nullptr;
      return 9;
    }
    *port = (int32_t)value;
    char *slash = strchr(p + 1, '/');
    *path = slash ? slash + 1 : p + 1 + strlen(p + 1);
  } else if (*p == '/') {
    *p = '\0';
    *path = p + 1;
  }
  return 0;
}

void shutdownAndClose(SocketHandle socket, bool read, bool write) {
  socketShutdown(socket, read && write ? 2 : write ? 1 : 0);
  socketClose(socket);
}

// ---- tcpcore

tcpcore::tcpcore(const char *name) {
  size_t n = strlen(name ? name : "") + 1;
  name_ = (char *)malloc(n);
  if (name_) memcpy(name_, name ? name : "", n);
}

// Expects shutdown() to have run. Connections still held are deleted without closeConnection, so a
// tcpcon whose socket is open reports that in its destructor and closes it.
tcpcore::~tcpcore() {
  if (connectionCount_ > 0) printError("missing shutdown() on tcpcore %p", (void *)this);
  for (int i = 0; i < connectionCount_; i++) delete connections_[i];
  connectionCount_ = 0;
  socketSetCount_ = 0;
  free(name_);
  name_ = nullptr;
}

void tcpcore::shutdown() {
  while (connectionCount_ > 0) closeConnection(connections_[0]);
}

int tcpcore::lastError() const { return socketLastError(); }

// The socket is opened before the name is looked up, so a failure after that has to close it by
// hand until a tcpcon holds it.
int tcpcore::connect(const char *host, unsigned port, tcpcon **out) {
  *out = nullptr;
  if (!sysinitDone) {
    printError("internal: missing tcp sysinit");
    return 9;
  }
  if (connectionCount_ > CONNECT_LIMIT - 1) {
    printError("too many sockets, cannot connect more");
    return 9;
  }
  TransferScope scope("connect tcp");
  SocketHandle s = tcpWire.openStream();
  if (s == NO_SOCKET) {
    printError("cannot create socket");
    return 9;
  }
  char completed[100];
  completeHostShorthand(host, completed, sizeof completed);
  uint32_t address = 0;
  if (!tcpWire.resolve(completed, &address)) {
    tcpWire.close(s);
    printError("cannot get host\n");
    return 9;
  }
  if (tcpWire.connect(s, address, port) != 0) {
    // Read before the close, as a further socket call could replace the error code.
    int rc = socketLastError();
    tcpWire.close(s);
    printError("cannot connect to %s:%u, rc %d\n", host, port, rc);
    return 9;
  }
  tcpcon *c = new tcpcon(s, this, TAG_CONNECT);
  // On failure the tcpcon still belongs to this method; close() has to come before delete,
  // otherwise the destructor reports a missing close.
  if (addConnection(c) != 0) {
    c->close();
    delete c;
    return 9;
  }
  *out = c;
  return 0;
}

int tcpcore::listen(unsigned port, tcpcon **out) {
  *out = nullptr;
  if (!sysinitDone) {
    printError("internal: missing tcp sysinit");
    return 9;
  }
  if (connectionCount_ > CONNECT_LIMIT - 1) {
    printError("too many sockets, cannot create server socket\n");
    return 9;
  }
  SocketHandle s = socketOpenStream();
  if (s == NO_SOCKET) {
    printError("cannot create socket on port %u", port);
    return 9;
  }
  unsigned bound = 0;
  int rc = 9;
  if (socketBindAny(s, port) != 0)
    printError("cannot bind socket on port %u", port);
  else if (socketLocalPort(s, &bound) != 0)
    printError("getsockname failed, %d\n", socketLastError());
  else if (socketSetBlocking(s, false), socketListen(s, 4) != 0)
    printError("cannot listen on port %u", port);
  else
    rc = 0;
  if (rc) {
    socketClose(s);
    return rc;
  }
  tcpcon *c = new tcpcon(s, this, TAG_LISTEN);
  if (addConnection(c) != 0) {
    c->close();
    delete c;
    return 9;
  }
  *out = c;
  return 0;
}

// A listener made by listen() does not block, so without a waiting peer this fails at once;
// select() tells when to call it.
int tcpcore::accept(tcpcon *listener, tcpcon **out) {
  *out = nullptr;
  if (!sysinitDone) {
    printError("internal: missing tcp sysinit");
    return 9;
  }
  if (connectionCount_ > CONNECT_LIMIT - 1) {
    printError("too many sockets, cannot accept more");
    return 9;
  }
  TransferScope scope("tcp accept");
  SocketHandle s = socketAccept(listener->socket());
  if (s == NO_SOCKET) {
    printError("accept failed (%d)", socketLastError());
    return 9;
  }
  tcpcon *c = new tcpcon(s, this, TAG_ACCEPT);
  c->setBlocking(false);
  if (addConnection(c) != 0) {
    c->close();
    delete c;
    return 9;
  }
  *out = c;
  return 0;
}

// Waits on the whole socket set even when only is given, so traffic on another connection ends the
// wait with 1 and the caller has to call again.
int tcpcore::select(tcpcon **out, tcpcon *only) {
  *out = nullptr;
  TransferScope scope("tcp select");
  SocketHandle selectSet[MAX_CONNECTIONS];
  uint8_t ready[MAX_CONNECTIONS] = {};
  int count = socketSetCount_;
  memcpy(selectSet, socketSet_, sizeof(SocketHandle) * (size_t)count);
  int n = 0;
  while (!userBreak) {
    // 0 means that the step ran out with nothing to read; the loop then checks userBreak and waits
    // again, without an overall limit.
    n = tcpWire.waitReadable(selectSet, count, ready, kWaitStepMs);
    if (n != 0) break;
  }
  if (userBreak) {
    // As at a closed connection: the caller's next receive ends at once.
    for (int i = 0; i < connectionCount_; i++) {
      if (!only || connections_[i] == only) {
        *out = connections_[i];
        return 0;
      }
    }
    return 1;
  }
  if (n < 0) {
    printError("select() failed, %d", socketLastError());
    return 9;
  }
  for (int i = 0; i < connectionCount_; i++) {
    tcpcon *c = connections_[i];
    bool isReady = false;
    for (int k = 0; k < count; k++)
      if (ready[k] && selectSet[k] == c->socket()) isReady = true;
    if (isReady && (!only || c == only)) {
      *out = c;
      return 0;
    }
  }
  return 1;
}

int tcpcore::closeConnection(tcpcon *connection) {
  // Must come before close(): removeConnection finds the socket set entry by its handle, and
  // close() sets that to NO_SOCKET. A connection that is not listed is still closed and deleted.
  removeConnection(connection);
  connection->close();
  delete connection;
  return 0;
}

// Takes ownership on 0; after 9 the caller still has to close and delete the connection.
int tcpcore::addConnection(tcpcon *connection) {
  if (connectionCount_ >= CONNECT_LIMIT) {
    printError("internal: too many connections");
    return 9;
  }
  if (socketSetCount_ < MAX_CONNECTIONS) socketSet_[socketSetCount_++] = connection->socket();
  connections_[connectionCount_++] = connection;
  return 0;
}

int tcpcore::removeConnection(tcpcon *connection) {
  for (int i = 0; i < socketSetCount_; i++) {
    if (socketSet_[i] != connection->socket()) continue;
    memmove(socketSet_ + i, socketSet_ + i + 1, sizeof(SocketHandle) * (size_t)(socketSetCount_ - i - 1));
    socketSetCount_--;
    break;
  }
  for (int i = 0; i < connectionCount_; i++) {
    if (connections_[i] != connection) continue;
    memmove(connections_ + i, connections_ + i + 1, sizeof(tcpcon *) * (size_t)(connectionCount_ - i - 1));
    connections_[--connectionCount_] = nullptr;
    return 0;
  }
  printError("internal: cannot remove connection %p", (void *)connection);
  return 9;
}

// ---- tcpcon

tcpcon::tcpcon(SocketHandle socket, tcpcore *core, int32_t creationTag)
    : core_(core), socket_(socket), creationTag_(creationTag) {}

tcpcon::~tcpcon() {
  if (socket_ != NO_SOCKET) {
    printError("missing close on tcpcon %p hsock %xh line %d", (void *)this, (unsigned)socket_,
               (int)creationTag_);
    closeOnWire(socket_);
  }
  free(lineBuffer_);
  lineBuffer_ = nullptr;
  socket_ = NO_SOCKET;
}

void tcpcon::close() {
  if (socket_ != NO_SOCKET) closeOnWire(socket_);
  socket_ = NO_SOCKET;
}

int tcpcon::setBlocking(bool flag) { return socketSetBlocking(socket_, flag); }

bool tcpcon::waitReadable() {
  uint8_t ready = 0;
  while (!userBreak) {
    int n = tcpWire.waitReadable(&socket_, 1, &ready, kWaitStepMs);
    if (n > 0) return true;
    if (n < 0) return false;
  }
  return false;
}

// Repeats because one recv may bring less than asked for: 1000 bytes arriving as 600 and 400 take
// two rounds. Close, error and user break all show as a short count.
int tcpcon::receive(char *buffer, int size) {
  if (userBreak) return 0;
  TransferScope scope("read tcp");
  int total = 0;
  while (total < size) {
    if (!waitReadable()) break;
    int n = tcpWire.recv(socket_, buffer + total, size - total);
    if (n <= 0) break;
    addTransferBytes(n);
    total += n;
  }
  return total;
}

int tcpcon::receiveSome(char *buffer, int size) {
  if (userBreak || size <= 0 || !waitReadable()) return 0;
  TransferScope scope("read tcp");
  int n = tcpWire.recv(socket_, buffer, size);
  if (n <= 0) return 0;
  addTransferBytes(n);
  return n;
}

int tcpcon::sendRaw(const char *data, int length) { return tcpWire.send(socket_, data, length); }

// One buffer serves readLine without a buffer, sendLine and sendFormat, so a line returned from it
// lasts until the next of these calls.
char *tcpcon::lineBuffer(int *size) {
  if (!lineBuffer_) lineBuffer_ = (char *)calloc(LINE_SIZE + LINE_SLACK, 1);
  if (size) *size = LINE_SIZE;
  return lineBuffer_;
}

char *tcpcon::readLine(char *buffer, int size) {
  if (!buffer) {
    buffer = lineBuffer(&size);
    if (!buffer) return nullptr;
  }
  TransferScope scope("read tcp");
  if (size <= 0) return nullptr;
  buffer[0] = '\0';
  // The loop keeps 10 bytes free: in the 4096-byte buffer a line is cut after 4086 bytes and the
  // rest comes as the next line. A size of 10 or less reads nothing.
  int used = 0;
  // One byte per call, so that nothing behind the line end is taken from the socket.
  while (size - used > 10) {
    if (!waitReadable()) return nullptr;
    char c;
    if (tcpWire.recv(socket_, &c, 1) <= 0) return nullptr;
    addTransferBytes(1);
    buffer[used++] = c;
    if (c == '\n') break;
  }
  buffer[used] = '\0';
  if (char *lf = strchr(buffer, '\n')) *lf = '\0';
  if (char *cr = strchr(buffer, '\r')) *cr = '\0';
  if (core_ && core_->verbose()) printOut("< %s\n", buffer);
  return buffer;
}

// Expects the text in lineBuffer_ with at most SEND_MAX bytes: 4086 plus CR LF and the closing
// zero stay within 4096. Empty text goes out as a bare CR LF.
int tcpcon::sendBuffered(int length) {
  char *b = lineBuffer_;
  if (length < 2 || b[length - 2] != '\r' || b[length - 1] != '\n') {
    b[length++] = '\r';
    b[length++] = '\n';
  }
  b[length] = '\0';
  TransferScope scope("send tcp");
  return tcpWire.send(socket_, b, length) == length ? 0 : 9;
}

int tcpcon::sendLine(const char *text) {
  size_t length = strlen(text);
  if (length > SEND_MAX) {
    printError("string overflow on send: %.200s", text);
    return 9;
  }
  if (!lineBuffer(nullptr)) return 9;
  memcpy(lineBuffer_, text, length);
  return sendBuffered((int)length);
}

int tcpcon::sendFormat(const char *format, ...) {
  if (!lineBuffer(nullptr)) return 9;
  va_list args;
  va_start(args, format);
  int n = vsnprintf(lineBuffer_, SEND_MAX + 1, format, args);
  va_end(args);
  if (n < 0) return 9;
  // vsnprintf returns the length it wanted: a result of 5000 means that 4086 characters were
  // stored, and the rest is not sent.
  if (n > SEND_MAX) n = SEND_MAX;
  return sendBuffered(n);
}

// ---- ConAutoClose

ConAutoClose::~ConAutoClose() {
  // The guard holds the field's address, so the connection may be set after the guard is made. A
  // field already cleared gives a message and no close.
  if (!*field_) {
    printError("unexpected NULL ptr on ConAutoClose, line %d", (int)tag_);
    return;
  }
  core_->closeConnection(*field_);
  *field_ = nullptr;
}
