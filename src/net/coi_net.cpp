// Least forms of the network side of Coi: no http or ftp client exists yet, so opening and
// listing fail with the clients' own messages and nothing is ever read.
#include "net/coi_net.h"

#include "base/key_map.h"
#include "base/messages.h"
#include "files/archive_entry.h"
#include "net/connection_cache.h"

int CoiOpenState::acquireHttp(const char *url) {
  if (httpClient) return 0;
  printError("unable to http to: %s", url);
  return 9;
}

int Coi::closeFtp() {
  CoiOpenState *os = openState();
  if (!os->ftpClient) {
    printError("ftp not open, cannot close: %s", name());
    os->isOpen = 0;
    return 9;
  }
  releaseFtp(os);
  os->isOpen = 0;
  return 0;
}

int Coi::closeHttp() {
  CoiOpenState *os = openState();
  if (!os->httpClient) {
    printError("http not open, cannot close: %s", name());
    os->isOpen = 0;
    return 9;
  }
  releasehttp(os);
  os->isOpen = 0;
  return 0;
}

void Coi::ftpCloseDir() { openState()->dirOpen = 0; }
void Coi::httpCloseDir() { openState()->dirOpen = 0; }

// No listing is ever built yet: only the misuse message, then nothing.
static Coi *nextListed(Coi *coi, const char *notOpenMessage) {
  if (!coi->openState()->dirOpen) printError("%s", notOpenMessage);
  return nullptr;
}

Coi *Coi::ftpNextEntry() { return nextListed(this, "ftp nextEntry() called without openDir()"); }
Coi *Coi::httpNextEntry() { return nextListed(this, "http nextEntry() called without openDir()"); }

const char *Coi::httpHeader(const char *field) {
  if (!hasOpenState() || !openState()->headerMap) return nullptr;
  return openState()->headerMap->get(field, nullptr);
}

int Coi::loadNetContent() {
  if (hasContent()) return 0;
  // Entries come out of their archive; http and ftp content needs the clients, not built yet.
  if (isZipEntry()) return loadArchiveEntryContent(this);
  if (!(isNet() && isArchive(true))) return 0;
  return 9;
}

int Coi::openFtp(const char *mode) {
  (void)mode;
  printError("unable to ftp to: %s", name());
  return 9;
}

int Coi::openHttp(const char *mode) {
  (void)mode;
  openState()->acquireHttp(name());
  return 9;
}

int Coi::openVirtualDir() {
  CoiOpenState *os = openState();
  if (os->listed) return 1;
  os->listed = 1;
  if (isArchive(true)) return openZipDir();
  if (startsWithHttp()) {
    os->acquireHttp(name());
    return 9;
  }
  if (startsWithFtp()) {
    printError("unable to ftp to: %s", name());
    return 9;
  }
  return 9;
}

int64_t Coi::readFtp(char *buffer, int64_t length) {
  (void)buffer;
  printError("ftp not open, cannot read: %s (%d)", name(), (int)length);
  return 0;
}

int64_t Coi::readHttp(char *buffer, int64_t length) {
  (void)buffer;
  printError("http not open, cannot read: %s (%d)", name(), (int)length);
  return 0;
}
