/*
 * Checks how the shared connectionCache lends out clients by host address: it reuses a known one,
 * refuses a third lock, makes room at ten clients and lets go of borrowed ones on closeAll. A
 * successful acquireHttp or acquireFtp adds a lock, which the borrower gives back with unlock or
 * unlockHttp. The cache outlives a single test, so the fixture empties it before and after each
 * one.
 */
#include "net/connection_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/ftp_client.h"
#include "net/http_client.h"
#include "support/message_capture.h"

namespace {

// These hosts do not exist, so the tests also rely on a client being handed out without
// connecting.
std::string host(int i) { return "http://h" + std::to_string(i) + ".example:8080"; }

class Cache : public testing::Test {
 protected:
  void SetUp() override { ConnectionCache::closeAll(); }
  void TearDown() override { ConnectionCache::closeAll(); }
  testsupport::MessageCapture messages;
};

TEST_F(Cache, TheEleventhHostEvictsTheOldestIdleClient) {
  for (int i = 0; i < 10; i++) {
    HttpClient *c = connectionCache.acquireHttp(host(i).c_str());
    ASSERT_TRUE(c);
    EXPECT_STREQ(c->name(), host(i).c_str());
    c->unlock();
  }
  EXPECT_EQ(connectionCache.clientCount(), 10);
  HttpClient *again = connectionCache.acquireHttp(host(3).c_str());
  EXPECT_EQ(again, static_cast<HttpClient *>(connectionCache.client(host(3).c_str())));
  again->unlock();
  HttpClient *eleventh = connectionCache.acquireHttp(host(10).c_str());
  ASSERT_TRUE(eleventh);
  eleventh->unlock();
  EXPECT_EQ(connectionCache.clientCount(), 10);
  // Host 0 was the first in and is idle, so it makes room for host 10 and the count stays at 10.
  EXPECT_EQ(connectionCache.client(host(0).c_str()), nullptr);
  EXPECT_NE(connectionCache.client(host(1).c_str()), nullptr);
  EXPECT_EQ(messages.count(), 0u);
}

TEST_F(Cache, AThirdBorrowerIsRefused) {
  HttpClient *a = connectionCache.acquireHttp("http://one");
  HttpClient *b = connectionCache.acquireHttp("http://one");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->lockCount(), 2);
  // Two locks are the limit. A refused borrower gets null and has to check for it before use.
  EXPECT_EQ(connectionCache.acquireHttp("http://one"), nullptr);
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"too many locks on connection: http://one (2)"});
  EXPECT_EQ(connectionCache.unlockHttp(a), 0);
  // The first call takes the count from 2 to 1 and returns 0. The second finds 1, reports it with
  // 9, and still brings the count to 0.
  EXPECT_EQ(connectionCache.unlockHttp(a), 9);
  EXPECT_EQ(messages.texts().back(), "unexpected refcnt on client: http://one 1");
  EXPECT_EQ(a->lockCount(), 0);
}

TEST_F(Cache, ABorrowedOldestClientLetsTheCacheGrow) {
  HttpClient *first = connectionCache.acquireHttp(host(0).c_str());
  for (int i = 1; i < 10; i++) connectionCache.acquireHttp(host(i).c_str())->unlock();
  // Only the oldest client is considered for eviction. Hosts 1 to 9 are idle, yet the cache grows
  // to 11 because host 0 is still borrowed.
  HttpClient *next = connectionCache.acquireHttp(host(10).c_str());
  ASSERT_TRUE(next);
  next->unlock();
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"connection cache overflow, 10 1"});
  EXPECT_EQ(connectionCache.clientCount(), 11);
  first->unlock();
}

TEST_F(Cache, OnlyItsOwnSchemeIsServed) {
  // A wrong scheme gives null without a message and adds no client, as the final count of 1 shows.
  EXPECT_EQ(connectionCache.acquireHttp("ftp://files"), nullptr);
  EXPECT_EQ(connectionCache.acquireFtp("http://pages"), nullptr);
  EXPECT_EQ(messages.count(), 0u);
  FtpClient *ftp = connectionCache.acquireFtp("ftp://files");
  ASSERT_TRUE(ftp);
  EXPECT_STREQ(ftp->name(), "ftp://files");
  ftp->unlock();
  EXPECT_EQ(connectionCache.clientCount(), 1);
}

TEST_F(Cache, CloseAllLeavesABorrowedClientToItsBorrower) {
  connectionCache.acquireHttp("http://idle")->unlock();
  HttpClient *busy = connectionCache.acquireHttp("http://busy");
  ConnectionCache::closeAll();
  ASSERT_EQ(messages.count(), 1u);
  char expected[200];
  // The text of a pointer depends on the platform, so the expected message is made with the same
  // format.
  snprintf(expected, sizeof expected, "connection in use, cannot close: http://busy %p 1",
           (void *)busy);
  EXPECT_EQ(messages.texts()[0], expected);
  EXPECT_EQ(connectionCache.clientCount(), 0);
  // Still usable by its borrower, who now owns it.
  EXPECT_EQ(busy->unlock(), 0);
  EXPECT_STREQ(busy->name(), "http://busy");
  // The cache has dropped this client from its list, so nothing else will free it.
  delete busy;
}

}  // namespace
