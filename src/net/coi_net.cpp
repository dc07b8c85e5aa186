/*
 * Lets a Coi with an http or ftp address be listed like a folder and read like a file. The work
 * goes through a client that CoiOpenState borrows from the connection cache by scheme and host;
 * listings give it back before they return, while streamed reading keeps it from open to close.
 * openVirtualDir fills the entry list in the open state, which the nextEntry functions walk and
 * findElement searches. For http that list is made from the links in a page, for ftp from the
 * server's own listing. Whole contents are read by readWhole and kept in the Coi by setContent.
 */
#include "net/coi_net.h"

#include <cstring>
#include <string>

#include "base/messages.h"
#include "base/text_match.h"
#include "base/text_utils.h"
#include "base/tool_settings.h"
#include "base/write_errors.h"
#include "files/archive_entry.h"
#include "files/coi_cache.h"
#include "files/coi_dir.h"
#include "files/coi_io.h"
#include "files/coi_table.h"
#include "net/connection_cache.h"
#include "net/ftp_client.h"
#include "net/http_client.h"
#include "base/app_log.h"

namespace {

// Network names are always enabled; the mask keeps the switch in one place.
constexpr unsigned kNetFeatures = 1;

constexpr int64_t kPageMax = 2000000;
// Bounds the search for one attribute, so a tag that lacks it does not cause a scan of the whole
// remaining page.
constexpr int kAttributeWindow = 4086;

// The first place of pattern (ASCII case ignored) in [from, limit), or null.
const char *findNoCase(const char *from, const char *limit, const char *pattern) {
  size_t n = strlen(pattern);
  // The pattern must fit completely before limit, so a match never reaches beyond it.
  for (const char *p = from; p + n <= limit; p++)
    if (compareLeadingNoCase(p, pattern, (int)n) == 0) return p;
  return nullptr;
}

// The value of the attribute at p (an "<a " or "<img " tag): its start in *link and the
// character that ends it in *stop (a quote, or a blank for an unquoted href).
bool findAttribute(const char *p, const char *end, const char *attribute, bool unquoted,
                   const char **link, char *stop) {
  const char *limit = p + kAttributeWindow < end ? p + kAttributeWindow : end;
  // The leading blank keeps longer names out: " href=" does not match inside "data-href=". It
  // counts in the length too, so for a quoted href the value starts 6 + 1 = 7 characters behind
  // the match.
  std::string pattern = std::string(" ") + attribute + "=";
  for (char quote : {'"', '\''}) {
    if (const char *at = findNoCase(p, limit, (pattern + quote).c_str())) {
      *link = at + pattern.size() + 1;
      *stop = quote;
      return true;
    }
  }
  // The unquoted form must come last, because its pattern also matches the start of both quoted
  // forms.
  if (!unquoted) return false;
  if (const char *at = findNoCase(p, limit, pattern.c_str())) {
    *link = at + pattern.size();
    *stop = ' ';
    return true;
  }
  return false;
}

bool hasControlOrBlank(const std::string &text) {
  // The unsigned type matters: as signed values, bytes from 128 up would be negative and count as
  // control characters.
  for (unsigned char c : text)
    if (c < 33) return true;
  return false;
}

}  // namespace

bool Coi::isOnHttp() const { return (kNetFeatures & 1) && startsWithHttp(); }
bool Coi::isOnFtp() const { return (kNetFeatures & 1) && startsWithFtp(); }
bool Coi::isFolderOnHttp() const { return false; }
bool Coi::isFolderOnFtp() const { return isOnFtp() && ftpIsFolder(); }

// Compares up to and including the first '/' behind the host, case included, and fails when either
// address lacks that slash. For a host of three letters the length is 7 + 3 + 1 = 11. On false,
// length is not set.
bool sameHostPrefix(const char *base, const char *link, int *length) {
  if (!beginsWith(base, "http://") || !beginsWith(link, "http://")) return false;
  const char *baseSlash = strchr(base + 7, '/');
  const char *linkSlash = strchr(link + 7, '/');
  if (!baseSlash || !linkSlash) return false;
  size_t n = (size_t)(baseSlash - base) + 1;
  if ((size_t)(linkSlash - link) + 1 != n || strncmp(base, link, n) != 0) return false;
  *length = (int)n;
  return true;
}

// ---- borrowing clients

// The connection-cache key of an address: scheme and host up to the first '/' behind them.
// False (after the message) when the address has no host; an ftp address also needs the '/'.
static bool clientKey(const char *url, const char *scheme, const char *what, char *key,
                      size_t size) {
  size_t n = strlen(scheme);
  if (!beginsWith(url, scheme) || strlen(url) <= n) {
    printError("unable to %s to: %s", what, url);
    return false;
  }
  copyBounded(key, url, size);
  char *slash = strchr(key + n, '/');
  if (slash) *slash = '\0';
  // An ftp address without the '/' gives false here with no message printed, though the key is
  // already filled.
  return slash || strcmp(what, "ftp") != 0;
}

