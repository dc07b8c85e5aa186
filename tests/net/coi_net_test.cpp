/*
 * Runs Coi objects named by http and ftp addresses against the test peers, from a single read up
 * to a whole tree walk. CoiNet and CoiFtp work on single objects: they open, read, list or load,
 * then compare the captured messages as full lists, so an unexpected extra message fails too.
 * NetWalk goes through the loader instead and compares the lines that reach its sink, often with
 * what the same local file gives. Opening an address borrows a client from the shared
 * connectionCache, and several tests end by looking that client up to see that its lock count is
 * back at 0, after failures as well.
 */
#include "net/coi_net.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/time_text.h"
#include "base/tool_settings.h"
#include "files/archive_fixtures.h"
#include "files/coi_cache.h"
#include "files/coi_dir.h"
#include "files/coi_table.h"
#include "files/file_set_parms.h"
#include "files/snap_test_support.h"
#include "files/tree_walk.h"
#include "net/ftp_client.h"
#include "net_test_support.h"

namespace {

using nettest::ftpHost;
using nettest::ftpScripted;
using nettest::NetTest;
using nettest::scripted;
using nettest::served;
using Strings = std::vector<std::string>;

class CoiNet : public NetTest {
 protected:
  // The names that the listing of the page hands out.
  static Strings listing(const std::string &url) {
    Strings out;
    Coi *page = new Coi(url.c_str());
    // The page takes its own reference for the length of the listing and drops it just before it
    // is deleted.
    page->incRef("test");
    // A failed open leaves the result empty, so a test must look at the messages to tell a failure
    // from a page that adds no links.
    if (openDir(page) == 0) {
      while (Coi *entry = nextEntry(page)) {
        out.push_back(entry->name());
        // The root is the full address of the page, not its folder, although the names are built
        // relative to that folder.
        EXPECT_STREQ(entry->root(), url.c_str());
        // An entry comes with a reference that now belongs to the caller. When the count falls to
        // 0 nobody else holds it, and it has to be deleted here.
        if (entry->decRef() <= 0) delete entry;
      }
      closeDir(page);
    }
    page->decRef();
    delete page;
    return out;
  }
};

TEST_F(CoiNet, ThePageListsItsLinks) {
  // The order counts as well as the names, since two vectors are compared.
  EXPECT_EQ(listing(scripted("links.html")), (Strings{scripted("x.html"), scripted("y.html"),
                                                      scripted("z.html>zed"), scripted("p.png")}));
  EXPECT_EQ(messages.texts(), Strings{});
  // Listed once per run: a second page with a known link adds only its new one.
  EXPECT_EQ(listing(scripted("links2.html")), Strings{scripted("w.html")});
}

TEST_F(CoiNet, OtherSchemesClimbsAndControlCharactersAreDropped) {
  // The fragment-only link is the page's folder; the same host written in full is its path.
  EXPECT_EQ(listing(scripted("links3.html")),
            (Strings{scripted("a.html"), scripted(""), scripted("abs.html")}));
  EXPECT_EQ(messages.texts(), Strings{});
}

TEST_F(CoiNet, ForeignHostsAreListedOnlyWithExtdom) {
  // Three names are the same as in the test before, and the foreign host joins them at the end.
  // Both tests list the same page, so the record of links already listed must start empty for each
  // test.
  toolSettings.extDom = 1;
  EXPECT_EQ(listing(scripted("links3.html")),
            (Strings{scripted("a.html"), scripted(""), scripted("abs.html"),
                     "http://127.0.0.2/foreign.html"}));
}

TEST_F(CoiNet, ALinkListingOfAMissingPageFails) {
  EXPECT_EQ(listing(scripted("no-such-page")), Strings{});
  // Messages of the transfer may come first, so only the last one is fixed: the one about the
  // folder itself.
  ASSERT_GE(messages.count(), 1u);
  EXPECT_EQ(messages.texts().back(), "cannot open dir: " + scripted("no-such-page"));
}

TEST_F(CoiNet, APageCutInsideAChunkListsNothing) {
  // A partial body fails the open as a whole, so no links are taken from the part that did arrive.
  // The transfer reports first, then the folder open that depended on it.
  EXPECT_EQ(listing(scripted("links-cut")), Strings{});
  EXPECT_EQ(messages.texts(), (Strings{"download incomplete: " + scripted("links-cut") + " 40/87",
                                       "cannot open dir: " + scripted("links-cut")}));
}

TEST_F(CoiNet, ReadingNeedsAnOpenAddress) {
  Coi coi(scripted("page.html").c_str());
  char buffer[16];
  // Reading an address that is not open gives 0 bytes and no error code, so the message is the
  // only sign of the mistake. Closing it does return an error, 9.
  EXPECT_EQ(coi.readHttp(buffer, sizeof buffer), 0);
  EXPECT_EQ(messages.texts(), Strings{"http not open, cannot read: " + scripted("page.html") + " (0)"});
  messages.clear();
  EXPECT_EQ(coi.closeHttp(), 9);
  EXPECT_EQ(messages.texts(), Strings{"http not open, cannot close: " + scripted("page.html")});
  // Http addresses can be read but not written, and a name without a scheme is refused even for
  // reading.
  EXPECT_EQ(coi.openHttp("wb"), 9);
  Coi local("plain.txt");
  EXPECT_EQ(local.openHttp("rb"), 9);
}

TEST_F(CoiNet, AnAddressReadsLikeAFileAndGivesItsClientBack) {
  // The request for a/r301-dir ends at a/dir/x.html, and the object takes that final address as
  // its name. Code that needs the requested address has to keep its own copy.
  Coi coi(scripted("a/r301-dir").c_str());
  ASSERT_EQ(coi.open("r"), 0);
  EXPECT_TRUE(coi.isOpen());
  char line[100];
  // The body has 8 characters and no line end, so the last line comes back without one.
  EXPECT_EQ(coi.readLine(line, sizeof line), 8);
  EXPECT_STREQ(line, "<p>x</p>");
  EXPECT_EQ(coi.close(), 0);
  EXPECT_FALSE(coi.isOpen());
  EXPECT_EQ(coi.name(), scripted("a/dir/x.html"));
  // Looking a client up by the base address adds no lock, so the count below shows what the closed
  // read left behind. The client stays in the cache for reuse, but without an open connection.
  HttpClient *client =
      static_cast<HttpClient *>(connectionCache.client(nettest::scriptBase().c_str()));
  ASSERT_TRUE(client);
  EXPECT_EQ(client->lockCount(), 0);
  EXPECT_EQ(client->connection(), nullptr);
}

TEST(HostPrefix, SameHostPrefixComparesSchemeHostAndPort) {
  int length = -1;
  EXPECT_TRUE(sameHostPrefix("http://h:81/a/b", "http://h:81/c", &length));
  EXPECT_EQ(length, 12);
  EXPECT_FALSE(sameHostPrefix("http://h:81/a", "http://h:82/a", &length));
  EXPECT_FALSE(sameHostPrefix("http://h/a", "http://hh/a", &length));
  // Without a slash after the host there is no complete prefix to compare. The next two cases show
  // that ftp addresses never match and that the host is compared with its case.
  EXPECT_FALSE(sameHostPrefix("http://h", "http://h/a", &length));
  EXPECT_FALSE(sameHostPrefix("ftp://h/a", "ftp://h/a", &length));
  EXPECT_FALSE(sameHostPrefix("http://H/a", "http://h/a", &length));
}

TEST_F(CoiNet, AChunkedArchiveIsHeldToTheLimit) {
  Coi coi(scripted("archive.tgz").c_str());
  char *buffer = nullptr;
  int64_t size = 0;
  // A limit of 100 bytes stops the load with 9 and leaves the buffer null, so there is nothing to
  // free on this path. The same object can then be loaded again with a higher limit.
  ASSERT_EQ(coi.readWhole(100, &buffer, &size), 9);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(messages.texts(), Strings{"too large, cannot load: " + scripted("archive.tgz")});
  std::string local = fixtures::fileBytes(fixtures::archivePath("plain.tgz"));
  EXPECT_EQ(coi.readWhole(100000000, &buffer, &size), 0);
  EXPECT_EQ(std::string(buffer, (size_t)size), local);
  // After a successful load the buffer belongs to the caller and comes from the C heap, hence free
  // and not delete.
  free(buffer);
}

TEST_F(CoiNet, ANetArchiveAboveTheMemoryLimitIsRefused) {
  int64_t saved = memLimit;
  memLimit = 100;
  Coi coi(served("archives/plain.tgz").c_str());
  EXPECT_EQ(coi.loadNetContent(), 1);
  // memLimit is global, so it is put back right after the one call that needs the low value. The
  // second load then works on the same object: a refusal does not block a later try.
  memLimit = saved;
  EXPECT_STREQ(coi.errorDetail(), " - content too large (0 mb)");
  EXPECT_FALSE(coi.hasContent());
  EXPECT_EQ(coi.loadNetContent(), 0);
  EXPECT_TRUE(coi.hasContent());
  EXPECT_EQ(coi.close(), 0);
}

TEST_F(CoiNet, FindElementLooksUpAnEntryOfTheArchive) {
  Coi archive(served("archives/plain.tgz").c_str());
  // As text this is \\docs\readme.txt: two backslashes part the archive's name from the path
  // inside it, and single ones divide the folders there.
  std::string inside = archive.name() + std::string("\\\\docs\\readme.txt");
  Coi *entry = archive.findElement(inside.c_str());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name(), inside);
  // An unknown entry of the right archive is an ordinary miss and stays silent. A name that
  // belongs to another archive is a caller's mistake and also gives null, but with a message.
  EXPECT_EQ(archive.findElement((archive.name() + std::string("\\\\nothing")).c_str()), nullptr);
  EXPECT_EQ(messages.count(), 0u);
  EXPECT_EQ(archive.findElement("http://elsewhere/a.tgz\\\\x"), nullptr);
  EXPECT_EQ(messages.texts(), Strings{"cannot get element, name mismatch: http://elsewhere/a.tgz\\\\x / " +
                                      std::string(archive.name())});
}

