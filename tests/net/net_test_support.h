#pragma once
// The peers of the network tests (started by tests/net/servers/start.sh before the tests) and a
// fixture that gives every test a fresh network layer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/coi_cache.h"
#include "files/disk_cache.h"
#include "net/connection_cache.h"
#include "net/http_client.h"
#include "files/proxy.h"
#include "net/tcp_core.h"
#include "support/environment.h"
#include "support/message_capture.h"

namespace nettest {

// The ports of the peers: "http" (http.server over tests/fixtures), "script" (scripted answers,
// proxy, request record), "hold" (accepts nothing), "closed" (refuses).
inline int port(const std::string &name) {
  FILE *f = fopen(BVIEW_NET_STATE, "r");
  if (!f) return 0;
  char key[32];
  int value = 0, found = 0;
  while (fscanf(f, "%31s %d", key, &value) == 2)
    if (name == key) found = value;
  fclose(f);
  return found;
}

// A tag of its own for every test run, so that parallel tests never read each other's requests.
inline std::string tag() {
  const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
  static std::string value;
  static const testing::TestInfo *of = nullptr;
  if (of != info) {
    of = info;
    value = std::string(info->test_suite_name()) + "-" + info->name() + "-" +
            std::to_string((long long)time(nullptr)) + "-" + std::to_string(rand() % 100000);
    for (char &c : value)
      if (c == '/') c = '_';
  }
  return value;
}

inline std::string scriptBase() { return "http://127.0.0.1:" + std::to_string(port("script")); }
// An address of the scripted peer under this test's tag.
inline std::string scripted(const std::string &rest) {
  return scriptBase() + "/t/" + tag() + "/" + rest;
}
// An address of a scripted ftp peer ("ftpplain", "zft102", "zft101", "zft99") under this test's
// tag, and the real one ("ftp") over the fixture folder's ftp/ folder.
inline std::string ftpHost(const std::string &kind) {
  return "ftp://127.0.0.1:" + std::to_string(port(kind));
}
inline std::string ftpScripted(const std::string &kind, const std::string &rest) {
  return ftpHost(kind) + "/t/" + tag() + "/" + rest;
}
inline std::string served(const std::string &rest) {
  return "http://127.0.0.1:" + std::to_string(port("http")) + "/" + rest;
}

// The proxy and the socket layer as at program start, then started.
inline void resetNetwork() {
  // Downloads saved by an earlier test would come back under their cache file's name.
  cacheOptions.setDiskCache(false);
  userBreak = 0;
  proxySet = 0;
  proxyHost[0] = '\0';
  proxyPort = -1;
  testsupport::setEnvironment("ZMT_PROXY", nullptr);
  seenUrls.reset();
  coiCache.clear();
  ConnectionCache::closeAll();
  toolSettings = ToolSettings();
  sysinit();
}

class NetTest : public testing::Test {
 protected:
  void SetUp() override {
    resetNetwork();
    messages.clear();
    ASSERT_GT(port("script"), 0) << "the test servers are not running (" BVIEW_NET_STATE ")";
  }
  void TearDown() override { resetNetwork(); }

 public:
  // The requests the scripted peer received under a tag (this test's by default), in order.
  static std::vector<std::string> requests(const std::string &which = tag(),
                                           const std::string &record = "_requests") {
    tcpcore core("record");
    tcpcon *c = nullptr;
    std::vector<std::string> out;
    if (core.connect("127.0.0.1", (unsigned)port("script"), &c) != 0) return out;
    c->sendLine(("GET /" + record + "/" + which + " HTTP/1.1").c_str());
    c->sendLine("");
    std::string answer;
    char buffer[4096];
    int n;
    while ((n = c->receive(buffer, sizeof buffer)) > 0) answer.append(buffer, (size_t)n);
    core.shutdown();
    size_t body = answer.find("\r\n\r\n");
    if (body == std::string::npos) return out;
    std::string all = answer.substr(body + 4);
    size_t at = 0;
    while (at < all.size()) {
      size_t end = all.find('\x01', at);
      if (end == std::string::npos) end = all.size();
      out.push_back(all.substr(at, end - at));
      at = end + 1;
    }
    return out;
  }

  // What the scripted ftp peers received under this test's tag, one text per connection. The
  // peer may still be reading the last bytes, so this waits (briefly) until the ending shows.
  static std::vector<std::string> ftpTranscripts(const std::string &ending = "") {
    std::vector<std::string> out;
    for (int round = 0; round < 40; round++) {
      out = requests(tag(), "_ftp");
      if (ending.empty() || (!out.empty() && out.back().size() >= ending.size() &&
                             out.back().compare(out.back().size() - ending.size(), ending.size(),
                                                ending) == 0))
        break;
      sleepMs(50);
    }
    return out;
  }

 protected:
  testsupport::MessageCapture messages;
};

}  // namespace nettest
