/*
 * Checks the socket layer against the peers, and the address, host and proxy handling that sits on
 * it. A tcpcore makes the connections and hands out tcpcon pointers; the tests talk through these
 * and end with shutdown(), which closes what is still open. connect needs a sysinit() before it,
 * which NetTest runs. The global userBreak ends waiting reads, so a test that sets it must put it
 * back to 0 before it can read again.
 */
#include "net/tcp_core.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/coi.h"
#include "files/general_options.h"
#include "net/ftp_client.h"
#include "net/http_client.h"
#include "net/proxy.h"
#include "net_test_support.h"

namespace {

using nettest::NetTest;
using nettest::port;

class Tcp : public NetTest {
 protected:
  // A connection to the scripted peer that asked for the path under this test's tag.
  tcpcon *ask(tcpcore &core, const std::string &rest) {
    tcpcon *c = nullptr;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing. A failed
    // connect therefore comes back as null, and callers check for it.
    EXPECT_EQ(core.connect("127.0.0.1", (unsigned)port("script"), &c), 0);
    if (!c) return nullptr;
    EXPECT_EQ(c->sendLine(("GET /t/" + nettest::tag() + "/" + rest + " HTTP/1.1").c_str()), 0);
    // The empty line ends the request head; until it comes, the request is not complete.
    EXPECT_EQ(c->sendLine(""), 0);
    return c;
  }
  // Reads until receive gives 0 or less, so it suits answers after which the peer closes.
  static std::string receiveAll(tcpcon *c) {
    std::string out;
    char buffer[8192];
    int n;
    while ((n = c->receive(buffer, sizeof buffer)) > 0) out.append(buffer, (size_t)n);
    return out;
  }
};

TEST_F(Tcp, SendLineTakes4086CharactersAndAddsTheLineEndOnce) {
  tcpcore core("send");
  tcpcon *c = nullptr;
  ASSERT_EQ(core.connect("127.0.0.1", (unsigned)port("script"), &c), 0);
  std::string head = "GET /t/" + nettest::tag() + "/echo?";
  std::string tail = " HTTP/1.1";
  // Fills up with "a" so that head, filling and tail make exactly 4086 characters. One more is
  // refused as a whole.
  std::string longest = head + std::string(4086 - head.size() - tail.size(), 'a') + tail;
  ASSERT_EQ(longest.size(), 4086u);
  std::string tooLong = longest + "a";
  EXPECT_EQ(c->sendLine(tooLong.c_str()), 9);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"string overflow on send: " +
                                                        tooLong.substr(0, 200)});
  EXPECT_EQ(c->sendLine(longest.c_str()), 0);
  EXPECT_EQ(c->sendLine("Host: given\r\n"), 0);  // already ends with its line end
  EXPECT_EQ(c->sendFormat("X-Count: %d", 7), 0);
  EXPECT_EQ(c->sendLine(""), 0);
  std::string answer = receiveAll(c);
  size_t body = answer.find("\r\n\r\n");
  ASSERT_NE(body, std::string::npos);
  // The peer echoes the request. It begins with the longest line, so nothing of the refused one
  // was sent, and "Host: given" has a single line end.
  EXPECT_EQ(answer.substr(body + 4), longest + "\r\nHost: given\r\nX-Count: 7\r\n\r\n");
  core.shutdown();
}

TEST_F(Tcp, ReadLineStripsTheLineEndAndGivesNullWhenThePeerClosesFirst) {
  tcpcore core("lines");
  tcpcon *c = ask(core, "line-crlf");
  ASSERT_TRUE(c);
  const char *line = c->readLine(nullptr, 0);
  ASSERT_TRUE(line);
  EXPECT_STREQ(line, "HTTP/1.1 200 OK");
  // The peer closed after its one line, so null here means the end and not an empty line.
  EXPECT_EQ(c->readLine(nullptr, 0), nullptr);
  core.closeConnection(c);

  c = ask(core, "line-nolf");
  ASSERT_TRUE(c);
  // Text without a line end before the close is not handed out as a line.
  EXPECT_EQ(c->readLine(nullptr, 0), nullptr);
  core.shutdown();
  EXPECT_EQ(core.connectionCount(), 0);
}

TEST_F(Tcp, ALineLongerThanTheBufferComesInPieces) {
  tcpcore core("pieces");
  tcpcon *c = ask(core, "line-crlf");
  ASSERT_TRUE(c);
  char small[16];
  // A buffer of 16 gives pieces of at most 6 characters here: 6 + 6 + 3 are the 15 of "HTTP/1.1
  // 200 OK". Nothing in a piece tells whether the line goes on.
  EXPECT_STREQ(c->readLine(small, sizeof small), "HTTP/1");
  EXPECT_STREQ(c->readLine(small, sizeof small), ".1 200");
  EXPECT_STREQ(c->readLine(small, sizeof small), " OK");
  core.shutdown();
}

