/*
 * Lends ftp and http clients to the file layer by lock count, one client per key. acquire returns
 * the client held for a key or makes a new one, evicting an old one first once the cache is full.
 * A second map links a growing sequence number to each key, so both maps have to change together.
 * An open state gives its client back through releasehttp or releaseFtp, and closing refuses a
 * client that still has locks.
 */
#include "net/connection_cache.h"

#include <cstring>

#include "base/messages.h"
#include "files/coi.h"
#include "net/ftp_client.h"
#include "net/http_client.h"

ConnectionCache connectionCache;

ConnectionCache::~ConnectionCache() { closeEvery(); }

void ConnectionCache::closeAll() { connectionCache.closeEvery(); }

HttpClient *ConnectionCache::acquireHttp(const char *key) {
  return static_cast<HttpClient *>(acquire(key, true));
}

FtpClient *ConnectionCache::acquireFtp(const char *key) {
  return static_cast<FtpClient *>(acquire(key, false));
}

tcpcore *ConnectionCache::acquire(const char *key, bool http) {
  // The key's scheme picks the class created below; this check is what makes the downcasts in
  // acquireHttp and acquireFtp valid.
  if (strncmp(key, http ? "http://" : "ftp://", http ? 7 : 6) != 0) return nullptr;
  if (tcpcore *client = (tcpcore *)clients.get(key)) {
    if (client->lockCount() >= MAX_LOCKS) {
      printError("too many locks on connection: %s (%d)", key, client->lockCount());
      return nullptr;
    }
    client->lock();
    return client;
  }
  // A failed eviction only lets the cache grow.
  evictOldest();
  tcpcore *client = http ? static_cast<tcpcore *>(new HttpClient(key))
                         : static_cast<tcpcore *>(new FtpClient(key));
  if (clients.put(key, client) != 0) {
    delete client;
    return nullptr;
  }
  // Only creation adds an age, so a client that is reused later does not become younger.
  ages.putNum((int64_t)nextSequence++, key);
  client->lock();
  return client;
}

int ConnectionCache::evictOldest() {
  // With nine clients nothing goes; with ten, one has to leave before the next is added.
  if (clients.size() < KEEP) return 0;
  int64_t sequence = 0;
  const char *key = ages.entryAtNum(0, &sequence);
  if (!key) {
    printError("int. #267281138");
    return 9;
  }
  tcpcore *client = (tcpcore *)clients.get(key);
  if (!client) {
    printError("int. #267281139");
    return 9;
  }
  if (client->lockCount() > 0) {
    printError("connection cache overflow, %d %d", (int)clients.size(), client->lockCount());
    return 9;
  }
  closeClient(client);
  if (clients.remove(key) != 0) printError("int. #267281208");
  // key was read out of ages, so its entry there goes last, after the final use of key.
  ages.removeNum(sequence);
  return 0;
}

int ConnectionCache::closeClient(tcpcore *client) {
  if (client->lockCount() > 0) {
    printError("connection in use, cannot close: %s %p %d", client->name(), (void *)client,
               client->lockCount());
    return 9;
  }
  // The prefix of the name tells the real class, which the cast needs so that the matching close
  // calls and destructor run.
  if (!strncmp(client->name(), "http://", 7)) {
    HttpClient *h = static_cast<HttpClient *>(client);
    h->closeConnection();
    h->shutdown();
    delete h;
    return 0;
  }
  if (!strncmp(client->name(), "ftp://", 6)) {
    FtpClient *f = static_cast<FtpClient *>(client);
    f->logout();
    f->shutdown();
    delete f;
    return 0;
  }
  printError("wrong cache entry type: %s %p", client->name(), (void *)client);
  return 9;
}

void ConnectionCache::closeEvery() {
  for (int32_t i = 0; i < clients.size(); i++) closeClient((tcpcore *)clients.entryAt(i));
  clients.reset();
  ages.reset();
}

int ConnectionCache::shutdownAll() {
  for (int32_t i = 0; i < clients.size(); i++) ((tcpcore *)clients.entryAt(i))->shutdown();
  return clients.size();
}

static int unlockTwiceBorrowed(tcpcore *client) {
  int rc = 0;
  if (client->lockCount() != 2) {
    printWarning("unexpected refcnt on client: %s %d", client->name(), client->lockCount());
    rc = 9;
  }
  // The lock is dropped whatever the count was; the 9 only tells that it was not two.
  client->unlock();
  return rc;
}

int ConnectionCache::unlockHttp(HttpClient *client) { return unlockTwiceBorrowed(client); }
int ConnectionCache::unlockFtp(FtpClient *client) { return unlockTwiceBorrowed(client); }

int releasehttp(CoiOpenState *state) {
  if (!state->httpClient) {
    printError("releasehttp without ptr, %p", (void *)state);
    return 9;
  }
  state->httpClient->clearChunks();
  state->httpClient->unlock();
  // Cleared so that a second release reports 9 instead of taking a lock from another borrower.
  state->httpClient = nullptr;
  return 0;
}

int releaseFtp(CoiOpenState *state) {
  if (!state->ftpClient) {
    printError("releaseFtp without ptr, %p", (void *)state);
    return 9;
  }
  state->ftpClient->unlock();
  state->ftpClient = nullptr;
  return 0;
}
