/*
 * Carries text with colors over UDP. For sending, appendData gathers text in record_ behind a
 * header and cuts it at line ends when the record is full; sendRecord sends it and, with duplex_
 * set, waits for a reply and tries again. Received datagrams pass through decodeDatagram, which
 * separates text from colors, to collect, which joins them until takeText hands the text out. A
 * datagram that cannot be joined stays pending until receive is called after that. The sender
 * table keeps the record number and color with which a peer's next record goes on.
 */
#include "net/udp_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/clock.h"
#include "base/color_markup.h"
#include "base/messages.h"
#include "base/text_match.h"
#include "base/text_utils.h"
#include "net/tcp_core.h"

namespace {

constexpr const char *kRecordMark = ":zmttxt:";
constexpr char kColorControl = 0x1F;

// The number behind the first occurrence of the field in the line, or -1.
long fieldNumber(const char *line, const char *field) {
  const char *at = strstr(line, field);
  return at ? atol(at + strlen(field)) : -1;
}

}  // namespace

char colorLetter(char c) {
  if (c == ' ') return 'd';
  if (strchr("rRgGyYbBmMcC", c) && c) return c;
  if (c == 'v') return 'w';
  if (c == 'V') return 'W';
  // Color codes 2 to 15 select the 14 letters from index 0, so 2 gives 'r' and 15 gives 'W'; other
  // codes fall back to 'd'.
  static const char letters[] = "rRgGyYbBmMcCwW";
  int code = attrLetterToColor(c);
  return code >= 2 && code <= 15 ? letters[code - 2] : 'd';
}

void dumpText(const char *label, const char *text) {
  printOut("%s : \"", label);
  for (const char *p = text; *p; p++) {
    if (*p == '\n') printOut("{LF}");
    else if (*p == '\r') printOut("{CR}");
    else if (*p == kColorControl) printOut("{COL}");
    else printOut("%c", *p);
  }
  printOut("\"\n");
}

int lastSocketError() { return socketLastError(); }

const char *socketStatusText(int code) {
  static const char *const names[] = {
      "EWOULDBLOCK", "EINPROGRESS", "EALREADY", "ENOTSOCK", "EDESTADDRREQ", "EMSGSIZE",
      "EPROTOTYPE", "ENOPROTOOPT", "EPROTONOSUPPORT", "ESOCKTNOSUPPORT", "EOPNOTSUPP",
      "EPFNOSUPPORT", "EAFNOSUPPORT", "EADDRINUSE", "EADDRNOTAVAIL", "ENETDOWN", "ENETUNREACH",
      "ENETRESET", "ECONNABORTED", "ECONNRESET", "ENOBUFS", "EISCONN", "ENOTCONN", "ESHUTDOWN",
      "ETOOMANYREFS", "ETIMEDOUT", "ECONNREFUSED", "ELOOP", "ENAMETOOLONG", "EHOSTDOWN",
      "EHOSTUNREACH", "ENOTEMPTY", nullptr, "EUSERS", "EDQUOT", "ESTALE", "EREMOTE"};
  // Each call writes the same static buffer, so use or copy the text before the next call.
  static char text[190];
  if (code < 0) code = lastSocketError();
  // The table begins at 10035: code 10060 gives entry 25, ETIMEDOUT. Codes without a name show
  // just the number.
  const char *name = code >= 10035 && code <= 10071 ? names[code - 10035] : nullptr;
  if (name)
    snprintf(text, sizeof text, "status=%d (%s)", code, name);
  else
    snprintf(text, sizeof text, "status=%d", code);
  return text;
}

UdpTextChannel::UdpTextChannel() { reset(); }

UdpTextChannel::~UdpTextChannel() {
  if (socket_ != NO_SOCKET) shutdownAndClose(socket_, true, true);
  socket_ = NO_SOCKET;
}