int CoiOpenState::acquireHttp(const char *url) {
  if (sysinit() != 0) return 9;
  // A client already held is kept without comparing its host with url, so it has to be released
  // before the same open state turns to another host.
  if (httpClient) return 0;
  char key[190];
  if (!clientKey(url, "http://", "http", key, sizeof key)) return 9;
  httpClient = connectionCache.acquireHttp(key);
  if (!httpClient) {
    printError("unable to http to: %s", key);
    return 9;
  }
  return 0;
}

int CoiOpenState::acquireFtp(const char *url) {
  if (sysinit() != 0) return 9;
  // As with http, a client already held is taken as it is, whatever host url names.
  if (ftpClient) return 0;
  char key[190];
  if (!clientKey(url, "ftp://", "ftp", key, sizeof key)) return 9;
  ftpClient = connectionCache.acquireFtp(key);
  if (!ftpClient) {
    printError("unable to ftp to: %s", key);
    return 9;
  }
  return 0;
}

void CoiOpenState::releaseClients() {
  if (ftpClient) releaseFtp(this);
  if (httpClient) releasehttp(this);
}

void CoiOpenState::closeCachedConnections() { ConnectionCache::closeAll(); }

// On success and after a failed request the client stays in the open state, to be given back by a
// later release. Only the failed request sets status_; a failed acquire does not.
int Coi::statHttp() {
  CoiOpenState *os = openState();
  if (os->acquireHttp(name())) return 9;
  if (os->httpClient->open(name(), this, "stat")) {
    status_ = 9;
    return 9;
  }
  return 0;
}

// ---- listings

int Coi::openVirtualDir() {
  CoiOpenState *os = openState();
  // 1 means that a listing was already tried. The flag is set before the work, so a failed listing
  // is not repeated either and the next call returns 1.
  if (os->listed) return 1;
  os->listed = 1;
  // Archives come first, so an archive at a net address is listed by its entries and not scanned
  // as a page.
  if (isArchive(true)) return openZipDir();
  if (isOnHttp()) return openHttpDir();
  if (isOnFtp()) return openFtpDir();
  return 9;
}

// One link of the page: checked, resolved and listed unless it was listed before.
static void listLink(Coi *page, HttpClient *client, std::string link) {
  if (beginsWith(link.c_str(), "javascript:")) return;
  // Quotes and control characters would end up in request lines and snapshot names.
  if (link.find('\'') != std::string::npos || hasControlOrBlank(link)) return;
  // Cutting the fragment makes links to different places of one page a single entry: "a.html#top"
  // and "a.html#end" both become "a.html".
  size_t hash = link.find('#');
  if (hash != std::string::npos) link.resize(hash);
  if (beginsWith(link.c_str(), "../") || beginsWith(link.c_str(), "https://")) return;
  bool foreign = false;
  if (beginsWith(link.c_str(), "http://")) {
    int length = 0;
    // On the same host only the path is kept, starting with its slash, hence length - 1. It is
    // then resolved like a local link.
    if (sameHostPrefix(page->name(), link.c_str(), &length))
      link = link.substr((size_t)length - 1);
    else
      foreign = true;
  } else {
    // A colon before the first slash marks another scheme, as in "mailto:x". Without a slash, find
    // gives npos, the largest value, so that link is dropped too, while "a/b:c" stays.
    size_t colon = link.find(':');
    if (colon != std::string::npos && colon < link.find('/')) return;
  }
  std::string entryName;
  if (foreign) {
    if (!extDomAllowed()) return;
    entryName = link;
  } else {
    if (client->resolveLink(page->name(), link.c_str()) != 0) return;
    entryName = client->resolvedUrl();
  }
  // seenUrls is not part of this page, so an address it holds from another page is left out here
  // as well.
  if (seenUrls.contains(entryName.c_str())) return;
  seenUrls.put(entryName.c_str(), nullptr);
  Coi entry(entryName.c_str(), page->name());
  entry.setFromFindData(FsFindRecord());
  page->openState()->entries()->insertCopy(&entry, -1);
}

