/*
 * Drives the archive side of Coi through its public calls: splitting entry names, listing with
 * openDir and nextEntry, extracting one entry, streaming, and the one-pass walkZip. Expected
 * names, sizes, times and contents come from the fixture listings, so the results are compared
 * with what GNU tar reported. The code under test reads process-wide state (toolSettings,
 * memLimit, coiCache, the hooks, userBreak), which the test class sets before and restores after
 * each test. Messages arrive through messageHook in one shared vector, and many tests finish by
 * comparing it, so an unexpected message fails them too. Cois from nextEntry, parentArchive and
 * coiCache.get are reference counted, and the tests give each reference back.
 */
#include "files/archive_entry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "archive_fixtures.h"
#include "files_test_support.h"
#include "base/messages.h"
#include "base/tool_settings.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/coi_dir.h"
#include "files/coi_table.h"
#include "files/file_set_parms.h"
#include "files/snapshot_loader.h"
#include "base/clock.h"
#include "base/progress.h"
#include "base/user_break.h"
#include "files/tar_reader.h"

using fixtures::archivePath;
using fixtures::fileBytes;

namespace {

// One call of the message hook. Equality covers type and text, so whole vectors can be compared,
// order included.
struct Message {
  int type;
  std::string text;
  bool operator==(const Message &o) const { return type == o.type && text == o.text; }
};
// gtest uses this to print a message when a comparison fails.
std::ostream &operator<<(std::ostream &os, const Message &m) {
  return os << m.type << ":" << m.text;
}
// Shared by all tests. SetUp empties it, and tests with several cases empty it again so that each
// case sees only its own messages.
std::vector<Message> messages;
// The text is copied into a std::string, so the caller's buffer need not outlive the call.
int capture(int type, const char *text) {
  messages.push_back({type, text});
  return 0;
}

// What a traversal hands out of an archive Coi.
struct Listed {
  std::string name;
  int64_t size;
  int64_t time;
  // 1 is a file, 2 a folder, and 0 a name that is no archive entry.
  int kind;  // isZipEntry
  bool operator==(const Listed &o) const {
    return name == o.name && size == o.size && time == o.time && kind == o.kind;
  }
};
std::ostream &operator<<(std::ostream &os, const Listed &e) {
  return os << "{" << e.name << " " << e.size << " " << e.time << " " << e.kind << "}";
}

// Takes the path by value because it rewrites the slashes in place. Two backslashes part archive
// and entry: C:\a.tgz with docs/readme.txt gives C:\a.tgz\\docs\readme.txt.
std::string entryPathOf(const std::string &archive, std::string path) {
  for (char &c : path)
    if (c == '/') c = '\\';
  return archive + "\\\\" + path;
}

// The entries GNU tar lists, as entry Coi names of the archive.
std::vector<Listed> expectedEntries(const std::string &fixture, const std::string &archive) {
  std::vector<Listed> out;
  for (const fixtures::Entry &e : fixtures::tarListing(fixture))
    out.push_back({entryPathOf(archive, e.name), e.size, e.time, e.kind == TAR_KIND_FOLDER ? 2 : 1});
  return out;
}

// openDir, nextEntry until none, closeDir; every child given back.
std::vector<Listed> traverse(Coi *archive, int *openResult = nullptr) {
  // When openDir fails the list is empty and closeDir is not called, since there is no open
  // traversal to end. Callers that must tell a failure from an empty archive pass openResult.
  std::vector<Listed> out;
  int rc = openDir(archive);
  if (openResult) *openResult = rc;
  if (rc != 0) return out;
  while (Coi *child = nextEntry(archive)) {
    out.push_back({child->name(), child->getSize(), child->getTime(), child->isZipEntry()});
    // nextEntry hands out one reference. If it was the last one the child is deleted here; a child
    // that the cache also holds stays above zero and must live on.
    if (child->decRef() <= 0) delete child;
  }
  closeDir(archive);
  return out;
}

class ArchiveEntries : public testing::Test {
 protected:
  // The settings go back to their defaults first, then archive support is switched on, so no test
  // depends on what an earlier one left behind.
  void SetUp() override {
    messages.clear();
    messageHook = capture;
    installLogRouter();
    toolSettings = ToolSettings();
    setArchiveSupport(1);
    setArchiveContents(1, 1);
    savedMemLimit = memLimit;
  }
  // Hooks are taken out because they point at functions of single tests, such as farAhead, and
  // would otherwise act on later ones. The cache is emptied so that no Coi carries content into
  // the next test.
  void TearDown() override {
    messageHook = nullptr;
    setTarLogCallback(nullptr);
    coiCache.clear();
    resetFileSet();
    toolSettings = ToolSettings();
    memLimit = savedMemLimit;
    loadProgressHook = nullptr;
    tickHook = nullptr;
    userBreak = 0;
  }
  // The texts of the messages of one type.
  static std::vector<std::string> texts(int type) {
    std::vector<std::string> out;
    for (const Message &m : messages)
      if (m.type == type) out.push_back(m.text);
    return out;
  }
  // memLimit is a global that several tests lower; the value found by SetUp is put back by
  // TearDown.
  int64_t savedMemLimit = 0;
};

TEST_F(ArchiveEntries, EntryNamesKindsAndParents) {
  struct Case {
    const char *name;
    int kind;
    const char *parent;  // null: none
  };
  // Kind and parent are separate answers: C:\a.txt\\y has a parent by its double backslash but
  // kind 0, as .txt is no archive. The two backslashes that open a server path are no separator,
  // and neither are those right after the drive.
  const Case cases[] = {
      {"C:\\a.tgz\\\\x\\y.txt", 1, "C:\\a.tgz"},
      {"C:\\a.tgz\\\\x\\", 2, "C:\\a.tgz"},
      {"C:\\a.tgz\\\\", 2, "C:\\a.tgz"},
      {"C:\\A.TAR.GZ\\\\x", 1, "C:\\A.TAR.GZ"},
      {"C:\\a.txt\\\\y", 0, "C:\\a.txt"},
      {"C:\\a.tar\\\\b.tgz\\\\c.txt", 1, "C:\\a.tar\\\\b.tgz"},  // the innermost archive
      {"\\\\server\\share\\a.tar\\\\x.txt", 0, "\\\\server\\share\\a.tar"},
      {"\\\\server\\share", 0, nullptr},
      {"C:\\\\x", 0, nullptr},
      {"C:\\data\\plain.txt", 0, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Coi coi(c.name);
    EXPECT_EQ(coi.isZipEntry(), c.kind);
    Coi *parent = coi.parentArchive();
    if (!c.parent) {
      EXPECT_EQ(parent, nullptr);
      continue;
    }
    ASSERT_NE(parent, nullptr);
    EXPECT_STREQ(parent->name(), c.parent);
    // the cache keeps it: the next entry of the same archive gets the same Coi
    Coi *again = coi.parentArchive();
    EXPECT_EQ(again, parent);
    again->decRef();
    // Both calls of parentArchive gave out a reference. With both returned the count is 1, the one
    // the cache holds.
    EXPECT_EQ(parent->decRef(), 1);
  }
  // The archive part is 3 + 300 + 4 = 307 characters, too long to be split off. The result is null
  // plus one error, and as that is the only error, the cases above logged none.
  std::string longName = "C:\\" + std::string(300, 'a') + ".tar\\\\x.txt";
  Coi tooLong(longName.c_str());
  EXPECT_EQ(tooLong.parentArchive(), nullptr);
  EXPECT_EQ(texts(MSG_ERROR),
            std::vector<std::string>{"url overflow, cannot split: " + longName});
}

TEST_F(ArchiveEntries, ListsEveryFixtureFromFileAndMemoryOncePerCoi) {
  for (const char *fixture : {"plain.tar", "plain.tgz", "plain.tar.gz", "longname.tar",
                              "ustar.tar", "pax.tar", "git.tar", "nested.tar"}) {
    SCOPED_TRACE(fixture);
    std::string path = archivePath(fixture);
    std::vector<Listed> expected = expectedEntries(fixture, path);
    Coi *archive = new Coi(path.c_str());
    EXPECT_EQ(traverse(archive), expected);
    EXPECT_TRUE(traverse(archive).empty());  // the same Coi hands its entries out once
    // Deleted before the next Coi of the same path is made, so the second listing starts from a
    // new object and not from the used-up one.
    delete archive;
    Coi fresh(path.c_str());
    EXPECT_EQ(traverse(&fresh), expected);
    // Has the same path as the file on disk, so the entry names must come out the same although
    // the content was handed in as a buffer.
    Coi inMemory(path.c_str());
    std::string bytes = fileBytes(path);
    char *content = static_cast<char *>(malloc(bytes.size() + 1));
    memcpy(content, bytes.data(), bytes.size());
    inMemory.setContent(content, static_cast<int64_t>(bytes.size()), 0);
    EXPECT_EQ(traverse(&inMemory), expected);
    // gtest evaluates the streamed part only when the check fails, so messages[0] is not touched
    // while the vector is empty.
    EXPECT_TRUE(messages.empty()) << messages[0];
  }
}

TEST_F(ArchiveEntries, SingleGzipFilesListOneEntry) {
  // The second pair shows that the entry name is not simply the archive name without .gz:
  // readme.gz lists readme.dat.
  for (const auto &c : {std::make_pair("app.log.gz", "app.log"),
                        std::make_pair("readme.gz", "readme.dat")}) {
    std::string path = archivePath(c.first);
    Coi archive(path.c_str());
    std::vector<Listed> got = traverse(&archive);
    ASSERT_EQ(got.size(), 1u) << c.first;
    EXPECT_EQ(got[0].name, path + "\\\\" + c.second);
    EXPECT_EQ(got[0].kind, 1);
  }
}

TEST_F(ArchiveEntries, UnreadableArchivesAreSkippedWithANote) {
  struct Case {
    std::string path;
    int openResult;
    std::vector<Message> messages;  // %s: the archive
  };
  std::string damaged = archivePath("damaged.tar");
  std::string bz2 = archivePath("missing.tar.bz2");
  const Case cases[] = {
      {damaged, 9,
       {{MSG_ERROR, "error: broken archive: %s"}, {MSG_NOTE, "empty zip, skipping: %s"}}},
      {bz2, 9, {{MSG_NOTE, "cannot read, skipping: %s"}}},
      // Known to the walker, unknown to the reader: nothing to list, no complaint.
      {archivePath("missing.zip"), 0, {}},
      {archivePath("LOGS.TAR"), 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    messages.clear();
    Coi archive(c.path.c_str());
    // Starts at a value that no case expects, so a result that was not filled in shows up.
    int rc = -1;
    EXPECT_TRUE(traverse(&archive, &rc).empty());
    EXPECT_EQ(rc, c.openResult);
    std::vector<Message> expected;
    for (Message m : c.messages) {
      // Each expected text must contain %s; without it find returns npos and replace throws.
      m.text.replace(m.text.find("%s"), 2, c.path);
      expected.push_back(m);
    }
    EXPECT_EQ(messages, expected);
  }
  messages.clear();
  // Kept out of the table because the first message carries the error text of inflate, so only its
  // type and its ending with the archive name can be checked.
  std::string tgz = archivePath("damaged.tgz");
  Coi archive(tgz.c_str());
  EXPECT_EQ(openDir(&archive), 9);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].type, MSG_ERROR);
  EXPECT_NE(messages[0].text.find(": " + tgz), std::string::npos);  // the inflate error text
  EXPECT_EQ(messages[1], (Message{MSG_NOTE, "cannot read, skipping: " + tgz}));
}

TEST_F(ArchiveEntries, LoadzipsubExtractsOneEntryOrSaysWhyNot) {
  std::string path = archivePath("plain.tgz");
  Coi archive(path.c_str());
  char *buf = nullptr;
  // Start at -1 so that a size or time left unset cannot pass for a real result.
  int64_t size = -1, time = -1;
  ASSERT_EQ(archive.loadzipsub((path + "\\\\docs\\notes\\app.log").c_str(), 100000000, &buf, &size,
                               &time),
            0);
  EXPECT_EQ(std::string(buf, size), fixtures::tarContents("plain.tgz")["docs/notes/app.log"]);
  // The buffer holds one byte beyond size, a terminating zero, so the content can also be read as
  // a C string. The caller releases it with free.
  EXPECT_EQ(buf[size], '\0');
  EXPECT_EQ(time, fixtures::utcSeconds(2012, 3, 4, 5, 6, 7));
  free(buf);
  ASSERT_EQ(archive.loadzipsub((path + "\\\\empty.txt").c_str(), 0, &buf, &size, &time), 0);
  EXPECT_EQ(size, 0);
  free(buf);
  EXPECT_TRUE(messages.empty());

  struct Case {
    std::string subName;
    std::vector<std::string> errors;
  };
  // The error text quotes only the first 30 characters of the archive path.
  std::string shortName = path.substr(0, 30);
  const Case cases[] = {
      {"C:\\other.tgz\\\\x", {"loadzipsub failed: C:\\other.tgz\\\\x not relative to " + shortName}},
      {path + "\\x", {"loadzipsub: wrong subname format: \\x"}},
      {path + "\\\\",
       {"loadzipsub: wrong call, no subfile: " + path + "\\\\",
        "loadzipsub: ... called on parent  : " + path}},
      {path + "\\\\no\\such.txt", {"loadzipsub: cannot open no\\such.txt within " + path}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.subName);
    messages.clear();
    // Any non-null address will do: the check below then proves that a failed call sets the
    // pointer to null. It must not be freed.
    buf = reinterpret_cast<char *>(&size);
    EXPECT_EQ(archive.loadzipsub(c.subName.c_str(), 0, &buf, &size, &time), 9);
    EXPECT_EQ(buf, nullptr);
    EXPECT_EQ(texts(MSG_ERROR), c.errors);
  }
}

TEST_F(ArchiveEntries, EntryContentComesFromItsArchiveNestedToo) {
  struct Case {
    std::string entry;
    std::string content;
  };
  std::string plain = archivePath("plain.tgz");
  std::string nested = archivePath("nested.tar");
  // The last case has two separators, so the loader has to extract inner.tgz from the outer tar
  // before it can find hello.txt.
  const Case cases[] = {
      {plain + "\\\\docs\\readme.txt", "Read me first.\n"},
      {nested + "\\\\outer.txt", "outer file\n"},
      {nested + "\\\\inner.tgz\\\\inner\\hello.txt", "hello from inside\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.entry);
    Coi entry(c.entry.c_str());
    ASSERT_EQ(loadArchiveEntryContent(&entry), 0);
    ASSERT_TRUE(entry.hasContent());
    CoiOpenState *os = entry.openState();
    EXPECT_EQ(std::string(os->content.get(), os->contentSize), c.content);
    EXPECT_EQ(entry.getSize(), static_cast<int64_t>(c.content.size()));
  }
  EXPECT_TRUE(messages.empty()) << messages[0];
  // the archives stay cached for their other entries
  Coi *outer = coiCache.get(nested.c_str());
  ASSERT_NE(outer, nullptr);
  // coiCache.get added a reference for the caller, which is returned here; the cache keeps its
  // own.
  outer->decRef();

  // A failed load returns 1 and leaves the reason in errorDetail, without any content on the Coi.
  Coi missing((plain + "\\\\docs\\missing.txt").c_str());
  EXPECT_EQ(loadArchiveEntryContent(&missing), 1);
  EXPECT_STREQ(missing.errorDetail(), " - no such element");
  EXPECT_FALSE(missing.hasContent());

  // Too small for app.log. The entry still reads as 0 mb, because the text counts whole millions
  // of bytes.
  memLimit = 2039;
  Coi large((plain + "\\\\docs\\notes\\app.log").c_str());
  EXPECT_EQ(loadArchiveEntryContent(&large), 1);
  EXPECT_STREQ(large.errorDetail(), " - content too large (0 mb)");
  // A second failure of the same kind, to show that the note about the memory limit is not
  // repeated while the error is still returned.
  Coi large2((plain + "\\\\docs\\notes\\app.log").c_str());
  EXPECT_EQ(loadArchiveEntryContent(&large2), 1);
  // the note comes once per run (CTest runs every test in a process of its own)
  EXPECT_EQ(texts(MSG_NOTE),
            std::vector<std::string>{"some file(s) are larger than the memory limit. see option "
                                     "-memlimit under \"zmt help opt\""});
}

// A tar of one file of the given size, its bytes all 'x'.
std::string oneFileTar(const std::string &name, size_t size) {
  // The header is one 512-byte block that starts as zeros, so whatever a field leaves unwritten is
  // already padding.
  std::string header(512, '\0');
  // Text longer than the field is cut to its width, so it cannot run into the next field.
  auto field = [&](size_t at, size_t width, const std::string &text) {
    header.replace(at, text.size() < width ? text.size() : width, text);
  };
  // Zero-padded octal, as tar stores numbers. Callers ask for one digit less than the field is
  // wide, which leaves a zero byte as its end: a size of 2000000 becomes 00007502200.
  auto octal = [](uint64_t value, int digits) {
    char buf[32];
    snprintf(buf, sizeof buf, "%0*llo", digits, (unsigned long long)value);
    return std::string(buf);
  };
  field(0, 100, name);
  field(100, 8, octal(0644, 7));
  field(108, 8, octal(0, 7));
  field(116, 8, octal(0, 7));
  field(124, 12, octal(size, 11));
  field(136, 12, octal(1600000000, 11));
  // The checksum is defined over the header with its own field filled with spaces, so these must
  // be in place before the bytes are summed.
  field(148, 8, "        ");
  header[156] = '0';
  // The explicit length keeps the zero byte after ustar, which a plain C string would drop.
  field(257, 6, std::string("ustar\0", 6));
  field(263, 2, "00");
  unsigned sum = 0;
  // The bytes are summed as unsigned char; with a signed char, values above 127 would lower the
  // sum.
  for (unsigned char c : header) sum += c;
  field(148, 8, octal(sum, 6) + std::string(1, '\0') + " ");
  std::string body(size, 'x');
  // Pads the data to a full block. For 2000000 bytes the remainder is 128, so 384 zeros follow;
  // the outer modulo gives 0 instead of 512 when the size already fits.
  body.append((512 - size % 512) % 512, '\0');
  // Two blocks of zeros mark the end of a tar.
  return header + body + std::string(1024, '\0');
}

// The sizes in the messages are millions of bytes: 2,000,000 bytes are 2, not the 1 of 2^20.
TEST_F(ArchiveEntries, TooLargeEntriesSayTheirSizeInMillionsOfBytes) {
  filetest::TempTree tree;
  std::string path = tree.file("big.tar", oneFileTar("big.log", 2000000));
  memLimit = 1500000;
  {
    Coi archive(path.c_str());
    // A skipped entry is not a failure: the walk still returns 0 and reports the entry in two
    // notes, the reason and then the name.
    ASSERT_EQ(archive.walkZip(), 0);
    EXPECT_EQ(texts(MSG_NOTE),
              (std::vector<std::string>{"content too large (2m), skipping:", path + "\\\\big.log"}));
  }
  // The loads below start with an empty cache, so nothing from the walk can answer for them.
  coiCache.clear();
  messages.clear();
  Coi large((path + "\\\\big.log").c_str());
  EXPECT_EQ(loadArchiveEntryContent(&large), 1);
  EXPECT_STREQ(large.errorDetail(), " - content too large (2 mb)");
  EXPECT_FALSE(large.hasContent());
  // With room for it the same entry loads whole.
  memLimit = 3000000;
  Coi fits((path + "\\\\big.log").c_str());
  ASSERT_EQ(loadArchiveEntryContent(&fits), 0);
  EXPECT_EQ(fits.getSize(), 2000000);
}

TEST_F(ArchiveEntries, StreamedEntryReadsDeliverItsBytes) {
  std::string path = archivePath("plain.tar");
  std::string expected = fixtures::tarContents("plain.tar")["docs/notes/app.log"];
  Coi entry((path + "\\\\docs\\notes\\app.log").c_str(), path.c_str());
  ASSERT_EQ(entry.openZipEntry("rb"), 0);
  EXPECT_TRUE(entry.isOpen());
  std::string got;
  // Smaller than app.log, which exceeds 2039 bytes, so the entry has to arrive over several reads
  // that continue where the last one stopped.
  char buf[300];
  int64_t n;
  while ((n = entry.readZipEntry(buf, sizeof(buf))) > 0) got.append(buf, static_cast<size_t>(n));
  EXPECT_EQ(got, expected);
  entry.closeZipEntry();
  EXPECT_FALSE(entry.isOpen());
  // Entries can only be read. Opening one for writing, or one that does not exist, returns 9
  // without an error message, as the list at the end shows.
  EXPECT_EQ(entry.openZipEntry("wb"), 9);

  Coi missing((path + "\\\\nothing.txt").c_str());
  EXPECT_EQ(missing.openZipEntry("rb"), 9);
  Coi notAnEntry("C:\\plain.txt\\\\y");
  EXPECT_EQ(notAnEntry.openZipEntry("rb"), 9);
  Coi neverOpened((path + "\\\\empty.txt").c_str());
  // Reading an unopened entry also returns 0, the same as at the end of the data; only the logged
  // error tells them apart.
  EXPECT_EQ(neverOpened.readZipEntry(buf, sizeof(buf)), 0);
  EXPECT_EQ(texts(MSG_ERROR),
            (std::vector<std::string>{"wrong name format, cannot read: C:\\plain.txt\\\\y",
                                      "read on non-open file: " + path + "\\\\empty.txt"}));
}

// 2 to the power of 40, a clock value so large that any redraw interval has passed.
int64_t farAhead() { return int64_t(1) << 40; }
int progressCalls = 0;
int64_t lastProgressCount = 0;
// Stands in for the progress display and records how often it was called and the file count of the
// last call.
int recordProgress(Coi *coi, int32_t files, int64_t, int32_t, int32_t, const char *) {
  EXPECT_NE(coi, nullptr);
  progressCalls++;
  lastProgressCount = files;
  return 0;
}

TEST_F(ArchiveEntries, OnePassWalkCachesWhatTheTraversalThenHandsOut) {
  toolSettings.cacheAll = 1;
  progressCalls = 0;
  loadProgressHook = recordProgress;
  // a redraw is due at once: the counter looks at the clock now, and it is far ahead
  scanCounter.reset();
  scanCounter.countdown = 0;
  tickHook = farAhead;
  std::string path = archivePath("plain.tgz");
  std::map<std::string, std::string> contents = fixtures::tarContents("plain.tgz");
  Coi *archive = new Coi(path.c_str());
  ASSERT_EQ(archive->walkZip(), 0);
  // tarContents holds files only, so the count and the byte total leave out the folders of the
  // archive.
  EXPECT_EQ(archive->openState()->extractedCount, contents.size());
  uint64_t bytes = 0;
  for (const auto &kv : contents) bytes += kv.second.size();
  EXPECT_EQ(archive->openState()->extractedBytes, bytes);
  tickHook = nullptr;
  EXPECT_EQ(progressCalls, 1);
  // The redraw came with the first file. The later ones caused none, although the clock still
  // stood far ahead.
  EXPECT_EQ(lastProgressCount, 1);

  // the traversal reuses the pass's list: the file entries, each the cached Coi with content
  std::vector<std::string> names;
  ASSERT_EQ(openDir(archive), 0);
  while (Coi *child = nextEntry(archive)) {
    names.push_back(child->name());
    EXPECT_TRUE(child->isCached());
    ASSERT_TRUE(child->hasContent());
    CoiOpenState *os = child->openState();
    // Skips the archive path and the two backslashes, then turns the rest back into the slash form
    // that keys the contents map.
    std::string path_in = child->name() + path.size() + 2;
    for (char &c : path_in)
      if (c == '\\') c = '/';
    EXPECT_EQ(std::string(os->content.get(), os->contentSize), contents[path_in]);
    // No delete is needed here, unlike in traverse: the child was just checked to be cached, so
    // the cache still holds a reference.
    child->decRef();
  }
  closeDir(archive);
  std::vector<std::string> expected;
  for (const auto &kv : fixtures::tarContents("plain.tgz")) expected.push_back(entryPathOf(path, kv.first));
  // The traversal follows its own order while the expected names come from a sorted map, so the
  // names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(traverse(archive).empty());
  delete archive;
  EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(ArchiveEntries, OnePassWalkSelectsByMasksSizeAndKind) {
  std::string path = archivePath("plain.tar");
  struct Case {
    const char *what;
    const char *parms;  // file-set parameters, "" none
    uint8_t withDirs;
    // 0 leaves memLimit at the value SetUp found.
    int64_t limit;
    std::vector<std::string> cached;  // paths inside the archive
    std::vector<std::string> notes;   // %s: the archive
  };
  // The same archive is walked three times. The mask drops app.log, withDirs adds the folders with
  // their closing slash, and the limit of 2039 drops app.log again but this time with two notes.
  const Case cases[] = {
      {"masks", "-file .txt", 0, 0,
       {"data/exact512.txt", "docs/readme.txt", "empty.txt"}, {}},
      {"folders too", "", 1, 0,
       {"data/", "data/exact512.txt", "docs/", "docs/notes/", "docs/notes/app.log",
        "docs/readme.txt", "empty.txt"},
       {}},
      {"memory limit", "", 0, 2039,
       {"data/exact512.txt", "docs/readme.txt", "empty.txt"},
       {"content too large (0m), skipping:", "%s\\\\docs\\notes\\app.log"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    resetFileSet();
    // Without parameters the file set stays as resetFileSet left it, so nothing is filtered by
    // mask.
    if (*c.parms) {
      ASSERT_EQ(processFlatDirParms("-dir", (path + " " + c.parms).c_str(), 0), 0);
    }
    toolSettings.cacheAll = 1;
    toolSettings.withDirs = c.withDirs;
    if (c.limit) memLimit = c.limit;
    Coi archive(path.c_str());
    ASSERT_EQ(archive.walkZip(), 0);
    // what went into the cache is what the traversal will hand out (the cache itself may have
    // let some go again under a small memory limit)
    std::vector<std::string> cached;
    CoiTable *list = archive.openState()->entryList;
    // The list may be null, which counts as no entries.
    for (int32_t i = 0; list && i < list->size(); i++) {
      std::string name = list->get(i, __LINE__)->name() + path.size() + 2;
      for (char &ch : name)
        if (ch == '\\') ch = '/';
      cached.push_back(name);
    }
    // Compared unsorted, so the order of the list matters as well as its content.
    EXPECT_EQ(cached, c.cached);
    EXPECT_EQ(archive.openState()->extractedCount, c.cached.size());
    std::vector<std::string> notes;
    for (std::string n : c.notes) {
      if (n.find("%s") != std::string::npos) n.replace(n.find("%s"), 2, path);
      notes.push_back(n);
    }
    EXPECT_EQ(texts(MSG_NOTE), notes);
    coiCache.clear();
    // Without this the limit of one case would carry over to the next, as a limit of 0 does not
    // set it.
    memLimit = savedMemLimit;
  }
}

TEST_F(ArchiveEntries, OnePassWalkHandsPlainFilesToTheWalkAndKeepsNestedArchives) {
  std::string path = archivePath("nested.tar");
  Coi archive(path.c_str());
  ASSERT_EQ(archive.walkZip(), 0);
  // outer.txt went to the per-file step and is gone; the inner archive stays for its walk
  std::vector<Listed> got = traverse(&archive);
  // cacheAll is still off here, which is why outer.txt was not kept for the traversal.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].name, path + "\\\\inner.tgz");
  Coi *inner = coiCache.get((path + "\\\\inner.tgz").c_str());
  ASSERT_NE(inner, nullptr);
  ASSERT_TRUE(inner->hasContent());
  EXPECT_TRUE(inner->isArchive(false));
  // Now switched on, so that walking the inner archive leaves hello.txt in the cache, where it is
  // looked up by its doubly nested name.
  toolSettings.cacheAll = 1;
  ASSERT_EQ(inner->walkZip(), 0);
  Coi *hello = coiCache.get((path + "\\\\inner.tgz\\\\inner\\hello.txt").c_str());
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(std::string(hello->openState()->content.get(), hello->openState()->contentSize),
            "hello from inside\n");
  hello->decRef();
  toolSettings.quickArc = 1;  // -qarc: an archive inside an archive is a plain file
  EXPECT_FALSE(inner->isArchive(false));
  // Returned last, because inner is still used for the check under quickArc.
  inner->decRef();
  EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(ArchiveEntries, TraversalMisuseAndTheUserBreak) {
  std::string path = archivePath("plain.tar");
  Coi archive(path.c_str());
  EXPECT_EQ(nextEntry(&archive), nullptr);
  ASSERT_EQ(openDir(&archive), 0);
  closeDir(&archive);
  // The second close finds nothing open. It is only a warning, whereas nextEntry without openDir
  // is an error and returns null.
  closeDir(&archive);
  EXPECT_EQ(messages, (std::vector<Message>{{MSG_ERROR, "nextEntry() called without openDir()"},
                                            {MSG_WARNING, "closeDir() called on non-open dir"}}));
  // a stop request ends listing and extraction at the next entry
  messages.clear();
  toolSettings.cacheAll = 1;
  userBreak = 1;
  Coi listed(path.c_str());
  EXPECT_TRUE(traverse(&listed).empty());
  Coi walked(path.c_str());
  // A stop is not reported as a failure: the walk returns 0 and simply has extracted nothing.
  EXPECT_EQ(walked.walkZip(), 0);
  EXPECT_EQ(walked.openState()->extractedCount, 0u);
  userBreak = 0;
  EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(ArchiveEntries, DosTimesConvertAsLocalTime) {
  // 2012-03-04 05:06:08: year 32 since 1980, month 3, day 4, 5:06, 4 two-second steps
  uint32_t dos = (32u << 25) | (3u << 21) | (4u << 16) | (5u << 11) | (6u << 5) | 4u;
  int32_t t = dosTimeToTime(dos);
  time_t tt = t;
  // The DOS fields carry no time zone, so the result is read back with localtime and the checks
  // hold in whatever zone the test runs.
  struct tm *local = localtime(&tt);
  ASSERT_NE(local, nullptr);
  // tm_year counts from 1900 and tm_mon from 0, hence 112 for 2012 and 2 for March.
  EXPECT_EQ(local->tm_year, 112);
  EXPECT_EQ(local->tm_mon, 2);
  EXPECT_EQ(local->tm_mday, 4);
  EXPECT_EQ(local->tm_hour, 5);
  EXPECT_EQ(local->tm_min, 6);
  EXPECT_EQ(local->tm_sec, 8);
  // 18 January 2038 still fits 32 bits; two days later, or a far year, does not
  EXPECT_NE(dosTimeToTime((58u << 25) | (1u << 21) | (18u << 16)), 0x7FFFFFFF);
  // Signed 32-bit time ends on 19 January 2038 UTC. Testing the 18th and the 20th leaves room for
  // the local zone, and dates past the end give the largest value instead of wrapping round.
  EXPECT_EQ(dosTimeToTime((58u << 25) | (1u << 21) | (20u << 16)), 0x7FFFFFFF);
  // The top seven bits are all set, year 127 after 1980, which is 2107.
  EXPECT_EQ(dosTimeToTime(0xFE000000u | (1u << 21) | (1u << 16)), 0x7FFFFFFF);
}

}  // namespace

namespace {

// The walk and the loader open entries like files: open, readLine, close.
TEST_F(ArchiveEntries, EntriesOpenAndReadLikeFiles) {
  std::string path = archivePath("plain.tgz");
  Coi entry((path + "\\\\docs\\readme.txt").c_str());
  ASSERT_EQ(entry.open("r"), 0);
  char line[100];
  int n = entry.readLine(line, sizeof(line));
  // A count of zero or less gives an empty string; a negative one passed on as a length would
  // become a huge size.
  EXPECT_EQ(std::string(line, n > 0 ? n : 0), "Read me first.\n");
  // The file has a single line, so the next read must report the end with zero or less.
  EXPECT_LE(entry.readLine(line, sizeof(line)), 0);
  entry.close();

  Coi missing((path + "\\\\docs\\missing.txt").c_str());
  EXPECT_NE(missing.open("r"), 0);
}

}  // namespace
