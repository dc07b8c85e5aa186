/*
 * Checks HttpClient from the splitting of addresses up to whole downloads. The plain TEST cases
 * work on text alone; the Http cases run on a network layer that NetTest resets before and after
 * the test. Most of those build an address with scripted(), which carries the test's tag, let the
 * client fetch it, and then compare the captured messages or read back with requests() what the
 * peer received under that tag. The address calls, open, openGet and download return 0 for success
 * and 9 for failure. Messages pile up within a test, so the loops that compare them case by case
 * clear the capture first.
 */
#include "net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/messages.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/general_options.h"
#include "net_test_support.h"

namespace {

using nettest::NetTest;
using nettest::port;
using nettest::scripted;
using Strings = std::vector<std::string>;

// port() gives 0 for a name that the state file does not hold, so an unknown peer shows up here as
// "0".
std::string portText(const char *which) { return std::to_string(port(which)); }

// gtest builds the fixture anew for each test, so what the client remembers, such as a failed
// connect or the switch to GET, does not reach the next test.
class Http : public NetTest {
 protected:
  // The whole body of an openGet, read the way a Coi reads it.
  static std::string body(HttpClient &client) {
    std::string out;
    char buffer[3000];
    // readBody gives 0 or less at the end and also when the body breaks off, so a broken answer
    // returns the bytes that came before. The captured messages tell the two apart.
    int n;
    while ((n = client.readBody(buffer, sizeof buffer)) > 0) out.append(buffer, (size_t)n);
    // openGet leaves the connection open for the reads. Tests that go on with the same client, or
    // expect connectionCount() to be 0 afterwards, rely on this close.
    client.closeConnection();
    return out;
  }
  // Repeats a unit of 63 characters and cuts it to size: 60000 bytes are 952 units and 24
  // characters more. As 63 is no power of two, a lost or doubled block of, say, 4096 bytes shifts
  // the text and fails the compare.
  static std::string pattern(size_t size) {
    std::string unit = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\n";
    std::string out;
    while (out.size() < size) out += unit;
    return out.substr(0, size);
  }
  HttpClient client{"http://127.0.0.1"};
};

struct Split {
  const char *url;
  int rc;
  const char *host;
  int port;
  const char *path;
};

TEST(HttpAddress, SplitUrlTakesHostPortAndPath) {
  // A colon after the first slash belongs to the path, not to a port. A line break is refused
  // because the path goes into the request text, where it would begin a header line of its own.
  // Refused addresses leave host and path empty and the port at 80.
  const Split cases[] = {
      {"http://host", 0, "host", 80, ""},
      {"http://host/", 0, "host", 80, ""},
      {"http://host:8080/a/b", 0, "host", 8080, "a/b"},
      {"http://host:8080", 0, "host", 8080, ""},
      {"http://host/a:b/c", 0, "host", 80, "a:b/c"},
      {"https://host/a", 9, "", 80, ""},
      {"ftp://host/a", 9, "", 80, ""},
      {"http://host/a\r\nX-Injected: 1", 9, "", 80, ""},
      {"http://host/a\nb", 9, "", 80, ""},
  };
  for (const Split &c : cases) {
    // A new client for each case, since the port carries over from one address to the next, as the
    // end of this test shows.
    HttpClient client("http://x");
    EXPECT_EQ(client.splitUrl(c.url), c.rc) << c.url;
    EXPECT_STREQ(client.host(), c.host) << c.url;
    EXPECT_EQ(client.port(), c.port) << c.url;
    EXPECT_STREQ(client.path(), c.path) << c.url;
  }
  // A later address without a port keeps the last one.
  HttpClient client("http://x");
  client.splitUrl("http://host:81/a");
  client.splitUrl("http://other/b");
  EXPECT_EQ(client.port(), 81);
}

struct Link {
  const char *base;
  const char *link;
  int rc;
  const char *resolved;
};

TEST(HttpAddress, ResolveLinkJoinsRelativeLinks) {
  // A relative link replaces what follows the last slash of the base: "../x.html" on /a/b.html
  // drops b.html, then a/, and gives /x.html. A ".." too many stops at the root, while "./" stays
  // in the text as it is. Absolute links are refused, even with the scheme and host of an ordinary
  // address.
  const Link cases[] = {
      {"http://h/a/b.html", "dir/x.html", 0, "http://h/a/dir/x.html"},
      {"http://h/a/b.html", "../x.html", 0, "http://h/x.html"},
      {"http://h/a/b/c.html", "../../x.html", 0, "http://h/x.html"},
      {"http://h/x.html", "../../y.html", 0, "http://h/y.html"},
      {"http://h:81/a/b.html", "/top.html", 0, "http://h:81/top.html"},
      {"http://h/a/", "", 0, "http://h/a/"},
      {"http://h/a/b.html", "./q?x=1#f", 0, "http://h/a/./q?x=1#f"},
      {"http://h/a/b.html", "http://other/x", 9, ""},
      {"http://h/a/b.html", "https://h/x", 9, ""},
      {"nothing", "x.html", 9, ""},
  };
  for (const Link &c : cases) {
    HttpClient client("http://x");
    EXPECT_EQ(client.resolveLink(c.base, c.link), c.rc) << c.base << " + " << c.link;
    if (c.rc == 0) {
      EXPECT_STREQ(client.resolvedUrl(), c.resolved) << c.base << " + " << c.link;
    }
  }
  testsupport::MessageCapture messages;
  HttpClient client("http://x");
  // The message quotes the first 100 of the 300 characters.
  std::string longLink(300, 'q');
  EXPECT_EQ(client.resolveLink("http://h/a.html", longLink.c_str()), 9);
  EXPECT_EQ(messages.texts(), Strings{"url overflow: " + longLink.substr(0, 100)});
}

TEST(HttpRequest, TheRequestNamesPathHostAndPortAsTheWireWants) {
  // A plain TEST has no fixture to reset the proxy, and with one set the request would carry the
  // absolute address instead of the path.
  proxyHost[0] = '\0';
  HttpClient client("http://x");
  char request[4096];
  // An empty path becomes "/", and port 80 is left out of the Host line. A search by rfind from
  // position 0 can match only at the start, so a result of 0 means "begins with"; the tests below
  // use it the same way.
  client.formatRequest(request, sizeof request, "GET", "", "host", 80);
  std::string text = request;
  EXPECT_EQ(text.rfind("GET / HTTP/1.1\r\nHost: host\r\nUser-Agent: ", 0), 0u) << text;
  EXPECT_NE(text.find("\r\nAccept: text/html;q=0.9,*/*;q=0.8\r\n"
                      "Accept-Language: en-us,en;q=0.8\r\n"
                      "Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7\r\n"
                      "Connection: close\r\n\r\n"),
            std::string::npos);
  EXPECT_NE(text.find(std::string("User-Agent: ") + toolBanner() + "\r\n"), std::string::npos);
  // The path is given without its leading slash, which the request adds, and a port other than 80
  // follows the host.
  client.formatRequest(request, sizeof request, "HEAD", "a/b", "host", 8080);
  EXPECT_EQ(std::string(request).rfind("HEAD /a/b HTTP/1.1\r\nHost: host:8080\r\n", 0), 0u);
}

TEST_F(Http, TheProbeSendsHeadWithTheHostAndItsPort) {
  Coi coi(scripted("page.html").c_str());
  EXPECT_EQ(client.open(coi.name(), &coi, "stat"), 0);
  Strings seen = requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].rfind("HEAD /t/" + nettest::tag() + "/page.html HTTP/1.1\r\nHost: 127.0.0.1:" +
                              portText("script") + "\r\n",
                          0),
            0u)
      << seen[0];
  // A probe closes its connection itself; there is no body left to read, unlike after openGet.
  EXPECT_EQ(client.connection(), nullptr);
  // The status code is kept as text under "webrc" beside the real header fields.
  EXPECT_STREQ(coi.httpHeader("webrc"), "200");
  EXPECT_EQ(coi.getSize(), 8);
  EXPECT_FALSE(coi.binaryFlag());
}

