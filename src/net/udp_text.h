#pragma once
// Lines of (optionally coloured) text as UDP datagrams: text records with a numbered header, an
// optional reply per record (duplex) with up to five sendings, and a receiver that joins the
// records of each sender into whole lines and drops repeated records.
#include <cstdint>

#include "net/sockets.h"

// An IPv4 address (network order) with its port.
struct UdpAddress {
  uint32_t address = 0;
  uint16_t port = 0;
  bool operator==(const UdpAddress &o) const { return address == o.address && port == o.port; }
  bool operator!=(const UdpAddress &o) const { return !(*this == o); }
};

class UdpTextChannel {
 public:
  enum {
    NAME_SIZE = 20,
    HEADER_LINES = 8,
    HEADER_LINE_MAX = 96,
    RECORD_SIZE = 2600,
    DATAGRAM_MAX = 2490,
    TEXT_MAX = 2500,
    HEADER_MAX = 1000,
    COLLECT_MAX = 4096,
    MAX_SENDERS = 128,
    ATTEMPTS = 5
  };
  // Flags of open.
  enum { OPEN_MULTICAST = 1, OPEN_REUSE = 2, OPEN_TRY_PORTS = 4 };

  struct Sender {
    int64_t firstSeen = 0;  // 0: free
    int32_t lastRequest = 0;
    UdpAddress address;
    int32_t repliedRequest = 0;
    int32_t repliedRetry = 0;
    uint8_t color = 'd';
  };

  UdpTextChannel();
  ~UdpTextChannel();
  UdpTextChannel(const UdpTextChannel &) = delete;
  UdpTextChannel &operator=(const UdpTextChannel &) = delete;

  void reset();
  int close();
  bool isOpen() const { return socket_ != NO_SOCKET; }
  bool isMulticast() const { return multicast_ != 0; }
  // 0, 9 (socket), 10 (bind), 11 (multicast), 12 (host).
  int open(const char *name, int ownPort, int remotePort, const char *host, int flags);
  int sendDatagram(const char *data, int length);
  // Bytes of one datagram (a zero byte behind them), -1 when none could be read.
  int receiveDatagram(char *buffer, int size, UdpAddress *from);
  bool waitReadable(int seconds, int milliseconds);

  // Sender.
  int addHeaderLine(const char *text);
  int setStartColor(char character);
  int sendColorText(const char *text, const char *mask);
  int appendData(const char *data, int length, bool control);
  int sendRecord(bool split);
  bool hasUnsentText() const { return recordLength_ > headerLength_; }

  // Receiver.
  int receive();
  // As receive, for a datagram read elsewhere (cut to DATAGRAM_MAX bytes): 0 or 1. While a
  // decoded datagram is pending it takes nothing and gives 1; receive appends the pending one.
  int acceptDatagram(const char *data, int length, const UdpAddress &from);
  const char *takeText(const char **colors, UdpAddress *from);
  bool hasPending() const { return pending_ != 0; }
  const char *takeClearRequest();

  void setRaw(bool flag) { raw_ = flag ? 1 : 0; }
  void setDuplex(bool flag) { duplex_ = flag ? 1 : 0; }
  void setReplyWaitMs(int ms) { replyWaitMs_ = ms; }
  void setMaxRecordSize(int size) { maxRecordSize_ = size; }
  int fallbackPortBase() const { return fallbackPortBase_; }
  // The port the socket is bound to; 0 when unknown.
  unsigned localPort() const;
  const char *record() const { return record_; }
  int recordLength() const { return recordLength_; }
  const UdpAddress &remoteAddress() const { return remoteAddress_; }

 private:
  void buildHeader();
  void clearRecord();
  void appendToRecord(const char *data, int length);
  int findSender(const UdpAddress &address, bool *known);
  void clearDatagram();
  // The n bytes in datagram_ decoded into text_ and colors_, pending; false when the datagram
  // was dropped as a broken record.
  bool decodeDatagram(int n);
  // The decoded datagram into the collected text, or the collected text finished first: 0 or 1.
  int collect();
  void decodeText(const char *data, int length, bool colored);

  char name_[NAME_SIZE] = {0};
  int32_t ownPort_ = 0;
  int32_t remotePort_ = 0;
  int32_t replyWaitMs_ = 1000;
  SocketHandle socket_ = NO_SOCKET;
  uint8_t multicast_ = 0;
  uint8_t raw_ = 0;
  uint8_t clearRequested_ = 0;
  uint8_t duplex_ = 0;
  uint8_t colorMode_ = 0;
  uint8_t copyRequested_ = 0;
  uint8_t continuation_ = 0;
  uint8_t textPending_ = 0;
  uint8_t recvColorMode_ = 0;
  uint8_t startColor_ = 0;
  uint8_t currentColor_ = ' ';
  uint8_t pending_ = 0;        // a decoded datagram waits to be appended
  uint8_t plainDatagram_ = 0;  // the decoded datagram was not a record
  uint8_t senderChanged_ = 0;
  UdpAddress remoteAddress_;
  UdpAddress senderAddress_;
  UdpAddress firstSenderAddress_;
  char headerBuffer_[1100] = {0};
  char headerLines_[10][100] = {};
  char record_[RECORD_SIZE] = {0};
  char datagram_[RECORD_SIZE] = {0};
  char text_[RECORD_SIZE] = {0};
  char colors_[RECORD_SIZE] = {0};
  char collectedText_[5096] = {0};
  char collectedColors_[5096] = {0};
  int32_t maxRecordSize_ = 1000;
  int32_t headerLineCount_ = 0;
  int32_t headerLength_ = 0;
  int32_t recordLength_ = 0;
  int32_t collectedLength_ = 0;
  int32_t pendingLength_ = 0;
  int32_t nextRequest_ = 1;
  int32_t currentRequest_ = 0;
  int32_t receivedRequest_ = 0;
  int32_t receivedRetry_ = 0;
  int32_t retryDigitPos_ = 0;
  int32_t lineFlagPos_ = 0;
  int32_t currentSender_ = 0;
  int32_t previousSender_ = -1;
  int32_t fallbackPortBase_ = -1;
  Sender senders_[MAX_SENDERS];
};

// The colour letter (d r R g G y Y b B m M c C w W) of a mask character.
char colorLetter(char c);
// Prints label : "text" with LF, CR and 0x1F shown as {LF}, {CR} and {COL}.
void dumpText(const char *label, const char *text);
int lastSocketError();
// "status=%d (NAME)" for the socket error codes that have a name, else "status=%d"; a negative
// code stands for the last socket error. In a static buffer.
const char *socketStatusText(int code);
