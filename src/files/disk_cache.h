#pragma once
#include <cstdint>

// Where downloads are kept between runs: TEMP\00-zmt-cache (or a folder the user sets), one
// sub-folder per scheme and host, one file per address.
class CacheOptions {
 public:
  const char *cacheDir();
  int setPath(const char *userPath);
  void setDiskCache(bool flag) { diskCacheOn_ = flag ? 1 : 0; }
  bool diskCacheOn() const { return diskCacheOn_ != 0; }
  // Forgets the folder (tests, and a changed environment).
  void resetPath() { path_[0] = 0; }

 private:
  char path_[512] = {0};
  uint8_t diskCacheOn_ = 1;
};

extern CacheOptions cacheOptions;

const char *getCacheDir();
int setCachePath(const char *userPath);
void setDiskCache(bool flag);
bool isDiskCacheOn();

// The host's yes/no question before the first download is saved; given the cache folder.
using AskHookFn = bool (*)(const char *cacheFolder);
extern AskHookFn askHook;

// The cache file of an address, or null; prefixLength receives the length of folder and scheme.
char *diskCacheFileName(const char *address, char *buffer, int size, int *prefixLength);

extern const char CACHE_REDIRECT_HEADER[];