TEST_F(Http, AProxyFromTheEnvironmentOrTheOptionGetsTheAbsoluteAddress) {
  // The request names the http.server's port, but only the proxy is contacted.
  std::string target = "http://127.0.0.1:" + portText("http") + "/t/" + nettest::tag() + "/page.html";
  // Round 0 takes the proxy from the environment, round 1 from the option. In round 1 the
  // environment names port 1 instead, so if it won over the option, the scripted peer would miss a
  // request and the count below would be 1.
  for (int round = 0; round < 2; round++) {
    // Clears the proxy of the round before. It also runs sysinit(), but with no proxy set, so
    // sysinit() must run once more after the settings below to pick them up.
    nettest::resetNetwork();
    std::string proxy = "127.0.0.1:" + portText("script");
    if (round == 0) {
      testsupport::setEnvironment("ZMT_PROXY", proxy.c_str());
    } else {
      const char *argv[] = {"-proxy", proxy.c_str()};
      int index = 0;
      setGeneralOption(argv, 2, &index, 0);
      testsupport::setEnvironment("ZMT_PROXY", "127.0.0.1:1");
    }
    EXPECT_EQ(sysinit(), 0);
    HttpClient viaProxy("http://127.0.0.1");
    Coi coi(target.c_str());
    EXPECT_EQ(viaProxy.open(coi.name(), &coi, "stat"), 0) << round;
  }
  // requests() connects through a tcpcore straight to the peer, so the proxy settings do not touch
  // it.
  Strings seen = requests();
  ASSERT_EQ(seen.size(), 2u);
  // Host names the port of the target, not that of the proxy.
  for (const std::string &r : seen) {
    EXPECT_EQ(r.rfind("HEAD " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + portText("http") + "\r\n", 0),
              0u)
        << r;
    EXPECT_NE(r.find("\r\nProxy-Connection: close\r\n\r\n"), std::string::npos) << r;
  }
}