int Coi::openHttpDir() {
  if (!isOnHttp()) return 9;
  CoiOpenState *os = openState();
  if (os->acquireHttp(name()) != 0) return 9;
  char *page = nullptr;
  int64_t size = 0;
  if (os->httpClient->download(name(), kPageMax, &page, &size) != 0) {
    releasehttp(os);
    printError("cannot open dir: %s", name());
    return 9;
  }
  OwnedText owner(page);
  const char *end = page + size;
  const char *p = page;
  // Moves on byte by byte until a link or image tag with a usable attribute starts at p.
  while (p < end) {
    const char *link = nullptr;
    char stop = 0;
    bool found = false;
    if (compareLeadingNoCase(p, "<a ", 3) == 0)
      found = findAttribute(p, end, "href", true, &link, &stop);
    else if (compareLeadingNoCase(p, "<img ", 5) == 0)
      found = findAttribute(p, end, "src", false, &link, &stop);
    if (!found) {
      p++;
      continue;
    }
    const char *close = (const char *)memchr(link, stop, (size_t)(end - link));
    // A value without its closing character ends the scan; the links found so far stay listed and
    // the result is still 0.
    if (!close) break;
    listLink(this, os->httpClient, std::string(link, close));
    // Going on behind the value keeps the same tag from being found again.
    p = close + 1;
  }
  os->entryIndex = 0;
  releasehttp(os);
  return 0;
}

Coi *Coi::httpNextEntry() {
  return nextListedEntry(this, "http nextEntry() called without openDir()");
}

// Only the open mark is dropped. The entries and the listed flag stay, so findElement can still
// search them.
void Coi::httpCloseDir() { openState()->dirOpen = 0; }

int Coi::openFtpDir() {
  if (!isOnFtp()) return 9;
  CoiOpenState *os = openState();
  if (os->acquireFtp(name()) != 0) return 9;
  FtpClient *client = os->ftpClient;
  // Has to come before the login and the listing, which take host, port and path from the client.
  if (client->splitUrl(name()) != 0) {
    printError("ftp: wrong url format: %s", name());
    releaseFtp(os);
    return 9;
  }
  if (client->ensureLogin(client->host(), client->port()) != 0) {
    printError("ftp login failed: %s", client->host());
    releaseFtp(os);
    return 9;
  }
  CoiTable *table = os->entries();
  // Emptied first, so the list holds nothing from before when the server's entries are added.
  table->clear();
  if (client->list(client->path(), &table, name()) != 0) {
    printError("ftp list failed: %s", client->host());
    releaseFtp(os);
    return 9;
  }
  os->entryIndex = 0;
  releaseFtp(os);
  return 0;
}

Coi *Coi::ftpNextEntry() {
  // Files only: the walk does not go into the server's sub-folders.
  while (Coi *entry = nextListedEntry(this, "ftp nextEntry() called without openDir()")) {
    // A returned entry passes its reference on to the caller; for a skipped folder that reference
    // has to be dropped here, and the object deleted when it was the last.
    if (!entry->isDir()) return entry;
    if (entry->decRef() <= 0) delete entry;
  }
  return nullptr;
}

void Coi::ftpCloseDir() { openState()->dirOpen = 0; }

// ---- streamed reading

int Coi::openHttp(const char *mode) {
  if (!isOnHttp() || strcmp(mode, "rb") != 0) return 9;
  CoiOpenState *os = openState();
  if (os->acquireHttp(name()) != 0) return 9;
  // Reset for each new request, so a shortfall from an earlier read is not taken for one of this
  // text.
  os->bodyMissing = 0;
  int rc = os->httpClient->openGet(name(), this);
  if (rc == 0) os->isOpen = 1;
  return rc;
}

int64_t Coi::readHttp(char *buffer, int64_t length) {
  CoiOpenState *os = openState();
  if (!os->httpClient || !os->isOpen) {
    printError("http not open, cannot read: %s (%d)", name(), (int)os->isOpen);
    return 0;
  }
  // readBody takes an int, so one call asks for at most 1073741824 bytes. A caller that wants more
  // has to call again.
  if (length > 0x40000000) length = 0x40000000;
  int got = os->httpClient->readBody(buffer, (int)length);
  // Kept with the Coi past the close: the loader marks the text as cut.
  if (os->httpClient->bodyMissing() > 0) os->bodyMissing = os->httpClient->bodyMissing();
  return got;
}

int Coi::closeHttp() {
  CoiOpenState *os = openState();
  if (!os->httpClient) {
    printError("http not open, cannot close: %s", name());
    os->isOpen = 0;
    return 9;
  }
  // The connection has to be closed while the client is still held, before releasehttp gives it
  // back.
  os->httpClient->closeConnection();
  releasehttp(os);
  os->isOpen = 0;
  return 0;
}

const char *Coi::httpHeader(const char *field) {
  if (!hasOpenState() || !openState()->headerMap) return nullptr;
  return openState()->headerMap->get(field, nullptr);
}

// ---- ftp

