#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "search/search_scan.h"
#include "search_store_fixture.h"

namespace {

int64_t fakeNow = 0;
int64_t fakeTick() { return fakeNow; }

class SearchScanTest : public SearchStoreTest {
 protected:
  void TearDown() override { tickHook = nullptr; }
  SearchScan scanFor(const char *findMask, const char *pathMask) {
    EXPECT_EQ(select(findMask, pathMask), 0);
    SearchScan scan;
    scan.store = store.get();
    scan.selection = &selection;
    scan.context = context.get();
    scan.find = find.get();
    return scan;
  }
};

TEST_F(SearchScanTest, CountsHitsOfTheSelectedFilesOnly) {
  load({{"a.cpp", "alpha|beta|alphabet"}, {"b.txt", "alpha"}, {"c.cpp", "gamma|alpha"}});
  struct Case {
    const char *findMask, *pathMask;
    uint32_t hits;
    int32_t firstBlock, firstLocal;  // the first hit as block and line inside it
  } cases[] = {
      {"alpha", "", 4, 1, 2},
      {"alpha", ".cpp", 3, 1, 2},
      {"alpha", "b.txt", 1, 2, 2},
      {"gamma", "", 1, 3, 2},
      {"delta", "", 0, -1, 0},
  };
  for (const Case &c : cases) {
    SearchScan scan = scanFor(c.findMask, c.pathMask);
    std::vector<int32_t> seen;
    scan.onHit = [](void *owner, int32_t line, TextBlock *, int32_t) {
      static_cast<std::vector<int32_t> *>(owner)->push_back(line);
    };
    scan.owner = &seen;
    EXPECT_EQ(scanSelectedFiles(scan, currentTick() + kScanSliceMs), 0);
    EXPECT_EQ(scan.hitCount, c.hits) << c.findMask << " in " << c.pathMask;
    EXPECT_EQ(seen.size(), c.hits);
    int32_t first = c.firstBlock < 0 ? -1 : store->blockAt(c.firstBlock)->firstLine + c.firstLocal;
    EXPECT_EQ(scan.firstHit, first) << c.findMask << " in " << c.pathMask;
    EXPECT_FALSE(scan.gaveWay);
  }
}

TEST_F(SearchScanTest, OverviewCellsStayInsideTheArray) {
  std::string body;
  for (int i = 0; i < 300; i++) body += "hit|";
  load({{"a.txt", body.c_str()}});
  struct Case {
    int32_t size;
    int32_t expectMarked;  // cells set
  } cases[] = {{0, 0}, {10, 10}, {5000, -1}};
  for (const Case &c : cases) {
    // A guard behind the cells that a bookmark's size could otherwise reach.
    std::vector<uint8_t> cells(kOverviewBytes + 4000, 0);
    SearchScan scan = scanFor("hit", "");
    scan.overviewMarks = cells.data();
    scan.overviewSize = c.size;
    ASSERT_EQ(scanSelectedFiles(scan, currentTick() + kScanSliceMs), 0);
    EXPECT_EQ(scan.hitCount, 300u);
    int marked = 0;
    for (int32_t i = 0; i < kOverviewBytes; i++) marked += cells[i] & 1;
    if (c.expectMarked >= 0) {
      EXPECT_EQ(marked, c.expectMarked) << c.size;
    } else {
      EXPECT_GT(marked, 0) << c.size;
    }
    for (size_t i = kOverviewBytes; i < cells.size(); i++)
      ASSERT_EQ(cells[i], 0) << "cell " << i << " of size " << c.size;
  }
  EXPECT_EQ(overviewSlot(808, 2010, 5000), 2009);
  EXPECT_EQ(overviewSlot(809, 2010, 5000), -1) << "below the size, beyond the array";
  EXPECT_EQ(overviewSlot(9, 10, 5), 4);
  EXPECT_EQ(overviewSlot(10, 10, 5), -1);
  EXPECT_EQ(overviewSlot(5, 10, 0), -1);
}

TEST_F(SearchScanTest, GivesWayToInputOnceTheSliceIsOver) {
  std::string body;
  for (int i = 0; i < 5000; i++) body += "line hit|";
  load({{"a.txt", body.c_str()}});
  fakeNow = 1000;
  tickHook = fakeTick;
  static int probes;
  static bool input;
  struct Case {
    bool noInterrupt, inputWaits;
    int64_t elapsed;
    int expect;
  } cases[] = {
      {false, true, 60, 1},   // over the slice with input: stop
      {false, true, 10, 0},   // within the slice: no look at the input
      {false, false, 60, 0},  // over the slice, nothing waiting: on to the end
      {true, true, 60, 0},    // never interrupted
  };
  for (const Case &c : cases) {
    SearchScan scan = scanFor("hit", "");
    probes = 0;
    input = c.inputWaits;
    scan.noInterrupt = c.noInterrupt;
    scan.inputWaiting = [] {
      probes++;
      return input;
    };
    int64_t deadline = fakeNow + kScanSliceMs;
    fakeNow += c.elapsed;
    EXPECT_EQ(scanSelectedFiles(scan, deadline), c.expect);
    EXPECT_EQ(scan.gaveWay, c.expect == 1);
    if (c.expect == 1) {
      // It stops at the first look, after 1023 tested lines: the header, the name and 1021 hits.
      EXPECT_EQ(probes, 1);
      EXPECT_EQ(scan.hitCount, 1021u);
      EXPECT_EQ(scan.linesScanned, 1023);
    } else {
      EXPECT_EQ(scan.hitCount, 5000u);
    }
    fakeNow -= c.elapsed;
  }
}

TEST_F(SearchScanTest, StopsAtALineBeyondTheLimit) {
  load({{"a.txt", "hit|hit|hit"}});
  SearchScan scan = scanFor("hit", "");
  scan.lineLimit = store->blockAt(1)->firstLine + 3;
  EXPECT_EQ(scanSelectedFiles(scan, currentTick() + kScanSliceMs), 1);
  EXPECT_EQ(scan.badLine, scan.lineLimit);
  EXPECT_EQ(scan.hitCount, 1u);
}

}  // namespace
