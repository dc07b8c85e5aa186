/*
 * Tests FtpClient below the Coi layer: first its parsers for listing lines, passive replies and
 * addresses, then sessions with scripted peers. A session runs in the order login, list or
 * openDownload with read and closeDownload, logout, shutdown. The plain peer sends listings and
 * files over a passive data connection, while the zft peers add their own commands and a checksum
 * that the client must answer. What the client sent is compared with the peers' transcripts, so a
 * change in the order or spelling of commands shows up here.
 */
#include "net/ftp_client.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/time_text.h"
#include "files/coi.h"
#include "files/coi_table.h"
#include "net_test_support.h"

namespace {

using nettest::ftpHost;
using nettest::ftpScripted;
using nettest::NetTest;
using nettest::port;
using Strings = std::vector<std::string>;

int64_t timeOf(const char *text) {
  int64_t t = 0;
  // Expected times go through the same parser as the listing, so a text without a year gets the
  // same year on both sides.
  EXPECT_EQ(parseDateTime(text, &t), 0) << text;
  return t;
}

// The file bytes the scripted zft peer serves for a name.
std::string zftContent(const std::string &leaf) {
  std::string out;
  char line[200];
  for (int i = 1; i <= 40; i++) {
    // A name of 9 characters such as block.txt gives lines of 15 + 9 + 1 = 25 bytes, and 40 of
    // them make a file of 1000 bytes.
    snprintf(line, sizeof line, "zft line %02d of %s\n", i, leaf.c_str());
    out += line;
  }
  return out;
}

// The scripted peers' listing, parsed as each of them sends it.
void expectScriptedListing(CoiTable *table, const std::string &base) {
  // A failed ASSERT leaves only this helper, and the calling test goes on. It also keeps a null
  // table from being used below.
  ASSERT_TRUE(table);
  // Folders are entries of the table as well. Leaving them out is up to the code that walks it.
  ASSERT_EQ(table->size(), 4);
  struct Expected {
    const char *name;
    bool folder;
    int64_t size;
    const char *time;
  } expected[] = {
      {"two words", true, 4096, "Dec 19 05:52"},
      {"first file.txt", false, 31, "Dec 18 10:15"},
      {"compact.bin", false, 100, "20261218101500"},
      {"notes.txt", false, 200, "20261218101501"},
  };
  for (int i = 0; i < 4; i++) {
    Coi *e = table->get(i, __LINE__);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name(), base + expected[i].name);
    EXPECT_STREQ(e->root(), base.c_str());
    EXPECT_EQ(e->isDir(), expected[i].folder) << expected[i].name;
    EXPECT_EQ(e->getSize(), expected[i].size) << expected[i].name;
    EXPECT_EQ(e->getTime(), timeOf(expected[i].time)) << expected[i].name;
  }
  // The letter after the permissions sets the flag: b marks a binary file, t a text file.
  EXPECT_TRUE(table->get(2, __LINE__)->binaryFlag());
  EXPECT_FALSE(table->get(3, __LINE__)->binaryFlag());
}

TEST(FtpListing, LinesOfBothFormsBecomeEntries) {
  testsupport::MessageCapture messages;
  CoiTable table;
  // The date is either three words, as in "Dec 19 05:52", or a single stamp of 14 digits. The name
  // is the rest of the line and may contain blanks. The last line ends after its stamp, so no name
  // is left and it is refused. An empty file is no error: its note goes to standard output and not
  // to the messages.
  testing::internal::CaptureStdout();
  for (const char *line :
       {"drwxr-xr-x   2 owner group     4096 Dec 19 05:52 two words",
        "-rw-r--r--   1 owner group       31 Dec 18 10:15 first file.txt",
        "-rw-r--r--   1 owner group        0 Dec 18 10:15 empty.txt",
        "-rw-r--r--b  1 owner group      100 20261218101500 compact.bin",
        "-rw-r--r--t  1 owner group      200 20261218101501 notes.txt", "bad line",
        "-rw-r--r--   1 owner group       31 20261218101500"})
    FtpClient::addListingLine(line, &table, "ftp://h/d/");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "] skip, size=0: empty.txt\n");
  EXPECT_EQ(messages.texts(), (Strings{"wrong format: bad line - skipping",
                                       "wrong format: -rw-r--r--   1 owner group       31 "
                                       "20261218101500 - skipping"}));
  expectScriptedListing(&table, "ftp://h/d/");
}

TEST(FtpListing, TheBaseGetsOneSlashAndBackslashesTurn) {
  CoiTable table;
  FtpClient::addListingLine("-rw-r--r-- 1 o g 5 20261218101500 b.txt", &table, "ftp://h\\d");
  FtpClient::addListingLine("-rw-r--r-- 1 o g 5 20261218101500 c.txt", &table, "");
  ASSERT_EQ(table.size(), 2);
  EXPECT_STREQ(table.get(0, __LINE__)->name(), "ftp://h/d/b.txt");
  EXPECT_STREQ(table.get(1, __LINE__)->name(), "c.txt");
}

