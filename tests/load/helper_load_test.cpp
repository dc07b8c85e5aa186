// A load whose files are read and made into blocks on helper threads gives the store, the counts
// and the messages of a load that does everything on the loader's thread, and ends whenever the
// user stops it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/tool_settings.h"
#include "files/file_set_parms.h"
#include "files/files_test_support.h"
#include "files/read_ahead.h"
#include "files/tree_walk.h"
#include "text/text_block.h"
#include "load_test_support.h"

using namespace loadtest;
using Strings = std::vector<std::string>;

namespace {

// Everything a load leaves that a user or a later step can see.
struct LoadResult {
  int rc = -1;
  Strings lines;     // every line of the store with its flag word, block by block
  Strings blocks;    // name, time, size and the room each block holds
  Strings messages;  // in the order they were given
  std::string counts;
  int32_t taken = 0;     // files and listings the walk took from the helpers
  int32_t prepared = 0;  // files whose block a helper made
};

std::mutex messagesLock;
Strings *messagesSeen = nullptr;

int keepMessage(int type, const char *text) {
  std::lock_guard<std::mutex> lock(messagesLock);
  if (messagesSeen) messagesSeen->push_back(std::to_string(type) + " " + text);
  return 0;
}

// The file at whose turn the user stops the load ("" for none).
std::string &stopAt() {
  static std::string name;
  return name;
}

int stopAtFile(const char *name) {
  const std::string &at = stopAt();
  const size_t n = strlen(name);
  if (!at.empty() && n >= at.size() && strcmp(name + n - at.size(), at.c_str()) == 0)
    userBreak = 1;
  return 0;
}

class HelperLoadTest : public LoadTest {
 protected:
  void TearDown() override {
    readAhead.setHelpers(-1);
    readAhead.beforeRead = nullptr;
    messageHook = nullptr;
    skipFileHook = nullptr;
    stopAt().clear();
    toolSettings.arc = 0;
    userBreak = 0;
    walkAbort = 0;
    resetFileSet();
    LoadTest::TearDown();
  }

  // The tree loaded as the viewer loads it, with that many helpers (0: all on the loader).
  LoadResult load(const std::string &root, int helpers, bool archives = false) {
    reset();
    resetFileSet();
    walkAbort = 0;
    EXPECT_EQ(setupSingleDir(root.c_str()), 0);
    toolSettings.arc = archives ? 1 : 0;
    setArchiveSupport(1);
    useLoadSinks();
    loadProgressHook = onLoadProgress;
    skipFileHook = stopAt().empty() ? nullptr : stopAtFile;
    TextStore *store = newStore();
    loadTarget.store = store;
    loadState = LOAD_FRESH;
    armLoadTimers();
    resetLoadStats(0);
    toolSettings.snapLineCount = 0;
    store->beginLoad();
    readAhead.setHelpers(helpers);
    LoadResult out;
    {
      std::lock_guard<std::mutex> lock(messagesLock);
      messagesSeen = &out.messages;
    }
    messageHook = keepMessage;
    int32_t files = 0, folders = 0;
    int64_t bytes = 0;
    out.rc = startTreeLoadThread(nullptr, CMD_SNAPSHOT, &files, &folders, &bytes);
    messageHook = nullptr;
    {
      std::lock_guard<std::mutex> lock(messagesLock);
      messagesSeen = nullptr;
    }
    out.taken = readAhead.taken();
    out.prepared = preparedFiles;
    userBreak = 0;
    store->finish();
    for (int32_t b = 0; b < store->blockCount(); b++) {
      TextBlock *block = store->blockAt(b);
      out.blocks.push_back(std::string(block->fileName() ? block->fileName() : "-") + " " +
                           std::to_string(block->mtime) + " " + std::to_string(block->size) +
                           " " + std::to_string(block->lineCount) + " " +
                           std::to_string(block->capacity) + " " +
                           std::to_string(block->lineCapacity));
      for (int32_t j = 0; j < block->lineCount; j++) {
        uint32_t flags = 0;
        const char *line = block->lineWithClasses(j, &flags);
        out.lines.push_back(std::to_string(flags) + "|" + line);
      }
    }
    std::string tabs;
    for (int32_t n : tabSizeDetector.histogram) tabs += std::to_string(n) + ",";
    out.counts = "lines " + std::to_string(toolSettings.snapLineCount) + " bytes " +
                 std::to_string(loadedBytes.load()) + " files " +
                 std::to_string(scanCounter.fileCount()) + " skipped " +
                 std::to_string(scanCounter.skipCount()) + " archives " +
                 std::to_string(loadOmissions.archives.load()) + " tab " +
                 std::to_string(tabSizeDetector.result()) + " indents " + tabs + " files " +
                 std::to_string(treeLoadJob.files) + " folders " +
                 std::to_string(treeLoadJob.folders);
    return out;
  }

