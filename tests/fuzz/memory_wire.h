#pragma once
// An in-memory peer under the tcp connections of the http and ftp clients: while a MemoryWire
// lives it is the tcpWire. Each connect gets the next of its scripts (the last one again once
// they run out), receives hand the script out in pieces of at most `piece` bytes and then the
// peer's close, and what the client sends is kept per connection. Nothing touches a socket or
// resolves a name.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "net/tcp_core.h"

namespace fuzz {

class MemoryWire {
 public:
  struct Stream {
    std::string in;
    size_t at = 0;
    std::string sent;
    bool open = true;
  };

  MemoryWire(std::vector<std::string> scripts, int piece) : scripts_(std::move(scripts)) {
    piece_ = piece > 0 ? piece : 1;
    if (scripts_.empty()) scripts_.emplace_back();
    current() = this;
    tcpWire = {openStream, resolve, connect, peerAddress, send, recv, waitReadable, shutdown, close};
  }
  ~MemoryWire() {
    tcpWire = realTcpWire;
    current() = nullptr;
  }
  MemoryWire(const MemoryWire &) = delete;
  MemoryWire &operator=(const MemoryWire &) = delete;

  const std::vector<Stream> &streams() const { return streams_; }
  // Connections that were made and never closed.
  int openCount() const {
    int n = 0;
    for (const Stream &s : streams_) n += s.open ? 1 : 0;
    return n;
  }
  // On the next `waits` waits for several sockets only the first connection is ready, so that
  // a client watching two connections hears the first one first.
  void holdBack(int waits) { holdBack_ = waits; }

 private:
  static constexpr SocketHandle kFirst = 1000;

  static MemoryWire *&current() {
    static MemoryWire *wire = nullptr;
    return wire;
  }
  static Stream *stream(SocketHandle s) {
    MemoryWire *w = current();
    size_t index = (size_t)(s - kFirst);
    if (!w || s < kFirst || index >= w->streams_.size()) return nullptr;
    return &w->streams_[index];
  }
  static SocketHandle openStream() {
    MemoryWire *w = current();
    Stream s;
    s.in = w->scripts_[w->streams_.size() < w->scripts_.size() ? w->streams_.size()
                                                               : w->scripts_.size() - 1];
    w->streams_.push_back(s);
    return kFirst + (SocketHandle)(w->streams_.size() - 1);
  }
  static bool resolve(const char *, uint32_t *address) {
    *address = 0x0100007f;  // 127.0.0.1 in network order
    return true;
  }
  static int connect(SocketHandle s, uint32_t, unsigned) { return stream(s) ? 0 : -1; }
  static int peerAddress(SocketHandle s, uint32_t *address) {
    if (!stream(s)) return -1;
    *address = 0x0100007f;
    return 0;
  }
  static int send(SocketHandle s, const char *data, int length) {
    Stream *st = stream(s);
    if (!st || !st->open || length < 0) return -1;
    st->sent.append(data, (size_t)length);
    return length;
  }
  static int recv(SocketHandle s, char *buffer, int size) {
    Stream *st = stream(s);
    if (!st || !st->open) return -1;
    size_t n = st->in.size() - st->at;
    if (n > (size_t)size) n = (size_t)size;
    if (n > (size_t)current()->piece_) n = (size_t)current()->piece_;
    memcpy(buffer, st->in.data() + st->at, n);
    st->at += n;
    return (int)n;
  }
  // Every connection has its bytes or its end at hand, so every one is ready at once.
  static int waitReadable(const SocketHandle *sockets, int count, uint8_t *ready, int) {
    MemoryWire *w = current();
    bool hold = count > 1 && w->holdBack_ > 0;
    if (hold) w->holdBack_--;
    int n = 0;
    for (int i = 0; i < count; i++) {
      ready[i] = !(hold && sockets[i] != kFirst);
      n += ready[i];
    }
    return n;
  }
  static void shutdown(SocketHandle, int) {}
  static void close(SocketHandle s) {
    if (Stream *st = stream(s)) st->open = false;
  }

  std::vector<std::string> scripts_;
  std::vector<Stream> streams_;
  int piece_ = 1;
  int holdBack_ = 0;
};

}  // namespace fuzz