// A listed name that would be fetched as another path on the server is left out with a note.
TEST(FtpListing, NamesThatWouldPointElsewhereAreLeftOut) {
  testsupport::MessageCapture messages;
  CoiTable table;
  Strings notes;
  // Covers backslashes, drive letters with and without one, steps upwards, absolute paths,
  // sub-folders and the two dot names.
  for (const char *name : {"back\\slash.txt", "..\\..\\win.txt", "C:\\drive.txt", "c:drive.txt",
                           "../up.txt", "/etc/passwd", "sub/a.txt", "..", "."}) {
    FtpClient::addListingLine((std::string("-rw-r--r-- 1 o g 5 20261218101500 ") + name).c_str(), &table,
                              "ftp://h/d/");
    notes.push_back(std::string("ftp: \"") + name + "\" left out, the name is no plain file name");
  }
  // Two dots within a name do no harm. Only a name that is itself a step is left out, so the check
  // must not simply search for "..".
  FtpClient::addListingLine("-rw-r--r-- 1 o g 5 20261218101500 a..b.txt", &table, "ftp://h/d/");
  EXPECT_EQ(messages.texts(), notes);
  ASSERT_EQ(table.size(), 1);
  EXPECT_STREQ(table.get(0, __LINE__)->name(), "ftp://h/d/a..b.txt");
}

TEST(FtpPassive, TheReplyGivesHostAndPort) {
  char host[32];
  unsigned p = 0;
  EXPECT_EQ(parsePassiveReply("227 Entering Passive Mode (10,0,0,5,19,137)", host, sizeof host, &p), 0);
  EXPECT_STREQ(host, "10.0.0.5");
  // The port is the fifth number times 256 plus the sixth: 19 * 256 + 137 = 5001.
  EXPECT_EQ(p, 5001u);
  // Only five numbers and no closing bracket, yet the reply is accepted. 300 is cut to a byte, 300
  // - 256 = 44, and the sixth number counts as 0, so the port is 44 * 256 = 11264.
  EXPECT_EQ(parsePassiveReply("227 (127,0,0,1,300", host, sizeof host, &p), 0);
  EXPECT_STREQ(host, "127.0.0.1");
  EXPECT_EQ(p, 44u * 256);
  EXPECT_EQ(parsePassiveReply("227 no numbers", host, sizeof host, &p), 12);
}

class Ftp : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    ASSERT_GT(port("zft102"), 0);
  }
  // A logged-in client of the peer (the caller ends it with finish).
  FtpClient *connect(const std::string &kind) {
    // The fixture has room for one client. A test that calls connect again must first end and
    // delete the previous one, or it would be lost.
    client = new FtpClient(ftpHost(kind).c_str());
    EXPECT_EQ(client->login("127.0.0.1", port(kind)), 0);
    return client;
  }
  void TearDown() override {
    // The pointer is null for tests that need no session or that have ended their client
    // themselves.
    if (client) {
      client->logout();
      client->shutdown();
      delete client;
    }
    NetTest::TearDown();
  }
  // The address's path on the peer, as the client sends it.
  std::string pathOf(const std::string &kind, const std::string &rest) {
    return ftpScripted(kind, rest).substr(ftpHost(kind).size() + 1);
  }
  FtpClient *client = nullptr;
};

TEST_F(Ftp, GreetingsAnnounceZft) {
  // An announced version 99 is not taken up: the login succeeds and the session goes on as plain
  // ftp, with version 0.
  struct Case {
    const char *kind;
    bool zft;
    int version;
    const char *printed;
  } cases[] = {
      {"zft102", true, 102, "> server speaks zft 102. mget, mput enabled.\n"},
      {"zft99", false, 0, "> unexpected zft info \". zft 99\"\n"},
      {"ftpplain", false, 0, ""},
  };
  for (const Case &c : cases) {
    testing::internal::CaptureStdout();
    FtpClient f(ftpHost(c.kind).c_str());
    EXPECT_EQ(f.login("127.0.0.1", port(c.kind)), 0) << c.kind;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.kind;
    EXPECT_TRUE(f.loggedIn());
    EXPECT_EQ(f.zft(), c.zft) << c.kind;
    EXPECT_EQ(f.zftVersion(), c.version) << c.kind;
    f.logout();
    EXPECT_FALSE(f.loggedIn());
    EXPECT_EQ(f.control(), nullptr);
  }
  EXPECT_EQ(messages.texts(), Strings{});
}

