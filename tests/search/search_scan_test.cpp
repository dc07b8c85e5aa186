/*
 * Checks scanSelectedFiles on small stores built from text: which lines count as hits, where the
 * overview marks go and when a scan ends early. scanFor compiles the masks and returns a scan that
 * points into the fixture; a test then sets callbacks and limits on it, runs it and reads the
 * figures from the same object. The threaded tests take a run on one thread as the reference and
 * demand the same result, in the same order, from several. Tests of time limits replace the clock
 * through tickHook, which TearDown clears again.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "search/search_scan.h"
#include "search_store_fixture.h"

namespace {

// Stands still until a test assigns it, so a slice runs out exactly when the test wants it to.
int64_t fakeNow = 0;
int64_t fakeTick() { return fakeNow; }

class SearchScanTest : public SearchStoreTest {
 protected:
  // The hook is global: left set after a failed assertion, it would hand the fake clock to the
  // tests that follow.
  void TearDown() override { tickHook = nullptr; }
  // The scan borrows the fixture's store, selection, context and find expression. A second call
  // recompiles the same objects, so an earlier scan must be finished with by then.
  SearchScan scanFor(const char *findMask, const char *pathMask) {
    // An ASSERT would not compile here, because the function returns a value.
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
    // The callback captures nothing; the vector reaches it through the owner pointer.
    scan.onHit = [](void *owner, int32_t line, TextBlock *, int32_t) {
      static_cast<std::vector<int32_t> *>(owner)->push_back(line);
    };
    scan.owner = &seen;
    // The deadline is a point in time, not a duration.
    EXPECT_EQ(scanSelectedFiles(scan, currentTick() + kScanSliceMs), 0);
    EXPECT_EQ(scan.hitCount, c.hits) << c.findMask << " in " << c.pathMask;
    EXPECT_EQ(seen.size(), c.hits);
    // Turns the block and local line into a line number of the store. For gamma that is the first
    // line of block 3 plus 2, past the file header and the name. With no hit, -1 is expected as it
    // stands.
    int32_t first = c.firstBlock < 0 ? -1 : store->blockAt(c.firstBlock)->firstLine + c.firstLocal;
    EXPECT_EQ(scan.firstHit, first) << c.findMask << " in " << c.pathMask;
    EXPECT_FALSE(scan.gaveWay);
  }
}

// Marks 300 hits with a size of zero, a size smaller than the number of hits and a size larger
// than the array. Hits beyond the array must still be counted, just not marked.
TEST_F(SearchScanTest, OverviewCellsStayInsideTheArray) {
  std::string body;
  for (int i = 0; i < 300; i++) body += "hit|";
  load({{"a.txt", body.c_str()}});
  struct Case {
    int32_t size;
    // With size 10 the 300 hits are dense enough to set all ten cells. -1 asks for at least one
    // mark without fixing the number.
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
    // Bit 0 of a cell is the mark that is counted.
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
  // These are static because the inputWaiting callback has no owner argument and captures nothing.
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
    // Taken before the clock moves, so an elapsed time of 60 lies past the deadline and one of 10
    // before it.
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
    // Puts the clock back to 1000 for the next case.
    fakeNow -= c.elapsed;
  }
}

TEST_F(SearchScanTest, StopsAtALineBeyondTheLimit) {
  load({{"a.txt", "hit|hit|hit"}});
  SearchScan scan = scanFor("hit", "");
  // Header and name come first, so +2 is the first hit and +3 the second. The limit itself is
  // already out of bounds: the first hit counts, the second ends the scan.
  scan.lineLimit = store->blockAt(1)->firstLine + 3;
  // The result 1 is also what a scan gives when it makes way for input; here badLine names the
  // cause.
  EXPECT_EQ(scanSelectedFiles(scan, currentTick() + kScanSliceMs), 1);
  EXPECT_EQ(scan.badLine, scan.lineLimit);
  EXPECT_EQ(scan.hitCount, 1u);
}

// The hits of one scan as the callbacks and the figures give them.
struct ScanResult {
  std::vector<std::pair<int32_t, int32_t>> hits;  // line and block, in the order of the calls
  uint32_t hitCount = 0;
  int32_t firstHit = -1;
  int64_t linesScanned = 0;
  int32_t badLine = -1;
  std::vector<uint8_t> cells;
  int rc = 0;
  // Compares the order of the hits, the marks and the return code as well as the totals. The
  // number of threads used is kept out of this struct, since it differs between runs that must
  // compare equal.
  bool operator==(const ScanResult &o) const {
    return hits == o.hits && hitCount == o.hitCount && firstHit == o.firstHit &&
           linesScanned == o.linesScanned && badLine == o.badLine && cells == o.cells && rc == o.rc;
  }
};

// Files of lines made from a few words, TABs and punctuation, so that every kind of mask finds
// some lines and misses others, in blocks split into many runs.
class ScanThreadsTest : public SearchScanTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the store that load fills.
    SearchScanTest::SetUp();
    static const char *const words[] = {
        "alpha", "Beta",  "ALPHA", "caf\xe9", "CAF\xc9", "static", "const", "char",  "foo",
        "bar",   "baz",   "x",     "get_the_Name", "getName", "one",    "lait",  "zeta", "a*b",
        "don\x92t", "123", "beta2", "end", "hoo", "alphabet"};
    // A fixed seed gives the same text on every run, so a failing mask can be tried again.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      // The low bits of such a generator repeat after short periods, so the upper 16 are used. The
      // result lies in 0 to n - 1.
      return (seed >> 16) % n;
    };
    std::vector<std::string> bodies;
    for (int f = 0; f < 7; f++) {
      std::string body;
      // The files get 150, 210, 270, 1, 390, 450 and 510 lines.
      int lines = f == 3 ? 1 : 150 + 60 * f;  // one file of a single line
      for (int i = 0; i < lines; i++) {
        int tokens = 1 + static_cast<int>(next(7));
        for (int t = 0; t < tokens; t++) {
          // No separator before the first word; after that about one in four is a TAB.
          if (t) body += next(4) == 0 ? "\t" : " ";
          body += words[next(sizeof words / sizeof words[0])];
        }
        body += "|";
      }
      bodies.push_back(body);
    }
    // The endings make the path masks differ: .cpp selects three files, NOT .txt adds the
    // single-line d.h to them. The bodies must live until load returns, because it gets bare
    // pointers.
    load({{"a.cpp", bodies[0].c_str()},
          {"b.txt", bodies[1].c_str()},
          {"c.cpp", bodies[2].c_str()},
          {"d.h", bodies[3].c_str()},
          {"e.txt", bodies[4].c_str()},
          {"f.cpp", bodies[5].c_str()},
          {"g.txt", bodies[6].c_str()}});
  }
  ScanResult run(const char *mask, const char *pathMask, int threads, int32_t lineLimit = 0) {
    ScanResult r;
    SearchScan scan = scanFor(mask, pathMask);
    scan.threads = threads;
    scan.unitBytes = 97;  // a few lines a run, runs that end inside blocks
    // The deadline passed below is 0 and thus long over; this flag keeps the scan going to its end
    // all the same.
    scan.noInterrupt = true;
    scan.lineLimit = lineLimit;
    r.cells.assign(kOverviewBytes, 0);
    scan.overviewMarks = r.cells.data();
    scan.overviewSize = 500;
    // Appends without a lock, so the scan has to make these calls one at a time. The line must lie
    // in the half-open range of the block it is reported with.
    scan.onHit = [](void *owner, int32_t line, TextBlock *block, int32_t index) {
      EXPECT_GE(line, block->firstLine);
      EXPECT_LT(line, block->endLine);
      static_cast<ScanResult *>(owner)->hits.emplace_back(line, index);
    };
    scan.owner = &r;
    r.rc = scanSelectedFiles(scan, 0);
    r.hitCount = scan.hitCount;
    r.firstHit = scan.firstHit;
    r.linesScanned = scan.linesScanned;
    r.badLine = scan.badLine;
    threadsUsed = scan.threadsUsed;
    return r;
  }
  int threadsUsed = 0;
};

// Runs 33 masks with 3 path masks and 4 sets of switches: 396 reference runs on one thread, each
// repeated on 2, 3 and 8 threads.
TEST_F(ScanThreadsTest, SeveralThreadsGiveTheHitsOfOneInItsOrder) {
  LogCapture log;
  const char *const masks[] = {
      "alpha", "ALPHA", "caf\xe9", "don't", "alpha AND beta", "static AND const AND char",
      "alpha OR zeta", "foo OR bar OR caf\xe9", "alpha AND foo OR bar AND baz", "zeta OR zzz",
      "alpha NOT beta", "alpha OR foo NOT bar", "alpha AND NOT x", "NOT alpha", "NOT alpha*beta",
      "COL2 beta", "COL1START alpha", "COL3FULL x", "alpha AND COL2 foo", "COL2 one OR COL3 end",
      "LS alpha", "LEND beta", "LS alpha OR LEND foo", "WORD get*Name", "WORD a*",
      "WORD alpha OR WORD x", "alpha*beta", "foo*bar OR x*123", "a**b", "alpha NEAR3 beta",
      "one TAB beta", "x OR WORD *", "zzz",
  };
  struct Switches {
    uint8_t caseSensitive, accents, punctuation, allowops, sequence;
  } switches[] = {{0, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 0}, {0, 1, 1, 0, 1}};
  const char *const pathMasks[] = {"", ".cpp", "NOT .txt"};
  for (const Switches &s : switches) {
    // The switches must be set before run, which compiles the mask through the context.
    context->accentSensitive = s.accents;
    context->punctSensitive = s.punctuation;
    context->allowops = s.allowops;
    context->searchseq = s.sequence;
    find->caseSensitive = s.caseSensitive;
    for (const char *pathMask : pathMasks) {
      for (const char *mask : masks) {
        std::string what = std::string("'") + mask + "' in '" + pathMask + "', switches " +
                           std::to_string(s.caseSensitive) + std::to_string(s.accents) +
                           std::to_string(s.punctuation) + std::to_string(s.allowops) +
                           std::to_string(s.sequence);
        const ScanResult one = run(mask, pathMask, 1);
        EXPECT_EQ(threadsUsed, 1) << what;
        for (int threads : {2, 3, 8}) {
          const ScanResult many = run(mask, pathMask, threads);
          EXPECT_TRUE(many == one) << what << " on " << threads << " threads: " << many.hitCount
                                   << " hits, one thread " << one.hitCount;
        }
      }
    }
  }
  // The table is no use unless the masks find lines and the threads took part. On a busy
  // machine a helper may wake only after the calling thread took every run itself, so the scan
  // is tried until one took part.
  find->caseSensitive = 0;
  context->allowops = 1;
  context->searchseq = 1;
  const ScanResult one = run("alpha OR foo NOT bar", "", 1);
  EXPECT_GT(one.hitCount, 50u);
  ScanResult many;
  for (int tries = 0; tries < 200; tries++) {
    many = run("alpha OR foo NOT bar", "", 8);
    if (threadsUsed > 1) break;
  }
  EXPECT_GT(threadsUsed, 1);
  EXPECT_TRUE(many == one);
}

TEST_F(ScanThreadsTest, SeveralThreadsStopAtTheLineLimitAsOneDoes) {
  const int32_t first = store->blockAt(2)->firstLine;
  // The limits fall on the first line of a block, just after it, well inside it and on the line
  // before block 5. Threads may already have scanned runs past the limit; nothing of those may
  // show in the result.
  for (int32_t limit : {first, first + 1, first + 40, store->blockAt(5)->firstLine - 1}) {
    const ScanResult one = run("alpha OR foo", "", 1, limit);
    EXPECT_EQ(one.rc, 1) << limit;
    EXPECT_EQ(one.badLine, limit) << limit;
    EXPECT_TRUE(run("alpha OR foo", "", 4, limit) == one) << limit;
  }
}

TEST_F(ScanThreadsTest, SeveralThreadsGiveWayToInputWithTheHitsSoFar) {
  const ScanResult all = run("alpha OR foo", "", 1);
  static int probes;
  struct Case {
    int waitFor;  // the look at the input that finds some
  } cases[] = {{1}, {3}};
  for (const Case &c : cases) {
    SearchScan scan = scanFor("alpha OR foo", "");
    scan.threads = 4;
    scan.unitBytes = 97;
    // Static so that the callback, which captures nothing, can read it.
    static int wanted;
    wanted = c.waitFor;
    probes = 0;
    scan.inputWaiting = [] { return ++probes >= wanted; };
    ScanResult r;
    scan.onHit = [](void *owner, int32_t line, TextBlock *, int32_t index) {
      static_cast<ScanResult *>(owner)->hits.emplace_back(line, index);
    };
    scan.owner = &r;
    // The slice is over from the start: every turn looks at the input.
    EXPECT_EQ(scanSelectedFiles(scan, 0), 1) << c.waitFor;
    EXPECT_TRUE(scan.gaveWay);
    // Once input was found, the scan must not ask again.
    EXPECT_EQ(probes, c.waitFor);
    EXPECT_EQ(scan.hitCount, r.hits.size());
    // Has to end the test on failure: std::equal below reads as many entries of all.hits as r.hits
    // has.
    ASSERT_LE(r.hits.size(), all.hits.size());
    EXPECT_TRUE(std::equal(r.hits.begin(), r.hits.end(), all.hits.begin())) << "a first part, in order";
  }
}

TEST_F(SearchScanTest, ALongScanOffersItsFirstHitsBeforeItsEnd) {
  std::string body;
  // One line in 50 is a hit, which makes 80 in each file and 160 in all.
  for (int i = 0; i < 4000; i++) body += i % 50 == 7 ? "some hit here|" : "plain text line|";
  load({{"a.txt", body.c_str()}, {"b.txt", body.c_str()}});
  struct Progress {
    int calls = 0;
    uint32_t hitsAtCall = 0;
    // Lets the callback read hitCount from the scan while it runs, so the scan has to keep that
    // figure current.
    const SearchScan *scan = nullptr;
    bool ready = false;  // what the callback answers
  };
  for (int threads : {1, 4}) {
    SearchScan scan = scanFor("hit", "");
    scan.threads = threads;
    scan.unitBytes = 2000;
    Progress p;
    p.scan = &scan;
    scan.owner = &p;
    scan.onProgress = [](void *owner) {
      Progress &q = *static_cast<Progress *>(owner);
      q.calls++;
      q.hitsAtCall = q.scan->hitCount;
      // Fewer than 10 hits turn the offer down, and the scan has to offer again later.
      q.ready = q.scan->hitCount >= 10;
      return q.ready;
    };
    // With one thread the offer comes at a look at the clock once the slice is over.
    fakeNow = 1000;
    tickHook = fakeTick;
    scan.inputWaiting = [] { return false; };
    // The deadline of 900 is already past at time 1000. With no input waiting the scan still runs
    // to its end and returns 0.
    EXPECT_EQ(scanSelectedFiles(scan, 900), 0) << threads;
    tickHook = nullptr;
    EXPECT_EQ(scan.hitCount, 160u) << threads;
    EXPECT_GE(p.calls, 1) << threads;
    EXPECT_TRUE(p.ready) << threads << ": no more offers once the caller took one";
    EXPECT_GE(p.hitsAtCall, 10u) << threads;
    EXPECT_LT(p.hitsAtCall, 160u) << threads << ": offered while the scan still ran";
  }
}

}  // namespace
