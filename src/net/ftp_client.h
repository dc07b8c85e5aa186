#pragma once
// The ftp client of one host and port: anonymous login, folder listings over passive data
// connections, RETR downloads, and the zft extension (listings and data on the control
// connection, a meta block, block requests and an MD5 verdict) when the server announces it.
#include <cstdint>

#include "net/tcp_core.h"

class CoiTable;
class ZMTMD5;

// The zft downloads ask for the whole file at once ("SGET") instead of blocks ("SOPEN").
extern uint8_t bulkMode;
void setBulkMode(int flag);

// The host text and port of a PASV reply: 0, or 12 when it has no '('. Missing numbers are 0.
int parsePassiveReply(const char *reply, char *host, int hostSize, unsigned *port);

class FtpClient : public tcpcore {
 public:
  enum { HOST_SIZE = 300, REPLY_SIZE = 1000, REPLY_READ = 900, META_MAX = 512, ENTRY_MAX = 499 };

  explicit FtpClient(const char *key);
  ~FtpClient();

  void reset();
  // Splits an ftp:// address into host, port (only when it names one) and path; 0 or 9.
  int splitUrl(const char *url);
  const char *host() const { return host_; }
  const char *path() const { return path_ ? path_ : ""; }
  int port() const { return port_; }

  char *readLine();
  int sendLine(const char *text);
  // A reply of one or more lines; its code (0 when the connection ended), the last line in *text.
  int readReply(char **text);

  int login(const char *host, int port);
  int ensureLogin(const char *host, int port);
  int logout();
  // The passive data connection: 0, 9, or 10 to 12 when the control connection failed.
  int openPassive(tcpcon **out);
  // The listing of the path appended to *table (a new table when it is null); 0 or 9.
  int list(const char *path, CoiTable **table, const char *base);
  // One listing line parsed into the table under the base address (skipped lines add nothing).
  static void addListingLine(const char *line, CoiTable *table, const char *base);

  // 0, 9, or 10 when the control connection failed.
  int openDownload(const char *path, const char *mode);
  int read(char *buffer, int size);
  // 0, or 9 when a zft download failed its checksum.
  int closeDownload();
  int readReplySkip(tcpcon *connection);

  static int readInt32(tcpcon *connection, const char *field, uint32_t *value);
  static int sendInt32(tcpcon *connection, const char *field, uint32_t value);
  static int readInt64(tcpcon *connection, uint64_t *value);
  static int sendInt64(tcpcon *connection, const char *field, uint64_t value);
  static uint64_t parseInt64(const uint8_t *buffer, int *offset);

  bool loggedIn() const { return loggedIn_ != 0; }
  bool zft() const { return zft_ != 0; }
  int zftVersion() const { return zftVersion_; }
  bool blockMode() const { return blockMode_ != 0; }
  int64_t fileTime() const { return fileTime_; }
  int64_t fileSize() const { return fileSize_; }
  int64_t remaining() const { return remaining_; }
  const char *pasvReply() const { return pasvReply_; }
  tcpcon *control() const { return control_; }

 private:
  void resetDownload();

  tcpcon *control_ = nullptr;
  tcpcon *dataConnection_ = nullptr;
  char host_[HOST_SIZE] = {0};
  char replyBuffer_[REPLY_SIZE] = {0};
  int32_t port_ = 21;
  char *path_ = nullptr;
  uint8_t loggedIn_ = 0;
  uint8_t zft_ = 0;
  int32_t zftVersion_ = 0;
  char *downloadName_ = nullptr;
  uint8_t blockMode_ = 0;
  int32_t blockCount_ = 0;
  int64_t fileTime_ = 0;
  int64_t fileSize_ = 0;
  int64_t remaining_ = 0;
  uint8_t checksum_[16] = {0};
  ZMTMD5 *digest_ = nullptr;
  char *pasvReply_ = nullptr;
};
