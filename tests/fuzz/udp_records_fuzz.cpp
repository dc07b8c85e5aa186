// The UDP text record receiver on datagrams from several senders, handed over as read off the
// socket. No text it hands out is longer than the collected limit, and it never hands out more
// than the datagrams carried. Plain datagrams come out whole and in order, and so do the texts
// of one sender's records numbered one after the other.
//
// Input: byte 0 the mode (0 datagrams as they come, 1 plain datagrams only, 2 each piece the
// text of the next record of one sender), then pieces of a sender byte, a two-byte length and
// that many bytes.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "net/udp_text.h"

namespace {

struct Taker {
  UdpTextChannel *channel;
  std::string taken;
  void take() {
    const char *colors = nullptr;
    UdpAddress from;
    if (const char *text = channel->takeText(&colors, &from)) {
      size_t n = strlen(text);
      FUZZ_CHECK(n <= UdpTextChannel::COLLECT_MAX && colors != nullptr);
      taken.append(text, n);
    }
  }
  // Hands the datagram over, taking what it finishes, until nothing is pending.
  void deliver(const std::string &datagram, const UdpAddress &from) {
    int rc = channel->acceptDatagram(datagram.data(), (int)datagram.size(), from);
    for (int round = 0; rc == 1; round++) {
      FUZZ_CHECK(round < 3);
      take();
      rc = channel->receive();
    }
    FUZZ_CHECK(rc == 0 && !channel->hasPending());
    take();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (fuzz::quiet(), true);
  (void)ready;
  if (size < 1) return 0;
  const int mode = data[0] % 3;
  static UdpTextChannel *channel = new UdpTextChannel();
  channel->close();  // a fresh receiver, no socket
  Taker taker{channel, ""};
  std::string carried;  // what the datagrams carry as text
  bool modelled = true;
  int request = 1;
  for (size_t at = 1; at + 3 <= size;) {
    UdpAddress from{0x0100007f, static_cast<uint16_t>(4000 + data[at])};
    size_t length = static_cast<size_t>(data[at + 1]) << 8 | data[at + 2];
    at += 3;
    if (length > size - at) length = size - at;
    std::string piece(reinterpret_cast<const char *>(data) + at, length);
    at += length;
    std::string datagram = piece;
    if (mode == 1 && datagram.compare(0, 8, ":zmttxt:") == 0) datagram[0] = '.';
    if (mode == 2) {
      from.port = 4000;
      datagram = ":zmttxt:v100,req" + std::to_string(request++) + ",rt0,fl\n\n" + piece;
    }
    if (datagram.size() > UdpTextChannel::DATAGRAM_MAX) datagram.resize(UdpTextChannel::DATAGRAM_MAX);
    if (datagram.empty()) continue;
    std::string text = mode == 2 ? datagram.substr(datagram.find("\n\n") + 2) : datagram;
    // The text is handed out as a C string: the model stops at a NUL byte.
    if (text.find('\0') != std::string::npos) modelled = false;
    carried += text;
    taker.deliver(datagram, from);
  }
  FUZZ_CHECK(taker.taken.size() <= carried.size());
  if (mode != 0 && modelled) {
    FUZZ_CHECK(carried.compare(0, taker.taken.size(), taker.taken) == 0);
    // A text that ends its line is handed out whole; the rest waits for its line end.
    char last = carried.empty() ? '\n' : carried.back();
    if (last == '\n' || last == '\r') FUZZ_CHECK(taker.taken == carried);
    FUZZ_CHECK(carried.size() - taker.taken.size() <= UdpTextChannel::COLLECT_MAX);
  }
  return 0;
}