// Derives from the loader's fixture and not from NetTest, so it has to reset the network state
// itself, before the base sets up and after the base has torn down.
class NetWalk : public snaptest::LoaderTest {
 protected:
  void SetUp() override {
    nettest::resetNetwork();
    LoaderTest::SetUp();
    setSnapAttrMask(0xffff);
    // Ends the set-up at once when the http peer has no port, instead of letting each walk fail on
    // its own.
    ASSERT_GT(nettest::port("http"), 0);
  }
  void TearDown() override {
    LoaderTest::TearDown();
    nettest::resetNetwork();
  }
  Strings walk(const std::string &root, bool archives) {
    // Tests call walk more than once, so the files of the previous walk are cleared first.
    // Otherwise the second result would hold both.
    resetFileSet();
    toolSettings.arc = archives ? 1 : 0;
    toolSettings.archiveSupport = archives ? 1 : 0;
    EXPECT_EQ(setupSingleDir(root.c_str()), 0);
    // The capture has to exist before the walk starts, and the lines are fetched while it is still
    // alive.
    snaptest::SinkCapture sink;
    int32_t files = 0, folders = 0;
    int64_t bytes = 0;
    EXPECT_EQ(runWalkAllTrees(CMD_SNAPSHOT, &files, &folders, &bytes), 0);
    return snaptest::SinkCapture::lines();
  }
};