TEST_F(Http, AHostRootThatIsNoPageIsProbedWithGetFromThenOn) {
  Coi root(nettest::scriptBase().c_str());
  // The Coi adds the slash that the bare host address lacks.
  ASSERT_STREQ(root.name(), (nettest::scriptBase() + "/").c_str());
  EXPECT_EQ(client.open(root.name(), &root, "stat"), 0);
  EXPECT_TRUE(client.usesGet());
  EXPECT_TRUE(root.binaryFlag());
  // The root path has no room for a tag, so the peer records these requests under "root", where
  // other tests' requests may stand too. That is why the last two are compared and the count is
  // only a lower bound.
  Strings atRoot = requests("root");
  ASSERT_GE(atRoot.size(), 2u);
  EXPECT_EQ(atRoot[atRoot.size() - 2].rfind("HEAD / HTTP/1.1\r\n", 0), 0u);
  EXPECT_EQ(atRoot.back().rfind("GET / HTTP/1.1\r\n", 0), 0u);
  // An ordinary page, which a new client would probe with HEAD, now gets GET, as the client keeps
  // the switch.
  Coi page(scripted("page.html").c_str());
  EXPECT_EQ(client.open(page.name(), &page, "stat"), 0);
  Strings seen = requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].rfind("GET /t/", 0), 0u);
}

TEST_F(Http, TheContentTypeTellsTextFromBinary) {
  Coi text(scripted("plain.txt").c_str());
  EXPECT_EQ(client.open(text.name(), &text, "stat"), 0);
  // A false binaryFlag() alone would not show that the type was settled; this bit does.
  EXPECT_TRUE(text.known() & COI_KNOWN_BINARY);
  EXPECT_FALSE(text.binaryFlag());
  EXPECT_STREQ(text.httpHeader("content-type"), "text/plain");
  Coi archive(nettest::served("archives/plain.tgz").c_str());
  EXPECT_EQ(client.open(archive.name(), &archive, "stat"), 0);
  EXPECT_TRUE(archive.binaryFlag());
  EXPECT_TRUE(archive.archiveFlag());
  EXPECT_EQ(messages.count(), 0u);
}

struct Redirect {
  const char *from;
  const char *to;  // under the tag; empty: the open fails
  // Null when the redirect is followed. Otherwise the last message expected, with %s for the
  // address and %t for the tag.
  const char *message;
};

