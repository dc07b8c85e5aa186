/*
 * Runs the text channel over real loopback sockets and checks both the raw datagrams and the text
 * that comes out at the far end. A record is a ":zmttxt:" header with a request number (req) and a
 * retry digit (rt), a blank line, then the text. The sending tests collect text and read whole
 * datagrams at the other end; the receiving tests feed handwritten records to the channel and
 * fetch the result with takeText(). The fixture's message capture shows what was reported along
 * the way.
 */
#include "net/udp_text.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "net/tcp_core.h"
#include "support/message_capture.h"

namespace {

using Strings = std::vector<std::string>;

TEST(UdpText, StatusTextsColourLettersAndDumps) {
  EXPECT_STREQ(socketStatusText(10035), "status=10035 (EWOULDBLOCK)");
  // 10067 sits between two named codes and 10072 just after one, so a name lookup that is off by
  // one shows up here.
  EXPECT_STREQ(socketStatusText(10067), "status=10067");
  EXPECT_STREQ(socketStatusText(10066), "status=10066 (ENOTEMPTY)");
  EXPECT_STREQ(socketStatusText(10068), "status=10068 (EUSERS)");
  EXPECT_STREQ(socketStatusText(10071), "status=10071 (EREMOTE)");
  EXPECT_STREQ(socketStatusText(10072), "status=10072");
  struct Case {
    char in, out;
  } cases[] = {{' ', 'd'}, {'r', 'r'}, {'C', 'C'}, {'v', 'w'}, {'V', 'W'}, {'?', 'd'}};
  for (const Case &c : cases) EXPECT_EQ(colorLetter(c.in), c.out) << c.in;
  testing::internal::CaptureStdout();
  // The literal is split because a hex escape takes in as many hex digits as follow: "\x1fc" would
  // be a single character, not 0x1f and then c.
  dumpText("got", "a\nb\r\x1f" "c");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "got : \"a{LF}b{CR}{COL}c\"\n");
}

class Udp : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sysinit(), 0); }
  // A port that was free a moment ago.
  static int freePort() {
    // Own port 0 lets the system choose one, which localPort() then reports. The probe is
    // destroyed on return, before the caller opens a channel on that number.
    UdpTextChannel probe;
    EXPECT_EQ(probe.open("probe", 0, 9, "127.0.0.1", 0), 0);
    return (int)probe.localPort();
  }
  static std::string receiveOne(UdpTextChannel &channel) {
    char buffer[3000];
    // A timeout or a failed read gives an empty string, so a missing datagram fails the caller's
    // comparison instead of blocking the test.
    if (!channel.waitReadable(5, 0)) return "";
    int n = channel.receiveDatagram(buffer, sizeof buffer, nullptr);
    return n > 0 ? std::string(buffer, (size_t)n) : "";
  }
  testsupport::MessageCapture messages;
};

TEST_F(Udp, ADuplexRecordIsSentAgainUntilItsReplyComes) {
  // Each end needs the other's port when it opens, so the sender's is picked beforehand and the
  // receiver's is read back from its socket.
  int senderPort = freePort();
  UdpTextChannel receiver, sender;
  ASSERT_EQ(receiver.open("recv", 0, senderPort, "127.0.0.1", 0), 0);
  ASSERT_EQ(sender.open("send", senderPort, (int)receiver.localPort(), "127.0.0.1", 0), 0);
  sender.setDuplex(true);
  sender.setReplyWaitMs(150);
  Strings seen;
  // sendRecord() waits for the reply, so the peer needs its own thread. It leaves rt0 and rt1
  // unanswered, each costing the sender the 150 ms wait, and replies after rt2. The join comes
  // before seen is read, so no lock is needed.
  std::thread peer([&] {
    for (int i = 0; i < 3; i++) seen.push_back(receiveOne(receiver));
    receiver.sendDatagram(":zmttxt:v100,rep1,rt2,ok\n\n", 26);
  });
  ASSERT_EQ(sender.sendColorText("hello\n", "r"), 0);
  EXPECT_TRUE(sender.hasUnsentText());
  EXPECT_EQ(sender.sendRecord(false), 0);
  peer.join();
  ASSERT_EQ(seen.size(), 3u);
  // Over the attempts the rt digit climbs while req1 and the body stay the same, which lets a
  // receiver recognise a repeat.
  EXPECT_EQ(seen[0], ":zmttxt:v100,req1,copy,rt0,cs1,scr,fl\n\n\x1frhello\n");
  EXPECT_EQ(seen[1], ":zmttxt:v100,req1,copy,rt1,cs1,scr,fl\n\n\x1frhello\n");
  EXPECT_EQ(seen[2], ":zmttxt:v100,req1,copy,rt2,cs1,scr,fl\n\n\x1frhello\n");
  EXPECT_FALSE(sender.hasUnsentText());
  EXPECT_EQ(messages.texts(), Strings{});
}