TEST_F(NetWalk, AServedTextFileLoadsWithItsLinesSizeAndTime) {
  std::string local = std::string(BVIEW_FIXTURES) + "/web/lines.txt";
  Coi file(local.c_str());
  int64_t size = file.getSize(), time = file.getTime();
  std::string url = served("web/lines.txt");
  // Size and time in the header come from the local file, so the peer's answer must carry both
  // unchanged. The empty string is the blank line that ends a file's section.
  EXPECT_EQ(walk(url, false), (Strings{header(time, size), url, "first served line",
                                      "second served line", "third", ""}));
  EXPECT_EQ(errors(), Strings{});
}

// A body that ends before its Content-Length is loaded with the line that says it was cut.
TEST_F(NetWalk, ABodyShorterThanItsLengthEndsWithItsCutLine) {
  std::string url = scripted("length-short");
  Strings lines = walk(url, false);
  ASSERT_GE(lines.size(), 3u);
  // The header line is left out because its time is not known here. "only ten." has 9 characters
  // and its line end makes the tenth byte, so the text that did arrive is kept in full before the
  // cut line.
  EXPECT_EQ(Strings(lines.begin() + 1, lines.end()),
            (Strings{url, "only ten.", "[cut after 1 lines and 10 of 100 bytes: the server sent no more]", ""}));
  EXPECT_NE(std::find(errors().begin(), errors().end(), url + " cut: the server sent 10 of 100 bytes"),
            errors().end());
}

