/*
 * Checks how a folder is archived or copied, mostly without running a program: CommandRecorder
 * takes the command line and returns a chosen code, and makeArchive can put a ready archive where
 * that line names one. The step then checks the result against the folder's file list. Its outcome
 * shows in the counters of freezeRun, in the kept messages and in three list files. These are
 * global, so the fixture sets them up and restart() clears them between cases. Reading a list
 * closes all three, so restart() has to come before the next step.
 */
#include "commands/freeze_dirs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/md5.h"
#include "base/tool_settings.h"
#include "commands/command_helpers.h"
#include "commands/file_commands.h"
#include "commands/freeze_files.h"
#include "commands/freeze_messages.h"
#include "commands_test_support.h"
#include "files/file_list.h"
#include "files/file_sets_test_support.h"
#include "files/file_set.h"
#include "files/file_status.h"
#include "files/tree_walk.h"
#include "support/message_capture.h"

using testsupport::CommandRecorder;
using testsupport::EnvScope;
using testsupport::TempFolder;

namespace {

std::string fixture(const char *name) { return std::string(BVIEW_FIXTURES) + "/zip/" + name; }

// One file as the walk would list it; the size is what the step compares with the archive or the
// copy.
struct Entry {
  const char *name;
  int64_t size;
};

// Replaces the list rather than adding to it, so a loop can call this for each case. Name and size
// are the only values that vary.
void fill(FileList &list, const std::vector<Entry> &entries) {
  list.reset();
  for (const Entry &e : entries) list.addSorted(e.name, "", 0, e.size, 0);
}

// Gives the digest as 32 lower case hex digits, the form used in the digest lists. An unreadable
// file gives a text that can't equal a digest, so the comparison fails visibly.
std::string md5Text(const std::string &path) {
  uint8_t digest[16];
  if (md5OfFile(path.c_str(), digest) != 0) return "<unreadable>";
  char hex[33];
  // Each call writes two digits and a terminator, and the next call overwrites that terminator.
  // The last one lands in hex[32], hence the 33 bytes.
  for (int i = 0; i < 16; i++) snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  return hex;
}

// The recorded zip run "makes" its archive by copying this file (none when empty).
std::string zipResult;
// Finds the archive path in the command line by its fixed file name and closing quote, then copies
// zipResult there. A line without such a name is ignored, and a file that can't be opened skips
// the copy.
void makeArchive(const std::string &line) {
  size_t end = line.find("01-arc-part.zip\"");
  // Searching backwards from the file name finds the quote that opens this argument, not the one
  // of the program path earlier in the line.
  size_t start = line.rfind('"', end);
  if (zipResult.empty() || end == std::string::npos || start == std::string::npos) return;
  // The file name has 15 characters, so end + 15 is the closing quote. The path runs from start +
  // 1 up to that quote, without either quote.
  std::string archive = line.substr(start + 1, end + 15 - start - 1);
  FILE *in = fsOpen(zipResult.c_str(), "rb");
  FILE *out = fsOpen(archive.c_str(), "wb");
  char buffer[4096];
  size_t n;
  while (in && out && (n = fread(buffer, 1, sizeof buffer, in)) > 0) fwrite(buffer, 1, n, out);
  if (in) fclose(in);
  if (out) fclose(out);
}

// Ends each message with "|", so one comparison checks texts, order and number together; "" means
// nothing was kept.
std::string kept() {
  std::string out;
  for (int32_t i = 0; i < freezeKeptMessages.numberOfEntries(); i++)
    out += std::string(freezeKeptMessages.getEntry(i, __LINE__)) + "|";
  return out;
}

// A source folder (the current folder while the test runs), a target whose name holds a blank
// and '&', and the list files, all read back by name.
class FreezeDirs : public testing::Test {
 protected:
  // The relative folder names in the tests need the source folder as the current one. The program
  // paths hold blanks, so a missing quote would show in the recorded line.
  FreezeDirs() : source("freeze src"), out("freeze out & more"), lists("freeze lists") {
    source.enter();
    freezeRun = FreezeRun();
    // The steps put folder names directly behind the target, so it has to end with a backslash.
    freezeRun.target = out.path() + "\\";
    freezeRun.zipProgram = "C:\\zip tools\\zip.exe";
    freezeRun.copyProgram = "C:\\copy tools\\xcopy.exe";
    for (int i = 0; i < 3; i++) {
      paths[i] = lists.file("list" + std::to_string(i) + ".txt");
      lists.track(paths[i]);
    }
    openLists();
    freezeKeptMessages.reset();
    staleArchives.reset();
    toolSettings.quiet = 1;
    zipResult = fixture("docs.zip");
    setMode(2, false);
  }
  // This body runs before the TempFolder members are destroyed, so the list files are closed by
  // the time their folder is removed. Windows normally refuses to delete an open file.
  ~FreezeDirs() override {
    closeLists();
    freezeKeptMessages.reset();
    staleArchives.reset();
    freezePreviousDirTimes = nullptr;
    toolSettings.quiet = 0;
    toolSettings.verbose = 0;
    toolSettings.withHidden = 0;
    fileSet.clear();
    freezeRun = FreezeRun();
  }
  // Builds a file set with "." as its one root. Command 1 copies, 2 is used for the archive tests,
  // and 0 stands for no command. The mask matters to copying: without one a folder below the top
  // is not copied by itself.
  void setMode(int command, bool folderMask) {
    fileSet.clear();
    fileSet.beginLayer(false);
    fileSet.addRootDir(".", 0, true);
    fileSet.setRootCommand(command);
    if (folderMask) fileSet.addDirMask("docs");
    fileSet.selectRoot(0);
  }
  // Mode "wb" empties each file. The handles of an earlier case are closed first, or they would
  // leak and could still write buffered text later.
  void openLists() {
    closeLists();
    for (int i = 0; i < 3; i++) files[i] = fsOpen(paths[i].c_str(), "wb");
    freezeArchiveMd5List = files[0];
    freezeUnzipBatch = files[1];
    freezeDirTimeList = files[2];
  }
  // May be called repeatedly, since closed handles become null. The global pointers are cleared
  // too, so that none is left pointing at a closed file.
  void closeLists() {
    for (FILE *&f : files)
      if (f) fclose(f), f = nullptr;
    freezeArchiveMd5List = freezeUnzipBatch = freezeDirTimeList = nullptr;
  }
  // Closing writes out the buffered text, without which the file could read as empty. A step that
  // runs after this has no list to write to until openLists() is called.
  std::string list(int i) {
    closeLists();
    return testsupport::readWhole(paths[i]);
  }
  // A new run: counters, kept messages and list files start empty.
  void restart() {
    // staleArchives and files already in the target stay, so a test with several cases has to
    // allow for what the earlier ones left.
    freezeRun.archivesMade = freezeRun.filesArchived = freezeRun.filesNotArchived = 0;
    freezeRun.copyChecksPassed = freezeRun.copyChecksFailed = 0;
    freezeKeptMessages.reset();
    openLists();
  }
  // The folder under the target, removed at the end.
  std::string targetFolder(const char *folder) {
    std::string path = out.file(folder);
    out.trackFolder(path);
    return path;
  }
  // Builds the expected command. The wildcard stands outside the quotes, as in "docs"\*, and error
  // output is appended to a log in the target, whose path is quoted as well.
  std::string zipLine(const std::string &folder, const char *options = "") {
    return "\"C:\\zip tools\\zip.exe\" -u -D " + std::string(options) + "\"" + freezeRun.target +
           folder + "\\01-arc-part.zip\" \"" + folder + "\"\\* 2>>\"" + freezeRun.target +
           "09-freeze-log.txt\"";
  }