// Forgets socket_ without closing it, so an open channel has to go through close(), which also
// discards text not yet taken and settings such as duplex_.
void UdpTextChannel::reset() {
  name_[0] = '\0';
  ownPort_ = remotePort_ = 0;
  replyWaitMs_ = 1000;
  socket_ = NO_SOCKET;
  multicast_ = raw_ = clearRequested_ = duplex_ = colorMode_ = copyRequested_ = 0;
  continuation_ = textPending_ = recvColorMode_ = startColor_ = 0;
  currentColor_ = ' ';
  pending_ = plainDatagram_ = senderChanged_ = 0;
  remoteAddress_ = senderAddress_ = firstSenderAddress_ = UdpAddress();
  headerLineCount_ = headerLength_ = recordLength_ = collectedLength_ = pendingLength_ = 0;
  maxRecordSize_ = 1000;
  nextRequest_ = 1;
  currentRequest_ = receivedRequest_ = receivedRetry_ = 0;
  retryDigitPos_ = lineFlagPos_ = currentSender_ = 0;
  previousSender_ = -1;
  fallbackPortBase_ = -1;
  for (Sender &s : senders_) s = Sender();
  record_[0] = datagram_[0] = text_[0] = colors_[0] = '\0';
  collectedText_[0] = collectedColors_[0] = '\0';
}

int UdpTextChannel::close() {
  if (socket_ != NO_SOCKET) shutdownAndClose(socket_, true, true);
  socket_ = NO_SOCKET;
  reset();
  return 0;
}

unsigned UdpTextChannel::localPort() const {
  unsigned port = 0;
  if (socket_ == NO_SOCKET || socketLocalPort(socket_, &port) != 0) return 0;
  return port;
}

// The new socket stays in s until every step has passed, so a failure closes s and leaves socket_
// as it was. 9 means no socket, 10 no port, 11 a multicast failure and 12 an unknown host.
int UdpTextChannel::open(const char *name, int ownPort, int remotePort, const char *host,
                         int flags) {
  copyBounded(name_, name ? name : "", sizeof name_);
  ownPort_ = ownPort;
  remotePort_ = remotePort;
  fallbackPortBase_ = -1;
  if (host && beginsWith(host, "224.")) flags |= OPEN_MULTICAST;
  multicast_ = (flags & OPEN_MULTICAST) ? 1 : 0;
  SocketHandle s = socketOpenDatagram();
  if (s == NO_SOCKET) {
    int error = lastSocketError();
    printError("Error creating socket for %s. errno=%u %s\n", name_, (unsigned)error,
               socketStatusText(error));
    return 9;
  }
  if (flags & OPEN_REUSE) socketSetReuseAddress(s);
  if (ownPort >= 0) {
    int port = ownPort;
    // With OPEN_TRY_PORTS a taken port 5000 is followed by 5010, 5020, 5030 and 5040;
    // fallbackPortBase_ then keeps the 5000 that was asked for.
    int tries = (flags & OPEN_TRY_PORTS) ? 5 : 1;
    bool bound = false;
    for (int i = 0; i < tries; i++) {
      if (socketBindAny(s, (unsigned)port) == 0) {
        bound = true;
        break;
      }
      if (i + 1 < tries) {
        printWarning("Cannot listen on port %d, retrying on %d.", port, port + 10);
        port += 10;
      }
    }
    if (!bound) {
      printError("Cannot listen on port %d, rc=%d.", port, lastSocketError());
      printError("Missing access rights, or port used by other program.\n");
      socketClose(s);
      return 10;
    }
    if (port != ownPort) fallbackPortBase_ = ownPort;
  }
  uint32_t address = 0;
  if (multicast_) {
    char own[256];
    if (socketHostName(own, sizeof own) != 0) {
      printError("gethostname failed\n");
      socketClose(s);
      return 11;
    }
    uint32_t ownAddress = 0;
    if (!socketResolve(own, &ownAddress)) {
      printError("get ownhost failed\n");
      socketClose(s);
      return 11;
    }
    if (!socketResolve(host, &address) || socketJoinMulticast(s, address, ownAddress) != 0) {
      int error = lastSocketError();
      printError("Join multicast failed. Errno=%u (%s)", (unsigned)error, socketStatusText(error));
      socketClose(s);
      return 11;
    }
  } else if (!resolveHostShorthand(host ? host : "", &address)) {
    printError("cannot get host %s, rc=%d\n", host ? host : "", lastSocketError());
    socketClose(s);
    return 12;
  }
  remoteAddress_.address = address;
  remoteAddress_.port = (uint16_t)remotePort;
  socket_ = s;
  return 0;
}