TEST_F(Http, RedirectsAreFollowedAndTheCoiTakesTheNewName) {
  const Redirect cases[] = {
      {"a/r301-dir", "a/dir/x.html", nullptr},
      {"a/r301-up", "x.html", nullptr},
      {"a/b/r301-up2", "x.html", nullptr},
      {"r301-abs", "x.html", nullptr},
      {"r301-https", "", "redirect failed: %s / https://127.0.0.1/x.html"},
      {"r301-noloc", "", "rc 302 but no Location on t/%t/r301-noloc"},
      {"r301-loop", "", "too many redirects: %s"},
  };
  for (const Redirect &c : cases) {
    // Both the probe and the GET must follow redirects, with the same names and messages.
    for (bool get : {false, true}) {
      messages.clear();
      // A new client for each exchange, so that a switch to GET or a failed connect cannot carry
      // over.
      HttpClient fresh("http://127.0.0.1");
      std::string start = scripted(c.from);
      Coi coi(start.c_str());
      int rc = get ? fresh.openGet(coi.name(), &coi) : fresh.open(coi.name(), &coi, "stat");
      if (!c.message) {
        EXPECT_EQ(rc, 0) << c.from;
        EXPECT_EQ(coi.name(), scripted(c.to)) << c.from;
        EXPECT_EQ(coi.priorName(), start) << c.from;
        EXPECT_EQ(messages.texts(), Strings{"redirected to " + scripted(c.to)}) << c.from;
        EXPECT_TRUE(seenUrls.contains(scripted(c.to).c_str()));
        if (get) {
          EXPECT_EQ(body(fresh), "<p>x</p>");
        }
      } else {
        EXPECT_EQ(rc, 9) << c.from;
        std::string expected = c.message;
        size_t at;
        if ((at = expected.find("%s")) != std::string::npos) expected.replace(at, 2, coi.name());
        if ((at = expected.find("%t")) != std::string::npos) expected.replace(at, 2, nettest::tag());
        ASSERT_FALSE(messages.texts().empty()) << c.from;
        EXPECT_EQ(messages.texts().back(), expected) << c.from;
        fresh.closeConnection();
      }
      // The connections of the hops on the way must be closed as well, not just the last one.
      EXPECT_EQ(fresh.connectionCount(), 0);
    }
  }
  // The loop took exactly six requests per exchange.
  Strings seen = requests();
  // Probe and GET make two exchanges, 2 * 6 = 12. The blank after the name ties the match to the
  // end of the path in the request line.
  size_t loops = 0;
  for (const std::string &r : seen)
    if (r.find("/r301-loop ") != std::string::npos) loops++;
  EXPECT_EQ(loops, 12u);
}

struct Chunks {
  const char *rest;
  const char *body;
  const char *message;
};

TEST_F(Http, ChunkedBodiesAreJoinedAndBrokenOnesEnd) {
  // The two numbers of an incomplete chunk are the bytes that came and the bytes declared. In
  // chunk-cut the first chunk, "hello", is delivered, but the 3 bytes of the second one, declared
  // as 9, are dropped.
  const Chunks cases[] = {
      {"chunk5", "hello", nullptr},
      {"chunk-ext", "hello", nullptr},
      {"chunk-broken", "", "http: incomplete chunk read, 5 10"},
      {"chunk-bad-word", "", "http read error, bad chunk size: xyz"},
      {"chunk-bad-neg", "", "http read error, bad chunk size: -5"},
      {"chunk-bad-huge", "", "http read error, bad chunk size: ffffffff"},
      {"chunk-cut", "hello", "http: incomplete chunk read, 3 9"},
      {"chunk-declared-huge", "", "http: incomplete chunk read, 2 268435456"},
  };
  for (const Chunks &c : cases) {
    messages.clear();
    Coi coi(scripted(c.rest).c_str());
    // openGet succeeds for the broken bodies too, because the chunks are looked at only while the
    // body is read.
    ASSERT_EQ(client.openGet(coi.name(), &coi), 0) << c.rest;
    EXPECT_TRUE(client.chunked());
    EXPECT_EQ(body(client), c.body) << c.rest;
    EXPECT_EQ(messages.texts(), c.message ? Strings{c.message} : Strings{}) << c.rest;
  }
  // The buffer grew with the bytes that came, not to the 256 MiB that a size line declared.
  EXPECT_LE(client.chunkCapacity(), 1 << 16);
}

TEST_F(Http, AStreamedBodyShorterThanItsLengthSaysSo) {
  Coi coi(scripted("length-short").c_str());
  ASSERT_EQ(client.openGet(coi.name(), &coi), 0);
  // The ten bytes are handed out before the end is noticed, so 100 declared minus 10 leaves 90
  // missing and a message is the sole sign. download() returns 9 for the same address.
  EXPECT_EQ(body(client), "only ten.\n");
  EXPECT_EQ(messages.texts(), Strings{"http: incomplete body read, 90 bytes missing"});
}