  TempFolder source, out, lists;
  std::string paths[3];
  // Null from the start, because the first openLists() in the constructor calls closeLists()
  // before a file is open.
  FILE *files[3] = {};
  FileList folderFiles;
  // Two different values, so a time line tells which one was written: 42 for the folder itself, 77
  // for the whole tree.
  int64_t newest = 42, treeNewest = 77;
};

TEST_F(FreezeDirs, ArchiveRunIsQuotedCheckedAndListed) {
  std::string archive = targetFolder("docs") + "\\01-arc-part.zip";
  out.track(archive);
  // Codes 0 and 12 count as success, and so does 3072, which is 12 * 256, the same 12 one byte
  // higher. Code 5 stands for failure.
  const struct { int rc; bool listed; } cases[] = {{0, true}, {12, true}, {3072, true},
                                                   {5, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.rc);
    restart();
    // The sizes match the two files in docs.zip; another size would be reported as a mismatch.
    fill(folderFiles, {{"docs\\a.txt", 6}, {"docs\\b.txt", 11}});
    CommandRecorder recorder(c.rc, makeArchive);
    EXPECT_EQ(freezeZipDir("docs", 1, &folderFiles, &newest, &treeNewest), 0);
    ASSERT_EQ(recorder.lines().size(), 1u);
    EXPECT_EQ(recorder.lines()[0], zipLine("docs"));
    // A failed command is kept as a message and leaves lists and counter untouched, but the step
    // still returns 0, so one bad folder does not look like a fatal error.
    if (!c.listed) {
      EXPECT_EQ(kept(), "error: RC 5 while running command:\n   " + zipLine("docs") + "|");
      EXPECT_EQ(list(0) + list(1) + list(2), "");
      EXPECT_EQ(freezeRun.archivesMade, 0u);
      continue;
    }
    EXPECT_EQ(kept(), "");
    EXPECT_EQ(list(0), md5Text(fixture("docs.zip")) + " *docs\\01-arc-part.zip\n");
    EXPECT_EQ(list(1), "05-arc-tools\\unzip \"docs\\01-arc-part.zip\"\n");
    // The time is newest, padded to 15 digits, and the name is relative to the target.
    EXPECT_EQ(list(2), "000000000000042 docs\\01-arc-part.zip\n");
    EXPECT_EQ(freezeRun.archivesMade, 1u);
    EXPECT_EQ(freezeRun.filesArchived, 2u);
    EXPECT_EQ(freezeRun.filesNotArchived, 0u);
  }
}

TEST_F(FreezeDirs, ArchiveCheckNamesEveryFileItMisses) {
  std::string archive = targetFolder("docs") + "\\01-arc-part.zip";
  out.track(archive);
  const struct {
    std::vector<Entry> files;
    std::vector<std::string> messages;
    uint32_t archived, notArchived;
  } cases[] = {
      // The walk's ".\" names match too; c.txt never reached the archive.
      {{{".\\docs\\a.txt", 6}, {"docs\\b.txt", 11}, {"docs\\c.txt", 3}},
       {"warning: file was not added to archive " + archive + ":|warning: docs\\c.txt|"
        "warning: maybe it was inaccessible, or using wrong zip version.|"},
       2, 1},
      // b.txt has another size now; a file in the archive is no longer in the folder.
      {{{"docs\\b.txt", 12}},
       {"info   : outdated file \"docs\\a.txt\" in archive \"" + archive + "\"|",
        "error  : size mismatch of \"docs\\b.txt\" in archive \"" + archive + "\"|",
        "warning: file was not added to archive " + archive + ":|warning: docs\\b.txt|"},
       0, 1},
  };
  for (const auto &c : cases) {
    restart();
    fill(folderFiles, c.files);
    CommandRecorder recorder(0, makeArchive);
    // Files missing from the archive are counted and reported, yet the archive itself still counts
    // as made and the step returns 0.
    EXPECT_EQ(freezeZipDir("docs", 1, &folderFiles, &newest, &treeNewest), 0);
    std::string k = kept();
    // Each text is searched for by itself, so the check does not depend on the order of the
    // messages.
    for (const std::string &m : c.messages) EXPECT_NE(k.find(m), std::string::npos) << k;
    EXPECT_EQ(freezeRun.filesArchived, c.archived);
    EXPECT_EQ(freezeRun.filesNotArchived, c.notArchived);
    EXPECT_EQ(freezeRun.archivesMade, 1u);
  }
  // One entry after both cases: only the second has a file in the archive, a.txt, that the folder
  // no longer lists.
  ASSERT_EQ(staleArchives.numberOfEntries(), 1);
  EXPECT_EQ(std::string(staleArchives.getEntry(0, __LINE__)), archive);
}

TEST_F(FreezeDirs, NoReadableArchiveMeansNothingWasArchived) {
  std::string archive = targetFolder("docs") + "\\01-arc-part.zip";
  out.track(archive);
  // No archive at all, and one whose first record is no local header.
  for (const char *result : {"", "prefixed.zip"}) {
    SCOPED_TRACE(result);
    // The case without an archive has to come first. restart() does not delete files in the
    // target, so an archive from the other case would still be found.
    restart();
    zipResult = *result ? fixture(result) : "";
    fill(folderFiles, {{"docs\\a.txt", 6}, {"docs\\b.txt", 11}});
    CommandRecorder recorder(0, makeArchive);
    EXPECT_EQ(freezeZipDir("docs", 1, &folderFiles, &newest, &treeNewest), 0);
    EXPECT_EQ(kept(),
              "warning: there seem to be 2 files, but ZIP created no archive for dir:|"
              "warning: docs|");
    // Both listed files count as not archived, and with no usable archive there is no line in any
    // list.
    EXPECT_EQ(freezeRun.filesNotArchived, 2u);
    EXPECT_EQ(freezeRun.archivesMade, 0u);
    EXPECT_EQ(list(0) + list(1) + list(2), "");
  }
}

TEST_F(FreezeDirs, IncrementalRunSkipsAnArchiveThatIsNotOlder) {
  std::string archive = targetFolder("docs") + "\\01-arc-part.zip";
  out.track(archive);
  fill(folderFiles, {{"docs\\a.txt", 6}, {"docs\\b.txt", 11}});
  {
    // This first run puts a real archive in place, whose file time the cases below are built
    // around.
    CommandRecorder recorder(0, makeArchive);
    ASSERT_EQ(freezeZipDir("docs", 1, &folderFiles, &newest, &treeNewest), 0);
  }
  freezeRun.incremental = true;
  // The stage text is part of the printed status, so output has to be on for the check below.
  toolSettings.quiet = 0;
  toolSettings.verbose = 1;
  int64_t archiveTime = getFileTime(archive.c_str());
  ASSERT_NE(archiveTime, 0);
  // With equal times the archive is current and no command runs. One unit newer and the command
  // runs once.
  const struct { int64_t newest; size_t runs; const char *stage; } cases[] = {
      {archiveTime, 0, " -==- "}, {archiveTime + 1, 1, " done "}};
  for (const auto &c : cases) {
    restart();
    fill(folderFiles, {{"docs\\a.txt", 6}, {"docs\\b.txt", 11}});
    newest = c.newest;
    CommandRecorder recorder(0, makeArchive);
    testing::internal::CaptureStdout();
    EXPECT_EQ(freezeZipDir("docs", 1, &folderFiles, &newest, &treeNewest), 0);
    std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(recorder.lines().size(), c.runs);
    EXPECT_NE(shown.find(c.stage), std::string::npos) << shown;
    // The lists are written either way.
    EXPECT_EQ(list(1), "05-arc-tools\\unzip \"docs\\01-arc-part.zip\"\n");
    // Only the name is checked, as the time in front of it differs between the cases.
    EXPECT_NE(list(2).find(" docs\\01-arc-part.zip\n"), std::string::npos);
    // The files count as archived even when the command was skipped, so the totals cover the whole
    // folder.
    EXPECT_EQ(freezeRun.filesArchived, 2u);
  }
}

TEST_F(FreezeDirs, HiddenFilesAndTheTopFolder) {
  // The command names "target\.\01-arc-part.zip", which is the same file as this one, since "."
  // adds no folder.
  std::string archive = out.file("01-arc-part.zip");
  out.track(archive);
  toolSettings.withHidden = 1;
  zipResult = fixture("mixed.zip");
  // The listed names start with ".\" and one lies in a subfolder; all three have to be matched
  // with names in the archive.
  fill(folderFiles, {{".\\short.txt", 12}, {".\\long.txt", 14000}, {".\\sub\\inner.txt", 12}});
  CommandRecorder recorder(0, makeArchive);
  EXPECT_EQ(freezeZipDir(".", 0, &folderFiles, &newest, &treeNewest), 0);
  ASSERT_EQ(recorder.lines().size(), 1u);
  EXPECT_EQ(recorder.lines()[0], zipLine(".", "-S "));
  EXPECT_EQ(list(0), md5Text(fixture("mixed.zip")) + " *.\\01-arc-part.zip\n");
  // The archive written as "target.\" is read back as the target's own.
  EXPECT_EQ(freezeRun.filesArchived, 3u);
}

// The command interpreter expands %PATH% even inside quotes, and a quote in a name would end the
// quoted argument early. Such a folder is refused in both modes before a target folder is made,
// and its two files count as not archived.
TEST_F(FreezeDirs, UnsafeNamesNeverReachTheProgram) {
  for (int command : {1, 2})
    for (const char *folder : {"50%PATH%off", "say \"hi\""}) {
      SCOPED_TRACE(folder);
      // The mask is needed for command 1: without it a folder at depth 1 is passed over and there
      // would be no message to check.
      setMode(command, true);
      restart();
      fill(folderFiles, {{"x.txt", 1}, {"y.txt", 2}});
      CommandRecorder recorder;
      EXPECT_EQ(freezeDir(folder, 1, &folderFiles, &newest, &treeNewest), 0);
      EXPECT_TRUE(recorder.lines().empty());
      EXPECT_EQ(kept(), "error: cannot archive, unsafe name: " + std::string(folder) + "|");
      EXPECT_EQ(freezeRun.filesNotArchived, 2u);
      EXPECT_FALSE(testsupport::exists(out.file(folder)));
    }
}

TEST_F(FreezeDirs, EmptyFolderUncreatableTargetAndMissingMode) {
  CommandRecorder recorder;
  // The file list is still empty here, so no command runs and no target folder is made.
  EXPECT_EQ(freezeZipDir("docs", 1, &folderFiles, &newest, &treeNewest), 0);
  EXPECT_FALSE(testsupport::exists(out.file("docs")));
  fill(folderFiles, {{"docs\\a.txt", 6}});
  // The target now leads through a plain file, so the folder "docs" can't be created below it.
  // That gives 9, unlike a failed command, which gives 0.
  freezeRun.target = out.write("plain file", "x") + "\\";
  testsupport::MessageCapture messages;
  EXPECT_EQ(freezeZipDir("docs", 1, &folderFiles, &newest, &treeNewest), 9);
  EXPECT_TRUE(recorder.lines().empty());
  setMode(0, false);
  EXPECT_EQ(freezeDir("docs", 1, &folderFiles, &newest, &treeNewest), 9);
  EXPECT_TRUE(messages.has("no command supplied for directory")) << messages.joined();
}

// Runs the copy step through freezeDir, which picks it from the root's command. Hidden files add
// /H, and a copy of the whole tree adds /S.
TEST_F(FreezeDirs, CopyLineFollowsFolderMasksAndDepth) {
  const struct {
    bool folderMask;
    bool hidden;
    const char *folder;
    int depth;
    const char *line;  // null: nothing is copied
    const char *timeLine;
  } cases[] = {
      {true, false, "docs", 1, "\"C:\\copy tools\\xcopy.exe\" \"docs\" \"@docs\" /I /R /K /Y /D",
       "000000000000042 docs\n"},
      {true, true, "docs", 1, "\"C:\\copy tools\\xcopy.exe\" \"docs\" \"@docs\" /H /I /R /K /Y /D",
       "000000000000042 docs\n"},
      // Without folder masks the top folder is copied as a tree, under the tree's newest time.
      {false, false, ".", 0, "\"C:\\copy tools\\xcopy.exe\" \".\" \"@.\" /I /R /K /Y /D /S",
       "000000000000077 .\n"},
      {false, false, "docs", 1, nullptr, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.folder);
    setMode(1, c.folderMask);
    restart();
    toolSettings.withHidden = c.hidden;
    fill(folderFiles, {{"docs\\a.txt", 6}});
    CommandRecorder recorder;
    EXPECT_EQ(freezeDir(c.folder, c.depth, &folderFiles, &newest, &treeNewest), 0);
    if (c.line) {
      std::string line = c.line;
      // The target's path is known only at run time, so the table holds "@" in its place: "@docs"
      // becomes the target followed by docs.
      line.replace(line.find('@'), 1, freezeRun.target);
      ASSERT_EQ(recorder.lines().size(), 1u);
      EXPECT_EQ(recorder.lines()[0], line);
    } else {
      EXPECT_TRUE(recorder.lines().empty());
    }
    // A folder that is not copied gets no time line either.
    EXPECT_EQ(list(2), c.timeLine);
  }
}

TEST_F(FreezeDirs, CopiedFilesAreCheckedByExistenceAndSize) {
  setMode(1, true);
  std::string folder = targetFolder("docs");
  // The recorder copies nothing, so these files play the copy's result: a.txt has its 6 bytes,
  // b.txt has 5 instead of 11, and c.txt is absent.
  out.write("docs\\a.txt", "alpha\n");
  out.write("docs\\b.txt", "bravo");
  fill(folderFiles, {{"docs\\a.txt", 6}, {".\\docs\\b.txt", 11}, {"docs\\c.txt", 3}});
  // Code 1 is reported, but the files are checked all the same, giving one passed and two failed.
  CommandRecorder recorder(1);
  EXPECT_EQ(freezeCopyDir("docs", 1, &folderFiles, &newest, &treeNewest), 0);
  ASSERT_EQ(recorder.lines().size(), 1u);
  EXPECT_EQ(kept(), "error: failed to fully execute command:\n   " + recorder.lines()[0] + "|" +
                        "error: size mismatch after copy: " + folder + "\\b.txt|" +
                        "error: archive not found after copy: " + folder + "\\c.txt|");
  EXPECT_EQ(freezeRun.copyChecksPassed, 1u);
  EXPECT_EQ(freezeRun.copyChecksFailed, 2u);
}

TEST_F(FreezeDirs, IncrementalCopyComparesTheRecordedTime) {
  setMode(1, true);
  freezeRun.incremental = true;
  // The first line starts with "docs" too, but belongs to the archive. Taking its 50 for the
  // folder would make the run with 43 look current.
  freezePreviousDirTimes = "000000000000050 docs\\01-arc-part.zip\r\n000000000000042 docs\r\n";
  fill(folderFiles, {{"docs\\a.txt", 6}});
  for (int64_t time : {42, 43}) {
    restart();
    newest = time;
    CommandRecorder recorder;
    EXPECT_EQ(freezeCopyDir("docs", 1, &folderFiles, &newest, &treeNewest), 0);
    // Time 42 equals the recorded one and nothing is copied; 43 differs and the copy runs. The new
    // time line is written in both cases.
    EXPECT_EQ(recorder.lines().size(), time == 42 ? 0u : 1u);
    EXPECT_EQ(list(2), "0000000000000" + std::to_string(time) + " docs\n");
  }
}

// The walk hands every folder with its files to the freeze step; the names it lists must be
// the names the archive holds.
class FreezeWalk : public fstest::FileSetTest {};

// Takes the whole path from parsing "-dir . -zip" to the archive check. The written files have 6
// and 11 bytes, as in docs.zip, and the top folder holds no files of its own, so one command is
// expected.
TEST_F(FreezeWalk, EveryFolderIsArchivedAndFoundInItsArchive) {
  TempFolder source("freeze walk"), out("freeze walk out");
  source.write("docs\\a.txt", "alpha\n");
  source.write("docs\\b.txt", "bravo text\n");
  source.enter();
  out.trackFolder(out.file("docs"));
  out.track(out.file("docs\\01-arc-part.zip"));
  freezeRun = FreezeRun();
  freezeRun.target = out.path() + "\\";
  freezeRun.zipProgram = "zip.exe";
  freezeKeptMessages.reset();
  zipResult = fixture("docs.zip");
  ASSERT_EQ(parse("-dir . -zip"), 0);
  toolSettings.quiet = 1;
  CommandRecorder recorder(0, makeArchive);
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  EXPECT_EQ(walkAllTrees(10, &files, &folders, &bytes), 0);
  ASSERT_EQ(recorder.lines().size(), 1u);
  // The folder has to appear as "docs" and not ".\docs", because the archive's names are compared
  // with the walk's.
  EXPECT_NE(recorder.lines()[0].find(" \"docs\"\\* "), std::string::npos) << recorder.lines()[0];
  EXPECT_EQ(kept(), "");
  EXPECT_EQ(freezeRun.filesArchived, 2u);
  EXPECT_EQ(freezeRun.archivesMade, 1u);
  // This fixture has no cleanup for freezeRun, so the test resets it for those that follow.
  freezeRun = FreezeRun();
}

#ifdef BVIEW_STUB_DIR
// The real command interpreter runs the stub zip.exe: the quoted target (blank and '&') and
// the quoted log redirection must arrive whole.
TEST_F(FreezeDirs, StubZipThroughTheCommandInterpreter) {
  std::string archive = targetFolder("docs") + "\\01-arc-part.zip";
  out.track(archive);
  out.track(out.file("09-freeze-log.txt"));
  std::string log = lists.file("zip args.txt");
  lists.track(log);
  freezeRun.zipProgram = std::string(BVIEW_STUB_DIR) + "\\zip.exe";
  EnvScope copy("ZIP_STUB_COPY", fixture("docs.zip").c_str());
  EnvScope logScope("ZIP_STUB_LOG", log.c_str());
  const struct { const char *rc; const char *kept; } cases[] = {
      {"12", ""}, {"7", "error: RC 7 while running command:\n   \""}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.rc);
    restart();
    // Set for one pass of the loop, so each run of the stub sees its own return code.
    EnvScope rc("ZIP_STUB_RC", c.rc);
    fill(folderFiles, {{"docs\\a.txt", 6}, {"docs\\b.txt", 11}});
    EXPECT_EQ(freezeZipDir("docs", 1, &folderFiles, &newest, &treeNewest), 0);
    EXPECT_EQ(kept().substr(0, strlen(c.kept)), c.kept);
    EXPECT_EQ(freezeRun.filesArchived, *c.kept ? 0u : 2u);
  }
  // The interpreter removes the quotes, so "docs"\* arrives as docs\* and the target with its
  // blank and '&' as one argument.
  std::string args = "-u\n-D\n" + archive + "\ndocs\\*\n";
  // Both runs add to the same log, so the four arguments appear twice.
  EXPECT_EQ(testsupport::readWhole(log), args + args);
  EXPECT_EQ(testsupport::readWhole(out.file("09-freeze-log.txt")),
            "zip stub: 4 arguments\r\nzip stub: 4 arguments\r\n");
}
#endif