int UdpTextChannel::sendDatagram(const char *data, int length) {
  if (socket_ == NO_SOCKET) {
    printError("send: invalid UDP socket\n");
    return 9;
  }
  int sent = socketSendTo(socket_, data, length, remoteAddress_.address, remoteAddress_.port);
  if (sent == length) return 0;
  int error = lastSocketError();
  printError("send: failed errno=%d %s\n", error, socketStatusText(error));
  return 12;
}

// Leaves 10 bytes of the buffer free for the closing zero, so callers pass DATAGRAM_MAX + 10 to
// take DATAGRAM_MAX bytes. An empty datagram gives 0; -1 means no socket, too small a buffer or an
// error.
int UdpTextChannel::receiveDatagram(char *buffer, int size, UdpAddress *from) {
  if (socket_ == NO_SOCKET || size <= 10) return -1;
  uint32_t address = 0;
  unsigned port = 0;
  int n = socketRecvFrom(socket_, buffer, size - 10, &address, &port);
  if (n < 0) return -1;
  buffer[n] = '\0';
  if (from) {
    from->address = address;
    from->port = (uint16_t)port;
  }
  return n;
}

bool UdpTextChannel::waitReadable(int seconds, int milliseconds) {
  if (socket_ == NO_SOCKET) return false;
  uint8_t ready = 0;
  return socketWaitReadable(&socket_, 1, &ready, seconds * 1000 + milliseconds) > 0;
}

// ---- sender

int UdpTextChannel::addHeaderLine(const char *text) {
  if (headerLineCount_ >= HEADER_LINES) return 5;
  copyBounded(headerLines_[headerLineCount_++], text, HEADER_LINE_MAX + 1);
  return 0;
}

int UdpTextChannel::setStartColor(char character) {
  // The color goes into the header, which is written with the first data, so it is refused once a
  // record has begun.
  if (recordLength_ > 0) return 5;
  startColor_ = (uint8_t)colorLetter(character);
  return 0;
}

void UdpTextChannel::clearRecord() {
  recordLength_ = headerLength_ = headerLineCount_ = 0;
  lineFlagPos_ = 0;
  record_[0] = '\0';
}

void UdpTextChannel::appendToRecord(const char *data, int length) {
  if (length <= 0) return;
  if (recordLength_ + length > RECORD_SIZE - 1) length = RECORD_SIZE - 1 - recordLength_;
  memcpy(record_ + recordLength_, data, (size_t)length);
  recordLength_ += length;
  record_[recordLength_] = '\0';
}