// The plain peer's greeting and login replies run over several lines, and its PASV reply names
// 10.0.0.5: a listing in step shows every reply was read whole, and the data connection goes to
// the control connection's own peer.
TEST_F(Ftp, PlainListingOverPassiveGoesToTheControlPeer) {
  connect("ftpplain");
  // The line with the address of the data connection is printed only in verbose mode, and the
  // checks on the output below need it.
  client->setVerbose(true);
  CoiTable *table = nullptr;
  std::string base = ftpScripted("ftpplain", "dir/");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The client creates the table, and the caller has to delete it.
  ASSERT_EQ(client->list(pathOf("ftpplain", "dir/").c_str(), &table, base.c_str()), 0);
  std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  client->setVerbose(false);
  expectScriptedListing(table, base);
  delete table;
  EXPECT_NE(out.find("< connected to 127.0.0.1:"), std::string::npos) << out;
  EXPECT_EQ(out.find("10.0.0.5:"), std::string::npos) << out;
  EXPECT_TRUE(messages.has("passive reply names 10.0.0.5, connecting to 127.0.0.1")) << messages.joined();
  // The stored reply keeps the address as the server sent it, although the connection went
  // elsewhere.
  EXPECT_EQ(std::string(client->pasvReply()).rfind("227 Entering Passive Mode (10,0,0,5,", 0), 0u);
  Strings sent = ftpTranscripts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("USER anonymous\r\nPASS kqe485@\r\nTYPE I\r\nPASV\r\nLIST " +
                         pathOf("ftpplain", "dir/") + "\r\n"),
            std::string::npos)
      << sent[0];
}

// A server that already holds the passive data connection opens the listing with 125.
TEST_F(Ftp, AListingMayOpenWith125) {
  connect("ftpplain");
  CoiTable *table = nullptr;
  std::string base = ftpScripted("ftpplain", "open125/");
  ASSERT_EQ(client->list(pathOf("ftpplain", "open125/").c_str(), &table, base.c_str()), 0)
      << messages.joined();
  expectScriptedListing(table, base);
  delete table;
}

TEST_F(Ftp, ZftListingComesOnTheControlConnection) {
  connect("zft102");
  CoiTable *table = nullptr;
  std::string base = ftpScripted("zft102", "dir/");
  ASSERT_EQ(client->list(pathOf("zft102", "dir/").c_str(), &table, base.c_str()), 0);
  expectScriptedListing(table, base);
  delete table;
  Strings sent = ftpTranscripts();
  ASSERT_EQ(sent.size(), 1u);
  // A zft peer is asked with SLST where the plain one gets PASV and LIST. The table that comes out
  // is the same.
  EXPECT_NE(sent[0].find("SLST " + pathOf("zft102", "dir/") + "\r\n"), std::string::npos);
}

TEST_F(Ftp, PlainDownloadRetrievesOverPassive) {
  connect("ftpplain");
  std::string path = pathOf("ftpplain", "plain.txt");
  ASSERT_EQ(client->openDownload(path.c_str(), "rb"), 0);
  std::string got;
  // The buffer is smaller than the file, so the content has to be joined from several reads. A
  // result of 0 or less ends the loop.
  char buffer[100];
  int n;
  while ((n = client->read(buffer, sizeof buffer)) > 0) got.append(buffer, (size_t)n);
  EXPECT_EQ(client->closeDownload(), 0);
  EXPECT_EQ(got, zftContent("plain.txt"));
  EXPECT_EQ(client->openDownload(path.c_str(), "wb"), 9);
  EXPECT_EQ(messages.texts(), Strings{"cannot open ftp file, only read supported: " + path});
}

