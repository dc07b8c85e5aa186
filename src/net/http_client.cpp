// Least form: there is no http client yet, so no exchange succeeds.
#include "net/http_client.h"

#include "base/messages.h"

KeyMap seenUrls;

int HttpClient::open(const char *url, Coi *coi, const char *purpose) {
  (void)coi;
  (void)purpose;
  printError("http connect failed: %s:%d", url, 80);
  return 9;
}