TEST_F(NetWalk, AServedArchiveGivesTheEntriesOfTheLocalFile) {
  std::string local = fixtures::archivePath("plain.tgz");
  Strings fromDisk = walk(local, true);
  // Guards the comparison below: two walks that both found nothing would otherwise be equal.
  ASSERT_GT(fromDisk.size(), 4u);
  std::string url = served("archives/plain.tgz");
  Strings fromWeb = walk(url, true);
  // Only the archive's name differs.
  for (std::string &line : fromDisk)
    if (line.rfind(local, 0) == 0) line = url + line.substr(local.size());
  // The entries carry their own times from the archive, so whole sections compare.
  EXPECT_EQ(fromWeb, fromDisk);
  EXPECT_EQ(errors(), Strings{});
}

// The time the real ftp peer lists for a file: its modification time in UTC, to the minute
// (or the day for older files), read back as a listing time.
int64_t listedTime(int64_t mtime) {
  time_t t = (time_t)mtime;
  // The peer lists in UTC, so the text must not be made with local time.
  tm *g = gmtime(&t);
  char text[40];
  // 180 days are 15552000 seconds. Beyond that the text has a year but no clock time, so a file
  // from 14:37 is listed by its day alone. The expected time is therefore parsed from this text
  // and not taken from mtime.
  bool old = (int64_t)time(nullptr) - mtime > 180 * 86400;
  strftime(text, sizeof text, old ? "%b %d %Y" : "%b %d %H:%M", g);
  int64_t out = 0;
  EXPECT_EQ(parseDateTime(text, &out), 0) << text;
  return out;
}

TEST_F(NetWalk, AnFtpFolderLoadsItsFilesWithContentSizeAndTime) {
  std::string folder = std::string(BVIEW_FIXTURES) + "/ftp/";
  std::string root = ftpHost("ftp") + "/";
  Strings expected;
  // The sections are expected in the order of the listing, with the files in this sequence.
  for (const char *name : {"alpha.txt", "beta.txt"}) {
    Coi local((folder + name).c_str());
    expected.push_back(header(listedTime(local.getTime()), local.getSize()));
    expected.push_back(root + name);
    std::string bytes = fixtures::fileBytes(folder + name);
    size_t at = 0, end;
    // Splits at line ends: "a\nb\n" gives a and b. Text after the last newline would not be added,
    // so these fixture files have to end with one.
    while ((end = bytes.find('\n', at)) != std::string::npos) {
      expected.push_back(bytes.substr(at, end - at));
      at = end + 1;
    }
    expected.push_back("");
  }
  // The note about the skipped empty file goes to standard output, not to the captured messages.
  testing::internal::CaptureStdout();
  Strings lines = walk(root, false);
  std::string out = testing::internal::GetCapturedStdout();
  // The empty file is skipped by the listing, and the sub-folder is not walked into.
  EXPECT_EQ(lines, expected);
  EXPECT_NE(out.find("] skip, size=0: empty.txt\n"), std::string::npos) << out;
  EXPECT_EQ(errors(), Strings{});
}