  // A load on helpers and one on the loader alone agree in everything.
  void expectSameLoads(const std::string &root, bool archives = false) {
    LoadResult alone = load(root, 0, archives);
    LoadResult helped = load(root, 4, archives);
    EXPECT_EQ(helped.rc, alone.rc);
    EXPECT_EQ(helped.blocks, alone.blocks);
    ASSERT_EQ(helped.lines.size(), alone.lines.size());
    for (size_t i = 0; i < alone.lines.size(); i++)
      ASSERT_EQ(helped.lines[i], alone.lines[i]) << "line " << i;
    EXPECT_EQ(helped.messages, alone.messages);
    EXPECT_EQ(helped.counts, alone.counts);
    EXPECT_EQ(alone.taken, 0);
    EXPECT_EQ(alone.prepared, 0);
  }
};

using loadtest::numberedLines;

// Lines that take every turn of the line reader: CR LF and a lone CR, NUL and 0x1A beyond the
// binary test's reach, lines of exactly and beyond the longest piece, lines that read as
// headers, blank and indented lines, no LF at the end.
std::string awkwardText(int seed) {
  std::string text = "    four\n        eight\n\tTAB\n   \n\n";
  text += "crlf line\r\nlone\rcr\n";
  text += ":file: a line like a header\n:snapfile zmt, another\n:cluster zmt, and one\n:plain\n";
  text += std::string(4086, 'a') + "\n" + std::string(4086, 'b') + "\r\n";
  text += std::string(4085, 'c') + "\n" + std::string(9000 + seed, 'd') + "\n";
  text += std::string(4086, ' ') + "\n";
  text += std::string(21000, 'e') + '\0' + "nul" + '\x1a' + "sub\n";
  text += "<?xml version=\"1.0\"?>\n";
  text += "last line " + std::to_string(seed);
  return text;
}

}  // namespace