// Request 7 with duplex, color and start color r begins ":zmttxt:v100,req7,copy,rt0,cs1,scr,fl",
// then come the header lines, each with a leading colon, and an empty line that ends the header.
// Start color and header lines are used up by this one record.
void UdpTextChannel::buildHeader() {
  currentRequest_ = nextRequest_++;
  char start[8] = "";
  if (startColor_) {
    snprintf(start, sizeof start, ",sc%c", startColor_);
    startColor_ = 0;
  }
  int n = snprintf(record_, RECORD_SIZE, ":zmttxt:v100,req%d%s,rt0%s%s,fl\n", (int)currentRequest_,
                   duplex_ ? ",copy" : "", colorMode_ ? ",cs1" : "", start);
  retryDigitPos_ = (int32_t)(strstr(record_, ",rt") - record_) + 3;
  // The first line ends in "fl" and a line feed, so n - 3 is the 'f', which sendRecord turns into
  // 's' for a line cut in two.
  lineFlagPos_ = n - 3;
  recordLength_ = n;
  for (int i = 0; i < headerLineCount_; i++) {
    appendToRecord(":", 1);
    appendToRecord(headerLines_[i], (int)strlen(headerLines_[i]));
    appendToRecord("\n", 1);
  }
  appendToRecord("\n", 1);
  headerLineCount_ = 0;
  headerLength_ = recordLength_;
}

// The mask holds a color per text character and its last one counts for the rest. Text "abcd" with
// mask "rrgg" goes out as 0x1F r ab 0x1F g cd; in raw mode the text goes out unchanged and the
// mask is ignored.
int UdpTextChannel::sendColorText(const char *text, const char *mask) {
  int length = (int)strlen(text);
  if (raw_) {
    colorMode_ = 0;
    return appendData(text, length, false);
  }
  colorMode_ = 1;
  size_t maskLength = mask ? strlen(mask) : 0;
  // Refused when a record has already begun; the result can be ignored, as with a mask the loop
  // writes a color pair at index 0 anyway.
  int rc = setStartColor(maskLength ? mask[0] : ' ');
  (void)rc;
  // Text from a to b; a literal 0x1F byte goes out doubled, as the receiver reads the pair as
  // one byte.
  auto appendText = [&](int a, int b) {
    static const char doubled[2] = {kColorControl, kColorControl};
    for (int k = a; k < b; k++) {
      if (text[k] != kColorControl) continue;
      if (int r = appendData(text + a, k - a, false)) return r;
      if (int r = appendData(doubled, 2, true)) return r;
      a = k + 1;
    }
    return appendData(text + a, b - a, false);
  };
  int from = 0;
  char color = 0;
  for (int i = 0; i < length && maskLength; i++) {
    char c = mask[(size_t)i < maskLength ? (size_t)i : maskLength - 1];
    if (i > 0 && c == color) continue;
    color = c;
    if ((rc = appendText(from, i)) != 0) return rc;
    from = i;
    char pair[2] = {kColorControl, colorLetter(c)};
    // Passed as control data so that the pair is not divided between two records.
    if ((rc = appendData(pair, 2, true)) != 0) return rc;
  }
  return appendText(from, length);
}

int UdpTextChannel::appendData(const char *data, int length, bool control) {
  if (recordLength_ == 0 && !raw_) buildHeader();
  int room = maxRecordSize_ - 4;
  if (control && recordLength_ + length > room) {
    int rc = sendRecord(false);
    if (rc) return rc;
    if (!raw_) buildHeader();
  }
  while (length > 0 && recordLength_ + length > room) {
    int space = room - recordLength_;
    int cut = 0;
    // Looks backwards for the last line end that still fits, so the record takes as many whole
    // lines as possible. With none found and text already in the record, cut stays 0: that text is
    // sent and the data gets a fresh record.
    for (int i = space - 1; i >= 0 && i < length; i--) {
      if (data[i] == '\n' || data[i] == '\r') {
        cut = i + 1;
        break;
      }
    }
    bool split = false;
    // A line is cut in the middle just when it is too long for a fresh record; equal lengths mean
    // that the record holds no text yet, in raw mode as well.
    if (cut == 0 && recordLength_ == headerLength_) {
      cut = space;
      split = true;
    }
    appendToRecord(data, cut);
    int rc = sendRecord(split);
    if (rc) return rc;
    if (!raw_) buildHeader();
    data += cut;
    length -= cut;
  }
  appendToRecord(data, length);
  return 0;
}