TEST_F(Udp, OnlyThePeerAnswersADuplexRecord) {
  int senderPort = freePort();
  UdpTextChannel receiver, sender, stranger;
  ASSERT_EQ(receiver.open("recv", 0, senderPort, "127.0.0.1", 0), 0);
  ASSERT_EQ(sender.open("send", senderPort, (int)receiver.localPort(), "127.0.0.1", 0), 0);
  ASSERT_EQ(stranger.open("other", -1, senderPort, "127.0.0.1", 0), 0);
  sender.setDuplex(true);
  sender.setReplyWaitMs(3000);
  Strings seen;
  std::thread peer([&] {
    seen.push_back(receiveOne(receiver));
    // Both a broken and a well-formed reply from another socket are dropped.
    stranger.sendDatagram("no reply at all", 15);
    stranger.sendDatagram(":zmttxt:v100,rep7,rt0,ok\n\n", 26);
    // Gives the stray datagrams time to arrive ahead of the real reply; the 3000 ms reply wait is
    // long enough for that to happen within the first attempt.
    sleepMs(100);
    receiver.sendDatagram(":zmttxt:v100,rep1,rt0,ok\n\n", 26);
  });
  ASSERT_EQ(sender.appendData("line\n", 5, false), 0);
  EXPECT_EQ(sender.sendRecord(false), 0);
  peer.join();
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(messages.texts(), Strings{});
}

TEST_F(Udp, TextWithoutLineEndIsSplitIntoFullRecords) {
  UdpTextChannel receiver, sender;
  ASSERT_EQ(receiver.open("recv", 0, 9, "127.0.0.1", 0), 0);
  ASSERT_EQ(sender.open("send", -1, (int)receiver.localPort(), "127.0.0.1", 0), 0);
  std::string text(2000, 'a');
  ASSERT_EQ(sender.appendData(text.data(), (int)text.size(), false), 0);
  // appendData() sends by itself once a record is full: 26 header bytes and 970 of text make 996.
  // Two records take 1940 of the 2000 letters, and 60 stay behind in the third.
  for (const char *header : {":zmttxt:v100,req1,rt0,sl\n\n", ":zmttxt:v100,req2,rt0,sl\n\n"}) {
    std::string got = receiveOne(receiver);
    EXPECT_EQ(got.size(), 996u);
    EXPECT_EQ(got.substr(0, 26), header);
    EXPECT_EQ(got.substr(26), std::string(970, 'a'));
  }
  EXPECT_TRUE(sender.hasUnsentText());
  EXPECT_EQ(std::string(sender.record(), (size_t)sender.recordLength()),
            ":zmttxt:v100,req3,rt0,fl\n\n" + std::string(60, 'a'));
}

