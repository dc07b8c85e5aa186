/*
 * Fetches http objects directly or through a proxy. open probes an address and closes its
 * connection again, openGet leaves the connection open so that readBody can hand out the body in
 * pieces, and download loads a whole body into memory. open and openGet share exchange, which
 * follows redirects. readHead has to run before a body is read: it sets whether the body is
 * chunked, how many bytes were announced, and any text that arrived without a head. Requests ask
 * the peer to close afterwards, so each further request needs a new connection.
 */
#include "net/http_client.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/key_map.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/text_match.h"
#include "base/text_utils.h"
#include "base/time_text.h"
#include "base/user_break.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/proxy.h"

// Used as a set here: followRedirect enters each redirect target without a value.
KeyMap seenUrls;

namespace {

// The header map of the Coi being read, made on first use; null when memory runs out.
StringMap *headerMapOf(Coi *coi) {
  CoiOpenState *os = coi->openState();
  if (!os->headerMap) os->headerMap = new (std::nothrow) StringMap();
  return os->headerMap;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A chunk's buffer starts at most this large and grows as its bytes arrive, so a size line that
// declares more than the peer sends costs no more than what really came.
constexpr int64_t kFirstChunkBuffer = 1 << 16;
// The held bytes of a chunk are counted in 32 bits.
constexpr int64_t kChunkMax = 0x7fff0000;

}  // namespace

HttpClient::HttpClient(const char *key) : tcpcore(key) { reset(); }

HttpClient::~HttpClient() {
  free(chunkBuffer_);
  free(pendingText_);
  // Only reported; closeConnection has to run before the client is deleted.
  if (connection_) printError("http: unclosed connection, %p", (void *)connection_);
  reset();
}

// Drops the pointers without freeing them, so the buffers and the connection have to be released
// before.
void HttpClient::reset() {
  port_ = 80;
  connection_ = nullptr;
  host_[0] = '\0';
  path_ = nullptr;
  headerName_[0] = '\0';
  headerValue_ = nullptr;
  resolvedUrl_[0] = '\0';
  pendingText_ = nullptr;
  chunked_ = 0;
  chunkEnd_ = 0;
  // -1 means that no length was announced, as opposed to 0, where the body is at its end.
  bodyLeft_ = -1;
  bodyMissing_ = 0;
  chunkBuffer_ = nullptr;
  chunkCapacity_ = 0;
  chunkHeld_ = 0;
  tryHead_ = 1;
  useGet_ = 0;
  connectFailed_ = 0;
}

int HttpClient::splitUrl(const char *url) {
  return splitNetAddress(url, "http://", host_, sizeof host_, &path_, &port_);
}

int HttpClient::resolveLink(const char *base, const char *link) {
  copyBounded(resolvedUrl_, base, 290);
  char *last = strrchr(resolvedUrl_, '/');
  if (!last) return 9;
  // Only links relative to the base are resolved here. An absolute one gives 9, so the caller has
  // to handle it first.
  if (beginsWith(link, "http://") || beginsWith(link, "https://")) return 9;
  // The start of the path: "../" never climbs above the host.
  size_t floor = 0;
  if (beginsWith(resolvedUrl_, "http://")) {
    if (const char *slash = strchr(resolvedUrl_ + 7, '/')) floor = (size_t)(slash + 1 - resolvedUrl_);
  }
  size_t position;
  if (link[0] == '/') {
    link++;
    if (!beginsWith(resolvedUrl_, "http://")) return 9;
    const char *slash = strchr(resolvedUrl_ + 7, '/');
    if (!slash) return 9;
    position = (size_t)(slash + 1 - resolvedUrl_);
  } else {
    position = (size_t)(last + 1 - resolvedUrl_);
    while (!strncmp(link, "../", 3)) {
      link += 3;
      size_t k = position >= 2 ? position - 2 : 0;
      while (k > 0 && resolvedUrl_[k] != '/') k--;
      position = resolvedUrl_[k] == '/' ? k + 1 : 0;
      if (position < floor) position = floor;
    }
  }
  // Checked before anything is written, so on overflow the base copy is still whole; the
  // terminator comes on top of the 290.
  if (position + strlen(link) > 290) {
    printError("url overflow: %.100s", link);
    return 9;
  }
  resolvedUrl_[position] = '\0';
  memcpy(resolvedUrl_ + position, link, strlen(link) + 1);
  return 0;
}

int HttpClient::connect() {
  if (proxyPort < 0) {
    printError("internal, wrong http initial state\n");
    return 9;
  }
  // The pointer is about to be overwritten, so a connection still open has to be closed now.
  if (connection_) closeConnection();
  // With a proxy set the socket goes to the proxy, and formatRequest puts the real host into the
  // request line.
  if (proxyHost[0]) return tcpcore::connect(proxyHost, (unsigned)proxyPort, &connection_);
  return tcpcore::connect(host_, (unsigned)port_, &connection_);
}

// A proxy needs the full address in the request line, a direct server only the path. The path
// comes without its leading slash, which the format adds. Port 80 is left out as the default,
// while 8080 gives "Host: h:8080".
int HttpClient::formatRequest(char *out, int size, const char *method, const char *path,
                              const char *host, int port) const {
  char portText[20] = "";
  if (port != 80) snprintf(portText, sizeof portText, ":%u", (unsigned)port);
  int n;
  if (proxyHost[0])
    n = snprintf(out, (size_t)size,
                 "%s http://%s%s/%s HTTP/1.1\r\nHost: %s%s\r\nUser-Agent: %s\r\n"
                 "Accept: text/html;q=0.9,*/*;q=0.8\r\nAccept-Language: en-us,en;q=0.8\r\n"
                 "Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7\r\nProxy-Connection: close\r\n\r\n",
                 method, host, portText, path, host, portText, toolBanner());
  else
    n = snprintf(out, (size_t)size,
                 "%s /%s HTTP/1.1\r\nHost: %s%s\r\nUser-Agent: %s\r\n"
                 "Accept: text/html;q=0.9,*/*;q=0.8\r\nAccept-Language: en-us,en;q=0.8\r\n"
                 "Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7\r\nConnection: close\r\n\r\n",
                 method, path, host, portText, toolBanner());
  // snprintf returns the length the text would have had, so a cut request is counted as what was
  // stored: 120 characters into 100 bytes give 99.
  if (n < 0) return 0;
  return n < size ? n : size - 1;
}

int HttpClient::sendRequest(const char *method, const char *path, const char *host, int port) {
  if (!connection_) {
    printError("int. #175296 missing connection");
    return 9;
  }
  char request[tcpcon::SEND_MAX + 1];
  formatRequest(request, sizeof request, method, path, host, port);
  // Sent through "%s" because an address may contain '%', which must not be read as a format.
  return connection_->sendFormat("%s", request);
}

// Expects headerName_ in lower case, as readHead leaves it. A few headers are kept in the map,
// where exchange and followRedirect look up the type and location; others only change the Coi or
// the body state.
void HttpClient::storeHeader(Coi *coi) {
  StringMap *map = headerMapOf(coi);
  const char *name = headerName_;
  const char *value = headerValue_ ? headerValue_ : "";
  bool stored = !strcmp(name, "location") || !strcmp(name, "content-type") ||
                !strcmp(name, "content-length") || !strcmp(name, "date") ||
                !strcmp(name, "last-modified");
  if (stored && map) map->put(name, value);
  if (!strcmp(name, "content-type")) {
    if (beginsWith(value, "text/")) {
      coi->setBinary(false);
    } else if ((beginsWith(value, "application/") && strstr(value, "zip")) ||
               beginsWith(value, "application/x-tar") ||
               beginsWith(value, "application/x-compressed")) {
      // Types such as "application/x-gzip" count as archives because they contain "zip"; other
      // types that are not text are only marked binary.
      coi->setBinary(true);
      coi->setArchive(true);
    } else {
      coi->setBinary(true);
    }
  } else if (!strcmp(name, "content-length")) {
    char *end = nullptr;
    int64_t size = strtoll(value, &end, 10);
    coi->setSize(size);
    setTransferSize(size);
    // A value without digits leaves end at its start and counts as unknown, so the body then runs
    // until the connection ends. A real 0 means an empty body.
    bodyLeft_ = end != value && size >= 0 ? size : -1;
  } else if (!strcmp(name, "date") || !strcmp(name, "last-modified")) {
    const char *blank = strchr(value, ' ');
    if (!blank || !blank[1]) return;
    // Skips the weekday. The rest must look like "DD Mon YYYY HH:MM:SS", whose colons stand at 14
    // and 17 and which is 20 characters long; any other form leaves the times alone. When both
    // date headers come, the later one wins.
    const char *when = blank + 1;
    int64_t time = 0;
    if (strlen(when) >= 20 && when[14] == ':' && when[17] == ':' && parseDateTime(when, &time) == 0)
      coi->setTimes(time, time);
  } else if (!strcmp(name, "transfer-encoding")) {
    if (equalsNoCase(value, "chunked")) chunked_ = 1;
  }
}

// A status of 0 with result 0 means that the peer sent nothing, or a body without a head. The body
// state is cleared first, as one client reads several answers in a row.
int HttpClient::readHead(int *status, const char *url, Coi *coi) {
  *status = 0;
  if (!connection_) {
    printError("int. #175293 missing connection");
    return 9;
  }
  StringMap *map = headerMapOf(coi);
  if (!map) {
    printError("out of memory, cannot read headers");
    return 9;
  }
  chunked_ = 0;
  chunkEnd_ = 0;
  bodyLeft_ = -1;
  bodyMissing_ = 0;
  char *line = connection_->readLine(nullptr, 0);
  if (!line) return 0;
  const char *p = line;
  while (isBlank(*p)) p++;
  if (*p == '<') {
    // No head at all: the line is the start of the body.
    free(pendingText_);
    size_t n = strlen(line) + 1;
    pendingText_ = (char *)malloc(n);
    if (pendingText_) memcpy(pendingText_, line, n);
    return 0;
  }
  // "HTTP/1.1 200 OK": the status is the number after the first blanks, here 200.
  p = line;
  while (*p && *p != ' ') p++;
  while (*p == ' ') p++;
  *status = (int)atol(p);
  char code[24];
  snprintf(code, sizeof code, "%d", *status);
  map->put("webrc", code);
  // From 400 on the call ends here, with the remaining header lines unread; the status is already
  // in the map under "webrc".
  if (*status >= 400) {
    printError("%.40s: %s", line, url);
    return 9;
  }
  while ((line = connection_->readLine(nullptr, 0)) && line[0]) {
    if (!strchr(line, ':')) {
      printError("wrong http header on object: %s", url);
      printNote("header line is: %s\n", line);
      return 9;
    }
    // headerName_ holds the whole line, cut if long, and headerValue_ points into it, so both last
    // only until the next header line.
    copyBounded(headerName_, line, 190);
    char *colon = strchr(headerName_, ':');
    if (colon) {
      *colon = '\0';
      headerValue_ = colon + 1;
      while (*headerValue_ == ' ') headerValue_++;
    } else {
      // The cut can lose a colon that lies far back; the value is then the empty text at the
      // terminator.
      headerValue_ = headerName_ + strlen(headerName_);
    }
    // Header names may come in any case, and storeHeader compares them exactly.
    for (char *c = headerName_; *c; c++) *c = (char)tolower((unsigned char)*c);
    storeHeader(coi);
  }
  return 0;
}

int HttpClient::reconnect() {
  closeConnection();
  if (connect() != 0) {
    printError("http reconnect failed: %s:%d", host_, (int)port_);
    return 9;
  }
  return 0;
}

// Follows the redirect of the last answer: the Coi and the address take the new name, and the
// connection goes to its host. 0, or 9 after a message.
int HttpClient::followRedirect(int status, char *address, int addressSize, Coi *coi) {
  StringMap *map = headerMapOf(coi);
  const char *location = map ? map->get("location", nullptr) : nullptr;
  if (!location) {
    printError("rc %d but no Location on %s", status, path());
    return 9;
  }
  char next[URL_SIZE];
  // An "https:" target does not match "http:" and lands in resolveLink, which refuses it, so such
  // a redirect ends with 9.
  if (!beginsWith(location, "http:")) {
    if (resolveLink(address, location) != 0) {
      printError("redirect failed: %s / %s", address, location);
      return 9;
    }
    copyBounded(next, resolvedUrl_, sizeof next);
  } else {
    copyBounded(next, location, sizeof next);
  }
  coi->setName(next, nullptr);
  printNote("redirected to %s\n", next);
  if (isArchiveName(next)) coi->setArchive(true);
  seenUrls.put(next, nullptr);
  copyBounded(address, next, addressSize);
  // Sets the host and path of the new address, which reconnect and the next request use.
  if (splitUrl(address) != 0) {
    printError("http: wrong url format: %s", address);
    return 9;
  }
  return reconnect();
}

// address needs room for URL_SIZE bytes. With markFailure a failed connect is remembered, and
// later open and openGet calls give 9 at once; download passes false and leaves no such mark.
int HttpClient::start(const char *url, char *address, bool markFailure) {
  copyBounded(address, url, URL_SIZE);
  if (splitUrl(address) != 0) {
    printError("http: wrong url format: %s", address);
    return 9;
  }
  if (connect() != 0) {
    if (markFailure) connectFailed_ = 1;
    printError("http connect failed: %s:%d", host_, (int)port_);
    return 9;
  }
  return 0;
}

int HttpClient::exchange(const char *url, Coi *coi, bool probe) {
  if (connectFailed_) return 9;
  char address[URL_SIZE];
  if (start(url, address, true) != 0) return 9;
  StringMap *map = headerMapOf(coi);
  if (!map) {
    printError(probe ? "out of memory, cannot read head" : "out of memory, cannot read meta data");
    return 9;
  }
  // Redirects and the change from HEAD to GET count against the same limit, so two addresses that
  // redirect to each other still come to an end.
  for (int request = 1;; request++) {
    bool head = probe && !useGet_;
    if (sendRequest(head ? "HEAD" : "GET", path(), host_, port_) != 0) return 9;
    // Clears the previous answer's headers; otherwise an old location could be followed again.
    map->reset();
    int status = 0;
    if (readHead(&status, address, coi) != 0) return 9;
    const char *type = map->get("content-type", nullptr);
    if (head && tryHead_ && !*path() && type && !strstr(type, "text")) {
      // A host's root that is no page: its HEAD may not tell what a GET gives.
      useGet_ = 1;
      if (request == MAX_REQUESTS) break;
      // The answer to the HEAD used up this connection.
      if (reconnect() != 0) return 9;
      continue;
    }
    // After a 200 the root check above no longer applies to this client.
    if (status == 200) tryHead_ = 0;
    // Only 3xx goes on to a redirect: 400 and up has already failed in readHead, and 0 passes as
    // success.
    if (status < 300 || status > 399) return 0;
    if (request == MAX_REQUESTS) break;
    if (followRedirect(status, address, sizeof address, coi) != 0) return 9;
  }
  printError("too many redirects: %s", address);
  return 9;
}

int HttpClient::open(const char *url, Coi *coi, const char *purpose) {
  (void)purpose;
  if (connectFailed_) return 9;
  int rc = exchange(url, coi, true);
  // The probe never leaves its connection open.
  closeConnection();
  return rc;
}

// On success the connection stays open for readBody, and the caller closes it with
// closeConnection.
int HttpClient::openGet(const char *url, Coi *coi) {
  int rc = exchange(url, coi, false);
  if (rc != 0) closeConnection();
  return rc;
}

// Reads the hex size and ignores an extension after ';': "1a3;x=y" gives 419. At most 15 digits
// are taken, so the value fits 64 bits without overflow. On failure *chunk is not written.
bool HttpClient::chunkSize(const char *line, int64_t limit, int64_t *chunk) {
  const char *p = line;
  while (isBlank(*p)) p++;
  const char *digits = p;
  while (isxdigit((unsigned char)*p)) p++;
  size_t count = (size_t)(p - digits);
  while (isBlank(*p)) p++;
  bool good = count > 0 && count <= 15 && (*p == '\0' || *p == ';');
  int64_t value = good ? strtoll(digits, nullptr, 16) : 0;
  if (!good || value > limit) {
    printError("http read error, bad chunk size: %s", line);
    return false;
  }
  *chunk = value;
  return true;
}

int HttpClient::readBody(char *buffer, int size) {
  if (!connection_) {
    printError("int. #175295 missing connection");
    return 0;
  }
  if (size <= 0) return 0;
  // Text that came in place of a head is handed out before the connection is read again.
  if (pendingText_) {
    int length = (int)strlen(pendingText_);
    int n = length < size ? length : size;
    memcpy(buffer, pendingText_, (size_t)n);
    // The + 1 moves the terminator too: with 10 characters and room for 4, the other 6 and the
    // terminator go to the front.
    memmove(pendingText_, pendingText_ + n, (size_t)(length - n) + 1);
    if (!pendingText_[0]) {
      free(pendingText_);
      pendingText_ = nullptr;
    }
    return n;
  }
  if (!chunked_) {
    // The announced length ends the body: a peer that keeps the connection open after it (a
    // proxy, for one) must not hold the read.
    if (bodyLeft_ == 0) return 0;
    int want = bodyLeft_ > 0 && bodyLeft_ < size ? (int)bodyLeft_ : size;
    int got = readRaw(buffer, want);
    if (bodyLeft_ > 0) {
      bodyLeft_ -= got;
      // With 1000 bytes left and 700 received, 300 are noted as missing and the count is set to 0,
      // so the next call reports the end instead of reading again. After a user break the count
      // simply stays.
      if (got < want && !userBreak) {
        printError("http: incomplete body read, %lld bytes missing", (long long)bodyLeft_);
        bodyMissing_ = bodyLeft_;
        bodyLeft_ = 0;
      }
    }
    return got;
  }
  if (chunkHeld_ == 0) {
    if (chunkEnd_) return 0;
    chunkEnd_ = 1;  // every failure below behaves as the end of the body
    char *line = connection_->readLine(nullptr, 0);
    if (!line) {
      printError("http read error, no chunk header");
      return 0;
    }
    int64_t chunk = 0;
    // A chunk of size 0 is the regular end; chunkEnd_ is still 1, so later calls return 0 as well.
    if (!chunkSize(line, memLimit < kChunkMax ? memLimit : kChunkMax, &chunk) || chunk == 0)
      return 0;
    int64_t got = 0;
    while (got < chunk) {
      if (chunkCapacity_ - got <= 0) {
        // Doubles from 65536 and stops at the chunk size plus 100: a chunk of 200000 bytes gets
        // 65536, 131072, then 200100. A buffer left from an earlier chunk is used up before it
        // grows.
        int64_t capacity = chunkCapacity_ * 2;
        if (capacity < kFirstChunkBuffer) capacity = kFirstChunkBuffer;
        if (capacity > chunk + 100) capacity = chunk + 100;
        char *bigger = (char *)realloc(chunkBuffer_, (size_t)capacity + 10);
        if (!bigger) {
          printError("out of memory, cannot read chunk of %lld bytes", (long long)chunk);
          return 0;
        }
        chunkBuffer_ = bigger;
        chunkCapacity_ = (int32_t)capacity;
      }
      int64_t room = chunkCapacity_ - got;
      int want = (int)(room < chunk - got ? room : chunk - got);
      int n = connection_->receive(chunkBuffer_ + got, want);
      got += n;
      if (n < want) break;
    }
    if (got < chunk) {
      printError("http: incomplete chunk read, %d %d", (int)got, (int)chunk);
      return 0;
    }
    // Reads the line end behind the chunk's data, which would otherwise be taken for the next size
    // line.
    connection_->readLine(nullptr, 0);
    // Only a chunk received in full becomes readable; clearing chunkEnd_ then allows the next one.
    chunkHeld_ = (int32_t)chunk;
    chunkEnd_ = 0;
  }
  int n = chunkHeld_ < size ? chunkHeld_ : size;
  memcpy(buffer, chunkBuffer_, (size_t)n);
  // The unread rest moves to the front, and since the two ranges can overlap it has to be memmove.
  memmove(chunkBuffer_, chunkBuffer_ + n, (size_t)(chunkHeld_ - n));
  chunkHeld_ -= n;
  return n;
}

int HttpClient::readRaw(char *buffer, int size) {
  if (!connection_) {
    printError("int. #175294 missing connection");
    return 0;
  }
  return connection_->receive(buffer, size);
}

namespace {

// The download buffer, freed unless handed out.
struct DownloadBuffer {
  char *data = nullptr;
  int64_t capacity = 0;
  int64_t used = 0;
  ~DownloadBuffer() { free(data); }
  bool reserve(int64_t newCapacity) {
    // The 10 extra bytes leave room for the terminator that download writes even when used equals
    // capacity. If realloc fails, data is still the old block and the destructor frees it.
    char *bigger = (char *)realloc(data, (size_t)newCapacity + 10);
    if (!bigger) return false;
    data = bigger;
    capacity = newCapacity;
    return true;
  }
};

}  // namespace

// Sends a single GET and follows no redirect. On success the caller owns *buffer and releases it
// with free; on failure it is null and *size is 0.
int HttpClient::download(const char *url, int64_t maximum, char **buffer, int64_t *size) {
  *buffer = nullptr;
  *size = 0;
  char address[URL_SIZE];
  if (start(url, address, false) != 0) return 9;
  ConAutoClose guard(__LINE__, this, &connection_);
  if (sendRequest("GET", path(), host_, port_) != 0) return 9;
  int64_t expected = 0;
  int64_t capacity = 50000;
  {
    // What the head tells is only needed here.
    Coi probe(address);
    int status = 0;
    if (readHead(&status, address, &probe) != 0) return 9;
    if (probe.hasStatInfo()) {
      expected = probe.getSize();
      if (expected < 0) expected = 0;
      // Refuses an announced size over the limit before any of the body is received.
      if (expected > maximum) {
        printError("too large, cannot load: %s", address);
        return 9;
      }
      if (expected > 0) capacity = expected + 10;
    }
  }
  DownloadBuffer b;
  auto outOfMemory = [&]() {
    printError("out of memory: %s\n", address);
    return 9;
  };
  auto tooLarge = [&]() {
    printError("too large, cannot load: %s", address);
    return 9;
  };
  // A Content-Length ends the body (0 included): the peer may keep the connection open after it.
  const int64_t announced = chunked_ ? -1 : bodyLeft_;
  if (!b.reserve(capacity)) return outOfMemory();
  if (pendingText_) {
    int64_t n = (int64_t)strlen(pendingText_);
    if (n > maximum) return tooLarge();
    if (n > b.capacity && !b.reserve(n + capacity)) return outOfMemory();
    memcpy(b.data, pendingText_, (size_t)n);
    b.used = n;
    free(pendingText_);
    pendingText_ = nullptr;
  }
  for (;;) {
    if (chunked_) {
      char *line = connection_->readLine(nullptr, 0);
      if (!line) return 9;
      int64_t chunk = 0;
      if (!chunkSize(line, maximum, &chunk)) return 9;
      if (chunk == 0) {
        if (strcmp(line, "0") != 0) printError("unexpected last-chunk end: \"%s\"", line);
        break;
      }
      // The limit counts all chunks together, since many small ones can exceed it as well.
      if (b.used + chunk > maximum) return tooLarge();
      if (b.capacity - b.used < chunk && !b.reserve(b.capacity * 2 + chunk + 10))
        return outOfMemory();
      int got = connection_->receive(b.data + b.used, (int)chunk);
      b.used += got;
      if (got < chunk) {
        printError("download incomplete: %s %d/%d", address, (int)b.used,
                   (int)(b.used - got + chunk));
        return 9;
      }
      connection_->readLine(nullptr, 0);
    } else {
      // A buffer made for an announced size already fits it and is not doubled before that size is
      // reached. With unknown length the first 50000 bytes become 100000 once fewer than 20000 are
      // free.
      if (b.capacity - b.used < 20000 && (!expected || b.used >= expected) &&
          !b.reserve(b.capacity * 2))
        return outOfMemory();
      int64_t room = b.capacity - b.used;
      // Asks for no more than the announced rest, as a peer that keeps the connection open would
      // make a longer read wait.
      if (announced >= 0 && announced - b.used < room) room = announced - b.used;
      if (room <= 0) break;
      // Keeps the cast to int below in range.
      if (room > 0x40000000) room = 0x40000000;
      int got = connection_->receive(b.data + b.used, (int)room);
      if (got <= 0) break;
      b.used += got;
      if (b.used > maximum) return tooLarge();
      if (announced >= 0 && b.used >= announced) break;
    }
  }
  // An expected size of 0 means that none was announced, so neither comparison applies.
  if (expected && b.used > expected) {
    printError("download has unexpected size: %s %d/%d", address, (int)b.used, (int)expected);
    return 9;
  }
  if (expected && b.used < expected) {
    printError("download incomplete: %s %d/%d", address, (int)b.used, (int)expected);
    return 9;
  }
  // Gives back a large unused tail; if that fails the larger buffer simply stays in use.
  if (b.capacity - b.used > 1000) b.reserve(b.used);
  // The terminator is not counted in *size, so the data can also be used as text.
  b.data[b.used] = '\0';
  *buffer = b.data;
  *size = b.used;
  // The buffer now belongs to the caller, so the destructor must find nothing to free.
  b.data = nullptr;
  return 0;
}

void HttpClient::closeConnection() {
  if (connection_) tcpcore::closeConnection(connection_);
  connection_ = nullptr;
  // Bytes held from the old connection must not be handed out as part of the next body; the buffer
  // itself is kept for reuse.
  chunkHeld_ = 0;
}

char *HttpClient::readLine() {
  if (!connection_) {
    printError("int. #175291 missing connection");
    return nullptr;
  }
  return connection_->readLine(nullptr, 0);
}

int HttpClient::sendLine(const char *text) {
  if (!connection_) {
    printError("int. #175292 missing connection");
    return 9;
  }
  return connection_->sendLine(text);
}