// Returns 0 when sent and, in duplex, answered with the right number, 5 when the reply names
// another record, otherwise an error. The record is cleared in each case, so failed text is not
// sent again later.
int UdpTextChannel::sendRecord(bool split) {
  if (!raw_ && split && lineFlagPos_ > 0) record_[lineFlagPos_] = 's';
  int rc = 9;
  bool done = false;
  for (int attempt = 0; attempt < ATTEMPTS && !done; attempt++) {
    if (!raw_ && retryDigitPos_ > 0) record_[retryDigitPos_] = (char)('0' + attempt);
    rc = sendDatagram(record_, recordLength_);
    if (rc) break;
    if (!duplex_) {
      done = true;
      break;
    }
    // The end is fixed for the attempt, so datagrams from strangers use up the waiting time and do
    // not extend it.
    int64_t end = currentTick() + replyWaitMs_;
    for (;;) {
      int64_t left = end - currentTick();
      if (left <= 0 || !waitReadable(0, (int)left)) break;
      UdpAddress from;
      int n = receiveDatagram(datagram_, DATAGRAM_MAX + 10, &from);
      if (n <= 0) break;
      // Only the peer's own answer counts; anyone else could fake a reply.
      if (!multicast_ && from != remoteAddress_) continue;
      const char *rep = strstr(datagram_, ",rep");
      if (!rep) {
        printError("wrong -duplex reply received: %.30s", datagram_);
        rc = 9;
      } else {
        // A reply such as ":zmttxt:v100,rep7,rt0,ok" gives 7. A number lower than currentRequest_
        // is a late answer to an earlier record; a wrong number ends the attempts with 5.
        long number = atol(rep + 4);
        rc = 0;
        if (number < currentRequest_) {
          printWarning("duplex: old reply record (%d/%d), lines may be duplicated\n",
                       (int)currentRequest_, (int)number);
          rc = 5;
        } else if (number != currentRequest_) {
          printWarning("duplex: wrong reply record (%d/%d), lines may be invalid\n",
                       (int)currentRequest_, (int)number);
          rc = 5;
        }
      }
      done = true;
      break;
    }
  }
  if (!done && rc == 0) {
    printError("line broken, failed to send package %d times.\n", ATTEMPTS);
    rc = 9;
  }
  clearRecord();
  return rc;
}

// ---- receiver

int UdpTextChannel::findSender(const UdpAddress &address, bool *known) {
  *known = false;
  // A firstSeen of 0 marks a free slot. When none is left, the sender first seen longest ago gives
  // way, even if it has sent since.
  int freeSlot = -1, oldest = 0;
  for (int i = 0; i < MAX_SENDERS; i++) {
    Sender &s = senders_[i];
    if (s.firstSeen == 0) {
      if (freeSlot < 0) freeSlot = i;
      continue;
    }
    if (s.address == address) {
      *known = true;
      return i;
    }
    // Slot 0 is the starting guess and may be free, so the second test lets the first used slot
    // replace it.
    if (s.firstSeen < senders_[oldest].firstSeen || senders_[oldest].firstSeen == 0) oldest = i;
  }
  int slot = freeSlot >= 0 ? freeSlot : oldest;
  senders_[slot] = Sender();
  int64_t now = currentTick();
  senders_[slot].firstSeen = now > 0 ? now : 1;
  senders_[slot].address = address;
  return slot;
}

// Text and colors grow in step, so colors_[i] belongs to text_[i]: 0x1F r a b 0x1F g c gives "abc"
// and "rrg". currentColor_ lasts beyond the call, and decodeDatagram stores it for the sender's
// next record.
void UdpTextChannel::decodeText(const char *data, int length, bool colored) {
  int n = 0;
  for (int i = 0; i < length && n < TEXT_MAX; i++) {
    char c = data[i];
    if (colored && c == kColorControl) {
      if (i + 1 >= length) {
        printWarning("invalid control sequence in color text\n");
      } else if (data[i + 1] == kColorControl) {
        i++;
      } else {
        currentColor_ = (uint8_t)data[++i];
        continue;
      }
    }
    text_[n] = c;
    colors_[n] = (char)currentColor_;
    n++;
  }
  text_[n] = colors_[n] = '\0';
  pendingLength_ = n;
}

