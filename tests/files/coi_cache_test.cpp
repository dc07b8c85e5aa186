/*
 * Checks the memory cache of Coi objects and the disk cache behind it for downloads. put() files a
 * Coi under a key and adds its footprint to a running total; once that passes memLimit, the oldest
 * entries that nobody else holds are evicted. Reference counts carry the ownership: the cache
 * keeps one, and get() adds one that the caller must give back. Downloaded content can also be
 * saved to a file named after its address, where a later get() finds it. Cache, limit and options
 * are global, so tests clear or restore them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/messages.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/disk_cache.h"
#include "files/file_status.h"
#include "files_test_support.h"

using filetest::MessageCapture;
using filetest::TempTree;

// A Coi with content of the given size, held by nobody but whoever gets it.
static Coi *withContent(const std::string &name, size_t bytes) {
  // A new Coi has no reference yet; put() brings the count to 1, and from then on the cache
  // decides when it is deleted.
  Coi *c = new Coi(name.c_str());
  c->setContent((char *)calloc(bytes + 1, 1), (int64_t)bytes, 0);
  return c;
}

class CacheTest : public testing::Test {
 protected:
  void SetUp() override {
    savedLimit = memLimit;
    // Entries left by an earlier test would spoil the checks of size and total.
    coiCache.clear();
  }
  void TearDown() override {
    coiCache.clear();
    // A lowered limit would otherwise reach the tests that follow, and TheLimitStartsAt300MiB
    // would see it in savedLimit.
    memLimit = savedLimit;
  }
  int64_t savedLimit = 0;
};

TEST_F(CacheTest, PutGetAndTwice) {
  Coi *a = withContent("A", 100);
  ASSERT_EQ(coiCache.put("A", a, "test", 0), 0);
  EXPECT_TRUE(a->isCached());
  EXPECT_EQ(a->refCount(), 1);
  EXPECT_EQ(coiCache.total(), a->memoryFootprint());
  {
    MessageCapture messages;
    // The same object under the same key is refused with 1 and gains no second reference: the
    // get() below finds 1 and makes it 2.
    EXPECT_EQ(coiCache.put("A", a, "test", 0), 1);
    EXPECT_TRUE(messages.has("cache-put twice, ignoring: A"));
  }
  Coi *got = coiCache.get("A");
  EXPECT_EQ(got, a);
  EXPECT_EQ(a->refCount(), 2);
  // Gives back the reference from get(). Had it stayed, the cache could not let the object go when
  // a2 replaces it.
  a->decRef();
  EXPECT_EQ(coiCache.get("B"), nullptr);

  // Another Coi under a used key replaces the old one.
  Coi *a2 = withContent("A2", 50);
  uint64_t evictedBefore = coiCache.evictions();
  // From here on a must not be used, since the cache held its last reference.
  ASSERT_EQ(coiCache.put("A", a2, "test", 0), 0);
  EXPECT_EQ(coiCache.size(), 1);
  EXPECT_EQ(coiCache.total(), a2->memoryFootprint());
  // A replacement counts as an eviction.
  EXPECT_EQ(coiCache.evictions(), evictedBefore + 1);
  EXPECT_EQ(coiCache.drop("A"), 0);
  EXPECT_EQ(coiCache.drop("A"), 1);
  EXPECT_EQ(coiCache.total(), 0);
}

TEST_F(CacheTest, ContentChangesFollowTheTotal) {
  Coi *a = withContent("A", 100);
  coiCache.put("A", a, "t", 0);
  int64_t before = coiCache.total();
  a->setContent((char *)calloc(1001, 1), 1000, 0);
  // setContent() reports the change to the cache: 1000 new bytes for 100 old ones add 900.
  EXPECT_EQ(coiCache.total(), before + 900);
  EXPECT_EQ(coiCache.total(), a->memoryFootprint());
  EXPECT_EQ(coiCache.footprint(true), coiCache.total());
  Coi outside("x");
  // A Coi that is not in the cache gets status 9.
  EXPECT_EQ(coiCache.sizeChanged(&outside, 0, 5), 9);
}

TEST_F(CacheTest, WhatWasAddedIsTakenOffWhenAnEntryGoes) {
  // Entries whose footprint changes without telling the cache (a listing or a name that grew).
  Coi *a = withContent("A", 100), *b = withContent("B", 100);
  ASSERT_EQ(coiCache.put("A", a, "t", 0), 0);
  ASSERT_EQ(coiCache.put("B", b, "t", 0), 0);
  int64_t added = coiCache.total(), bAdded = b->memoryFootprint();
  // The longer name raises the footprint of a, but the total keeps the value noted at put().
  a->setName(std::string(300, 'n').c_str(), nullptr);
  EXPECT_EQ(coiCache.total(), added);
  // The drop must subtract the noted value. Taking today's larger footprint would leave the total
  // too small by the growth of the name.
  EXPECT_EQ(coiCache.drop("A"), 0);
  b->setContent((char *)calloc(51, 1), 50, 0);  // told: the total follows
  EXPECT_EQ(coiCache.total(), bAdded - 50);
  MessageCapture messages;
  coiCache.clear();
  EXPECT_EQ(coiCache.total(), 0);
  // A message that starts like this would report a negative total.
  EXPECT_FALSE(messages.has("cache cleared (-"));
}

TEST_F(CacheTest, OldestUnheldEntriesAreEvictedUnderTheLimit) {
  // Two entries of 4,000,000 bytes stay below this limit; the third brings the sum above
  // 12,000,000 and forces one out.
  memLimit = 10485760;
  uint64_t evictedBefore = coiCache.evictions();
  Coi *a = withContent("A", 4000000), *b = withContent("B", 4000000), *c = withContent("C", 4000000);
  coiCache.put("A", a, "t", 0);
  coiCache.put("B", b, "t", 0);
  int64_t fb = b->memoryFootprint();
  coiCache.put("C", c, "t", 0);
  EXPECT_EQ(coiCache.size(), 2);
  // The first one put in went, so a is a dangling pointer now and must not be followed.
  EXPECT_EQ(coiCache.get("A"), nullptr);
  EXPECT_EQ(coiCache.evictions(), evictedBefore + 1);
  EXPECT_EQ(coiCache.total(), fb + c->memoryFootprint());
}

TEST_F(CacheTest, HeldEntriesStayAndGoOnceReleased) {
  memLimit = 10485760;
  Coi *a = withContent("A", 4000000), *b = withContent("B", 4000000);
  // The references are taken before put(), so each of the two has a count of 2 and is never free
  // for eviction while the holder keeps its own.
  a->incRef("holder");
  b->incRef("holder");
  coiCache.put("A", a, "t", 0);
  coiCache.put("B", b, "t", 0);
  Coi *c = withContent("C", 4000000);
  {
    MessageCapture messages;
    // Going over the limit is a warning, not a failure: the entry is stored and the status stays
    // 0.
    ASSERT_EQ(coiCache.put("C", c, "t", 0), 0);
    EXPECT_TRUE(messages.has("cache overflow (2), try to increase -memlimit (current=10)."));
  }
  // Nothing held was evicted; the total is the true sum.
  EXPECT_EQ(coiCache.size(), 3);
  EXPECT_EQ(a->refCount(), 2);
  EXPECT_EQ(coiCache.total(), a->memoryFootprint() + b->memoryFootprint() + c->memoryFootprint());
  EXPECT_GT(coiCache.total(), memLimit);
  // Released: the next use of the cache evicts it.
  int64_t fa = a->memoryFootprint();
  // Footprint and total are read before the release, because the eviction deletes a.
  int64_t total = coiCache.total();
  a->decRef();
  // Even a lookup that finds nothing makes the cache tidy up.
  EXPECT_EQ(coiCache.get("nothing"), nullptr);
  EXPECT_EQ(coiCache.size(), 2);
  EXPECT_EQ(coiCache.total(), total - fa);
  EXPECT_LE(coiCache.total(), memLimit);
  // Clear forgets the held one without leaking the cache's reference.
  coiCache.clear();
  EXPECT_EQ(coiCache.total(), 0);
  EXPECT_FALSE(b->isCached());
  // clear() gave up the cache's reference, so the holder's is the last one. decRef() returns the
  // count that is left and does not delete, which is why the delete follows.
  EXPECT_EQ(b->decRef(), 0);
  delete b;
}

TEST_F(CacheTest, OneHugeEntryIsCachedWithOneWarning) {
  memLimit = 10000000;
  Coi *huge = withContent("H", 12000000);
  MessageCapture messages;
  // The entry alone is larger than the limit. It is kept all the same, as there is nothing else to
  // evict.
  ASSERT_EQ(coiCache.put("H", huge, "t", 0), 0);
  ASSERT_EQ(messages.count(), 1u) << messages.joined();
  EXPECT_EQ(messages.all()[0].type, MSG_WARNING);
  EXPECT_EQ(messages.texts()[0], "cache overflow (0), try to increase -memlimit (current=10).");
  EXPECT_TRUE(huge->isCached());
}

// Nothing but -memlimit= changes the limit; the program starts with 300 MiB.
TEST_F(CacheTest, TheLimitStartsAt300MiB) { EXPECT_EQ(savedLimit, 314572800); }

TEST(DiskCache, FolderFromTempAndUserPaths) {
  CacheOptions o;
  const char *temp = getenv("TEMP");
  // Without TEMP there is no known folder to compare with, so the default is checked only when it
  // is set.
  if (temp && *temp) {
    EXPECT_EQ(std::string(o.cacheDir()), std::string(temp) + "\\00-zmt-cache");
  }
  // A trailing slash of either kind is dropped before the folder name is added, and a path that
  // already ends in that name does not get it twice.
  EXPECT_EQ(o.setPath("C:\\cache\\"), 0);
  EXPECT_STREQ(o.cacheDir(), "C:\\cache\\00-zmt-cache");
  EXPECT_EQ(o.setPath("C:\\cache\\00-zmt-cache"), 0);
  EXPECT_STREQ(o.cacheDir(), "C:\\cache\\00-zmt-cache");
  EXPECT_EQ(o.setPath("D:/c/"), 0);
  EXPECT_STREQ(o.cacheDir(), "D:/c\\00-zmt-cache");
  MessageCapture messages;
  EXPECT_EQ(o.setPath(std::string(505, 'x').c_str()), 9);
  EXPECT_TRUE(messages.has("cache path too long"));
}

TEST(DiskCache, FileNamesStayInsideTheCacheFolder) {
  // The options are global; this copy is put back at the end.
  CacheOptions saved = cacheOptions;
  cacheOptions.setPath("C:\\t");
  // Scheme and host become folders, and the rest becomes a single file name. A slash in that rest
  // is written as %2F and a backslash as %5C, so neither opens a further folder. The first dot of
  // a leading ".." turns into %2E: host ".." gives the folder "%2E.", which no longer means the
  // parent.
  struct Case {
    const char *address, *expected;
  } cases[] = {
      {"http://host/a b.tar.gz", "C:\\t\\00-zmt-cache\\http\\host\\a%20b.tar.gz"},
      {"http://host/a b.tar.gz?x=1", "C:\\t\\00-zmt-cache\\http\\host\\a%20b.tar.gz%3Fx%3D1"},
      {"http://host/d/\xE4.tgz", "C:\\t\\00-zmt-cache\\http\\host\\d%2F%E4.tgz"},
      {"ftp://h:21/x.tar", "C:\\t\\00-zmt-cache\\ftp\\h%3A21\\x.tar"},
      // Entries of a downloaded archive share the archive's file.
      {"http://host/a.zip\\\\in\\x.txt", "C:\\t\\00-zmt-cache\\http\\host\\a.zip"},
      // Different addresses, different files.
      {"http://host/a.zip/x", "C:\\t\\00-zmt-cache\\http\\host\\a.zip%2Fx"},
      {"http://host/a.zip/y", "C:\\t\\00-zmt-cache\\http\\host\\a.zip%2Fy"},
      // Neither the host nor the path can climb out.
      {"http://..\\..\\evil/x", "C:\\t\\00-zmt-cache\\http\\%2E.%5C..%5Cevil\\x"},
      {"http://../x", "C:\\t\\00-zmt-cache\\http\\%2E.\\x"},
      {"http://host/..", "C:\\t\\00-zmt-cache\\http\\host\\%2E."},
      {"http://host/..\\..\\..\\win.ini", "C:\\t\\00-zmt-cache\\http\\host\\%2E.%5C..%5C..%5Cwin.ini"},
  };
  for (const Case &c : cases) {
    char buf[600];
    int prefix = 0;
    const char *name = diskCacheFileName(c.address, buf, sizeof(buf), &prefix);
    ASSERT_NE(name, nullptr) << c.address;
    EXPECT_STREQ(name, c.expected) << c.address;
    // prefix is the length up to and including the scheme folder: 23 characters for http, 22 for
    // ftp.
    EXPECT_EQ(prefix, (int)strlen(c.address[0] == 'f' ? "C:\\t\\00-zmt-cache\\ftp\\"
                                                       : "C:\\t\\00-zmt-cache\\http\\"));
    EXPECT_EQ(std::string(name).find("\\..\\"), std::string::npos) << name;
  }
  char buf[600];
  EXPECT_EQ(diskCacheFileName("C:\\local\\x", buf, sizeof(buf), nullptr), nullptr);
  // An address without a path behind the host gives no file name, just like a local path.
  EXPECT_EQ(diskCacheFileName("http://hostonly", buf, sizeof(buf), nullptr), nullptr);
  {
    MessageCapture messages;
    char small[120];
    EXPECT_EQ(diskCacheFileName(("http://host/" + std::string(200, 'a')).c_str(), small,
                                sizeof(small), nullptr), nullptr);
    EXPECT_TRUE(messages.has("cannot cache to disk, name too long"));
  }
  cacheOptions = saved;
}

TEST_F(CacheTest, DownloadsAreSavedAndFoundAgainThroughRedirects) {
  TempTree tree;
  CacheOptions saved = cacheOptions;
  cacheOptions.setPath(tree.root().c_str());
  cacheOptions.setDiskCache(true);
  // Static, because a lambda used as a plain function pointer cannot capture a local variable.
  static int asked = 0;
  // The static keeps its value when the test is repeated in one process.
  asked = 0;
  askHook = [](const char *) {
    asked++;
    return true;
  };
  Coi *dl = new Coi("http://host/final.tgz");
  dl->setArchive(true);
  char *bytes = (char *)malloc(5);
  memcpy(bytes, "DATA!", 5);
  dl->setContent(bytes, 5, 0);
  // The key is the address first asked for, while the Coi bears the one the content came from.
  // This difference is what gets stored as the redirect.
  ASSERT_EQ(coiCache.put("http://host/start.tgz", dl, "t", 0), 0);
  EXPECT_EQ(asked, 1);
  // The question is asked once; the hook is then empty.
  EXPECT_EQ(askHook, nullptr);
  char file[600];
  diskCacheFileName("http://host/final.tgz", file, sizeof(file), nullptr);
  EXPECT_EQ(getFileSize(file), 5);
  coiCache.clear();

  // A new run: the first address finds the redirect, then the content.
  Coi *again = coiCache.get("http://host/start.tgz");
  ASSERT_NE(again, nullptr);
  // The object found again is named after the file on disk, not after the address.
  EXPECT_STREQ(again->name(), file);
  char *b;
  int64_t size;
  ASSERT_EQ(again->loadWholeFile(&b, &size), 0);
  EXPECT_EQ(std::string(b, (size_t)size), "DATA!");
  again->decRef();
  coiCache.clear();
  cacheOptions = saved;
}
