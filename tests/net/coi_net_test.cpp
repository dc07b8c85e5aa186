#include "net/coi_net.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/tool_settings.h"
#include "files/archive_fixtures.h"
#include "files/coi_cache.h"
#include "files/coi_dir.h"
#include "files/coi_table.h"
#include "files/file_set_parms.h"
#include "files/snap_test_support.h"
#include "files/tree_walk.h"
#include "net_test_support.h"

namespace {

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
    page->incRef("test");
    if (openDir(page) == 0) {
      while (Coi *entry = nextEntry(page)) {
        out.push_back(entry->name());
        EXPECT_STREQ(entry->root(), url.c_str());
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
  toolSettings.extDom = 1;
  EXPECT_EQ(listing(scripted("links3.html")),
            (Strings{scripted("a.html"), scripted(""), scripted("abs.html"),
                     "http://127.0.0.2/foreign.html"}));
}

TEST_F(CoiNet, ALinkListingOfAMissingPageFails) {
  EXPECT_EQ(listing(scripted("no-such-page")), Strings{});
  ASSERT_GE(messages.count(), 1u);
  EXPECT_EQ(messages.texts().back(), "cannot open dir: " + scripted("no-such-page"));
}

TEST_F(CoiNet, ReadingNeedsAnOpenAddress) {
  Coi coi(scripted("page.html").c_str());
  char buffer[16];
  EXPECT_EQ(coi.readHttp(buffer, sizeof buffer), 0);
  EXPECT_EQ(messages.texts(), Strings{"http not open, cannot read: " + scripted("page.html") + " (0)"});
  messages.clear();
  EXPECT_EQ(coi.closeHttp(), 9);
  EXPECT_EQ(messages.texts(), Strings{"http not open, cannot close: " + scripted("page.html")});
  EXPECT_EQ(coi.openHttp("wb"), 9);
  Coi local("plain.txt");
  EXPECT_EQ(local.openHttp("rb"), 9);
}

TEST_F(CoiNet, AnAddressReadsLikeAFileAndGivesItsClientBack) {
  Coi coi(scripted("a/r301-dir").c_str());
  ASSERT_EQ(coi.open("r"), 0);
  EXPECT_TRUE(coi.isOpen());
  char line[100];
  EXPECT_EQ(coi.readLine(line, sizeof line), 8);
  EXPECT_STREQ(line, "<p>x</p>");
  EXPECT_EQ(coi.close(), 0);
  EXPECT_FALSE(coi.isOpen());
  EXPECT_EQ(coi.name(), scripted("a/dir/x.html"));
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
  EXPECT_FALSE(sameHostPrefix("http://h", "http://h/a", &length));
  EXPECT_FALSE(sameHostPrefix("ftp://h/a", "ftp://h/a", &length));
  EXPECT_FALSE(sameHostPrefix("http://H/a", "http://h/a", &length));
}

TEST_F(CoiNet, AChunkedArchiveIsHeldToTheLimit) {
  Coi coi(scripted("archive.tgz").c_str());
  char *buffer = nullptr;
  int64_t size = 0;
  ASSERT_EQ(coi.readWhole(100, &buffer, &size), 9);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(messages.texts(), Strings{"too large, cannot load: " + scripted("archive.tgz")});
  std::string local = fixtures::fileBytes(fixtures::archivePath("plain.tgz"));
  EXPECT_EQ(coi.readWhole(100000000, &buffer, &size), 0);
  EXPECT_EQ(std::string(buffer, (size_t)size), local);
  free(buffer);
}

TEST_F(CoiNet, ANetArchiveAboveTheMemoryLimitIsRefused) {
  int64_t saved = memLimit;
  memLimit = 100;
  Coi coi(served("archives/plain.tgz").c_str());
  EXPECT_EQ(coi.loadNetContent(), 1);
  memLimit = saved;
  EXPECT_STREQ(coi.errorDetail(), " - content too large (0 mb)");
  EXPECT_FALSE(coi.hasContent());
  EXPECT_EQ(coi.loadNetContent(), 0);
  EXPECT_TRUE(coi.hasContent());
  EXPECT_EQ(coi.close(), 0);
}

TEST_F(CoiNet, FindElementLooksUpAnEntryOfTheArchive) {
  Coi archive(served("archives/plain.tgz").c_str());
  std::string inside = archive.name() + std::string("\\\\docs\\readme.txt");
  Coi *entry = archive.findElement(inside.c_str());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name(), inside);
  EXPECT_EQ(archive.findElement((archive.name() + std::string("\\\\nothing")).c_str()), nullptr);
  EXPECT_EQ(messages.count(), 0u);
  EXPECT_EQ(archive.findElement("http://elsewhere/a.tgz\\\\x"), nullptr);
  EXPECT_EQ(messages.texts(), Strings{"cannot get element, name mismatch: http://elsewhere/a.tgz\\\\x / " +
                                      std::string(archive.name())});
}

class NetWalk : public snaptest::LoaderTest {
 protected:
  void SetUp() override {
    nettest::resetNetwork();
    LoaderTest::SetUp();
    setSnapAttrMask(0xffff);
    ASSERT_GT(nettest::port("http"), 0);
  }
  void TearDown() override {
    LoaderTest::TearDown();
    nettest::resetNetwork();
  }
  Strings walk(const std::string &root, bool archives) {
    resetFileSet();
    toolSettings.arc = archives ? 1 : 0;
    toolSettings.archiveSupport = archives ? 1 : 0;
    EXPECT_EQ(setupSingleDir(root.c_str()), 0);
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
  EXPECT_EQ(walk(url, false), (Strings{header(time, size), url, "first served line",
                                      "second served line", "third", ""}));
  EXPECT_EQ(errors(), Strings{});
}

TEST_F(NetWalk, AServedArchiveGivesTheEntriesOfTheLocalFile) {
  std::string local = fixtures::archivePath("plain.tgz");
  Strings fromDisk = walk(local, true);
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

}  // namespace
