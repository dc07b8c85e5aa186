#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#ifdef _WIN32
#include <direct.h>
#else
#include <unistd.h>
#endif

#include "base/file_system.h"
#include "config/config_file.h"
#include "config/shell_installer.h"
#include "files/file_status.h"
#include "reader_test_support.h"
#include "text/program_info.h"

namespace {

using readertest::joinedLog;
using testsupport::setEnvironment;

#ifdef _WIN32
const char kSep = '\\';
#else
const char kSep = '/';
#endif

// Compares paths whatever separators they were built with.
std::string norm(std::string path) {
  for (char &c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string join(const std::string &folder, const std::string &name) {
  return folder + kSep + name;
}

std::string folderOf(const std::string &path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

void writeFile(const std::string &path) {
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fputs("config-version 1\n", f);
  fclose(f);
}

struct ShellFolders {
  static std::string &documents() {
    static std::string value;
    return value;
  }
  static std::string &programFiles() {
    static std::string value;
    return value;
  }
  static int answer(int folderId, char *buffer, int size) {
    const std::string &value = folderId == 5 ? documents() : folderId == 0x26 ? programFiles() : "";
    if (value.empty()) return 11;
    snprintf(buffer, static_cast<size_t>(size), "%s", value.c_str());
    return 0;
  }
};

class ConfigLocate : public readertest::ReaderTest {
 protected:
  void SetUp() override {
    readertest::ReaderTest::SetUp();
    const char *path = getenv("PATH");
    savedPath = path ? path : "";
    savedFolder = fsCurrentFolder();
    savedPortable = portableMode;
    specialFolderHook = ShellFolders::answer;
    ShellFolders::documents().clear();
    ShellFolders::programFiles().clear();
  }
  void TearDown() override {
    specialFolderHook = nullptr;
    portableMode = savedPortable;
    setEnvironment("PATH", savedPath.c_str());
    changeFolder(savedFolder);
    for (auto it = files.rbegin(); it != files.rend(); ++it) remove(it->c_str());
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) fsRemoveDir(it->c_str());
    readertest::ReaderTest::TearDown();
  }
  static void changeFolder(const std::string &folder) {
#ifdef _WIN32
    _chdir(folder.c_str());
#else
    if (chdir(folder.c_str()) != 0) ADD_FAILURE() << folder;
#endif
  }
  std::string makeFolder(const std::string &path) {
    EXPECT_EQ(fsMakeDir(path.c_str()), 0) << path;
    folders.push_back(path);
    return path;
  }
  std::string tempFolder(const char *name) { return makeFolder(testsupport::uniqueTempPath(name)); }
  std::string configIn(const std::string &folder) {
    std::string path = join(folder, "bview-config.txt");
    writeFile(path);
    files.push_back(path);
    return path;
  }
  // A new search, as at start-up without -conf.
  std::string search(bool *found, bool force = false) {
    configFile.configPath[0] = '\0';
    clearMessageRing();
    return norm(configFile.locate(force, found));
  }

  std::string savedPath, savedFolder;
  uint8_t savedPortable = 0;
  std::vector<std::string> files, folders;
};

TEST_F(ConfigLocate, SetPathIsKeptUnlessForced) {
  testsupport::TempFile config("bview-config.txt", "config-version 1\n");
  configFile.setPath(config.path());
  bool found = false;
  EXPECT_STREQ(configFile.locate(false, &found), config.path());
  EXPECT_TRUE(found);
  std::string missing = testsupport::uniqueTempPath("none.txt");
  configFile.setPath(missing.c_str());
  EXPECT_STREQ(configFile.locate(false, &found), missing.c_str());
  EXPECT_FALSE(found);
  // A forced search looks again.
  setEnvironment("PATH", tempFolder("empty").c_str());
  EXPECT_NE(norm(configFile.locate(true, &found)), norm(missing));
}

// One test for every step that looks beside the program: the steps share that folder.
TEST_F(ConfigLocate, SearchOrderAndSuggestions) {
  const char *exe = ownExecutablePath();
  ASSERT_NE(exe, nullptr);
  std::string exeFolder = folderOf(exe);
  std::string besideExe = norm(exeFolder + "\\bview-config.txt");
  ASSERT_FALSE(fileExists((exeFolder + kSep + "bview-config.txt").c_str(), false))
      << "a configuration beside the test program spoils this test";
  std::string empty = tempFolder("empty");
  std::string documents = tempFolder("docs");
  ShellFolders::documents() = documents;
  bool found = true;

  // A file only in the current folder (also named by "." and an empty entry of PATH) is not
  // taken.
  std::string current = tempFolder("cwd");
  configIn(current);
  changeFolder(current);
  setEnvironment("PATH", (std::string(".;;") + empty).c_str());
  EXPECT_EQ(search(&found), besideExe);
  EXPECT_FALSE(found);
  changeFolder(savedFolder);

  // A PATH folder's file is taken.
  std::string onPath = tempFolder("onpath");
  std::string pathHit = configIn(onPath);
  setEnvironment("PATH", (empty + ";" + onPath).c_str());
  traceMode = 1;
  EXPECT_EQ(search(&found), norm(pathHit));
  EXPECT_TRUE(found);
  EXPECT_NE(joinedLog().find("config: using folder from PATH"), std::string::npos);
  traceMode = 0;

  // Not when it lies below the program files folder (compared ignoring case).
  std::string upper = onPath;
  for (char &c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  ShellFolders::programFiles() = upper;
  EXPECT_EQ(search(&found), besideExe);
  EXPECT_FALSE(found);

  // The documents folder: its BrelvinView folder first, then the folder itself.
  std::string inDocs = configIn(documents);
  EXPECT_EQ(search(&found), norm(inDocs));
  EXPECT_TRUE(found);
  std::string inBrelvin = configIn(makeFolder(join(documents, "BrelvinView")));
  EXPECT_EQ(search(&found), norm(inBrelvin));
  remove(inBrelvin.c_str());
  remove(inDocs.c_str());

  // Beside the program, before the documents folder.
  std::string exeConfig = configIn(exeFolder);
  configIn(documents);
  EXPECT_EQ(search(&found), besideExe);
  EXPECT_TRUE(found);

  // With the program below the program files folder, neither its folder nor a PATH hit below
  // that folder is taken; the documents folder is suggested.
  remove(join(documents, "bview-config.txt").c_str());
  ShellFolders::programFiles() = folderOf(exeFolder);
  setEnvironment("PATH", exeFolder.c_str());
  EXPECT_EQ(search(&found), norm(join(documents, "bview-config.txt")));
  EXPECT_FALSE(found);
  // Without a documents folder the bare name.
  ShellFolders::documents().clear();
  EXPECT_EQ(search(&found), "bview-config.txt");
  EXPECT_NE(joinedLog().find("get own docs failed (1)"), std::string::npos);
  remove(exeConfig.c_str());

  // A forced search suggests the documents folder even for a program outside Program Files.
  ShellFolders::documents() = documents;
  ShellFolders::programFiles().clear();
  setEnvironment("PATH", empty.c_str());
  EXPECT_EQ(search(&found, true), norm(join(documents, "bview-config.txt")));
  EXPECT_FALSE(found);

  // The portable edition creates its Data folder and looks nowhere else.
  std::string data = exeFolder + kSep + "Data";
  ASSERT_FALSE(isDir(data.c_str())) << "a Data folder beside the test program spoils this test";
  portableMode = 1;
  traceMode = 1;
  folders.push_back(data);
  EXPECT_EQ(search(&found), norm(data + "\\bview-config.txt"));
  EXPECT_FALSE(found);
  EXPECT_TRUE(isDir(data.c_str()));
  EXPECT_NE(joinedLog().find("[note] created config data dir:"), std::string::npos);
  EXPECT_NE(joinedLog().find("suggest config: "), std::string::npos);
  traceMode = 0;
}

}  // namespace
