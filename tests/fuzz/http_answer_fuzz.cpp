// The http client on an answer that an in-memory peer sends: the head reader, the whole-page
// download and the streamed body reader (plain or chunked), directly or through a proxy. Every
// exchange closes its connection. Where both the download and the streamed read succeed they
// give the same body, within the download's maximum; a body with a Content-Length never comes
// out longer than that length, whatever the peer sends behind it.
//
// Input: byte 0 the proxy switch (bit 0), the receive piece (bits 1-3) and the read size of the
// streamed body (bits 4-7); byte 1 the download's maximum; the rest is the answer, sent again
// on every connection (redirects come back to it).
#include <cstdlib>
#include <string>

#include "base/tool_settings.h"
#include "files/coi.h"
#include "fuzz_support.h"
#include "memory_wire.h"
#include "net/http_client.h"
#include "net/proxy.h"

namespace {

const int kPieces[8] = {1, 2, 3, 7, 64, 512, 4096, 1 << 20};
const int kReads[16] = {1, 2, 3, 5, 10, 64, 100, 512, 1000, 2999, 3000, 4096, 10000, 50000, 1 << 16,
                        1 << 20};
const int64_t kMaxima[8] = {0, 1, 10, 100, 1000, 50000, 100000, 2000000};

const char kUrl[] = "http://127.0.0.1:8080/dir/page.html";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = [] {
    fuzz::quiet();
    // A bare number as host would ask the system for the own address.
    toolSettings.noIpEx = 1;
    return sysinit() == 0;
  }();
  FUZZ_CHECK(ready);
  if (size < 2) return 0;
  const uint8_t control = data[0];
  if (control & 1)
    setProxy("127.0.0.1", 3128);
  else
    setProxy("", 0);
  const int piece = kPieces[(control >> 1) & 7];
  const int readSize = kReads[control >> 4];
  const int64_t maximum = kMaxima[data[1] & 7];
  const std::string answer(reinterpret_cast<const char *>(data) + 2, size - 2);
  seenUrls.reset();

  // The whole page, as a folder listing reads it.
  std::string downloaded;
  int downloadRc;
  {
    fuzz::MemoryWire wire({answer}, piece);
    HttpClient client("http://127.0.0.1:8080");
    char *buffer = nullptr;
    int64_t got = -1;
    downloadRc = client.download(kUrl, maximum, &buffer, &got);
    FUZZ_CHECK(client.connectionCount() == 0 && wire.openCount() == 0);
    if (downloadRc == 0) {
      FUZZ_CHECK(buffer != nullptr && got >= 0 && got <= maximum && buffer[got] == '\0');
      downloaded.assign(buffer, static_cast<size_t>(got));
    } else {
      FUZZ_CHECK(buffer == nullptr);
    }
    free(buffer);
  }

  // The streamed read of a load.
  {
    fuzz::MemoryWire wire({answer}, piece);
    HttpClient client("http://127.0.0.1:8080");
    Coi coi(kUrl);
    int rc = client.openGet(kUrl, &coi);
    if (rc == 0) {
      bool chunked = client.chunked();
      std::string body;
      std::string buffer(static_cast<size_t>(readSize), '\0');
      int n;
      while ((n = client.readBody(&buffer[0], readSize)) > 0) {
        FUZZ_CHECK(n <= readSize);
        body.append(buffer.data(), static_cast<size_t>(n));
      }
      client.closeConnection();
      const char *length = coi.httpHeader("content-length");
      char *end = nullptr;
      long long announced = length ? strtoll(length, &end, 10) : -1;
      if (!chunked && length && end != length && announced >= 0)
        FUZZ_CHECK(body.size() <= static_cast<unsigned long long>(announced));
      if (downloadRc == 0) FUZZ_CHECK(body == downloaded);
    } else {
      FUZZ_CHECK(client.connection() == nullptr);
    }
    FUZZ_CHECK(client.connectionCount() == 0 && wire.openCount() == 0);
  }

  // The probe, which never keeps its connection.
  {
    fuzz::MemoryWire wire({answer}, piece);
    HttpClient client("http://127.0.0.1:8080");
    Coi coi(kUrl);
    client.open(kUrl, &coi, "stat");
    FUZZ_CHECK(client.connectionCount() == 0 && wire.openCount() == 0);
  }
  return 0;
}
