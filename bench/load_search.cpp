// Loads a folder the way the viewer does (file-set parser, the loader thread's tree walk, the
// snapshot loader, the load target's line sink, text store), then searches the selected files
// for each mask with the scan the views use and ends with a memchr pass over the same bytes as
// the memory-speed baseline. It also reads every file once through the same file layer, in large
// chunks, as the floor of the load, and adds up what the store holds for the text. The parallel
// raw read lists the folder and reads every file through the calls the load's readers use, on 1,
// 2 and 4 threads: the best of them is the floor of a load whose reads are shared out. Run by
// hand: load_search FOLDER [MASK ...]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/progress.h"
#include "base/text_match.h"
#include "files/coi.h"
#include "base/file_system.h"
#include "files/coi_dir.h"
#include "files/coi_io.h"
#include "files/read_ahead.h"
#include "folder_load.h"
#include "search/path_selection.h"
#include "search/scan_team.h"
#include "search/search_context.h"
#include "search/search_scan.h"
#include "text/text_store.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Lists the folder and reads each file once in large chunks, as the load's floor: the bytes read.
int64_t readTree(Coi *folder, std::vector<char> &chunk) {
  int64_t total = 0;
  if (openDir(folder) != 0) return 0;
  for (Coi *entry = nextEntry(folder); entry; entry = nextEntry(folder)) {
    CoiHolder hold(entry, true);
    if (entry->isDir()) {
      // A linked folder is reached as its target, as the load reaches it.
      if (!entry->isLinkedDir()) total += readTree(entry, chunk);
      continue;
    }
    if (entry->open("rb") != 0) continue;
    int64_t got;
    while ((got = entry->read(chunk.data(), (int64_t)chunk.size())) > 0) total += got;
    entry->close();
  }
  closeDir(folder);
  return total;
}

// Lists the folder as the load's reader does (every entry, linked folders left out) into the
// names of its files.
void listTree(const std::string &folder, std::vector<std::string> &names) {
  FsFindRecord record;
  intptr_t find = fsFindFirst((folder + "\\*").c_str(), &record);
  if (find == -1) return;
  std::vector<FsFindRecord> entries;
  do {
    if (strcmp(record.name, ".") != 0 && strcmp(record.name, "..") != 0) entries.push_back(record);
  } while (fsFindNext(find, &record));
  fsFindClose(find);
  for (const FsFindRecord &e : entries) {
    std::string path = folder + "\\" + e.name;
    if (e.attributes & FS_ATTR_DIRECTORY) {
      if (!(e.attributes & FS_ATTR_REPARSE_POINT)) listTree(path, names);
    } else {
      names.push_back(path);
    }
  }
}

// The folder listed, then its files read whole on the threads, each taking the next name: the
// seconds it took.
double parallelRead(const char *folder, int threads, int64_t *bytes) {
  auto start = Clock::now();
  std::vector<std::string> names;
  listTree(folder, names);
  std::atomic<size_t> next{0};
  std::atomic<int64_t> total{0};
  auto reader = [&] {
    std::vector<char> chunk(1 << 20);
    int64_t got = 0;
    for (size_t i = next++; i < names.size(); i = next++) {
      intptr_t handle = fsOpenRead(names[i].c_str());
      if (handle == -1) continue;
      int64_t n;
      while ((n = fsRead(handle, chunk.data(), (int64_t)chunk.size())) > 0) got += n;
      fsCloseRead(handle);
    }
    total += got;
  };
  std::vector<std::thread> team;
  for (int t = 1; t < threads; t++) team.emplace_back(reader);
  reader();
  for (std::thread &t : team) t.join();
  *bytes = total;
  return secondsSince(start);
}

// The first screen of a search: the time at which the first 100 hits in text order were known.
struct FirstScreen {
  Clock::time_point start;
  uint32_t hits = 0;
  double seconds = -1;
};

constexpr uint32_t kFirstScreenHits = 100;

}  // namespace