// The count of the texts that hold the word, over all of them.
int countOf(const Strings &texts, const std::string &word) {
  int n = 0;
  // The search goes on one character after each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  for (const std::string &t : texts)
    for (size_t at = t.find(word); at != std::string::npos; at = t.find(word, at + 1)) n++;
  return n;
}

// A network file's body crosses the network once per load: the binary check and the reader both
// take it from memory (an http file's status probe aside).
TEST_F(NetWalk, EveryNetworkFileIsFetchedOnce) {
  std::string url = scripted("plain.txt");
  Strings lines = walk(url, false);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(Strings(lines.begin() + 1, lines.end()), (Strings{url, "one", "two", ""}));
  // The word includes the blank after the method, so a probe with another method does not add to
  // the count.
  EXPECT_EQ(countOf(NetTest::requests(), "GET "), 1);

  testing::internal::CaptureStdout();
  lines = walk(ftpScripted("ftpplain", "dir/"), false);
  testing::internal::GetCapturedStdout();
  // The text files whole; the file the listing marks binary is skipped without a transfer.
  EXPECT_EQ(countOf(lines, "zft line 40 of "), 2);
  Strings sent = NetTest::ftpTranscripts();
  EXPECT_EQ(countOf(sent, "RETR "), 2) << sent.back();
  // The line end is part of the searched text, so a name counts only where it closes a command.
  for (const char *name : {"first file.txt", "notes.txt"})
    EXPECT_EQ(countOf(sent, std::string("/dir/") + name + "\r\n"), 1) << name;
  EXPECT_EQ(countOf(sent, "compact.bin"), 0);
  EXPECT_EQ(errors(), Strings{});
}

class CoiFtp : public NetTest {};

TEST_F(CoiFtp, AChecksumMismatchKeepsNoContent) {
  std::string url = ftpScripted("zft102", "mismatch.txt");
  testing::internal::CaptureStdout();
  Coi coi(url.c_str());
  char *buffer = nullptr;
  int64_t size = 0;
  // The bytes arrive complete, but the checksum does not match them. The whole load then fails,
  // and neither buffer nor size is handed out.
  EXPECT_EQ(coi.readWhole(100000000, &buffer, &size), 9);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_TRUE(messages.has("md5 mismatch - transfered file corrupted (size=")) << messages.joined();
  EXPECT_FALSE(coi.isOpen());
  Strings sent = ftpTranscripts("EE\n\n");
  ASSERT_EQ(sent.size(), 1u);
  // The client closes the exchange with EE where a matching checksum is answered with OK. These
  // are its last 4 bytes.
  EXPECT_EQ(sent[0].substr(sent[0].size() - 4), "EE\n\n");
  FtpClient *client = static_cast<FtpClient *>(connectionCache.client(ftpHost("zft102").c_str()));
  ASSERT_TRUE(client);
  EXPECT_EQ(client->lockCount(), 0);
}