TEST_F(Udp, TheReceiverJoinsRecordsAndDropsRepeats) {
  UdpTextChannel receiver, peer;
  ASSERT_EQ(receiver.open("recv", 0, 9, "127.0.0.1", 0), 0);
  ASSERT_EQ(peer.open("peer", 0, (int)receiver.localPort(), "127.0.0.1", 0), 0);
  peer.setRaw(true);
  auto deliver = [&](const std::string &datagram) {
    ASSERT_EQ(peer.sendDatagram(datagram.data(), (int)datagram.size()), 0);
    ASSERT_TRUE(receiver.waitReadable(5, 0));
    EXPECT_EQ(receiver.receive(), 0);
  };
  // The same record again with the next retry digit, after the first was answered.
  deliver(":zmttxt:v100,req1,copy,rt0,fl\n\nhello\n");
  EXPECT_EQ(receiveOne(peer), ":zmttxt:v100,rep1,rt0,ok\n\n");
  deliver(":zmttxt:v100,req1,copy,rt1,fl\n\nhello\n");
  UdpAddress from;
  const char *colors = nullptr;
  const char *text = receiver.takeText(&colors, &from);
  ASSERT_TRUE(text);
  EXPECT_STREQ(text, "hello\n");
  // One colour letter for each character, line feed included, so "hello\n" gives six.
  EXPECT_STREQ(colors, "dddddd");
  EXPECT_EQ(from.port, peer.localPort());
  EXPECT_EQ(receiver.takeText(nullptr, nullptr), nullptr);
  // One line over two consecutive records.
  deliver(":zmttxt:v100,req2,rt0,sl\n\nfirst half ");
  EXPECT_EQ(receiver.takeText(nullptr, nullptr), nullptr);
  deliver(":zmttxt:v100,req3,rt0,fl\n:clear\n\nsecond half\n");
  text = receiver.takeText(nullptr, nullptr);
  ASSERT_TRUE(text);
  EXPECT_STREQ(text, "first half second half\n");
  EXPECT_STREQ(receiver.takeClearRequest(), "clear");
  EXPECT_EQ(receiver.takeClearRequest(), nullptr);
  // A record that does not continue finishes the collected text first.
  deliver(":zmttxt:v100,req9,rt0,sl\n\nopen end");
  std::string next = ":zmttxt:v100,req20,rt0,fl\n\nnext\n";
  // Sent without deliver(), which expects 0. Here receive() returns 1: req20 does not follow req9,
  // so it is held back until "open end" has been taken, and the next receive() handles it without
  // a new datagram.
  ASSERT_EQ(peer.sendDatagram(next.data(), (int)next.size()), 0);
  ASSERT_TRUE(receiver.waitReadable(5, 0));
  EXPECT_EQ(receiver.receive(), 1);
  EXPECT_TRUE(receiver.hasPending());
  EXPECT_STREQ(receiver.takeText(nullptr, nullptr), "open end");
  EXPECT_EQ(receiver.receive(), 0);
  EXPECT_STREQ(receiver.takeText(nullptr, nullptr), "next\n");
}

TEST_F(Udp, ARecordWhoseFirstHeaderLineDoesNotEndInItsLimitIsDropped) {
  UdpTextChannel receiver, peer;
  ASSERT_EQ(receiver.open("recv", 0, 9, "127.0.0.1", 0), 0);
  ASSERT_EQ(peer.open("peer", 0, (int)receiver.localPort(), "127.0.0.1", 0), 0);
  // The first header line is 24 + 1000 = 1024 bytes long, above the limit of 1000.
  const std::string broken = ":zmttxt:v100,req1,rt0,fl" + std::string(1000, 'x') + "\n\nhello\n";
  const std::string good = ":zmttxt:v100,req2,rt0,fl\n\nafter\n";
  // Once off the socket, once handed over as read elsewhere.
  for (bool overSocket : {true, false}) {
    messages.clear();
    UdpAddress from{0x0100007f, (uint16_t)peer.localPort()};
    auto deliver = [&](const std::string &datagram) {
      if (!overSocket) return receiver.acceptDatagram(datagram.data(), (int)datagram.size(), from);
      EXPECT_EQ(peer.sendDatagram(datagram.data(), (int)datagram.size()), 0);
      EXPECT_TRUE(receiver.waitReadable(5, 0));
      return receiver.receive();
    };
    EXPECT_EQ(deliver(broken), 0) << overSocket;
    EXPECT_FALSE(receiver.hasPending());
    EXPECT_EQ(receiver.takeText(nullptr, nullptr), nullptr);
    EXPECT_EQ(messages.texts(),
              Strings{"broken text record dropped, its first header line is longer than 1000 bytes"});
    EXPECT_EQ(deliver(good), 0) << overSocket;
    const char *text = receiver.takeText(nullptr, nullptr);
    ASSERT_TRUE(text) << overSocket;
    EXPECT_STREQ(text, "after\n");
  }
}

TEST_F(Udp, ABusyPortMovesOnByTen) {
  UdpTextChannel first, second, third;
  ASSERT_EQ(first.open("first", 0, 9, "127.0.0.1", 0), 0);
  int busy = (int)first.localPort();
  // Without OPEN_TRY_PORTS a taken port is an error, and no fallback is recorded.
  EXPECT_EQ(third.open("third", busy, 9, "127.0.0.1", 0), 10);
  EXPECT_EQ(third.fallbackPortBase(), -1);
  messages.clear();
  ASSERT_EQ(second.open("second", busy, 9, "127.0.0.1", UdpTextChannel::OPEN_TRY_PORTS), 0);
  EXPECT_EQ((int)second.localPort(), busy + 10);
  EXPECT_EQ(second.fallbackPortBase(), busy);
  EXPECT_EQ(messages.texts(), Strings{"Cannot listen on port " + std::to_string(busy) +
                                      ", retrying on " + std::to_string(busy + 10) + "."});
  UdpTextChannel closed;
  EXPECT_EQ(closed.sendDatagram("x", 1), 9);
}

}  // namespace