TEST_F(Ftp, ZftDownloadsRequestCheckAndAnswer) {
  // In block mode the client sends SOPEN, asks for 100 bytes and then for the rest, fetches the
  // checksum, closes, and answers OK or EE. Fast mode asks for the whole size at once. Bulk mode
  // sends SGET and then just the answer, as the 101 peer also gets after its SOPEN.
  struct Case {
    const char *kind;
    const char *leaf;
    bool bulk;
    bool fast;
    // What the client sends after the open command, %d the size less 100, %a the whole size.
    const char *after;
    int closeResult;
  } cases[] = {
      {"zft102", "block.txt", false, false, "SREAD 100\n\r\nSREAD %d\n\r\nSSUM\n\r\nSCLOSE\n\r\nOK\n\n", 0},
      {"zft102", "fast.txt", false, true, "SREAD %a\n\r\nSSUM\n\r\nSCLOSE\n\r\nOK\n\n", 0},
      {"zft102", "bulk.txt", true, false, "OK\n\n", 0},
      {"zft102", "skip.txt", false, false, "SREAD 100\n\r\nSREAD %d\n\r\nSSUM\n\r\nSCLOSE\n\r\nOK\n\n", 0},
      {"zft102", "mismatch.txt", false, false, "SREAD 100\n\r\nSREAD %d\n\r\nSSUM\n\r\nSCLOSE\n\r\nEE\n\n", 9},
      {"zft101", "old.txt", false, false, "OK\n\n", 0},
      {"zft101", "oldmismatch.txt", false, false, "EE\n\n", 9},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.leaf);
    messages.clear();
    // Bulk mode is a global switch, so it is set for each case and turned off again after the
    // loop.
    setBulkMode(c.bulk);
    toolSettings.fast = c.fast ? 1 : 0;
    FtpClient f(ftpHost(c.kind).c_str());
    testing::internal::CaptureStdout();
    ASSERT_EQ(f.login("127.0.0.1", port(c.kind)), 0);
    testing::internal::GetCapturedStdout();
    std::string path = pathOf(c.kind, c.leaf);
    ASSERT_EQ(f.openDownload(path.c_str(), "rb"), 0);
    std::string content = zftContent(c.leaf);
    EXPECT_EQ(f.fileSize(), (int64_t)content.size());
    EXPECT_EQ(f.blockMode(), !c.bulk);
    // The file time is checked for version 102 alone.
    if (!strcmp(c.kind, "zft102")) {
      EXPECT_EQ(f.fileTime(), 1700000000);
    }
    std::string got;
    char buffer[100];
    int n;
    while ((n = f.read(buffer, sizeof buffer)) > 0) got.append(buffer, (size_t)n);
    // The content is complete even where the checksum fails, because that shows only at the close.
    // A caller must therefore keep the data back until closeDownload has returned 0.
    EXPECT_EQ(got, content);
    EXPECT_EQ(f.closeDownload(), c.closeResult);
    std::string after = c.after;
    for (const char *mark : {"%d", "%a"}) {
      size_t at = after.find(mark);
      if (at == std::string::npos) continue;
      // A file of 1000 bytes turns "SREAD %d" into "SREAD 900" and "SREAD %a" into "SREAD 1000".
      size_t value = mark[1] == 'd' ? content.size() - 100 : content.size();
      after.replace(at, 2, std::to_string(value));
    }
    std::string open = std::string(c.bulk ? "SGET " : "SOPEN ") + path + "\r\n" + after;
    Strings sent = ftpTranscripts(after);
    ASSERT_FALSE(sent.empty());
    // Compares just the end of the transcript, since the login comes before it. The min keeps the
    // start from going below 0 when the transcript is shorter than expected.
    EXPECT_EQ(sent.back().substr(sent.back().size() - std::min(sent.back().size(), open.size())), open);
    if (c.closeResult)
      EXPECT_EQ(messages.texts(), Strings{"md5 mismatch - transfered file corrupted (size=" +
                                          std::to_string(content.size()) + ")"});
    else
      EXPECT_EQ(messages.texts(), Strings{});
    f.logout();
    f.shutdown();
  }
  setBulkMode(0);
}

TEST_F(Ftp, MetaBlocksOfTheWrongLengthAreRefused) {
  // One block is too long and one too short. Both are refused at the open, before file data is
  // read.
  for (const char *leaf : {"meta513.txt", "metashort.txt"}) {
    messages.clear();
    connect("zft102");
    EXPECT_EQ(client->openDownload(pathOf("zft102", leaf).c_str(), "rb"), 9) << leaf;
    EXPECT_EQ(messages.texts(), Strings{"unsupported ZFT protocol version"}) << leaf;
    client->logout();
    client->shutdown();
    delete client;
    // Keeps TearDown from ending and deleting the same client again after the last round.
    client = nullptr;
  }
}

TEST_F(Ftp, SplitUrlTakesHostPortAndPath) {
  FtpClient f("ftp://x");
  // Port 21 is the default, and it also applies when an address names no port.
  EXPECT_EQ(f.port(), 21);
  EXPECT_EQ(f.splitUrl("ftp://h.example/a/b.txt"), 0);
  EXPECT_STREQ(f.host(), "h.example");
  EXPECT_STREQ(f.path(), "a/b.txt");
  EXPECT_EQ(f.port(), 21);
  EXPECT_EQ(f.splitUrl("ftp://h:2121"), 0);
  EXPECT_STREQ(f.host(), "h");
  // An address without a path gives an empty string and not null.
  EXPECT_STREQ(f.path(), "");
  EXPECT_EQ(f.port(), 2121);
  EXPECT_EQ(f.splitUrl("http://h/a"), 9);
  // A command ends at its line break, so the rest of this path would reach the server as a second
  // command.
  EXPECT_EQ(f.splitUrl("ftp://h/a\r\nDELE x"), 9);
}

}  // namespace