TEST_F(Tcp, The199thConnectionIsRefused) {
  tcpcore core("many");
  std::vector<tcpcon *> open;
  // The "hold" peer accepts nothing; the system completes the connects from its listen queue, so
  // they succeed all the same.
  for (int i = 0; i < 198; i++) {
    tcpcon *c = nullptr;
    ASSERT_EQ(core.connect("127.0.0.1", (unsigned)port("hold"), &c), 0) << i;
    open.push_back(c);
  }
  EXPECT_EQ(messages.count(), 0u);
  tcpcon *extra = nullptr;
  EXPECT_EQ(core.connect("127.0.0.1", (unsigned)port("hold"), &extra), 9);
  EXPECT_EQ(extra, nullptr);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"too many sockets, cannot connect more"});
  EXPECT_EQ(core.connectionCount(), 198);
  // Closing any one connection, here one from the middle, makes room for a new one.
  core.closeConnection(open[5]);
  EXPECT_EQ(core.connect("127.0.0.1", (unsigned)port("hold"), &extra), 0);
  core.shutdown();
  EXPECT_EQ(core.connectionCount(), 0);
}

TEST_F(Tcp, ReceiveWithTheUserBreakSetReturnsAtOnce) {
  tcpcore core("break");
  tcpcon *c = ask(core, "echo");
  ASSERT_TRUE(c);
  char buffer[64];
  userBreak = 1;
  // Gives 0 as at the end of the data, so a caller has to look at userBreak to tell a stop from a
  // close.
  EXPECT_EQ(c->receive(buffer, sizeof buffer), 0);
  EXPECT_EQ(c->readLine(nullptr, 0), nullptr);
  userBreak = 0;
  // The answer was there all along.
  const char *line = c->readLine(nullptr, 0);
  ASSERT_TRUE(line);
  EXPECT_STREQ(line, "HTTP/1.1 200 OK");
  core.shutdown();
}

// A peer that never answers holds a read only until the user stops.
TEST_F(Tcp, ASilentPeerIsLeftWhenTheUserStops) {
  tcpcore core("silent");
  tcpcon *c = ask(core, "silent");
  ASSERT_TRUE(c);
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    userBreak = 1;
  });
  EXPECT_EQ(c->readLine(nullptr, 0), nullptr);
  // Join before the reset: a thread still running could set userBreak to 1 again afterwards and
  // end the next read too early.
  stopper.join();
  userBreak = 0;

  std::thread again([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    userBreak = 1;
  });
  char buffer[100];
  EXPECT_EQ(c->receive(buffer, sizeof buffer), 0);
  again.join();

  // select hands out the connection at once, and its read then ends.
  tcpcon *ready = nullptr;
  // userBreak is still 1 here on purpose; with 0, select would wait for a peer that stays silent.
  EXPECT_EQ(core.select(&ready, nullptr), 0);
  EXPECT_EQ(ready, c);
  userBreak = 0;
  core.shutdown();
}

TEST_F(Tcp, SelectHandsOutTheConnectionThatCanBeRead) {
  tcpcore core("select");
  // The silent connection is made first, so taking simply the first one would fail the test.
  tcpcon *quiet = ask(core, "silent");
  tcpcon *talking = ask(core, "line-crlf");
  ASSERT_TRUE(quiet && talking);
  tcpcon *ready = nullptr;
  EXPECT_EQ(core.select(&ready, nullptr), 0);
  EXPECT_EQ(ready, talking);
  // Nothing was read from this connection in between, so it is still ready.
  EXPECT_EQ(core.select(&ready, talking), 0);
  EXPECT_EQ(ready, talking);
  core.shutdown();
}

TEST_F(Tcp, LeftOpenConnectionsAreReportedAndClosed) {
  {
    // The block ends the core's life without shutdown(). That gives two messages, first for the
    // core and then for the connection it still held.
    tcpcore core("leaky");
    tcpcon *c = nullptr;
    ASSERT_EQ(core.connect("127.0.0.1", (unsigned)port("hold"), &c), 0);
  }
  ASSERT_EQ(messages.count(), 2u);
  EXPECT_EQ(messages.texts()[0].rfind("missing shutdown() on tcpcore ", 0), 0u);
  EXPECT_EQ(messages.texts()[1].rfind("missing close on tcpcon ", 0), 0u);
  EXPECT_NE(messages.texts()[1].find(" line 3"), std::string::npos);
}

TEST_F(Tcp, AClosedPortAndAMissingStartAreErrors) {
  tcpcore core("refused");
  tcpcon *c = nullptr;
  EXPECT_EQ(core.connect("127.0.0.1", (unsigned)port("closed"), &c), 9);
  ASSERT_EQ(messages.count(), 1u);
  // The compare stops before the number after "rc", which depends on the system.
  EXPECT_EQ(messages.texts()[0].rfind("cannot connect to 127.0.0.1:" +
                                          std::to_string(port("closed")) + ", rc ",
                                      0),
            0u);
  // Undoes sysinit(). connect then fails before it tries the peer, and the same core works again
  // after a new start.
  sysCleanup();
  messages.clear();
  EXPECT_EQ(core.connect("127.0.0.1", (unsigned)port("script"), &c), 9);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"internal: missing tcp sysinit"});
  EXPECT_EQ(sysinit(), 0);
  EXPECT_EQ(core.connect("127.0.0.1", (unsigned)port("script"), &c), 0);
  core.shutdown();
}