// Sets userBreak once the time runs out, unless stopped first: a read that the peer holds open
// then ends, and the test fails on what it read instead of hanging.
class BreakAfter {
 public:
  explicit BreakAfter(int seconds)
      : thread_([this, seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          // The predicate form returns false only if the time ran out with stop_ still false. It
          // also covers a stop that came before the wait began and a wakeup without cause.
          if (!cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stop_; }))
            userBreak = 1;
        }) {}
  ~BreakAfter() {
    {
      // Setting stop_ under the mutex keeps the change from falling between the thread's check and
      // its sleep. The lock must be gone before join(), since the thread needs the mutex to wake
      // up.
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stop_ = false;
  // Declared last because members are built in this order: the thread uses the three above as soon
  // as it starts.
  std::thread thread_;
};

TEST_F(Http, ACompleteAnswerEndsTheReadThoughTheProxyKeepsTheConnection) {
  setProxy("127.0.0.1", port("script"));
  struct Case {
    const char *rest, *body;
  } cases[] = {
      {"open-length", "complete by length\n"},
      {"open-empty", ""},
      {"open-chunked", "complete by last chunk\n"},
  };
  // The reads must end by the length or the last chunk. If one waited for the close instead, the
  // break would end it after 60 seconds and userBreak would be 1 below.
  BreakAfter watchdog(60);
  for (const Case &c : cases) {
    std::string url = scripted(c.rest);
    char *buffer = nullptr;
    int64_t size = -1;
    EXPECT_EQ(client.download(url.c_str(), 1000, &buffer, &size), 0) << c.rest;
    // "(none)" keeps a missing buffer apart from an empty body: open-empty must give a buffer with
    // size 0.
    EXPECT_EQ(buffer ? std::string(buffer, (size_t)size) : "(none)", c.body) << c.rest;
    // The buffer belongs to the caller; free() accepts null, so a failed download needs no check
    // here.
    free(buffer);
    Coi coi(url.c_str());
    ASSERT_EQ(client.openGet(coi.name(), &coi), 0) << c.rest;
    EXPECT_EQ(body(client), c.body) << c.rest;
  }
  EXPECT_EQ(userBreak.load(), 0);
  EXPECT_EQ(messages.texts(), Strings{});
  // Each went to the proxy, in the absolute form.
  Strings seen = requests();
  // Three addresses, each fetched once by download and once by openGet.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].rfind("GET " + scripted("open-length") + " HTTP/1.1\r\n", 0), 0u) << seen[0];
}

TEST_F(Http, AnAnswerWithoutHeadIsAllBody) {
  Coi coi(scripted("lt-first").c_str());
  ASSERT_EQ(client.openGet(coi.name(), &coi), 0);
  char buffer[100];
  // The first read fills its 10 bytes. The second has room for 100 but stops at the end of the
  // first line with 23, and 13 remain for the rest. Together that is 46, the size the download
  // test expects for this address.
  int n = client.readBody(buffer, 10);
  EXPECT_EQ(std::string(buffer, (size_t)n), "  <html><b");
  n = client.readBody(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, (size_t)n), "ody>first</body></html>");
  EXPECT_EQ(body(client), "second line\r\n");
  // Without a status line there is no status to keep.
  EXPECT_EQ(coi.httpHeader("webrc"), nullptr);
}

TEST_F(Http, ErrorAnswersAndBadHeadsFail) {
  Coi missing(scripted("no-such-page").c_str());
  EXPECT_EQ(client.open(missing.name(), &missing, "stat"), 9);
  EXPECT_EQ(messages.texts(), Strings{"HTTP/1.1 404 Not Found: " + scripted("no-such-page")});
  // The open fails, yet the status stays readable on the Coi.
  EXPECT_STREQ(missing.httpHeader("webrc"), "404");
  messages.clear();
  Coi bad(scripted("bad-header").c_str());
  EXPECT_EQ(client.open(bad.name(), &bad, "stat"), 9);
  EXPECT_EQ(messages.texts(), (Strings{"wrong http header on object: " + scripted("bad-header"),
                                       "header line is: no colon here"}));
  messages.clear();
  Coi injected((scripted("page.html") + "\r\nX: y").c_str());
  EXPECT_EQ(client.open(injected.name(), &injected, "stat"), 9);
  ASSERT_EQ(messages.count(), 1u);
  // Only the beginning is compared, up to where the line break would follow.
  EXPECT_EQ(messages.texts()[0].rfind("http: wrong url format: " + scripted("page.html"), 0), 0u);
}

