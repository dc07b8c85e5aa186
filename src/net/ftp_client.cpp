/*
 * Talks ftp over one control connection that login opens and logout closes. The server's greeting
 * decides between two modes: plain ftp opens a passive data connection for each listing or
 * download, while zft sends listings, file data and checksums through the control connection
 * itself. A download runs through openDownload, read and closeDownload, which share the count of
 * bytes left, the running MD5 and the expected checksum. Since replies and zft data share one
 * stream, each step has to consume exactly what belongs to it, or the next command reads leftovers
 * as its answer.
 */
#include "net/ftp_client.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/clock.h"
#include "base/file_utils.h"
#include "base/md5.h"
#include "base/messages.h"
#include "base/number_text.h"
#include "base/progress.h"
#include "base/text_utils.h"
#include "base/time_text.h"
#include "base/tool_settings.h"
#include "files/coi.h"
#include "files/coi_table.h"

uint8_t bulkMode = 0;

void setBulkMode(int flag) { bulkMode = flag ? 1 : 0; }

namespace {

constexpr const char *kPassword = "kqe485@";
// Sizes above this many millions of bytes are refused before anything is received.
constexpr int64_t kDownloadLimitMb = 500;
constexpr int kLineCopy = 290;
// The last word looked up by number is word 8, where a name may start; words after that belong to
// the name, so stopping at 15 loses nothing.
constexpr int kMaxFields = 15;

// The copy comes from malloc and is released with free; null when memory runs out.
char *ownedCopy(const char *text) {
  size_t n = strlen(text) + 1;
  char *copy = (char *)malloc(n);
  if (copy) memcpy(copy, text, n);
  return copy;
}

void addressText(uint32_t address, char *out, int size) {
  const uint8_t *b = (const uint8_t *)&address;
  snprintf(out, (size_t)size, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

int parsePassiveReply(const char *reply, char *host, int hostSize, unsigned *port) {
  const char *p = strchr(reply, '(');
  if (!p) return 12;
  int numbers[6] = {0};
  p++;
  for (int i = 0; i < 6 && p; i++) {
    numbers[i] = atoi(p);
    p = strchr(p, ',');
    if (p) p++;
  }
  snprintf(host, (size_t)hostSize, "%d.%d.%d.%d", numbers[0] & 255, numbers[1] & 255,
           numbers[2] & 255, numbers[3] & 255);
  *port = (unsigned)((numbers[4] & 255) * 256 + (numbers[5] & 255));
  return 0;
}

FtpClient::FtpClient(const char *key) : tcpcore(key) { reset(); }

FtpClient::~FtpClient() {
  // Only reported, not closed: logout has to run before the client is deleted, as closeClient in
  // the connection cache does.
  if (control_) printError("ftp: unclosed control connection, %p", (void *)control_);
  free(pasvReply_);
  free(downloadName_);
  delete digest_;
  pasvReply_ = downloadName_ = nullptr;
  digest_ = nullptr;
  reset();
}

// Overwrites the pointers without freeing or closing what they refer to, so the owner has to
// release them first, as the destructor does.
void FtpClient::reset() {
  control_ = dataConnection_ = nullptr;
  host_[0] = '\0';
  memset(replyBuffer_, 0, sizeof replyBuffer_);
  port_ = 21;
  path_ = nullptr;
  loggedIn_ = 0;
  zft_ = 0;
  zftVersion_ = 0;
  downloadName_ = nullptr;
  blockMode_ = 0;
  blockCount_ = 0;
  fileTime_ = fileSize_ = remaining_ = 0;
  memset(checksum_, 0, sizeof checksum_);
  digest_ = nullptr;
  pasvReply_ = nullptr;
}

int FtpClient::splitUrl(const char *url) {
  return splitNetAddress(url, "ftp://", host_, sizeof host_, &path_, &port_);
}

char *FtpClient::readLine() { return control_ ? control_->readLine(nullptr, 0) : nullptr; }

int FtpClient::sendLine(const char *text) { return control_ ? control_->sendLine(text) : 9; }

int FtpClient::readReply(char **text) {
  *text = nullptr;
  for (;;) {
    char *line = readLine();
    if (!line) return 0;
    *text = line;
    // A '-' in fourth place announces more lines: "230-Welcome" is read past, "230 Done" ends the
    // reply with 230. A line of three characters or fewer ends it too.
    if (strlen(line) <= 3 || line[3] != '-') return (int)atol(line);
  }
}

int FtpClient::login(const char *host, int port) {
  if (control_) {
    closeConnection(control_);
    control_ = nullptr;
  }
  loggedIn_ = 0;
  if (connect(host, (unsigned)port, &control_) != 0) {
    printError("ftp login failed: %s:%d", host, port);
    return 9;
  }
  char *text = nullptr;
  if (readReply(&text) == 0) {
    printError("ftp: wrong server hello: %s", text ? text : "");
    return 9;
  }
  // The version starts six characters on: ". zft 102" gives 102. Below 100 the text is not taken
  // as an announcement and the client stays with plain ftp.
  if (const char *info = strstr(text, ". zft ")) {
    long version = atol(info + 6);
    if (version < 100) {
      printOut("> unexpected zft info \"%s\"\n", info);
    } else {
      zft_ = 1;
      zftVersion_ = (int32_t)version;
      printOut("> server speaks zft %d. mget, mput enabled.\n", (int)version);
    }
  }
  char pass[40];
  snprintf(pass, sizeof pass, "PASS %s", kPassword);
  if (sendLine("USER anonymous") != 0 || !readLine() || sendLine(pass) != 0) return 9;
  if (readReply(&text) == 0) {
    printError("ftp: wrong login reply: %s", text ? text : "");
    return 9;
  }
  // Binary transfer; in ftp's default text type the server may convert line ends and so change the
  // file.
  if (sendLine("TYPE I") != 0 || !readLine()) return 9;
  // Set last, so that after a failure further up ensureLogin tries again, and login first closes
  // the control connection that was left half set up.
  loggedIn_ = 1;
  return 0;
}

int FtpClient::ensureLogin(const char *host, int port) {
  if (loggedIn_) return 0;
  return login(host, port);
}

int FtpClient::logout() {
  if (loggedIn_ || control_) {
    if (control_) closeConnection(control_);
    control_ = nullptr;
  }
  loggedIn_ = 0;
  return 0;
}

int FtpClient::openPassive(tcpcon **out) {
  *out = nullptr;
  if (sendLine("PASV") != 0) return 10;
  char *line = readLine();
  if (!line) return 11;
  free(pasvReply_);
  // Kept apart from the line just read, so pasvReply() can still show it after later replies.
  pasvReply_ = ownedCopy(line);
  char announced[32];
  unsigned dataPort = 0;
  if (parsePassiveReply(line, announced, sizeof announced, &dataPort) != 0) {
    printError("set passive failed: \"%s\"", line);
    return 12;
  }
  SocketHandle s = tcpWire.openStream();
  if (s == NO_SOCKET) {
    printError("set passive failed: cannot create socket");
    return 9;
  }
  // The data connection goes to the host of the control connection: a reply naming another
  // host would let the server aim this client at any address.
  uint32_t peer = 0;
  // sendLine succeeded above, so control_ is set here.
  if (tcpWire.peerAddress(control_->socket(), &peer) != 0) {
    tcpWire.close(s);
    printError("set passive failed: cannot get host %s", announced);
    return 9;
  }
  char peerText[32];
  addressText(peer, peerText, sizeof peerText);
  if (verbose() && strcmp(peerText, announced) != 0)
    printNote("passive reply names %s, connecting to %s\n", announced, peerText);
  {
    TransferScope scope("connect ftp");
    if (tcpWire.connect(s, peer, dataPort) != 0) {
      tcpWire.close(s);
      printError("set passive failed: cannot establish connection to %s", peerText);
      return 9;
    }
  }
  if (verbose()) printOut("< connected to %s:%u\n", peerText, dataPort);
  // Until this point a failure closes the bare socket; from here on it is closed through the
  // tcpcon.
  tcpcon *c = new tcpcon(s, this, TAG_PASSIVE);
  if (addConnection(c) != 0) {
    // A connection that was not registered is not known to closeConnection, so it is closed and
    // deleted by hand.
    c->close();
    delete c;
    return 9;
  }
  *out = c;
  return 0;
}

namespace {

// A listed name is one name inside the listed folder. With a slash or backslash, as "." or "..",
// or with a drive in front it would be fetched as another path on the server (a backslash would
// become a slash on the way).
bool isPlainListedName(const char *name) {
  if (strchr(name, '/') || strchr(name, '\\')) return false;
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  bool letter = (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z');
  return !(letter && name[1] == ':');
}

}  // namespace

// Takes the words of the line by position: 0 is the mode, 4 the size, then comes the time as one
// or three words, then the name. Lines that do not fit are left out with a message, and the
// listing goes on.
void FtpClient::addListingLine(const char *line, CoiTable *table, const char *base) {
  char copy[kLineCopy];
  copyBounded(copy, line, sizeof copy);
  char *fields[kMaxFields];
  int count = 0;
  char *p = copy;
  while (*p && count < kMaxFields) {
    while (*p && isBlank(*p)) p++;
    if (!*p) break;
    fields[count++] = p;
    while (*p && !isBlank(*p)) p++;
  }
  // The name runs to the line end, so the words are cut apart in a second copy.
  char cut[kLineCopy];
  memcpy(cut, copy, sizeof cut);
  char *words[kMaxFields];
  for (int i = 0; i < count; i++) {
    // The same offset in the second copy: a word starting at copy + 11 is cut at cut + 11, while
    // fields keeps pointing into the uncut line.
    char *f = cut + (fields[i] - copy);
    char *e = f;
    while (*e && !isBlank(*e)) e++;
    *e = '\0';
    words[i] = f;
  }
  if (count == 0) return;
  const char *mode = words[0];
  bool folder = mode[0] == 'd';
  // An eleventh mode character tells text from binary: "-rw-r--r--b" has 'b' at index 10. With any
  // other character, or none, the entry's binary flag is not touched.
  int kind = strlen(mode) > 10 ? mode[10] : 0;
  char timeText[80];
  int nameField;
  // A digit at the start of word 5 means the time is a single word and the name is word 6.
  // Otherwise the time is three words such as "Jan 05 12:30", words 5 to 7, and the name is word
  // 8.
  if (count >= 6 && words[5][0] >= '0' && words[5][0] <= '9') {
    if (count < 7) {
      printWarning("wrong format: %s - skipping\n", line);
      return;
    }
    nameField = 6;
    copyBounded(timeText, words[5], sizeof timeText);
  } else {
    if (count < 9) {
      printWarning("wrong format: %s - skipping\n", line);
      return;
    }
    nameField = 8;
    snprintf(timeText, sizeof timeText, "%s %s %s", words[5], words[6], words[7]);
  }
  // Points into the uncut copy, so a name with blanks such as "my file.txt" stays whole.
  const char *name = fields[nameField];
  int64_t size = parseDec64(words[4]);
  int64_t time = 0;
  // A time that cannot be read becomes 0; the entry is still listed.
  if (parseDateTime(timeText, &time) != 0) time = 0;
  // Files that are empty or have no readable size are left out; a folder passes whatever its size
  // says.
  if (!folder && size < 1) {
    printOut("] skip, size=%s: %s\n", words[4], name);
    return;
  }
  if (!isPlainListedName(name)) {
    printNote("ftp: \"%s\" left out, the name is no plain file name\n", name);
    return;
  }
  size_t baseLength = strlen(base);
  const char *slash = baseLength && base[baseLength - 1] != '/' ? "/" : "";
  char address[ENTRY_MAX + 1];
  snprintf(address, sizeof address, "%.*s%s%s%s", (int)baseLength, base, slash, name, "");
  toForwardSlashes(address);
  Coi entry(address, base);
  FsFindRecord record;
  record.size = size;
  record.attributes = folder ? static_cast<uint32_t>(FS_ATTR_DIRECTORY) : 0;
  entry.setFromFindData(record);
  entry.setTimes(time, 0);
  if (kind == 'b') entry.setBinary(true);
  if (kind == 't') entry.setBinary(false);
  table->insertCopy(&entry, -1);
}

int FtpClient::list(const char *path, CoiTable **table, const char *base) {
  if (!path) return 9;
  if (!*path) path = ".";
  if (!base) base = "";
  tcpcon *data = nullptr;
  if (zft_) {
    // In zft mode the listing comes back on the control connection, so data is the same object and
    // must not be closed at the end.
    if (!control_ || control_->sendFormat("SLST %s\r\n", path) != 0) return 9;
    data = control_;
  } else {
    // The data connection has to exist before LIST is sent, as the server delivers the listing
    // over it.
    int rc = openPassive(&data);
    if (rc != 0) {
      printError("set passive failed, %d", rc);
      return 9;
    }
    if (control_->sendFormat("LIST %s\r\n", path) != 0) {
      closeConnection(data);
      return 9;
    }
  }
  int rc = 0;
  bool finalSeen = false;
  char *line = readLine();
  if (!line) {
    printError("ftp list failed: %s", path);
    rc = 9;
  } else if (strncmp(line, "150 ", 4) != 0 && strncmp(line, "125 ", 4) != 0) {
    // 125: the server already had the passive data connection open; the listing follows too.
    printError("ftp error: %s", line);
    rc = 9;
  }
  // Made even when rc is already 9, so a caller can find an empty table next to the error.
  if (!*table) *table = new CoiTable();
  while (rc == 0) {
    if (zft_) {
      line = readLine();
      if (!line) {
        printError("ftp list error: %s", path);
        rc = 9;
        break;
      }
      if (!strncmp(line, "226 ", 4)) {
        finalSeen = true;
        break;
      }
      addListingLine(line, *table, base);
      continue;
    }
    tcpcon *ready = nullptr;
    // The data connection is asked first, so waiting listing lines are taken before the control
    // connection is looked at. A null line from it ends the listing, and the final reply is then
    // read after the loop.
    int s = select(&ready, data);
    if (s == 0 && ready == data) {
      line = data->readLine(nullptr, 0);
      if (!line) break;
      addListingLine(line, *table, base);
      continue;
    }
    s = select(&ready, control_);
    if (s == 9) {
      printError("ftp list failed: %d", s);
      rc = 9;
      break;
    }
    if (s == 1) {
      // Neither connection has anything to read yet; waiting half a second keeps the loop from
      // spinning.
      sleepMs(500);
      continue;
    }
    line = readLine();
    if (!line) {
      printError("ftp list error: %s", path);
      rc = 9;
      break;
    }
    if (!strncmp(line, "226 ", 4)) {
      finalSeen = true;
      // The final reply can overtake the last listing lines on the other connection.
      while ((line = data->readLine(nullptr, 0))) addListingLine(line, *table, base);
      break;
    }
    printNote("%s", line);
  }
  if (data && data != control_) closeConnection(data);
  // Takes the final reply off the control connection, where the next command would mistake it for
  // its own answer. When the loop has already seen the 226, another read would wait for a line
  // that is not due.
  if (rc == 0 && !finalSeen && !readLine()) rc = 9;
  return rc;
}

void FtpClient::resetDownload() {
  free(downloadName_);
  downloadName_ = nullptr;
  delete digest_;
  digest_ = nullptr;
  blockCount_ = 0;
  fileTime_ = fileSize_ = remaining_ = 0;
}

int FtpClient::openDownload(const char *path, const char *mode) {
  if (strcmp(mode, "rb") != 0) {
    printError("cannot open ftp file, only read supported: %s", path);
    return 9;
  }
  if (!control_) return 10;
  if (!zft_) {
    if (dataConnection_) {
      closeConnection(dataConnection_);
      dataConnection_ = nullptr;
    }
    if (openPassive(&dataConnection_) != 0) return 10;
    char command[400];
    snprintf(command, sizeof command, "RETR %s", path);
    // Only the opening reply is read here; the one that ends the transfer is left for
    // closeDownload.
    if (sendLine(command) != 0 || !readLine()) {
      closeConnection(dataConnection_);
      dataConnection_ = nullptr;
      return 10;
    }
    if (verbose()) {
      printOut("< %s   \r", path);
      fflush(stdout);
    }
    return 0;
  }
  char command[400];
  snprintf(command, sizeof command, "%s %s", bulkMode ? "SGET" : "SOPEN", path);
  // readReplySkip leaves the reply in replyBuffer_, where the next line looks for the 200.
  if (sendLine(command) != 0 || readReplySkip(control_) != 0) return 10;
  if (strncmp(replyBuffer_, "200", 3) != 0) return 9;
  uint32_t metaLength = 0;
  // This length is sent lowest byte first, while the 64-bit values inside the block come highest
  // byte first.
  if (readInt32(control_, "metalen", &metaLength) != 0) return 9;
  // Size, then time and flags from version 102 on, or the checksum before it.
  const uint32_t needed = 8 + 16;
  // The upper bound keeps the block within meta; the lower one covers the 24 bytes parsed below in
  // either version.
  if (metaLength > META_MAX || metaLength < needed) {
    printError("unsupported ZFT protocol version\n");
    return 9;
  }
  uint8_t meta[META_MAX];
  if (control_->receive((char *)meta, (int)metaLength) != (int)metaLength) return 9;
  int offset = 0;
  uint64_t size = parseInt64(meta, &offset);
  // Compared unsigned, so a size with the top bit set is refused here instead of turning negative
  // in the cast below.
  if (kDownloadLimitMb > 0 && size > (uint64_t)kDownloadLimitMb * 1000000) {
    printError("illegal length received, %s\n", numToDecText64((int64_t)size, 1, nullptr));
    return 9;
  }
  // Comes before the new values are stored because it zeroes the time, the size and the bytes
  // left.
  resetDownload();
  if (zftVersion_ >= 102) {
    fileTime_ = (int64_t)parseInt64(meta, &offset);
    // The flags are parsed and dropped. From version 102 on the checksum follows the file data and
    // read() collects it.
    parseInt64(meta, &offset);
  } else {
    memcpy(checksum_, meta + offset, 16);
  }
  downloadName_ = ownedCopy(path);
  digest_ = new ZMTMD5();
  fileSize_ = remaining_ = (int64_t)size;
  // Fixes the mode for this download, so a later setBulkMode does not change the protocol halfway.
  blockMode_ = bulkMode ? 0 : 1;
  blockCount_ = 0;
  return 0;
}

int FtpClient::readReplySkip(tcpcon *connection) {
  if (!connection->readLine(replyBuffer_, REPLY_READ)) return 9;
  // "SKIP 120" means that 120 bytes to be thrown away come before the real reply. They go into
  // replyBuffer_, which the reply then overwrites, so a count above the buffer's read limit is
  // refused.
  if (!strncmp(replyBuffer_, "SKIP ", 5)) {
    long n = atol(replyBuffer_ + 5);
    if (n > REPLY_READ) return 9;
    if (n > 0 && connection->receive(replyBuffer_, (int)n) != (int)n) return 9;
    if (!connection->readLine(replyBuffer_, REPLY_READ)) return 9;
  }
  return 0;
}

int FtpClient::read(char *buffer, int size) {
  if (!zft_) {
    if (!dataConnection_) {
      printError("ftp: cannot read, no download open");
      return 0;
    }
    return dataConnection_->receive(buffer, size);
  }
  // The file shares the control connection with the replies; reading past its end would swallow
  // the bytes that follow it.
  if (size > remaining_) size = (int)remaining_;
  if (size <= 0) return size;
  blockCount_++;
  if (blockMode_ && zftVersion_ >= 102) {
    // The first request asks for one buffer, the second for the rest; fast mode asks for
    // everything at once. For 10000 bytes in full reads of 4096 the requests are 4096 and 5904,
    // and the third read sends none.
    int limit = fastMode() ? 1 : 2;
    if (blockCount_ <= limit) {
      int64_t request = blockCount_ == limit ? remaining_ : size;
      if (control_->sendFormat("SREAD %s\n", numToDecText64(request, 1, nullptr)) != 0) {
        printError("failed to send block request");
        return 0;
      }
    }
  }
  int n = control_->receive(buffer, size);
  if (n <= 0) return n;
  if (digest_) digest_->update(buffer, (size_t)n);
  remaining_ -= n;
  // The checksum directly follows the last data byte. Block mode has to ask for it, bulk mode gets
  // it unasked; either way it is taken here, before closeDownload compares.
  if (remaining_ == 0 && zftVersion_ >= 102) {
    if (blockMode_ && control_->sendLine("SSUM\n") != 0) {
      printError("failed to request checksum");
      return 0;
    }
    if (control_->receive((char *)checksum_, 16) != 16) {
      printError("failed to receive checksum");
      return 0;
    }
  }
  return n;
}

int FtpClient::closeDownload() {
  if (!zft_) {
    if (!dataConnection_) {
      printError("ftp: cannot close, no download open");
      return 0;
    }
    closeConnection(dataConnection_);
    dataConnection_ = nullptr;
    // The reply that ends the transfer, read so that it does not answer the next command.
    char *line = readLine();
    if (!line || strncmp(line, "226 ", 4) != 0)
      printError("ftp: unexpected reply after download: %s", line ? line : "");
    return 0;
  }
  if (!control_) return 9;
  // Before version 102 the unread rest of the file is still due on the control connection and has
  // to be read away before the next reply.
  bool drain = zftVersion_ < 102;
  if (zftVersion_ >= 102) {
    if (!blockMode_ && remaining_ > 0) {
      printWarning("bulk transfer but %d remaining for: %s\n", (int)remaining_,
                   downloadName_ ? downloadName_ : "");
      drain = true;
    }
  }
  if (drain) {
    // Draining through read() keeps the MD5 and the count of bytes left in step, so a fully
    // drained file can still be checked.
    while (remaining_ > 0 && read(replyBuffer_, REPLY_READ) > 0) {
    }
  }
  if (zftVersion_ >= 102) {
    if (blockMode_ && control_->sendLine("SCLOSE\n") != 0) {
      printError("failed to send close");
      return 9;
    }
    control_->receiveSome(replyBuffer_, 290);
  }
  // Only a file received to its last byte can be judged; after a partial one no verdict is sent.
  if (remaining_ == 0 && digest_) {
    uint8_t result[16];
    memcpy(result, digest_->digest(), sizeof result);
    // Deleted before the verdict goes out, so a second close does not send another one.
    delete digest_;
    digest_ = nullptr;
    if (memcmp(result, checksum_, 16) != 0) {
      control_->sendRaw("EE\n\n", 4);
      printError("md5 mismatch - transfered file corrupted (size=%d)\n", (int)fileSize_);
      return 9;
    }
    int sent = control_->sendRaw("OK\n\n", 4);
    if (sent < 4) printError("failed to send reply, %d\n", sent);
  }
  return 0;
}

// Lowest byte first, whatever the machine's own order: bytes 24, 0, 0, 0 give 24. On a short read
// the value is left untouched.
int FtpClient::readInt32(tcpcon *connection, const char *field, uint32_t *value) {
  uint8_t b[4];
  if (connection->receive((char *)b, 4) != 4) {
    printError("failed to read %s\n", field);
    return 9;
  }
  *value = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
  return 0;
}

int FtpClient::sendInt32(tcpcon *connection, const char *field, uint32_t value) {
  uint8_t b[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16),
                  (uint8_t)(value >> 24)};
  if (connection->sendRaw((const char *)b, 4) != 4) {
    printError("failed to send %s\n", field);
    return 9;
  }
  return 0;
}

int FtpClient::readInt64(tcpcon *connection, uint64_t *value) {
  uint8_t b[8];
  if (connection->receive((char *)b, 8) != 8) return 9;
  int offset = 0;
  *value = parseInt64(b, &offset);
  return 0;
}

int FtpClient::sendInt64(tcpcon *connection, const char *field, uint64_t value) {
  uint8_t b[8];
  // Highest byte first, as parseInt64 expects: for i = 0 the shift is 56, for i = 7 it is 0, so
  // 258 ends in the bytes 1 and 2.
  for (int i = 0; i < 8; i++) b[i] = (uint8_t)(value >> (56 - 8 * i));
  if (connection->sendRaw((const char *)b, 8) != 8) {
    printError("failed to send %s\n", field);
    return 9;
  }
  return 0;
}

// Moves the offset on by 8, so that calls in a row read neighbouring values; the caller makes sure
// that 8 bytes are there.
uint64_t FtpClient::parseInt64(const uint8_t *buffer, int *offset) {
  uint64_t value = 0;
  for (int i = 0; i < 8; i++) value = value << 8 | buffer[*offset + i];
  *offset += 8;
  return value;
}