// Clears what belongs to one datagram and leaves collected text and the sender table alone. A
// clear request is lost here too, so takeClearRequest has to be called before the next datagram.
void UdpTextChannel::clearDatagram() {
  senderAddress_ = UdpAddress();
  datagram_[0] = text_[0] = colors_[0] = '\0';
  textPending_ = 0;
  receivedRequest_ = receivedRetry_ = 0;
  copyRequested_ = clearRequested_ = continuation_ = recvColorMode_ = 0;
  currentColor_ = 'd';
}

// Takes one datagram per call, or the one still pending without reading the socket. 1 tells the
// caller to call takeText and then receive again; 0 does not tell whether text came.
int UdpTextChannel::receive() {
  if (!pending_) {
    clearDatagram();
    int n = receiveDatagram(datagram_, DATAGRAM_MAX + 10, &senderAddress_);
    if (n <= 0) return 0;
    if (!decodeDatagram(n)) return 0;
  }
  return collect();
}

int UdpTextChannel::acceptDatagram(const char *data, int length, const UdpAddress &from) {
  if (pending_) return 1;
  clearDatagram();
  if (length <= 0) return 0;
  if (length > DATAGRAM_MAX) length = DATAGRAM_MAX;
  memcpy(datagram_, data, (size_t)length);
  datagram_[length] = '\0';
  senderAddress_ = from;
  if (!decodeDatagram(length)) return 0;
  return collect();
}

