/*
 * Checks a Coi from its name to its open state: name normal forms, reference counts, copying, file
 * status, archive detection and memory accounting. Status comes either from the disk, read on
 * first demand, or from a listing record handed in with setFromFindData. Archive and folder
 * answers also depend on the global toolSettings and archiveExtensions, so tests that change them
 * put them back at the end. TempTree supplies real files and MessageCapture the reported errors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/file_system.h"
#include "base/tool_settings.h"
#include "files/coi.h"
#include "files_test_support.h"

using filetest::MessageCapture;
using filetest::TempTree;

// Takes both times in seconds and scales them for the record; getTime is expected to give the same
// seconds back.
static FsFindRecord record(uint32_t attributes, int64_t size, int64_t mtime, int64_t ctime) {
  FsFindRecord r;
  r.attributes = attributes;
  r.size = size;
  r.writeTime = (uint64_t)(mtime * 10000000 + 116444736000000000LL);
  r.creationTime = (uint64_t)(ctime * 10000000 + 116444736000000000LL);
  return r;
}

TEST(Coi, NamesAreStoredInTheirNormalForm) {
  struct Case {
    const char *given, *stored;
  } cases[] = {
      {"http://host", "http://host/"},     {"http://host:8080", "http://host:8080/"},
      {"ftp://host", "ftp://host/"},       {"http://host/a", "http://host/a"},
      {"ftp://host/", "ftp://host/"},      {".\\notes.txt", "notes.txt"},
      {"C:\\x\\.\\y", "C:\\x\\.\\y"},
  };
  for (const Case &c : cases) {
    Coi coi(c.given);
    EXPECT_STREQ(coi.name(), c.stored) << c.given;
  }
}

TEST(Coi, NullNameIsAnInternalError) {
  MessageCapture messages;
  // A null name is reported, yet the object stays usable with an empty name.
  Coi coi(nullptr);
  EXPECT_TRUE(messages.has("int. #21161820"));
  EXPECT_STREQ(coi.name(), "");
}

TEST(Coi, ReferenceCountingAndItsMisuse) {
  Coi *coi = new Coi("C:\\a.txt");
  EXPECT_EQ(coi->incRef("test"), 1);
  EXPECT_EQ(coi->incRef("test"), 2);
  EXPECT_EQ(coi->decRef(), 1);
  EXPECT_EQ(coi->decRef(), 0);
  {
    MessageCapture messages;
    // One release too many is reported but still counted, so the count now stands at -1.
    EXPECT_EQ(coi->decRef(), -1);
    EXPECT_TRUE(messages.has("ref.cnt underflow (-1): C:\\a.txt"));
  }
  // From -1, two calls bring the count to 1, which is the number the destructor reports.
  coi->incRef("x");
  coi->incRef("x");
  MessageCapture messages;
  delete coi;
  EXPECT_TRUE(messages.has("url has 1 refs open, cannot dtr: C:\\a.txt"));
}

TEST(Coi, CopyTakesValuesButNotCountSnapflagOrOpenState) {
  TempTree tree;
  std::string snap = tree.file("s.txt", ":snapfile zmt, v1\nline\n");
  Coi orig(snap.c_str(), tree.root().c_str());
  orig.incRef("test");
  orig.setRefName("ref");
  orig.setListText("list line");
  // Asserted together with the snapfile mark, because its absence in the copy proves something
  // only if the original carries it.
  ASSERT_FALSE(orig.detectBinary());
  ASSERT_TRUE(orig.isSnapfile());
  orig.setNoFollow(true);
  // The copy is a separate heap object that starts with a count of 0, whatever the original's
  // count is, and the caller deletes it.
  Coi *c = orig.copy();
  EXPECT_STREQ(c->name(), orig.name());
  EXPECT_STREQ(c->root(), tree.root().c_str());
  EXPECT_STREQ(c->refName(), "ref");
  EXPECT_STREQ(c->listText(), "list line");
  EXPECT_EQ(c->known(), orig.known());
  EXPECT_TRUE(c->isNoFollow());
  EXPECT_FALSE(c->isSnapfile());
  EXPECT_EQ(c->refCount(), 0);
  EXPECT_FALSE(c->hasOpenState());
  EXPECT_FALSE(c->isCached());
  delete c;
  // The count must be back at 0 before orig leaves scope, or its destructor reports an open
  // reference.
  orig.decRef();
}

TEST(Coi, StatusOfFilesAndFolders) {
  TempTree tree;
  std::string f = tree.file("a.txt", "12345678");
  std::string d = tree.dir("sub");
  TempTree::setWriteTime(f, 1400000000);
  Coi file(f.c_str());
  // Creating the object reads nothing: status is 0 until getSize fetches the values, and 1
  // afterwards.
  EXPECT_EQ(file.status(), 0);
  EXPECT_EQ(file.getSize(), 8);
  EXPECT_EQ(file.status(), 1);
  EXPECT_EQ(file.getTime(), 1400000000);
  EXPECT_FALSE(file.isDir());
  EXPECT_TRUE(file.isWritable());
  EXPECT_TRUE(file.hasStatInfo());
  Coi folder(d.c_str());
  EXPECT_TRUE(folder.isDir());
  EXPECT_TRUE(folder.isLocalDir());
  EXPECT_FALSE(folder.isWritable());
}

TEST(Coi, MissingFileStaysUnreadable) {
  TempTree tree;
  std::string p = tree.path("later.txt");
  Coi coi(p.c_str());
  EXPECT_EQ(coi.getSize(), -1);
  // 9 marks a failed read. It is kept, so creating the file afterwards changes none of the answers
  // below.
  EXPECT_EQ(coi.status(), 9);
  tree.file("later.txt", "now here");
  // The status is read once.
  EXPECT_EQ(coi.getSize(), -1);
  EXPECT_EQ(coi.getTime(), -1);
  EXPECT_FALSE(coi.isDir());
  EXPECT_FALSE(coi.isWritable());
}

TEST(Coi, ListingRecordFillsTheValues) {
  Coi coi("C:\\x\\y.txt");
  // The record alone sets the status to 1; the path need not exist.
  coi.setFromFindData(record(FS_ATTR_HIDDEN | FS_ATTR_READONLY, 77, 1000, 500));
  EXPECT_EQ(coi.status(), 1);
  EXPECT_EQ(coi.getSize(), 77);
  EXPECT_EQ(coi.getTime(), 1000);
  EXPECT_TRUE(coi.isHidden());
  EXPECT_FALSE(coi.isWritable());
  EXPECT_FALSE(coi.isDir());
  // The record holds both times, and this switch picks the one getTime returns: 1000 without it,
  // 500 with it.
  toolSettings.useCtime = 1;
  EXPECT_EQ(coi.getTime(), 500);
  toolSettings.useCtime = 0;

  Coi folder("C:\\x");
  // The system attribute is enough to make an entry count as hidden.
  folder.setFromFindData(record(FS_ATTR_DIRECTORY | FS_ATTR_SYSTEM, 0, 1, 1));
  EXPECT_TRUE(folder.isDir());
  EXPECT_TRUE(folder.isHidden());
}

TEST(Coi, ExistsByKind) {
  TempTree tree;
  std::string f = tree.file("a", "x");
  std::string d = tree.dir("d");
  // The web address and the archive entry are expected to exist although nothing here creates
  // them. A folder counts only when withFolders is set.
  struct Case {
    std::string name;
    bool withFolders, expected;
  } cases[] = {
      {f, false, true},        {d, false, false},
      {d, true, true},         {tree.path("none"), true, false},
      {"http://host/x", false, true},
      {"C:\\nowhere\\a.tgz\\\\entry.txt", false, true},
  };
  for (const Case &c : cases) {
    Coi coi(c.name.c_str());
    EXPECT_EQ(coi.exists(c.withFolders), c.expected) << c.name << " " << c.withFolders;
  }
}

TEST(Coi, ArchiveEntryKindsAndLeafNames) {
  // Kind 1 is a file inside an archive, 2 a folder inside one, 0 neither. The double backslash
  // divides archive and entry, and a closing backslash marks the folder. C:\a.txt\\y gets 0
  // because .txt is no archive ending. The leaf name keeps the closing backslash, as in x\, and is
  // empty when nothing follows the archive.
  struct Case {
    const char *name;
    int kind;
    const char *leaf;
  } cases[] = {
      {"C:\\a.tgz\\\\x\\y.txt", 1, "y.txt"},
      {"C:\\a.tgz\\\\top.txt", 1, "top.txt"},
      {"C:\\a.tgz\\\\x\\", 2, "x\\"},
      {"C:\\a.tgz\\\\", 2, ""},
      {"C:\\A.TAR.GZ\\\\doc\\read.me", 1, "read.me"},
      {"C:\\a.txt\\\\y", 0, "y"},
      {"\\\\server\\share\\a.tar\\\\x.txt", 0, "x.txt"},
      {"http://host/x.tar.gz\\\\doc\\", 2, "doc\\"},
      {"C:\\dir\\file.txt", 0, "file.txt"},
      {"C:file.txt", 0, "file.txt"},
      {"plain", 0, "plain"},
  };
  for (const Case &c : cases) {
    Coi coi(c.name);
    EXPECT_EQ(coi.isZipEntry(), c.kind) << c.name;
    EXPECT_STREQ(coi.leafName(), c.leaf) << c.name;
  }
}

TEST(Coi, FolderEntryIsNoFolderButComputesAsOne) {
  Coi entry("C:\\a.tgz\\\\x\\");
  EXPECT_FALSE(entry.isDir());
  // isDir denies an entry ending in a backslash, while computeDirFlag accepts it. Callers of the
  // two cannot be swapped freely.
  EXPECT_TRUE(entry.computeDirFlag());
  Coi fileEntry("C:\\a.tgz\\\\x\\y.txt");
  EXPECT_FALSE(fileEntry.computeDirFlag());
}

TEST(Coi, ArchivesCountAsFoldersOnlyWithArchiveWalking) {
  Coi arc("C:\\none\\data.tgz");
  EXPECT_FALSE(arc.isArchive(false));
  // With true the name decides alone; with false the settings below have a say.
  EXPECT_TRUE(arc.isArchive(true));
  toolSettings.arc = 1;
  toolSettings.archiveSupport = 1;
  EXPECT_TRUE(arc.isArchive(false));
  EXPECT_TRUE(arc.isDir());
  EXPECT_FALSE(arc.isWritable());
  Coi nested("C:\\a.tar\\\\b.tgz");
  EXPECT_TRUE(nested.isArchive(false));
  // This setting takes an archive inside another archive out again, even with archive walking on.
  toolSettings.quickArc = 1;
  EXPECT_FALSE(nested.isArchive(false));
  toolSettings.quickArc = 0;
  toolSettings.arc = 0;
  toolSettings.archiveSupport = 0;

  Coi web("http://host/download");
  EXPECT_FALSE(web.archiveFlag());
  // The address has no archive ending, so the mark set by hand is what makes it count as one.
  web.setArchive(true);
  EXPECT_TRUE(web.archiveFlag());
  EXPECT_TRUE(web.isArchive(true));
}

TEST(Coi, ArchiveNames) {
  // Case is ignored and the ending must close the name, so x.tgz.txt fails. In a web address the
  // part from the question mark on is left out first; in a local name it is not.
  struct Case {
    const char *name;
    bool archive;
  } cases[] = {
      {"DATA.TGZ", true},          {"x.tar.gz", true},           {"x.jar", true},
      {"x.tar.bz2", true},         {"x.gz", true},               {"x.txt", false},
      {"x.tgz.txt", false},        {"http://host/a.tar.gz?x=1", true},
      {"http://host/a.txt?x=.zip", false},
      {"C:\\x\\a.zip?x", false},
  };
  for (const Case &c : cases) EXPECT_EQ(isArchiveName(c.name), c.archive) << c.name;
}

TEST(Coi, ExtensionsFromTheEnvironment) {
  ArchiveExtensionList list;
  // The extra entries start at index 13, behind the built-in ones. A second dot ends an entry, so
  // .tar.xz is stored as .tar.
  list.load(".tar.xz");
  ASSERT_EQ(list.count(), 14);
  EXPECT_STREQ(list.entry(13), ".tar");

  // Loading replaces the earlier extras: 13 plus 3 gives 16, not 17. Commas and blanks both
  // separate entries.
  list.load(".7z,.rar .cab");
  ASSERT_EQ(list.count(), 16);
  EXPECT_STREQ(list.entry(13), ".7z");
  EXPECT_STREQ(list.entry(14), ".rar");
  EXPECT_STREQ(list.entry(15), ".cab");

  std::string many;
  for (int i = 0; i < 40; i++) many += ".e" + std::to_string(i) + ",";
  // Of 40 extras 31 fit: .e30 lands at 13 + 30 = 43, the last index, and the rest are dropped.
  list.load(many.c_str());
  EXPECT_EQ(list.count(), ArchiveExtensionList::MAX_ENTRIES);
  EXPECT_STREQ(list.entry(43), ".e30");
  EXPECT_EQ(list.entry(44), nullptr);

  // The global list decides the kinds by name.
  archiveExtensions.load(".rar");
  EXPECT_TRUE(isArchiveName("C:\\x\\SET.RAR"));
  Coi entry("C:\\x\\set.rar\\\\in\\f.txt");
  EXPECT_EQ(entry.isZipEntry(), 1);
  // Puts the global list back for later tests. The check below needs an environment variable that
  // does not list .rar.
  archiveExtensions.load(getenv("ZMT_ZIP_EXT"));
  EXPECT_FALSE(isArchiveName("C:\\x\\SET.RAR"));
}

TEST(Coi, RootRelativeNames) {
  // The relative name comes out the same whether or not the root ends in a backslash.
  Coi rooted("C:\\r\\a\\b.txt", "C:\\r");
  EXPECT_STREQ(rooted.rootrelname(), "a\\b.txt");
  EXPECT_STREQ(rooted.root(), "C:\\r");
  Coi slashRoot("C:\\r\\a\\b.txt", "C:\\r\\");
  EXPECT_STREQ(slashRoot.rootrelname(), "a\\b.txt");
  Coi drive("C:b.txt", "C:");
  EXPECT_STREQ(drive.rootrelname(), "b.txt");
  Coi bare("b.txt");
  EXPECT_STREQ(bare.rootrelname(), "b.txt");
  EXPECT_STREQ(bare.root(), "");
  // An absent root reads as an empty text by default and as null when true is passed.
  EXPECT_EQ(bare.root(true), nullptr);
}

TEST(Coi, RenameKeepsTheFirstNameOfAnOpenedCoi) {
  Coi plain("http://a/x");
  plain.setName("http://b/y", nullptr);
  EXPECT_STREQ(plain.priorName(), "http://b/y");

  Coi opened("http://a/x");
  // Once the open state exists, the first name survives later renames. Without it, the prior name
  // simply follows the current one.
  opened.openState();
  opened.setName("http://b/y", nullptr);
  opened.setName("http://c/z", "http://c/");
  EXPECT_STREQ(opened.name(), "http://c/z");
  EXPECT_STREQ(opened.priorName(), "http://a/x");
  EXPECT_STREQ(opened.root(), "http://c/");
}

TEST(Coi, FootprintCountsTextsAndContent) {
  Coi coi("abc", "r");
  int64_t base = coi.memoryFootprint();
  // Texts count with their closing zero: abc takes 4 bytes and r takes 2.
  EXPECT_EQ(base, (int64_t)sizeof(Coi) + 4 + 2);
  coi.setListText("12345");
  EXPECT_EQ(coi.memoryFootprint(), base + 6);
  char *content = (char *)malloc(1000);
  coi.setContent(content, 1000, 0);
  // Setting content also creates the open state, so its size is added to the 1000 bytes.
  EXPECT_EQ(coi.memoryFootprint(), base + 6 + (int64_t)sizeof(CoiOpenState) + 1000);
}