struct Shorthand {
  const char *name;
  const char *own;
  bool noIpEx;
  const char *expected;
};

// Only the text is completed here; nothing is looked up.
TEST_F(Tcp, APortOutsideOneTo65535IsAnErrorThatNamesTheAddress) {
  struct Case {
    const char *url;
    int rc;
    int port;
  } cases[] = {
      {"http://h:65535/a", 0, 65535},
      {"http://h:1", 0, 1},
      {"ftp://h:2121/", 0, 2121},
      {"http://h:65616/", 9, 0},
      {"ftp://h:66666666666/", 9, 0},
      {"ftp://h:99999999999999999999999", 9, 0},
      {"http://h:0/a", 9, 0},
      {"http://h:/a", 9, 0},
      {"http://h:-80/", 9, 0},
      {"ftp://h:21x/", 9, 0},
  };
  for (const Case &c : cases) {
    messages.clear();
    HttpClient http("http://x");
    FtpClient ftp("ftp://x");
    bool isHttp = std::string(c.url).rfind("http:", 0) == 0;
    EXPECT_EQ(isHttp ? http.splitUrl(c.url) : ftp.splitUrl(c.url), c.rc) << c.url;
    if (c.rc == 0) {
      EXPECT_EQ(isHttp ? http.port() : ftp.port(), c.port) << c.url;
      EXPECT_EQ(messages.count(), 0u) << c.url;
    } else {
      // An empty host keeps a refused address from being used by mistake.
      EXPECT_STREQ(isHttp ? http.host() : ftp.host(), "") << c.url;
      EXPECT_EQ(messages.texts(), std::vector<std::string>{
                                      std::string("wrong port in address, not 1 to 65535: ") + c.url})
          << c.url;
    }
  }
  // Cut to 16 bits this port would be the scripted peer's: nothing may reach it.
  messages.clear();
  std::string url = "http://127.0.0.1:" + std::to_string(65536 + port("script")) + "/t/" +
                    nettest::tag() + "/page.html";
  HttpClient client("http://127.0.0.1");
  Coi coi(url.c_str());
  EXPECT_EQ(client.open(url.c_str(), &coi, "stat"), 9);
  // The first message comes from the splitting of the address, the second from open, which gives
  // up on it.
  EXPECT_EQ(messages.texts(), (std::vector<std::string>{"wrong port in address, not 1 to 65535: " + url,
                                                        "http: wrong url format: " + url}));
  EXPECT_TRUE(requests().empty());
}

TEST_F(Tcp, ABareNumberCompletesIntoTheOwnSubnet) {
  const Shorthand cases[] = {
      {"17", "192.168.1.5", false, "192.168.1.17"},
      {".17", "192.168.1.5", false, "192.168.1.17"},
      {"17", "192.168.1.5", true, "17"},
      {"host17", "192.168.1.5", false, "host17"},
      {"10.0.0.17", "192.168.1.5", false, "10.0.0.17"},
      {"17", "10.1", false, "17"},
  };
  for (const Shorthand &c : cases) {
    toolSettings.noIpEx = c.noIpEx;
    snprintf(toolSettings.ownAddress, sizeof toolSettings.ownAddress, "%s", c.own);
    char out[100];
    completeHostShorthand(c.name, out, sizeof out);
    EXPECT_STREQ(out, c.expected) << c.name << " on " << c.own;
  }
  // The last case left "10.1" as the own address, with which nothing would be completed or shown.
  toolSettings.noIpEx = 0;
  snprintf(toolSettings.ownAddress, sizeof toolSettings.ownAddress, "192.168.1.5");
  toolSettings.showIp = 1;
  char out[100];
  completeHostShorthand("17", out, sizeof out);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"[using 192.168.1.17]"});
}

TEST_F(Tcp, TheProxyComesFromTheEnvironmentUnlessTheOptionGaveOne) {
  // 0 stands for "started, no proxy"; before the start it is -1.
  EXPECT_EQ(proxyPort, 0);  // sysinit ran
  EXPECT_STREQ(proxyHost, "");
  nettest::resetNetwork();
  proxySet = 0;
  testsupport::setEnvironment("ZMT_PROXY", "proxy:8080");
  // The variable takes effect only when sysinit() reads it, so it has to be set first.
  EXPECT_EQ(sysinit(), 0);
  EXPECT_STREQ(proxyHost, "proxy");
  EXPECT_EQ(proxyPort, 8080);

  nettest::resetNetwork();
  const char *argv[] = {"-proxy", "given:3128"};
  int index = 0;
  // Takes the option and its value from argv. The sysinit() below must keep them, although the
  // environment names another proxy.
  setGeneralOption(argv, 2, &index, 0);
  testsupport::setEnvironment("ZMT_PROXY", "other:1");
  EXPECT_EQ(sysinit(), 0);
  EXPECT_STREQ(proxyHost, "given");
  EXPECT_EQ(proxyPort, 3128);
}

}  // namespace