bool UdpTextChannel::decodeDatagram(int n) {
  const char *end = strstr(datagram_, "\n\n");
  plainDatagram_ = !(beginsWith(datagram_, kRecordMark) && end);
  // The header is read from its first 1,000 bytes only: a first line that does not end there
  // is a broken record, dropped before it counts for its sender.
  int headerLength = plainDatagram_ ? 0 : (int)(end - datagram_) + 2;
  if (headerLength > HEADER_MAX) headerLength = HEADER_MAX;
  if (!plainDatagram_ && !memchr(datagram_, '\n', (size_t)headerLength)) {
    printWarning("broken text record dropped, its first header line is longer than %d bytes\n",
                 HEADER_MAX);
    datagram_[0] = '\0';
    return false;
  }
  bool known = false;
  currentSender_ = findSender(senderAddress_, &known);
  senderChanged_ = previousSender_ >= 0 && previousSender_ != currentSender_;
  previousSender_ = currentSender_;
  Sender &sender = senders_[currentSender_];
  if (plainDatagram_) {
    currentColor_ = 'd';
    decodeText(datagram_, n, false);
  } else {
    memcpy(headerBuffer_, datagram_, (size_t)headerLength);
    headerBuffer_[headerLength] = '\0';
    // Not null: memchr found a line feed in the copied bytes, and no zero byte can stand before
    // the header's end, as strstr would have stopped there.
    char *lineEnd = strchr(headerBuffer_, '\n');
    *lineEnd = '\0';
    receivedRequest_ = (int32_t)fieldNumber(headerBuffer_, ",req");
    receivedRetry_ = (int32_t)fieldNumber(headerBuffer_, ",rt");
    copyRequested_ = strstr(headerBuffer_, ",copy") != nullptr;
    const char *cs = strstr(headerBuffer_, ",cs1");
    recvColorMode_ = cs != nullptr;
    char startColor = 0;
    if (cs) {
      if (const char *sc = strstr(cs, ",sc")) startColor = sc[3];
    }
    for (char *line = lineEnd + 1; *line;) {
      char *next = strchr(line, '\n');
      if (next) *next = '\0';
      if (!strcmp(line, ":clear")) clearRequested_ = 1;
      if (!next) break;
      line = next + 1;
    }
    bool dropped = false;
    if (known) {
      // In 64 bits: the numbers come from the peer and may be the largest there are.
      if (receivedRequest_ == (int64_t)sender.lastRequest + 1) continuation_ = 1;
      // The same number with a retry count one higher is a repeat: after request 7 was answered at
      // retry 0, 7 with retry 1 has its text dropped. It still counts as a continuation, so
      // collect does not break the text.
      if (receivedRequest_ == sender.lastRequest &&
          receivedRetry_ == (int64_t)sender.repliedRetry + 1) {
        continuation_ = 1;
        sender.repliedRetry++;
        dropped = true;
      }
    }
    // Has to follow the comparisons above, which need the number of the previous record.
    sender.lastRequest = receivedRequest_;
    // A continued record goes on in the sender's last color, a start color in the header overrides
    // it, and without either it stays the 'd' set by clearDatagram.
    if (recvColorMode_ && continuation_) currentColor_ = sender.color;
    if (startColor) currentColor_ = (uint8_t)startColor;
    if (copyRequested_ && !dropped && socket_ != NO_SOCKET) {
      char reply[80];
      int length = snprintf(reply, sizeof reply, ":zmttxt:v100,rep%d,rt%d,ok\n\n",
                            (int)receivedRequest_, (int)receivedRetry_);
      if (socketSendTo(socket_, reply, length, senderAddress_.address, senderAddress_.port) ==
          length) {
        sender.repliedRequest = receivedRequest_;
        sender.repliedRetry = receivedRetry_;
      }
    }
    if (dropped) {
      text_[0] = colors_[0] = '\0';
      pendingLength_ = 0;
    } else {
      // Measured from the real header end, not from headerLength, which may be capped at
      // HEADER_MAX; otherwise header bytes would show up as text.
      int headerBytes = (int)(end - datagram_) + 2;
      decodeText(datagram_ + headerBytes, n - headerBytes, recvColorMode_ != 0);
      sender.color = currentColor_;
    }
  }
  pending_ = 1;
  return true;
}

int UdpTextChannel::collect() {
  // Numbered records break the text when the number does not follow on or another sender comes in.
  // Plain datagrams have no numbers and are joined whoever sent them, as long as there is room.
  bool breaks = collectedLength_ > 0 && !plainDatagram_ && (!continuation_ || senderChanged_);
  if (breaks || collectedLength_ + pendingLength_ > COLLECT_MAX) {
    textPending_ = 1;
    return 1;
  }
  if (collectedLength_ == 0) firstSenderAddress_ = senderAddress_;
  memcpy(collectedText_ + collectedLength_, text_, (size_t)pendingLength_);
  memcpy(collectedColors_ + collectedLength_, colors_, (size_t)pendingLength_);
  collectedLength_ += pendingLength_;
  collectedText_[collectedLength_] = collectedColors_[collectedLength_] = '\0';
  pendingLength_ = 0;
  pending_ = 0;
  return 0;
}

const char *UdpTextChannel::takeText(const char **colors, UdpAddress *from) {
  if (collectedLength_ == 0) return nullptr;
  char last = collectedText_[collectedLength_ - 1];
  // Unfinished text such as "abc" is held back until its line end arrives or a datagram that
  // cannot be joined forces it out.
  if (!textPending_ && last != '\n' && last != '\r') return nullptr;
  textPending_ = 0;
  // Resets just the length, so the returned pointers hold until collect writes to the buffers
  // again.
  collectedLength_ = 0;
  if (colors) *colors = collectedColors_;
  if (from) *from = firstSenderAddress_;
  return collectedText_;
}

const char *UdpTextChannel::takeClearRequest() {
  if (!clearRequested_) return nullptr;
  clearRequested_ = 0;
  return "clear";
}