#ifdef _WIN32
// Copy mode with the system's own xcopy.
TEST_F(FreezeDirs, WineXcopyCopiesAndTheCopyIsChecked) {
  setMode(1, true);
  const char *xcopy = findFileInPath("xcopy.exe", 0);
  // Has to stop the test here, as assigning a null pointer to copyProgram is undefined.
  ASSERT_NE(xcopy, nullptr);
  freezeRun.copyProgram = xcopy;
  source.write("docs\\a.txt", "alpha\n");
  source.write("docs\\b.txt", "bravo text\n");
  std::string folder = targetFolder("docs");
  out.track(folder + "\\a.txt");
  out.track(folder + "\\b.txt");
  // The second run lists b.txt with the size it had before it was changed.
  for (int64_t bSize : {11, 12}) {
    restart();
    fill(folderFiles, {{"docs\\a.txt", 6}, {"docs\\b.txt", bSize}});
    EXPECT_EQ(freezeCopyDir("docs", 1, &folderFiles, &newest, &treeNewest), 0);
    EXPECT_EQ(testsupport::readWhole(folder + "\\b.txt"), "bravo text\n");
    if (bSize == 11) {
      EXPECT_EQ(kept(), "");
      EXPECT_EQ(freezeRun.copyChecksPassed, 2u);
    } else {
      EXPECT_EQ(kept(), "error: size mismatch after copy: " + folder + "\\b.txt|");
      EXPECT_EQ(freezeRun.copyChecksFailed, 1u);
    }
  }
}
#endif

}  // namespace