int Coi::openFtp(const char *mode) {
  if (!isOnFtp() || strcmp(mode, "rb") != 0) return 9;
  CoiOpenState *os = openState();
  if (os->acquireFtp(name()) != 0) return 9;
  FtpClient *client = os->ftpClient;
  if (client->splitUrl(name()) != 0) {
    printError("ftp: wrong url format: %s", name());
    releaseFtp(os);
    return 9;
  }
  int rc = 9;
  // Makes at most two attempts. A code below 10 is final; 10 or more means that the session is
  // gone, and the logout makes ensureLogin start a new one on the second attempt.
  for (int attempt = 0; attempt < 2; attempt++) {
    if (client->ensureLogin(client->host(), client->port()) != 0) {
      rc = 9;
      break;
    }
    rc = client->openDownload(client->path(), mode);
    if (rc < 10) break;
    printNote("ftp session expired, retrying\n");
    client->logout();
  }
  if (rc != 0) {
    // Reached only when both attempts ended with 10 or more. The caller gets that code, whereas a
    // failed login gives 9.
    if (rc >= 10) {
      printNote("ftp communication failed (connection closed)\n");
      client->logout();
    }
    releaseFtp(os);
    return rc;
  }
  os->isOpen = 1;
  return 0;
}

int64_t Coi::readFtp(char *buffer, int64_t length) {
  CoiOpenState *os = openState();
  if (!os->ftpClient || !os->isOpen) {
    printError("ftp not open, cannot read: %s (%d)", name(), (int)os->isOpen);
    return 0;
  }
  if (length > 0x40000000) length = 0x40000000;
  return os->ftpClient->read(buffer, (int)length);
}

int Coi::closeFtp() {
  CoiOpenState *os = openState();
  if (!os->ftpClient) {
    printError("ftp not open, cannot close: %s", name());
    os->isOpen = 0;
    return 9;
  }
  // The client is given back and the open flag cleared whatever the result; the code is just
  // passed on to the caller.
  int rc = os->ftpClient->closeDownload();
  releaseFtp(os);
  os->isOpen = 0;
  return rc;
}

// ---- whole content

int Coi::loadNetContent() {
  if (hasContent()) return 0;
  if (isZipEntry()) return loadArchiveEntryContent(this);
  // 0 also means that there is nothing to load: a net file that is no archive is left for streamed
  // reading.
  if (!(isNet() && isArchive(true))) return 0;
  int64_t size = getSize();
  // Too large is reported as 1, apart from the 9 of a failed read, with the size in the error
  // detail: 350000000 bytes show as 350 mb.
  if (size > memLimit) {
    snprintf(openState()->errorDetail, sizeof openState()->errorDetail,
             " - content too large (%u mb)", (unsigned)(size / 1000000));
    noteMemLimitOnce();
    return 1;
  }
  char *buffer = nullptr;
  int64_t length = 0;
  if (readWhole(NET_CONTENT_LIMIT, &buffer, &length) != 0) return 9;
  setContent(buffer, length, 0);
  return 0;
}

Coi *Coi::findElement(const char *entryName) {
  CoiOpenState *os = openState();
  // Results below 5 count as usable, because openVirtualDir returns 1 for a Coi whose listing was
  // already tried.
  if ((!os->entryList || os->entryList->size() == 0) && openVirtualDir() >= 5) return nullptr;
  // The element's name must begin with this Coi's name, upper and lower case being equal here; the
  // search below then wants an exact match.
  if (compareLeadingNoCase(entryName, name(), (int)strlen(name())) != 0) {
    printWarning("cannot get element, name mismatch: %s / %s", entryName, name());
    return nullptr;
  }
  for (int32_t i = 0; os->entryList && i < os->entryList->size(); i++) {
    Coi *e = os->entryList->get(i, __LINE__);
    if (e && !strcmp(e->name(), entryName)) return e;
  }
  return nullptr;
}

// Opens the address once to learn its kind, closes it and then reads the whole content separately.
// Returns 0 when loaded, 1 for an address not on the net, 2 for a skipped binary and 9 on failure.
int Coi::prefetchWeb(bool force) {
  if (!isNet()) return 1;
  if (open("rb") != 0) return 9;
  // The flag counts only when the kind is known; an unknown kind is fetched like text. Archives
  // are fetched although binary, and force fetches everything.
  bool binary = (known() & COI_KNOWN_BINARY) && binaryFlag();
  if (binary && !force && !archiveFlag()) {
    const char *type = httpHeader("content-type");
    logMessage("[blue] skip web prefetch, isbin=%d arc=%d type=%s", binary ? 1 : 0,
               archiveFlag() ? 1 : 0, type ? type : "");
    close();
    return 2;
  }
  logMessage("[blue] prefetch, b=%d a=%d: %s", binary ? 1 : 0, archiveFlag() ? 1 : 0, name());
  close();
  char *buffer = nullptr;
  int64_t size = 0;
  if (readWhole(NET_CONTENT_LIMIT, &buffer, &size) != 0) return 9;
  setContent(buffer, size, 0);
  logMessage("[blue] prefetch done, %d", (int)size);
  return 0;
}