TEST_F(CoiFtp, AClosedControlConnectionIsLoggedInAgain) {
  // The plain peer ends the control connection after this listing.
  Coi folder(ftpScripted("ftpplain", "expire/").c_str());
  ASSERT_EQ(openDir(&folder), 0);
  closeDir(&folder);
  Coi file(ftpScripted("ftpplain", "after.txt").c_str());
  ASSERT_EQ(file.open("rb"), 0);
  char line[100];
  // The line end is kept here: 24 characters of text and the newline make 25.
  EXPECT_EQ(file.readLine(line, sizeof line), 25);
  EXPECT_STREQ(line, "zft line 01 of after.txt\n");
  EXPECT_EQ(file.close(), 0);
  EXPECT_TRUE(messages.has("|ftp session expired, retrying|")) << messages.joined();
  EXPECT_FALSE(messages.has("communication failed"));
  // There is one transcript for each control connection, so two of them show that the client
  // connected and logged in a second time within the open.
  EXPECT_EQ(ftpTranscripts().size(), 2u);
}

TEST_F(CoiFtp, TheListingHandsOutFilesOnly) {
  Coi folder(ftpScripted("zft102", "dir/").c_str());
  testing::internal::CaptureStdout();
  ASSERT_EQ(openDir(&folder), 0);
  testing::internal::GetCapturedStdout();
  Strings names;
  while (Coi *entry = nextEntry(&folder)) {
    names.push_back(entry->name());
    if (entry->decRef() <= 0) delete entry;
  }
  closeDir(&folder);
  // The peer also lists the folder "two words". It is parsed into the table but not handed out by
  // nextEntry, so a caller sees files alone.
  EXPECT_EQ(names, (Strings{ftpScripted("zft102", "dir/first file.txt"),
                            ftpScripted("zft102", "dir/compact.bin"),
                            ftpScripted("zft102", "dir/notes.txt")}));
  EXPECT_TRUE(folder.isFolderOnFtp());
  EXPECT_FALSE(Coi(ftpScripted("zft102", "dir/a.txt").c_str()).isFolderOnFtp());
  // Once the folder is closed, asking for another entry gives null with a message and does not
  // start the listing again.
  EXPECT_EQ(nextEntry(&folder), nullptr);
  EXPECT_EQ(messages.texts().back(), "ftp nextEntry() called without openDir()");
}

TEST_F(CoiFtp, EveryFailedOpenGivesTheClientBack) {
  std::string key = ftpHost("zft102");
  // The cases fail at different points: on a line break in the address, on the peer's answer to a
  // valid request, and on a mode that is not supported. A null message means that the text is not
  // checked.
  struct Case {
    std::string url;
    const char *mode;
    const char *message;
  } cases[] = {
      {key + "/a\r\nb.txt", "rb", "ftp: wrong url format: "},
      {ftpScripted("zft102", "meta513.txt"), "rb", "unsupported ZFT protocol version"},
      {ftpScripted("zft102", "a.txt"), "wb", nullptr},
  };
  for (const Case &c : cases) {
    messages.clear();
    testing::internal::CaptureStdout();
    Coi coi(c.url.c_str());
    EXPECT_EQ(coi.openFtp(c.mode), 9) << c.url;
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(coi.openState()->ftpClient) << c.url;
    if (c.message) {
      EXPECT_TRUE(messages.has(c.message)) << messages.joined();
    }
    // The lookup may give null, because an address can be refused before a client exists for its
    // host. Where there is one, its lock must be back at 0.
    if (tcpcore *client = connectionCache.client(key.c_str())) {
      EXPECT_EQ(client->lockCount(), 0) << c.url;
    }
  }
  Coi closed(ftpScripted("zft102", "a.txt").c_str());
  char buffer[10];
  messages.clear();
  // Reading and closing while not open behave as for http: 0 bytes from the read, 9 from the
  // close, and a message for each.
  EXPECT_EQ(closed.readFtp(buffer, sizeof buffer), 0);
  EXPECT_EQ(closed.closeFtp(), 9);
  EXPECT_EQ(messages.texts(), (Strings{"ftp not open, cannot read: " + ftpScripted("zft102", "a.txt") + " (0)",
                                       "ftp not open, cannot close: " + ftpScripted("zft102", "a.txt")}));
}

}  // namespace
