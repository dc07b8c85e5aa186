/*
 * Runs tarRead over fixture archives, hand-built header blocks and damaged bytes, and then drives
 * the zipF* stream calls directly. Three helpers cover the ways to use tarRead: listing through a
 * callback, extracting through a select and a content callback, and fetching one named entry into
 * a buffer. The callbacks store what they get in a Collector, which the tests compare with the
 * expected listing or contents. Messages are gathered by a TarLogScope and read back with
 * logTexts(), so the scope is opened before the reads whose log is checked. tarMemLimit is global,
 * so tests that change it save it first.
 */
#include "files/tar_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "archive_fixtures.h"
#include "files/archive_stream.h"

using fixtures::Entry;
using fixtures::TarLogScope;
using fixtures::archivePath;
using fixtures::fileBytes;
using fixtures::logTexts;

namespace {

// What one run delivers, plus the answers the callbacks give. tarRead hands it through as the
// opaque user pointer, so that plain functions can fill it. Entries keep the order of the archive,
// while contents is a map and comes out sorted by name.
struct Collector {
  std::vector<Entry> entries;
  std::map<std::string, std::string> contents;
  std::vector<std::string> selected;
  // The answer of selectEntry for names other than stopAt: 0 takes the entry, 1 skips it.
  int selectResult = 0;
  std::string stopAt;  // a name whose callback answers 2
};

// List callback. It records the entry before it answers, so the entry that stops a listing is
// still in entries. A listing hands out no bytes, hence the check that content is null.
int collectEntry(void *user, const char *name, uint32_t flags, int64_t size, int64_t time,
                 char *content, uint32_t kind) {
  Collector *c = static_cast<Collector *>(user);
  EXPECT_EQ(flags, TAR_CALL_FLAGS);
  EXPECT_EQ(content, nullptr);
  c->entries.push_back({name, size, time, kind});
  return c->stopAt == name ? 2 : 0;
}

// Select callback of an extraction: 0 takes the entry, 1 skips it and 2 stops the run. It notes
// each name it is asked about, whether the entry is then taken or not.
int selectEntry(void *user, const char *name, uint32_t, int64_t, int64_t, char *, uint32_t) {
  Collector *c = static_cast<Collector *>(user);
  c->selected.push_back(name);
  return c->stopAt == name ? 2 : c->selectResult;
}

// Content callback. It owns the buffer it receives and must release it with free(). The string is
// built from size and not up to a terminator, because entry data may hold zero bytes. Folders come
// through here too but carry no buffer, so they return before the copy.
int takeContent(void *user, const char *name, uint32_t, int64_t size, int64_t, char *content,
                uint32_t kind) {
  Collector *c = static_cast<Collector *>(user);
  if (kind == TAR_KIND_FOLDER) {
    EXPECT_EQ(content, nullptr);
    return 0;
  }
  c->contents[name] = std::string(content, static_cast<size_t>(size));
  free(content);
  return 0;
}

// Archive bytes for listArchive. The string must live until the call returns, since tarRead gets a
// pointer into it; with memory false the file at the path is read instead.
struct Input {
  std::string bytes;
  bool memory;
};

// Lists an archive from its file, or from its bytes in memory with the given time.
int listArchive(const std::string &path, Collector *c, const Input *in = nullptr,
                int64_t time = 0) {
  return tarRead(path.c_str(), TAR_LIST, collectEntry, nullptr, c,
                 in && in->memory ? in->bytes.data() : nullptr, in ? in->bytes.size() : 0, time,
                 nullptr, nullptr, nullptr, nullptr);
}

// Extracts through both callbacks. A null block means the file at path is read; otherwise the
// block is the archive, and path still supplies the suffix that decides its kind and the name
// shown in messages.
int walkArchive(const std::string &path, Collector *c, const char *block = nullptr,
                uint64_t size = 0) {
  return tarRead(path.c_str(), TAR_EXTRACT, selectEntry, takeContent, c, block, size, 0, nullptr,
                 nullptr, nullptr, nullptr);
}

int extractOne(const std::string &path, const std::string &wanted, std::string *out,
               int64_t *time = nullptr, const char *block = nullptr, uint64_t size = 0) {
  char *buf = nullptr;
  int64_t n = -1, t = -1;
  int rc = tarRead(path.c_str(), TAR_EXTRACT, nullptr, nullptr, nullptr, block, size, 0,
                   wanted.c_str(), &buf, &n, &t);
  out->clear();
  if (buf) out->assign(buf, static_cast<size_t>(n));
  if (time) *time = t;
  if (!buf) *out = "<none>";
  // The buffer belongs to the caller; free() accepts the null that is left when nothing was found.
  free(buf);
  return rc;
}

// Intact archives, used for both listing and extraction, which must read without a log message. A
// name added here needs an expected listing and contents from the fixtures, since both tests
// refuse an empty expectation.
const char *const kGoodArchives[] = {"plain.tar",  "plain.tgz", "plain.tar.gz",
                                     "longname.tar", "ustar.tar", "pax.tar",
                                     "git.tar",    "nested.tar"};

TEST(TarReader, ListsEveryFixtureAsGnuTarDoesFromFileAndMemory) {
  for (const char *name : kGoodArchives) {
    SCOPED_TRACE(name);
    std::string path = archivePath(name);
    std::vector<Entry> expected = fixtures::tarListing(name);
    // With an empty expectation the comparison below would pass for a reader that finds nothing,
    // so the test ends here instead.
    ASSERT_FALSE(expected.empty());
    TarLogScope log;
    Collector fromFile, fromMemory;
    EXPECT_EQ(listArchive(path, &fromFile), 0);
    EXPECT_EQ(fromFile.entries, expected);
    Input in{fileBytes(path), true};
    EXPECT_EQ(listArchive(path, &fromMemory, &in), 0);
    EXPECT_EQ(fromMemory.entries, expected);
    // The text after << is evaluated only when the check fails, so logTexts()[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(logTexts().empty()) << logTexts()[0];
  }
}

TEST(TarReader, ExtractsEveryFileEntryAsGnuTarDoes) {
  for (const char *name : kGoodArchives) {
    SCOPED_TRACE(name);
    std::string path = archivePath(name);
    std::map<std::string, std::string> expected = fixtures::tarContents(name);
    ASSERT_FALSE(expected.empty());
    TarLogScope log;
    Collector walked, walkedMemory;
    EXPECT_EQ(walkArchive(path, &walked), 0);
    EXPECT_EQ(walked.contents, expected);
    std::string bytes = fileBytes(path);
    EXPECT_EQ(walkArchive(path, &walkedMemory, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(walkedMemory.contents, expected);
    // Asks for each entry again by name, in a tarRead call of its own, so the search has to get
    // past the entries in front of it.
    for (const auto &kv : expected) {
      std::string got, gotMemory;
      int64_t time = 0;
      EXPECT_EQ(extractOne(path, kv.first, &got, &time), 0);
      EXPECT_EQ(got, kv.second) << kv.first;
      // The file entries of these archives share one modification time, so a single constant
      // serves the whole loop.
      EXPECT_EQ(time, fixtures::utcSeconds(2012, 3, 4, 5, 6, 7));
      EXPECT_EQ(extractOne(path, kv.first, &gotMemory, nullptr, bytes.data(), bytes.size()), 0);
      EXPECT_EQ(gotMemory, kv.second) << kv.first;
    }
    EXPECT_TRUE(logTexts().empty()) << logTexts()[0];
  }
}

// Checks the result, the exact messages in order and the entries that came through before the
// break. noend.tar logs an unexpected end yet gives 0, a broken tar gives 1, and a gzip stream
// whose close fails gives 9. The truncated tar still lists app.log because its header can be read,
// but extraction refuses it, as its 2040 bytes are not all there.
TEST(TarReader, DamagedAndTruncatedArchivesReportAndKeepWhatCameBefore) {
  struct Case {
    const char *archive;
    int mode;
    int result;
    std::vector<std::string> messages;  // %s stands for the archive
    std::vector<std::string> names;     // entries listed, or extracted
  };
  const Case cases[] = {
      {"noend.tar", TAR_LIST, 0, {"unexpected end of file (1): %s"}, {"first.txt", "app.log"}},
      {"truncated.tar", TAR_LIST, 1,
       {"unexpected end of file (0): %s", "error: broken archive: %s"}, {"first.txt", "app.log"}},
      // The entry that cannot be complete is not read at all.
      {"truncated.tar", TAR_EXTRACT, 1,
       {"entry larger than the rest of the archive (2040): app.log within %s",
        "error: broken archive: %s"},
       {"first.txt"}},
      {"damaged.tar", TAR_LIST, 1, {"error: broken archive: %s"}, {"first.txt"}},
      {"damaged.tar", TAR_EXTRACT, 1, {"error: broken archive: %s"}, {"first.txt"}},
      {"truncated.tgz", TAR_LIST, 9,
       {"unexpected end of file (0): %s", "error: broken archive: %s", "gzclose failed: %s"},
       {"first.txt", "app.log"}},
  };
  for (const Case &c : cases) {
    std::string path = archivePath(c.archive);
    SCOPED_TRACE(std::string(c.archive) + (c.mode == TAR_LIST ? " list" : " extract"));
    std::vector<std::string> expected;
    for (const std::string &m : c.messages) {
      std::string text = m;
      // Each message must contain %s: without it find() returns npos and replace() throws
      // std::out_of_range.
      text.replace(text.find("%s"), 2, path);
      expected.push_back(text);
    }
    TarLogScope log;
    Collector got;
    int rc = c.mode == TAR_LIST ? listArchive(path, &got) : walkArchive(path, &got);
    EXPECT_EQ(rc, c.result);
    EXPECT_EQ(logTexts(), expected);
    std::vector<std::string> names;
    // Listed names keep archive order while extracted ones come sorted from the map. The extract
    // cases expect a single name, so the difference does not show here.
    if (c.mode == TAR_LIST)
      for (const Entry &e : got.entries) names.push_back(e.name);
    else
      for (const auto &kv : got.contents) names.push_back(kv.first);
    EXPECT_EQ(names, c.names);
    // These messages are all level 9, even the early end that leaves the result at 0; the warning
    // for an entry over the memory limit is level 8.
    for (const fixtures::LogLine &l : fixtures::logLines()) EXPECT_EQ(l.level, 9) << l.text;
  }
}

// Checks the frame of the first message and not its wording: it ends with a colon, a space and the
// path, and some text stands before that.
TEST(TarReader, DamagedGzipDataGivesTheInflateErrorText) {
  std::string path = archivePath("damaged.tgz");
  TarLogScope log;
  Collector got;
  EXPECT_EQ(listArchive(path, &got), 9);
  ASSERT_FALSE(logTexts().empty());
  const std::string text = logTexts()[0];
  std::string tail = ": " + path;
  // Both sizes are unsigned. Were the text shorter than its tail, the subtraction below would wrap
  // around and substr() would throw.
  ASSERT_GT(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_NE(text.substr(0, text.size() - tail.size()), "");
}

// app.log is 2040 bytes long, so a limit of 2040 still takes it and 2039 skips it. An oversized
// tar entry costs only itself: the run goes on, returns 0 and logs a level 8 warning.
TEST(TarReader, MemLimitTakesAnEntryOfExactlyTheLimitAndSkipsOneByteMore) {
  std::string path = archivePath("plain.tar");
  int64_t saved = tarMemLimit;
  for (int64_t limit : {int64_t(2040), int64_t(2039)}) {
    SCOPED_TRACE(limit);
    setTarMemLimit(limit);
    TarLogScope log;
    Collector got;
    EXPECT_EQ(walkArchive(path, &got), 0);
    EXPECT_EQ(got.contents.count("docs/notes/app.log"), limit == 2040 ? 1u : 0u);
    EXPECT_EQ(got.contents.count("docs/readme.txt"), 1u);  // the rest still comes
    EXPECT_EQ(got.contents.count("empty.txt"), 1u);
    if (limit == 2040) {
      EXPECT_TRUE(logTexts().empty());
    } else {
      ASSERT_EQ(fixtures::logLines().size(), 1u);
      EXPECT_EQ(fixtures::logLines()[0].level, 8);
      EXPECT_EQ(logTexts()[0], "object too large, skipping: docs/notes/app.log within " + path);
    }
  }
  setTarMemLimit(saved);
}

TEST(TarReader, SingleGzipFilesListOneEntryNamedAfterTheFile) {
  struct Case {
    const char *file;
    const char *entry;
    std::string content;
  };
  const Case cases[] = {
      {"app.log.gz", "app.log", fixtures::tarContents("plain.tar")["docs/notes/app.log"]},
      {"readme.gz", "readme.dat", "Read me first.\n"},
      {"two-members.txt.gz", "two-members.txt", "first member\nsecond member\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = archivePath(c.file);
    struct stat st;
    // There is no tar header to date the entry, so a read from disk takes the modification time of
    // the .gz file itself.
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    TarLogScope log;
    Collector fromFile, fromMemory;
    EXPECT_EQ(listArchive(path, &fromFile), 0);
    std::vector<Entry> expected{
        {c.entry, int64_t(c.content.size()), int64_t(st.st_mtime), TAR_KIND_FILE}};
    EXPECT_EQ(fromFile.entries, expected);
    Input in{fileBytes(path), true};
    EXPECT_EQ(listArchive(path, &fromMemory, &in, 777), 0);
    expected[0].time = 777;  // memory input carries its own time
    EXPECT_EQ(fromMemory.entries, expected);
    Collector walked;
    EXPECT_EQ(walkArchive(path, &walked, in.bytes.data(), in.bytes.size()), 0);
    EXPECT_EQ(walked.contents[c.entry], c.content);
    std::string got;
    EXPECT_EQ(extractOne(path, "whatever", &got), 0);  // the one entry, whatever its name
    EXPECT_EQ(got, c.content);
    EXPECT_TRUE(logTexts().empty());
  }
}

// Input without a gzip header passes through unchanged, bytes behind a complete member that do not
// form another are dropped, and a second member is appended to the first. x.txt.gz is just a name
// here: its suffix picks gzip reading, and the block supplies the data.
TEST(TarReader, GzipReaderPassesPlainDataAndIgnoresTrailingBytes) {
  std::string member = fileBytes(archivePath("readme.gz"));
  struct Case {
    std::string input;
    std::string content;
  };
  const Case cases[] = {
      {"not compressed at all\n", "not compressed at all\n"},
      {member + "trailing junk", "Read me first.\n"},
      {member + member, "Read me first.\nRead me first.\n"},
      {"", ""},
  };
  for (const Case &c : cases) {
    TarLogScope log;
    Collector walked;
    // For the empty case data() is still not null, so tarRead gets a block of length 0 and not the
    // null that means reading from disk.
    EXPECT_EQ(walkArchive("x.txt.gz", &walked, c.input.data(), c.input.size()), 0);
    EXPECT_EQ(walked.contents["x.txt"], c.content);
    EXPECT_TRUE(logTexts().empty());
  }
}

// A single gzip file has no next entry to go on to, so exceeding the limit fails the read with 9,
// where a tar would skip the entry and return 0. The limit is inclusive as for tar entries: 2040
// bytes fail at 2039 and pass at 2040.
TEST(TarReader, SingleGzipLargerThanTheLimitStopsTheRead) {
  std::string path = archivePath("app.log.gz");
  int64_t saved = tarMemLimit;
  setTarMemLimit(2039);
  TarLogScope log;
  std::string got;
  EXPECT_EQ(extractOne(path, "app.log", &got), 9);
  EXPECT_EQ(got, "<none>");
  EXPECT_EQ(logTexts(), std::vector<std::string>{"content too large, stopping read: app.log within " + path});
  setTarMemLimit(2040);
  EXPECT_EQ(extractOne(path, "app.log", &got), 0);
  EXPECT_EQ(got.size(), 2040u);
  setTarMemLimit(saved);
}

// Shows how the callbacks' answers end or thin out a run. A 2 from the list callback is a normal
// end and gives 0, while a 2 from the select callback gives 1. Skipping everything and asking for
// an absent name both give 0; for the absent name, the null buffer is what tells the caller.
TEST(TarReader, CallbacksSteerTheRun) {
  std::string path = archivePath("plain.tar");
  TarLogScope log;
  {
    Collector c;  // a list callback's stop ends the listing without failure
    c.stopAt = "docs/";
    EXPECT_EQ(listArchive(path, &c), 0);
    ASSERT_EQ(c.entries.size(), 3u);
    EXPECT_EQ(c.entries.back().name, "docs/");
  }
  {
    Collector c;  // a select callback's stop ends the extraction with 1
    c.stopAt = "docs/notes/app.log";
    // The entry that stops the run has been asked about, but its content is not delivered.
    EXPECT_EQ(walkArchive(path, &c), 1);
    EXPECT_EQ(c.contents.size(), 1u);  // data/exact512.txt came before
  }
  {
    Collector c;  // skipping everything delivers nothing
    c.selectResult = 1;
    EXPECT_EQ(walkArchive(path, &c), 0);
    EXPECT_TRUE(c.contents.empty());
    EXPECT_EQ(c.selected.size(), 4u);  // asked for files only
  }
  std::string got;
  EXPECT_EQ(extractOne(path, "no/such/entry", &got), 0);
  EXPECT_EQ(got, "<none>");
  EXPECT_TRUE(logTexts().empty());
}

// A link has no data of its own, yet a request for it gives a zero-length buffer and not a null
// one, so the caller sees that the entry exists. The second request checks that passing the link
// leaves the reader at the next header.
TEST(TarReader, ALinkAskedForByNameIsThereWithoutBytes) {
  std::string path = archivePath("longname.tar");
  std::string got;
  EXPECT_EQ(extractOne(path, "deep/link", &got), 0);
  EXPECT_EQ(got, "");
  EXPECT_EQ(extractOne(path, "after.txt", &got), 0);  // found behind the link as before
  EXPECT_EQ(got, "after the long ones\n");
}

// The flags are independent: .tgz and .tar.gz set both tar and gzip, a bare .gz sets gzip alone.
// They follow from the name, without a file having to exist.
TEST(TarReader, KindsByCaseSensitiveSuffix) {
  struct Case {
    const char *name;
    bool tar, gzip, bzip2;
  };
  const Case cases[] = {
      {"a.tar", true, false, false},    {"a.tgz", true, true, false},
      {"a.tar.gz", true, true, false},  {"a.log.gz", false, true, false},
      {"a.tar.bz2", true, false, true}, {"a.tbz2", true, false, true},
      {"a.bz2", false, false, true},    {"LOGS.TAR", false, false, false},
      {"a.zip", false, false, false},
  };
  for (const Case &c : cases) {
    // Nothing initialises these, so tarKinds has to write all three, the false ones included.
    bool tar, gzip, bzip2;
    tarKinds(c.name, &tar, &gzip, &bzip2);
    EXPECT_EQ(tar, c.tar) << c.name;
    EXPECT_EQ(gzip, c.gzip) << c.name;
    EXPECT_EQ(bzip2, c.bzip2) << c.name;
  }
  TarLogScope log;
  Collector c;
  // A file that cannot be opened gives 9 without a log message, so a caller that wants it reported
  // has to do that itself.
  EXPECT_EQ(listArchive("/nonexistent/a.tar.bz2", &c), 9);
  EXPECT_EQ(listArchive("/nonexistent/a.tar", &c), 9);
  EXPECT_TRUE(c.entries.empty());
  EXPECT_TRUE(logTexts().empty());
}

// Header numbers come in two forms. Octal text may have spaces in front and ends at a space or
// zero byte: "  17 " is 1 * 8 + 7 = 15. A first byte of 0x80 or 0xff marks a big-endian binary
// number, for values octal cannot hold: 02 80 00 00 00 is 2 * 2^32 + 2^31 = 10737418240. The last
// case has a bit at 2^80 and is refused.
TEST(TarReader, NumericFields) {
  struct Case {
    std::string field;
    bool ok;
    int64_t value;
  };
  // The explicit lengths are needed because these fields contain zero bytes, where a plain literal
  // would end.
  const Case cases[] = {
      {std::string("0000644\0", 8), true, 0644},
      {"  17 ", true, 15},
      {std::string("\0\0\0\0", 4), true, 0},
      {"77777777777", true, 8589934591LL},  // 11 octal digits: the largest plain size
      {std::string("00064x4\0", 8), false, 0},
      {std::string("\x80\0\0\0\0\0\0\x02\x80\0\0\0", 12), true, 10737418240LL},  // 10 GiB
      {std::string("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 12), true, -1},
      {std::string("\x80\x01\0\0\0\0\0\0\0\0\0\0", 12), false, 0},  // beyond 64 bits
  };
  for (const Case &c : cases) {
    int64_t v = 12345;
    EXPECT_EQ(parseOctal(c.field.data(), int(c.field.size()), &v), c.ok) << c.field;
    // The value is checked after success only; what a rejected field leaves in v is not fixed by
    // this test.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.field;
    }
  }
}

// A header block written by hand, for what GNU tar writes only for huge files or not at all.
std::string header(const std::string &name, char type, const std::string &sizeField,
                   const std::string &mode = "0000644") {
  // Starting from zero bytes leaves the fields not set here at zero, the checksum among them, and
  // terminates short texts. Each replace() swaps equal lengths, which keeps the block at 512
  // bytes. A text must fit its field, since a longer one would run into the next.
  std::string h(512, '\0');
  h.replace(0, name.size(), name);
  h.replace(100, mode.size(), mode);
  h.replace(124, sizeField.size(), sizeField);
  h.replace(136, 11, "11724574077");  // 2012-03-04 05:06:07
  h[156] = type;
  h.replace(257, 6, std::string("ustar\0", 6));
  return h;
}

// Gives the 11 octal digits of a size field, whose twelfth byte stays the zero from header(): 700
// becomes 00000001274.
std::string octalSize(size_t n) {
  char buf[16];
  snprintf(buf, sizeof(buf), "%011llo", (unsigned long long)n);
  return buf;
}

// Pads data with zero bytes to whole 512-byte blocks, as tar stores it: 600 bytes become 1024, 512
// stay 512, and empty data takes no block.
std::string dataBlocks(const std::string &data) {
  std::string d = data;
  d.resize((data.size() + 511) / 512 * 512, '\0');
  return d;
}

// last.txt at the end shows that each header before it was found in its place. The pax record sets
// 1000 over the 0 in the header behind it; taking the 0 would read the 'p' blocks as headers. The
// 700 bytes of the 'D' entry must be skipped as 1024. The fifo and the 'D' entry are listed with
// kind 0, while the 'x' and 'g' blocks are not listed at all.
TEST(TarReader, LargeSizesAndHeaderKindsKeepSync) {
  std::string base256 = std::string("\x80\0\0\0\0\0\0\0\0\0\x02\x58", 12);  // 600
  // A pax record opens with its own length, which counts the digits, the space, the text and the
  // line feed: 2 + 1 + 26 + 1 = 30 here, and 13 for the size record.
  std::string paxRecord = "30 path=pax/renamed-entry.txt\n";
  std::string paxSize = "13 size=1000\n";
  std::string ends(1024, '\0');
  std::string tar = header("sized-in-base256.txt", '0', base256) + dataBlocks(std::string(600, 'a')) +
                    header("fifo", '6', octalSize(0)) +
                    header("gnu-dumpdir/", 'D', octalSize(700)) + dataBlocks(std::string(700, 'D')) +
                    header("PaxHeaders/x", 'x', octalSize(paxRecord.size() + paxSize.size())) +
                    dataBlocks(paxRecord + paxSize) +
                    header("ignored-name", '0', octalSize(0)) + dataBlocks(std::string(1000, 'p')) +
                    header("pax_global_header", 'g', octalSize(20)) + dataBlocks("17 comment=abcd\n") +
                    header("last.txt", '0', octalSize(3)) + dataBlocks("end") + ends;
  TarLogScope log;
  Collector listed, walked;
  EXPECT_EQ(tarRead("hand.tar", TAR_LIST, collectEntry, nullptr, &listed, tar.data(), tar.size(),
                    0, nullptr, nullptr, nullptr, nullptr),
            0);
  const int64_t t = fixtures::utcSeconds(2012, 3, 4, 5, 6, 7);
  std::vector<Entry> expected{{"sized-in-base256.txt", 600, t, TAR_KIND_FILE},
                              {"fifo", 0, t, 0},
                              {"gnu-dumpdir/", 700, t, 0},
                              {"pax/renamed-entry.txt", 1000, t, TAR_KIND_FILE},
                              {"last.txt", 3, t, TAR_KIND_FILE}};
  EXPECT_EQ(listed.entries, expected);
  EXPECT_EQ(walkArchive("hand.tar", &walked, tar.data(), tar.size()), 0);
  EXPECT_EQ(walked.contents["pax/renamed-entry.txt"], std::string(1000, 'p'));
  EXPECT_EQ(walked.contents["last.txt"], "end");
  EXPECT_TRUE(logTexts().empty());
}

TEST(TarReader, SizesBeyond32BitsAreListedWhole) {
  // A 10 GiB entry whose data is not there: listed with its full size, then the end is early.
  std::string tar = header("huge.bin", '0', std::string("\x80\0\0\0\0\0\0\x02\x80\0\0\0", 12)) +
                    std::string(1024, 'z');
  TarLogScope log;
  Collector listed;
  EXPECT_EQ(tarRead("huge.tar", TAR_LIST, collectEntry, nullptr, &listed, tar.data(), tar.size(),
                    0, nullptr, nullptr, nullptr, nullptr),
            1);
  // The entry reaches the callback before its missing data ends the run, so the failed listing
  // still has it. Cut to 32 bits, its size would read 2147483648.
  ASSERT_EQ(listed.entries.size(), 1u);
  EXPECT_EQ(listed.entries[0].size, 10737418240LL);
}

// A GNU 'L' block carries the full name for the header that follows, which holds the start of the
// same name in its own field. Here the two disagree, and the run ends with 9 and no entry. The
// size 151 is 150 letters plus the closing zero byte.
TEST(TarReader, LongNameMustMatchItsHeader) {
  std::string longName(150, 'n');
  std::string tar = header("././@LongLink", 'L', octalSize(151)) + dataBlocks(longName + '\0') +
                    header("different", '0', octalSize(0)) + std::string(1024, '\0');
  TarLogScope log;
  Collector listed;
  EXPECT_EQ(tarRead("bad.tar", TAR_LIST, collectEntry, nullptr, &listed, tar.data(), tar.size(),
                    0, nullptr, nullptr, nullptr, nullptr),
            9);
  EXPECT_TRUE(listed.entries.empty());
  EXPECT_EQ(logTexts(), std::vector<std::string>{"bad long name found within bad.tar"});
}

// zlib's own full decode of a gzip member: true when it ends cleanly with a matching trailer.
bool gzipDecodes(const std::string &bytes) {
  // Window bits of 15 plus 16 make zlib accept the gzip format alone, so data without a gzip
  // header fails here, while tarRead passes such data through.
  z_stream zs{};
  if (inflateInit2(&zs, 15 + 16) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  char out[16384];
  int rc;
  // The input is offered whole, so only the output buffer is renewed. A truncated stream ends the
  // loop too: with no input left inflate() returns Z_BUF_ERROR, which is not Z_OK.
  do {
    zs.next_out = reinterpret_cast<Bytef *>(out);
    zs.avail_out = sizeof(out);
    rc = inflate(&zs, Z_NO_FLUSH);
  } while (rc == Z_OK);
  inflateEnd(&zs);
  return rc == Z_STREAM_END;
}

// A gzip member ends with 4 bytes of check value and 4 of unpacked length, both little-endian. So
// size - 8 hits the lowest byte of the check and size - 1 the highest byte of the length, changing
// it by 2^30. The packed data is intact in all four cases, yet the named extraction returns no
// buffer: bytes are not handed out before the trailer is verified.
TEST(TarReader, ADamagedTgzFailsInsteadOfDeliveringWrongData) {
  const std::string good = fileBytes(archivePath("plain.tgz"));
  ASSERT_GT(good.size(), 8u);
  std::string badCrc = good, badLength = good;
  badCrc[good.size() - 8] ^= 0x01;
  badLength[good.size() - 1] ^= 0x40;
  struct Case {
    const char *what;
    std::string bytes;
    std::string firstMessage;
  };
  const Case cases[] = {
      {"without its trailer", good.substr(0, good.size() - 8), "unexpected end of file: x.tgz"},
      {"with half a trailer", good.substr(0, good.size() - 4), "unexpected end of file: x.tgz"},
      {"with a wrong check", badCrc, "incorrect data check: x.tgz"},
      {"with a wrong length", badLength, "incorrect length check: x.tgz"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TarLogScope log;
    Collector listed;
    Input in{c.bytes, true};
    EXPECT_EQ(listArchive("x.tgz", &listed, &in), 9);
    std::vector<std::string> expected{c.firstMessage, "gzclose failed: x.tgz"};
    EXPECT_EQ(logTexts(), expected);
    std::string got;
    EXPECT_EQ(extractOne("x.tgz", "docs/readme.txt", &got, nullptr, c.bytes.data(),
                         c.bytes.size()),
              9);
    EXPECT_EQ(got, "<none>");
  }
  // Every single-bit change that zlib rejects is rejected here too; none loads as complete.
  int rejectedByZlib = 0;
  // Flips one bit at a time through the whole file; bit 13, for example, is mask 0x20 in byte 1.
  // Flips that zlib accepts are passed over, such as those in header fields it does not verify.
  for (size_t bit = 0; bit < good.size() * 8; bit++) {
    std::string damaged = good;
    damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
    if (gzipDecodes(damaged)) continue;
    rejectedByZlib++;
    TarLogScope log;
    Collector listed;
    Input in{damaged, true};
    int rc = listArchive("x.tgz", &listed, &in);
    ASSERT_NE(rc, 0) << "bit " << bit;
    std::string got;
    EXPECT_NE(extractOne("x.tgz", "docs/readme.txt", &got, nullptr, damaged.data(),
                         damaged.size()),
              0)
        << "bit " << bit;
    EXPECT_EQ(got, "<none>") << "bit " << bit;
  }
  // Without this check the loop could pass over nearly every flip and still succeed.
  EXPECT_GT(rejectedByZlib, 1000);
}

TEST(TarReader, AnEntryLargerThanTheInputIsNotAllocated) {
  // One header declaring 300,000,000 bytes, then the end blocks: extracting it would need the
  // whole size at once.
  std::string tar = header("huge.txt", '0', octalSize(300000000)) + std::string(1024, '\0');
  std::string file = testing::TempDir() + "huge-header.tar";
  FILE *f = fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(tar.data(), 1, tar.size(), f);
  fclose(f);
  int64_t saved = tarMemLimit;
  // Raised to 1 TiB so that 300,000,000 bytes fall under the limit; the refusal must then come
  // from comparing the size with what is left of the archive.
  setTarMemLimit(int64_t(1) << 40);
  for (bool memory : {true, false}) {
    SCOPED_TRACE(memory ? "memory" : "file");
    const char *name = memory ? "huge.tar" : file.c_str();
    TarLogScope log;
    Collector walked;
    EXPECT_EQ(walkArchive(name, &walked, memory ? tar.data() : nullptr, memory ? tar.size() : 0),
              1);
    EXPECT_TRUE(walked.contents.empty());
    std::vector<std::string> expected{
        std::string("entry larger than the rest of the archive (300000000): huge.txt within ") +
            name,
        std::string("error: broken archive: ") + name};
    EXPECT_EQ(logTexts(), expected);
  }
  setTarMemLimit(saved);
  remove(file.c_str());

  // Data that is there arrives whole however the buffer grows on the way.
  std::string big(300000, '\0');
  // The letters repeat every 23 bytes, which does not divide 512, so a lost or doubled block would
  // shift the pattern by 512 % 23 = 6 letters and show in the comparison.
  for (size_t i = 0; i < big.size(); i++) big[i] = static_cast<char>('a' + i % 23);
  std::string whole = header("big.txt", '0', octalSize(big.size())) + dataBlocks(big) +
                      std::string(1024, '\0');
  TarLogScope log;
  Collector walked;
  EXPECT_EQ(walkArchive("big.tar", &walked, whole.data(), whole.size()), 0);
  EXPECT_EQ(walked.contents["big.txt"], big);
  std::string got;
  EXPECT_EQ(extractOne("big.tar", "big.txt", &got, nullptr, whole.data(), whole.size()), 0);
  EXPECT_EQ(got, big);
}

// The folders claim 4096 bytes but have no data blocks, so skipping that many would miss dir2/. A
// size of -1 ends the run with 1 and keeps the entries before it. A name that is skipped takes its
// data with it, and asking for it gives result 0 and no buffer.
TEST(TarReader, CraftedSizesAndNamesOfEntries) {
  std::string minusOne(12, '\xff');
  const int64_t t = fixtures::utcSeconds(2012, 3, 4, 5, 6, 7);
  std::string ends(1024, '\0');
  {
    // A folder is listed with size 0 whatever its header says.
    std::string tar = header("dir/", '5', octalSize(4096)) +
                      header("dir2/", '5', std::string("\x80\0\0\0\0\0\0\0\0\0\x10\0", 12)) + ends;
    TarLogScope log;
    Collector listed;
    Input in{tar, true};
    EXPECT_EQ(listArchive("dirs.tar", &listed, &in), 0);
    std::vector<Entry> expected{{"dir/", 0, t, TAR_KIND_FOLDER}, {"dir2/", 0, t, TAR_KIND_FOLDER}};
    EXPECT_EQ(listed.entries, expected);
  }
  // A negative size is a broken header, for a folder as for a file.
  for (char type : {'5', '0'}) {
    SCOPED_TRACE(type);
    std::string tar =
        header("first.txt", '0', octalSize(0)) + header("minus", type, minusOne) + ends;
    TarLogScope log;
    Collector listed, walked;
    Input in{tar, true};
    EXPECT_EQ(listArchive("minus.tar", &listed, &in), 1);
    ASSERT_EQ(listed.entries.size(), 1u);
    EXPECT_EQ(listed.entries[0].name, "first.txt");
    EXPECT_EQ(walkArchive("minus.tar", &walked, tar.data(), tar.size()), 1);
    EXPECT_EQ(logTexts().back(), "error: broken archive: minus.tar");
  }
  {
    // Names with a separator pair are skipped, named in a warning; the entries around them
    // come as they are, also a name with ".." parts.
    std::string tar = header("x\\\\y.txt", '0', octalSize(3)) + dataBlocks("bad") +
                      header("a//b.txt", '0', octalSize(3)) + dataBlocks("bad") +
                      header("../up.txt", '0', octalSize(2)) + dataBlocks("up") +
                      header("z.txt", '0', octalSize(1)) + dataBlocks("z") + ends;
    TarLogScope log;
    Collector listed, walked;
    Input in{tar, true};
    EXPECT_EQ(listArchive("pairs.tar", &listed, &in), 0);
    std::vector<Entry> expected{{"../up.txt", 2, t, TAR_KIND_FILE}, {"z.txt", 1, t, TAR_KIND_FILE}};
    EXPECT_EQ(listed.entries, expected);
    std::vector<std::string> warnings{
        "entry name with a double separator, skipping: x\\\\y.txt within pairs.tar",
        "entry name with a double separator, skipping: a//b.txt within pairs.tar"};
    EXPECT_EQ(logTexts(), warnings);
    EXPECT_EQ(walkArchive("pairs.tar", &walked, tar.data(), tar.size()), 0);
    std::map<std::string, std::string> contents{{"../up.txt", "up"}, {"z.txt", "z"}};
    EXPECT_EQ(walked.contents, contents);
    std::string got;
    EXPECT_EQ(extractOne("pairs.tar", "x\\\\y.txt", &got, nullptr, tar.data(), tar.size()), 0);
    EXPECT_EQ(got, "<none>");
  }
}

// Seeking past the end of the 10-byte file succeeds, so a position of 5 GiB can be checked without
// a file of that size. Then an absolute and a relative seek add up: 3 + 4 = 7, where the byte is
// '7'.
TEST(ArchiveStream, FilePositionsPast32Bits) {
  std::string file = testing::TempDir() + "seek.bin";
  FILE *f = fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("0123456789", f);
  fclose(f);
  ZipStream st;
  ZipFile *h = zipFopen(&st, file.c_str(), "rb");
  ASSERT_NE(h, nullptr);
  const int64_t far = int64_t(5) << 30;  // 5 GiB: beyond a 32-bit long
  EXPECT_EQ(zipFseek(&st, h, far, SEEK_SET), 0);
  EXPECT_EQ(zipFtell(&st, h), far);
  EXPECT_EQ(zipFseek(&st, h, 3, SEEK_SET), 0);
  EXPECT_EQ(zipFseek(&st, h, 4, SEEK_CUR), 0);
  EXPECT_EQ(zipFtell(&st, h), 7);
  char c = 0;
  EXPECT_EQ(zipFread(&st, &c, 1, 1, h), 1u);
  EXPECT_EQ(c, '7');
  EXPECT_EQ(zipFclose(&st, h), 0);
  remove(file.c_str());
}

// Reads of the 1000 bytes give 512, the remaining 488 and then 0. In memory a SEEK_CUR seek is
// refused with 1 and leaves the position at 10. Closing resets position and path in the ZipStream.
TEST(ArchiveStream, MemoryReadsStopAtTheEndOfTheBlock) {
  std::string block(1000, 'm');
  ZipStream st;
  // Setting the input before zipFopen selects reading from memory; mem.tar is then no more than a
  // name.
  st.input = block.data();
  st.inputSize = block.size();
  ZipFile *h = zipFopen(&st, "mem.tar", "rb");
  ASSERT_NE(h, nullptr);
  char buf[512];
  EXPECT_EQ(zipFread(&st, buf, 1, 512, h), 512u);
  EXPECT_EQ(zipFread(&st, buf, 1, 512, h), 488u);
  EXPECT_EQ(zipFread(&st, buf, 1, 512, h), 0u);
  EXPECT_EQ(zipFtell(&st, h), 1000);
  EXPECT_EQ(zipFseek(&st, h, 10, SEEK_SET), 0);
  EXPECT_EQ(zipFseek(&st, h, 10, SEEK_CUR), 1);
  EXPECT_EQ(zipFtell(&st, h), 10);
  EXPECT_EQ(zipFeof(&st, h), 0);
  EXPECT_EQ(zipFclose(&st, h), 0);
  EXPECT_EQ(st.position, 0u);
  EXPECT_STREQ(st.path, "");
}

}  // namespace
