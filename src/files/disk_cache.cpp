/*
 * Maps a download address to the name of its cache file and keeps the cache folder setting.
 * diskCacheFileName joins the folder from cacheOptions, the scheme, the encoded host and the
 * encoded rest of the address within the caller's buffer, and returns null when it can make no
 * name. The folder comes from setPath or, when first needed, from TEMP or TMP. The free functions
 * pass straight on to the one global object. No file is created or read here.
 */
#include "files/disk_cache.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/messages.h"
#include "base/tool_settings.h"
#include "files/coi.h"

CacheOptions cacheOptions;
AskHookFn askHook = nullptr;
const char CACHE_REDIRECT_HEADER[] = "[zmt-cache-redirect]";

static const char CACHE_FOLDER_NAME[] = "00-zmt-cache";

const char *CacheOptions::cacheDir() {
  if (!path_[0]) {
    const char *temp = getenv("TEMP");
    if (!temp || !*temp) temp = getenv("TMP");
    if (temp && *temp) {
      snprintf(path_, sizeof(path_), "%s%c%s", temp, '\\', CACHE_FOLDER_NAME);
    } else {
      // Without a folder the disk cache is switched off and the returned path stays empty, which
      // diskCacheFileName checks. The next call looks for the variables again.
      diskCacheOn_ = 0;
      static bool told = false;
      if (!told && infoAllowed()) printNote("cannot cache to disk: no TEMP variable found.\n");
      told = true;
    }
  }
  return path_;
}

static bool endsWithCacheFolder(const char *p) {
  size_t n = strlen(p), k = strlen(CACHE_FOLDER_NAME);
  return n > k && p[n - k - 1] == '\\' && !strcmp(p + n - k, CACHE_FOLDER_NAME);
}

int CacheOptions::setPath(const char *userPath) {
  char copy[512];
  snprintf(copy, sizeof(copy), "%s", userPath);
  // A path that already ends in the cache folder is taken unchanged; otherwise D:\dl becomes
  // D:\dl\00-zmt-cache.
  if (endsWithCacheFolder(copy)) {
    memcpy(path_, copy, sizeof(path_));
    return 0;
  }
  size_t n = strlen(copy);
  if (n && copy[n - 1] == '/') copy[--n] = 0;
  if (n && copy[n - 1] == '\\') copy[--n] = 0;
  // The folder name has 12 characters, so a path of 498 gives 498 + 1 + 12 = 511 and fits with its
  // final zero. A path of 499 fails and leaves path_ unchanged.
  if (n + 1 + strlen(CACHE_FOLDER_NAME) >= sizeof(path_)) {
    printError("cache path too long: %s", userPath);
    return 9;
  }
  snprintf(path_, sizeof(path_), "%s\\%s", copy, CACHE_FOLDER_NAME);
  return 0;
}

const char *getCacheDir() { return cacheOptions.cacheDir(); }
int setCachePath(const char *userPath) { return cacheOptions.setPath(userPath); }
void setDiskCache(bool flag) { cacheOptions.setDiskCache(flag); }
bool isDiskCacheOn() { return cacheOptions.diskCacheOn(); }

static bool keptAsIs(unsigned char c) {
  return isalnum(c) || c == '+' || c == '-' || c == '.' || c == '_';
}

// Appends c to out (at *at, below end) in its file-name form; false when there is no room.
// A leading dot is encoded too, so no part can be "." or ".." and step out of its folder.
static bool putEncoded(char *out, int *at, int end, unsigned char c, bool first) {
  if (keptAsIs(c) && !(first && c == '.')) {
    if (*at + 1 > end) return false;
    out[(*at)++] = (char)c;
    return true;
  }
  // An encoded character takes three places; a blank becomes %20. snprintf also writes a zero
  // behind them, possibly at end itself, so end must lie inside the buffer.
  if (*at + 3 > end) return false;
  snprintf(out + *at, 4, "%%%02X", c);
  *at += 3;
  return true;
}

// Slashes after the host are encoded, so x/y.txt becomes the single file name x%2Fy.txt. As %
// itself becomes %25, an address that already contains %2F gets a different name.
char *diskCacheFileName(const char *address, char *buffer, int size, int *prefixLength) {
  const char *scheme;
  const char *host;
  if (!strncmp(address, "http://", 7)) {
    scheme = "http";
    host = address + 7;
  } else if (!strncmp(address, "ftp://", 6)) {
    scheme = "ftp";
    host = address + 6;
  } else {
    return nullptr;
  }
  const char *folder = cacheOptions.cacheDir();
  if (!folder[0]) return nullptr;
  if (size < 100) {
    static bool told = false;
    if (!told) printWarning("cannot cache to disk: name buffer too small.\n");
    told = true;
    return nullptr;
  }
  // A folder cut here already fills the room up to hostEnd, so the first host character is then
  // refused.
  snprintf(buffer, (size_t)size, "%.*s\\%s\\", size - 10, folder, scheme);
  int prefix = (int)strlen(buffer);
  if (prefixLength) *prefixLength = prefix;
  const char *slash = strchr(host, '/');
  if (!slash || slash == host) return nullptr;
  int at = prefix;
  // The host is encoded like the path, so a host text can never name another folder.
  int hostEnd = size - 10;
  for (const char *p = host; p < slash; p++) {
    if (!putEncoded(buffer, &at, hostEnd, (unsigned char)*p, p == host)) {
      printWarning("cannot cache to disk, name too long: %s\n", address);
      return nullptr;
    }
  }
  buffer[at++] = '\\';
  int end = size - 11;
  const char *rest = slash + 1;
  for (const char *p = rest; *p; p++) {
    if (*p == '.') {
      int ext = 0;
      for (int i = 0; i < archiveExtensions.count() && !ext; i++) {
        const char *e = archiveExtensions.entry(i);
        size_t n = strlen(e);
        bool same = true;
        for (size_t k = 0; k < n && same; k++)
          same = p[k] && tolower((unsigned char)p[k]) == tolower((unsigned char)e[k]);
        // Only an archive name that ends the address, or whose entry follows, is cut here:
        // a cut anywhere else would give different addresses one cache file.
        if (same && (p[n] == 0 || (p[n] == '\\' && p[n + 1] == '\\'))) ext = (int)n;
      }
      if (ext) {
        if (at + ext > end) {
          printWarning("cannot cache to disk, name too long: %s\n", address);
          return nullptr;
        }
        memcpy(buffer + at, p, (size_t)ext);
        at += ext;
        buffer[at] = 0;
        return buffer;
      }
    }
    if (!putEncoded(buffer, &at, end, (unsigned char)*p, p == rest)) {
      printWarning("cannot cache to disk, name too long: %s\n", address);
      return nullptr;
    }
  }
  // Needed when the rest is empty: the host may end at size - 10 and its backslash moves at to
  // size - 9, past end, with no putEncoded call to notice.
  if (at > end) {
    printWarning("cannot cache to disk, name too long: %s\n", address);
    return nullptr;
  }
  buffer[at] = 0;
  return buffer;
}