TEST_F(Http, AFailedConnectStopsOpenButNotDownload) {
  std::string url = "http://127.0.0.1:" + portText("closed") + "/x.html";
  Coi coi(url.c_str());
  EXPECT_EQ(client.open(url.c_str(), &coi, "stat"), 9);
  EXPECT_TRUE(client.hasFailedConnect());
  ASSERT_GE(messages.count(), 1u);
  EXPECT_EQ(messages.texts().back(), "http connect failed: 127.0.0.1:" + portText("closed"));
  messages.clear();
  // After the failed connect both calls give up at once: they return 9 without a message, so the
  // count stays 0.
  EXPECT_EQ(client.open(url.c_str(), &coi, "stat"), 9);
  EXPECT_EQ(client.openGet(url.c_str(), &coi), 9);
  EXPECT_EQ(messages.count(), 0u);
  char *buffer = nullptr;
  int64_t size = 0;
  // download ignores the earlier failure and connects again, which the repeated message shows. The
  // same client can then load from a peer that answers.
  EXPECT_EQ(client.download(url.c_str(), 1000, &buffer, &size), 9);
  EXPECT_EQ(messages.texts().back(), "http connect failed: 127.0.0.1:" + portText("closed"));
  EXPECT_EQ(client.download(scripted("chunk5").c_str(), 1000, &buffer, &size), 0);
  EXPECT_EQ(std::string(buffer, (size_t)size), "hello");
  free(buffer);
}

struct Download {
  const char *rest;
  int64_t maximum;
  int rc;
  size_t size;
  const char *message;  // %s: the address
};

TEST_F(Http, DownloadHoldsTheRunningTotalUnderTheMaximum) {
  // The limit holds for the total, whether a length was declared or not: the 150000 bytes of
  // huge-chunked pass under 2000000 and fail under 100000. An incomplete download names received
  // and expected bytes: chunk-cut has 5 + 3 of 5 + 9, so 8/14.
  const Download cases[] = {
      {"big-nosize", 2000000, 0, 60000, nullptr},
      {"huge-chunked", 2000000, 0, 150000, nullptr},
      {"size-2000001", 2000000, 9, 0, "too large, cannot load: %s"},
      {"huge-nosize", 100000, 9, 0, "too large, cannot load: %s"},
      {"huge-chunked", 100000, 9, 0, "too large, cannot load: %s"},
      {"chunk-bad-big", 100000, 9, 0, "http read error, bad chunk size: 30000"},
      {"lt-first", 1000, 0, 46, nullptr},
      {"chunk-cut", 1000, 9, 0, "download incomplete: %s 8/14"},
      {"length-short", 1000, 9, 0, "download incomplete: %s 10/100"},
  };
  for (const Download &c : cases) {
    messages.clear();
    char *buffer = nullptr;
    int64_t size = -1;
    std::string url = scripted(c.rest);
    EXPECT_EQ(client.download(url.c_str(), c.maximum, &buffer, &size), c.rc) << c.rest;
    if (c.rc == 0) {
      ASSERT_TRUE(buffer);
      EXPECT_EQ((size_t)size, c.size) << c.rest;
      // The buffer has one byte more than size counts, holding the closing zero.
      EXPECT_EQ(buffer[size], '\0');
      // The bodies of 60000 and 150000 bytes consist of the pattern; the short one does not.
      if (c.size >= 60000) {
        EXPECT_EQ(std::string(buffer, (size_t)size), pattern(c.size)) << c.rest;
      }
      free(buffer);
      EXPECT_EQ(messages.count(), 0u) << c.rest;
    } else {
      // A failed download leaves nothing to free, even when part of the body had arrived.
      EXPECT_EQ(buffer, nullptr);
      std::string expected = c.message;
      size_t at = expected.find("%s");
      if (at != std::string::npos) expected.replace(at, 2, url);
      EXPECT_EQ(messages.texts(), Strings{expected}) << c.rest;
    }
    EXPECT_EQ(client.connection(), nullptr);
  }
}

TEST_F(Http, WithoutAConnectionNothingIsRead) {
  char buffer[10];
  // Zero is also what a finished body gives, so the message is what marks the missing connection.
  // Each call has its own number, and the list below follows the order of the calls.
  EXPECT_EQ(client.readBody(buffer, sizeof buffer), 0);
  EXPECT_EQ(client.readRaw(buffer, sizeof buffer), 0);
  EXPECT_EQ(client.readLine(), nullptr);
  EXPECT_EQ(client.sendLine("x"), 9);
  EXPECT_EQ(client.sendRequest("GET", "", "h", 80), 9);
  EXPECT_EQ(messages.texts(),
            (Strings{"int. #175295 missing connection", "int. #175294 missing connection",
                     "int. #175291 missing connection", "int. #175292 missing connection",
                     "int. #175296 missing connection"}));
  // -1 is the state before sysinit(), which sets 0 when there is no proxy. connect refuses to work
  // from it.
  proxyPort = -1;
  EXPECT_EQ(client.connect(), 9);
  EXPECT_EQ(messages.texts().back(), "internal, wrong http initial state");
}

}  // namespace