TEST_F(HelperLoadTest, ATreeLoadsAsOnTheLoaderAlone) {
  struct Case {
    const char *what;
    void (*make)(filetest::TempTree &tree);
    bool archives;
  };
  const Case cases[] = {
      {"many small files in folders",
       [](filetest::TempTree &tree) {
         for (int d = 0; d < 6; d++) {
           std::string dir = "dir" + std::to_string(d);
           tree.dir(dir);
           for (int f = 0; f < 60; f++) {
             std::string name = dir + "\\f" + std::to_string(f) + (f % 3 ? ".c" : ".txt");
             tree.file(name, f % 7 == 0 ? awkwardText(f) : numberedLines(name, f % 11 + 1));
           }
         }
       },
       false},
      {"one large file",
       [](filetest::TempTree &tree) {
         std::string text;
         for (int i = 0; text.size() < (3u << 20); i++)
           text += i % 500 == 0 ? awkwardText(i) + "\n" : numberedLines("big", 1);
         tree.file("big.html", text);
       },
       false},
      {"archives left out and opened",
       [](filetest::TempTree &tree) {
         const std::string fixtures = std::string(BVIEW_FIXTURES) + "/archives/";
         for (const char *name : {"plain.tar.gz", "plain.tar", "readme.gz"}) {
           FILE *in = fopen((fixtures + name).c_str(), "rb");
           ASSERT_NE(in, nullptr) << name;
           std::string bytes;
           char chunk[4096];
           size_t n;
           while ((n = fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, n);
           fclose(in);
           tree.file(name, bytes);
           tree.file(std::string(name) + ".txt", numberedLines(name, 5));
         }
       },
       true},
      {"binaries, empty files and files of CRs",
       [](filetest::TempTree &tree) {
         tree.file("a.txt", "before\n");
         tree.file("b.bin", std::string("MZ\0\0binary", 10) + std::string(100, 'x'));
         tree.file("c.bin", std::string(70000, 'y') + std::string("\0", 1));
         tree.file("d.dat", std::string("\0", 1) + std::string(200000, 'z'));
         tree.file("e.txt", "");
         tree.file("f.txt", "\r\r\r");
         tree.file("g.txt", "between\n");
         tree.file("h.txt", "");
       },
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    filetest::TempTree tree;
    c.make(tree);
    expectSameLoads(tree.root(), c.archives);
    EXPECT_GT(load(tree.root(), 4, c.archives).prepared, 0);
    // The archives' own case is also loaded with the archives left out.
    if (c.archives) expectSameLoads(tree.root(), false);
  }
}

// The user stops at a file: with helpers as without, the store ends with the file before it.
TEST_F(HelperLoadTest, AStopInTheMiddleEndsBothLoadsAtTheSameFile) {
  filetest::TempTree tree;
  for (int f = 0; f < 120; f++) {
    std::string name = "f" + std::to_string(1000 + f) + ".txt";
    tree.file(name, f % 9 == 0 ? awkwardText(f) : numberedLines(name, 30));
  }
  for (const char *at : {"f1000.txt", "f1047.txt", "f1119.txt"}) {
    SCOPED_TRACE(at);
    stopAt() = at;
    LoadResult alone = load(tree.root(), 0);
    LoadResult helped = load(tree.root(), 4);
    EXPECT_EQ(alone.rc, 9);
    EXPECT_EQ(helped.rc, 9);
    EXPECT_EQ(helped.blocks, alone.blocks);
    EXPECT_EQ(helped.lines, alone.lines);
    EXPECT_EQ(helped.messages, alone.messages);
    EXPECT_EQ(helped.counts, alone.counts);
    ASSERT_FALSE(helped.blocks.empty());
    EXPECT_EQ(helped.blocks.back().find(at), std::string::npos);
  }
}

// Wherever the stop comes, while a helper reads, while the walk waits for one or while the queue
// is full, the load ends soon with whole files of the walk's first ones.
TEST_F(HelperLoadTest, AStopAtAnyPointEndsTheLoad) {
  filetest::TempTree tree;
  Strings names;
  for (int f = 0; f < 200; f++) {
    std::string name = "f" + std::to_string(1000 + f) + ".txt";
    names.push_back(tree.file(name, numberedLines(name, 40)));
  }
  static std::atomic<int> reads{0};
  static std::atomic<int> stopAtRead{0};
  readAhead.setQueueLimits(8, 0);
  for (int at : {1, 2, 7, 30, 95, 199}) {
    SCOPED_TRACE(at);
    reads = 0;
    stopAtRead = at;
    // The helper that comes to that read waits (at most 2 s) until the walk waits, then stops.
    readAhead.beforeRead = [](const char *) {
      if (++reads != stopAtRead) return;
      for (int i = 0; i < 200 && !readAhead.walkWaiting(); i++) sleepMs(10);
      userBreak = 1;
    };
    const int64_t start = currentTick();
    LoadResult helped = load(tree.root(), 4);
    EXPECT_LT(currentTick() - start, 8000);
    EXPECT_EQ(helped.rc, 9);
    // Block 0 holds the document header; each other block one whole file, in walk order (a
    // store that got none holds the intro text).
    if (helped.blocks.size() == 2 && helped.blocks[1].rfind("// intro ", 0) == 0)
      helped.blocks.pop_back();
    ASSERT_GE(helped.blocks.size(), 1u);
    // The helpers take their files in walk order but may come to their reads in another: the
    // one that stops may hold a file up to three behind the read it counts.
    EXPECT_LE(helped.blocks.size(), static_cast<size_t>(at) + 4);
    for (size_t b = 1; b < helped.blocks.size(); b++) {
      // Name, time, size, then the lines: header, name, 40 lines and the closing line.
      EXPECT_EQ(helped.blocks[b].rfind(names[b - 1] + " ", 0), 0u) << helped.blocks[b];
      EXPECT_NE(helped.blocks[b].find(" 43 "), std::string::npos) << helped.blocks[b];
    }
  }
  readAhead.setQueueLimits(0, 0);
}