int main(int argc, char **argv) {
  const char *listFile = nullptr;
  int arg = 1;
  if (argc > 2 && strcmp(argv[1], "-files") == 0) {
    listFile = argv[2];
    arg = 3;
  }
  if (argc <= arg) {
    fprintf(stderr, "usage: load_search [-files LIST] FOLDER [MASK ...]\n");
    return 9;
  }
  const char *folder = argv[arg];

  // BVIEW_LOAD_HELPERS sets the load's helper threads (0: everything on the loader's thread).
  if (const char *helpers = getenv("BVIEW_LOAD_HELPERS")) readAhead.setHelpers(atoi(helpers));
  auto loadStart = Clock::now();
  if (!benchload::loadFolder(folder).usable) return 9;
  double loadSeconds = secondsSince(loadStart);

  int64_t storeBytes = mainText.usedTextBytes;
  const int64_t fileLayerBytes = localBytesRead;
  printf("files: %d\n", (int)mainText.fileCount());
  printf("lines: %d\n", (int)mainText.lineCount());
  printf("bytes: %lld\n", (long long)storeBytes);
  printf("load seconds: %.3f\n", loadSeconds);
  // What the file layer read for the load, beside what it loaded: more means files read twice.
  printf("file layer bytes: %lld\n", (long long)fileLayerBytes);
  printf("loaded bytes: %lld\n", (long long)loadedBytes);
  printf("files made on helpers: %d\n", (int)preparedFiles);

  {
    auto readStart = Clock::now();
    std::vector<char> chunk(1 << 20);
    Coi root(folder);
    int64_t readBytes = readTree(&root, chunk);
    printf("raw read seconds: %.3f\n", secondsSince(readStart));
    printf("text bytes: %lld\n", (long long)readBytes);
    double bestSeconds = -1;
    for (int threads : {1, 2, 4}) {
      int64_t bytes = 0;
      double seconds = parallelRead(folder, threads, &bytes);
      printf("parallel raw read %d threads seconds: %.3f (%lld bytes)\n", threads, seconds,
             (long long)bytes);
      if (bestSeconds < 0 || seconds < bestSeconds) bestSeconds = seconds;
    }
    printf("parallel raw read seconds: %.3f\n", bestSeconds);
  }
  // The text buffers as allocated, the line index and the per-line words.
  int64_t held = 0;
  for (int32_t b = 0; b < mainText.blockCount(); b++) {
    TextBlock *block = mainText.blockAt(b);
    if (!block) continue;
    held += block->capacity + (int64_t)block->lineCapacity * (int64_t)(sizeof(char *) + 4);
  }
  printf("store bytes: %lld\n", (long long)held);
  // Every line and its flag word, so that two builds can be shown to have loaded the same.
  uint64_t check = 1469598103934665603ULL;
  for (int32_t b = 0; b < mainText.blockCount(); b++) {
    TextBlock *block = mainText.blockAt(b);
    if (!block) continue;
    for (int32_t j = 0; j < block->lineCount; j++) {
      uint32_t flags = 0;
      for (const unsigned char *p = (const unsigned char *)block->lineWithClasses(j, &flags); *p; p++)
        check = (check ^ *p) * 1099511628211ULL;
      check = (check ^ flags ^ 0x100) * 1099511628211ULL;
    }
  }
  printf("store check: %016llx\n", (unsigned long long)check);
  if (listFile) {
    FILE *list = fopen(listFile, "w");
    if (!list) {
      fprintf(stderr, "cannot write %s\n", listFile);
      return 9;
    }
    for (int32_t b = 0; b < mainText.blockCount(); b++) {
      TextBlock *block = mainText.blockAt(b);
      if (block && block->fileName() && block->fileName()[0]) fprintf(list, "%s\n", block->fileName());
    }
    fclose(list);
  }

  auto ctx = std::make_unique<SearchContext>();
  auto find = std::make_unique<SearchExpression>();
  auto path = std::make_unique<SearchExpression>();
  FileSelection selection;
  // The helper threads stand ready, as they do in the viewer after its first search.
  ScanTeam::instance().ready(scanThreadCount() - 1);
  for (int m = arg + 1; m < argc; m++) {
    snprintf(find->maskText, sizeof find->maskText, "%s", argv[m]);
    ctx->prepareSearch(*find, *path, "", false);
    auto start = Clock::now();
    // As a view with an empty path mask: every file, the nameless header block left out.
    FileMatchValues values;
    if (!selection.upToDate(mainText, "") && selection.build(mainText, *ctx, *path, "", values)) {
      fprintf(stderr, "no file selection\n");
      return 9;
    }
    SearchScan scan;
    scan.store = &mainText;
    scan.selection = &selection;
    scan.context = ctx.get();
    scan.find = find.get();
    scan.noInterrupt = true;
    FirstScreen first;
    first.start = start;
    scan.owner = &first;
    scan.onHit = [](void *owner, int32_t, TextBlock *, int32_t) {
      FirstScreen &f = *static_cast<FirstScreen *>(owner);
      if (++f.hits == kFirstScreenHits) f.seconds = secondsSince(f.start);
    };
    scanSelectedFiles(scan, 0);
    long long matched = scan.hitCount;
    double seconds = secondsSince(start);
    printf("mask: %s\n", argv[m]);
    printf("threads: %d\n", scan.threadsUsed);
    printf("matched lines: %lld\n", matched);
    printf("first screen seconds: %.3f\n", first.seconds >= 0 ? first.seconds : seconds);
    printf("search seconds: %.3f\n", seconds);
    printf("search MB/s: %.1f\n", seconds > 0 ? storeBytes / seconds / 1e6 : 0.0);
  }

  // 0x1A never reaches the store: the line reader shows it as '.', the extraction drops it.
  auto start = Clock::now();
  long long found = 0;
  for (int32_t b = 0; b < mainText.blockCount(); b++) {
    TextBlock *block = mainText.blockAt(b);
    if (!block || !block->text) continue;
    const char *p = block->text, *end = block->text + block->length;
    while (p < end && (p = (const char *)memchr(p, 0x1A, (size_t)(end - p))) != nullptr) {
      found++;
      p++;
    }
  }
  double seconds = secondsSince(start);
  printf("memchr seconds: %.3f\n", seconds);
  printf("memchr MB/s: %.1f\n", seconds > 0 ? storeBytes / seconds / 1e6 : 0.0);
  if (found) fprintf(stderr, "memchr found the byte %lld times\n", found);
  if (benchload::messageCount())
    fprintf(stderr, "%d messages during the run\n", benchload::messageCount());
  return 0;
}
