#pragma once
// The http client of one host and port: probe (HEAD, redirects), streamed GET, whole download.
#include <cstdint>

#include "base/key_map.h"
#include "net/tcp_core.h"

class Coi;

// Every address the http client was redirected to or listed, for the run.
extern KeyMap seenUrls;

class HttpClient : public tcpcore {
 public:
  enum { HOST_SIZE = 300, HEADER_SIZE = 200, URL_SIZE = 300, MAX_REQUESTS = 6 };

  explicit HttpClient(const char *key);
  ~HttpClient();

  void reset();
  // Splits an http:// address into host, port (only when it names one) and path; 0 or 9.
  int splitUrl(const char *url);
  const char *host() const { return host_; }
  const char *path() const { return path_ ? path_ : ""; }
  int port() const { return port_; }
  // The link resolved against the base address into resolvedUrl(); 0 or 9.
  int resolveLink(const char *base, const char *link);
  const char *resolvedUrl() const { return resolvedUrl_; }

  // Connects to the host (or the proxy) of the last split address; 0 or 9.
  int connect();
  // The request text for method, path, host and port (with the proxy's form when one is set);
  // its length, cut to the size.
  int formatRequest(char *out, int size, const char *method, const char *path, const char *host,
                    int port) const;
  int sendRequest(const char *method, const char *path, const char *host, int port);
  // Reads the answer's head into the Coi (header map, size, time, kinds); 0 or 9.
  int readHead(int *status, const char *url, Coi *coi);
  // HEAD (or GET) exchange for the address, storing what the response tells into the Coi; the
  // connection is closed at the end. 0 or 9.
  int open(const char *url, Coi *coi, const char *purpose);
  // GET with the head read; the connection stays open for readBody. 0 or 9.
  int openGet(const char *url, Coi *coi);
  // Body bytes of the open answer, chunked or not; 0 at the end or on error.
  int readBody(char *buffer, int size);
  // The bytes of the current plain body that never came: the connection ended before its
  // Content-Length was reached. 0 otherwise.
  int64_t bodyMissing() const { return bodyMissing_; }
  int readRaw(char *buffer, int size);
  // The whole answer body of a GET into a new buffer (a zero byte behind it); 0 or 9.
  int download(const char *url, int64_t maximum, char **buffer, int64_t *size);
  void closeConnection();
  void clearChunks() { chunkHeld_ = 0; }
  char *readLine();
  int sendLine(const char *text);

  bool chunked() const { return chunked_ != 0; }
  int chunkCapacity() const { return chunkCapacity_; }
  bool usesGet() const { return useGet_ != 0; }
  bool hasFailedConnect() const { return connectFailed_ != 0; }
  tcpcon *connection() const { return connection_; }

 private:
  // Copies the address (URL_SIZE bytes) and connects to its host; 0, or 9 after the message. A
  // failure marks the client when asked.
  int start(const char *url, char *address, bool markFailure);
  // Reconnects to the current host after a redirect or the switch to GET; 0 or 9.
  int reconnect();
  // The exchange of open (probe: HEAD until the switch to GET) and openGet; the connection is
  // left as it is.
  int exchange(const char *url, Coi *coi, bool probe);
  int followRedirect(int status, char *address, int addressSize, Coi *coi);
  // The size of a chunk from its size line into *chunk: false (after the message) when the line
  // is not a hex size within the limit.
  static bool chunkSize(const char *line, int64_t limit, int64_t *chunk);
  void storeHeader(Coi *coi);

  int32_t port_ = 80;
  tcpcon *connection_ = nullptr;
  char host_[HOST_SIZE] = {0};
  char *path_ = nullptr;
  char headerName_[HEADER_SIZE] = {0};
  char *headerValue_ = nullptr;
  char resolvedUrl_[URL_SIZE] = {0};
  char *pendingText_ = nullptr;
  uint8_t chunked_ = 0;
  uint8_t chunkEnd_ = 0;  // the chunked body ended (or broke): later reads give nothing
  int64_t bodyLeft_ = -1;  // bytes of a plain body still due by its Content-Length; -1 unknown
  int64_t bodyMissing_ = 0;  // bytes of it that never came
  char *chunkBuffer_ = nullptr;
  int32_t chunkCapacity_ = 0;
  int32_t chunkHeld_ = 0;
  uint8_t tryHead_ = 1;
  uint8_t useGet_ = 0;
  uint8_t connectFailed_ = 0;
};
