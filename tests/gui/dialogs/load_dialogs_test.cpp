// Loading from inside the program: the open and append choosers (answered by a stand-in), the
// address dialog, the clipboard loads, files dropped on a view and CONTROL+O, on the program
// started in-process on a tree of six files.
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/text_utils.h"
#include "gui/marks/clip_test_support.h"
#include "config/config_file.h"
#include "gui/input/keys_test_support.h"
#include "gui/marks/bookmarks.h"
#include "gui/marks/clipboard.h"
#include "gui/reload/reload_test_support.h"
#include "base/app_log.h"
#include "text/small_utils.h"
#include "text/text_block.h"
#include "gui/paint/buttons.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/modal_script.h"
#include "gui/frame/view_messages.h"

namespace {

using reloadtest::boxes;

struct Asked {
  bool folder;
  std::string title;
};
std::vector<Asked> &asked() {
  static std::vector<Asked> list;
  return list;
}
// What the stand-in chooser picks; empty: the user cancels.
std::string &answer() {
  static std::string text;
  return text;
}
bool standInChooser(bool folder, const char *title, char *path, int32_t size) {
  asked().push_back({folder, title ? title : ""});
  snprintf(path, static_cast<size_t>(size), "%s", answer().c_str());
  return !answer().empty();
}

// The names of the loaded files, without their folders.
std::vector<std::string> loadedNames() {
  std::vector<std::string> names;
  for (int32_t i = 0; i < mainText.blockCount(); ++i) {
    const char *name = mainText.blockAt(i)->fileName();
    if (!name) continue;
    const char *slash = strrchr(name, '\\');
    names.push_back(slash ? slash + 1 : name);
  }
  return names;
}

TextBlock *clipBlock() {
  for (int32_t i = 0; i < mainText.blockCount(); ++i)
    if (mainText.blockAt(i)->clipText) return mainText.blockAt(i);
  return nullptr;
}

class LoadsTest : public reloadtest::ReloadTest {
 protected:
  void SetUp() override {
    ReloadTest::SetUp();
    asked().clear();
    answer().clear();
    loadChooserHook = standInChooser;
    keyStateHook = keystest::modifierState;
    keystest::heldMods() = 0;
    modaltest::install();
    other.file("zebra.txt", "the zebra line\nanother line\n");
    other.file("yak.txt", "a yak line\n");
    v = viewTable[0];
  }
  void TearDown() override {
    modaltest::remove();
    loadChooserHook = nullptr;
    keyStateHook = nullptr;
    keystest::heldMods() = 0;
    ReloadTest::TearDown();
  }
  static std::vector<std::string> sixFiles() {
    return {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"};
  }
  filetest::TempTree other;
  TextView *v = nullptr;
};

TEST_F(LoadsTest, OpenReplacesTheTextWithTheChosenFolder) {
  v->pos.topLine = 40;
  snprintf(v->pos.findMask, sizeof v->pos.findMask, "zebra");
  answer() = other.root();
  EXPECT_EQ(v->openLoadDialog(0), 0);
  ASSERT_EQ(asked().size(), 1u);
  EXPECT_TRUE(asked()[0].folder);
  EXPECT_EQ(asked()[0].title, "Select a folder to open");
  std::vector<std::string> names = loadedNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"yak.txt", "zebra.txt"}));
  EXPECT_EQ(reloadBusy, 0);
  EXPECT_STREQ(settingsStore.workspacePath(), other.root().c_str());
  for (int32_t i = 0; i < viewCount; ++i) {
    EXPECT_EQ(viewTable[i]->store, &mainText);
    EXPECT_EQ(viewTable[i]->pos.topLine, 0u) << "view " << i;
  }
  EXPECT_TRUE(boxes().empty());
  // The search runs again over the new text.
  bool armed = false;
  for (const viewtest::TimerCall &c : viewtest::timerCalls())
    if (c.window == v->window && c.id == 1 && c.period >= 0) armed = true;
  EXPECT_TRUE(armed);
  v->runSearch(1);
  EXPECT_GE(v->pos.hitCount, 1u);
}

// The open bookmark set belongs to the text it was made on: a change is written before the text
// goes, and the set is opened again over the new text.
TEST_F(LoadsTest, OpenWritesTheChangedBookmarkSetFirst) {
  const std::string base = testsupport::uniqueTempPath("marks");
  settingsStore.setBookmarksPath(base.c_str());
  const std::string file = bookmarkSetFileName(base.c_str(), 1);
  activeBookmarkSet = 1;
  bookmarksHidden = 0;
  snprintf(v->pos.clipText, sizeof v->pos.clipText, "kept mark");
  ASSERT_EQ(addBookmark(v, blockOf(2)->firstLine + 4, BOOKMARK_PLAIN), 0);
  ASSERT_TRUE(bookmarksDirty);
  answer() = other.root();
  EXPECT_EQ(v->openLoadDialog(0), 0);
  EXPECT_NE(testsupport::readWhole(file).find("kept mark"), std::string::npos);
  EXPECT_EQ(activeBookmarkSet, 1);
  EXPECT_TRUE(bookmarkSlot(0)->inUse) << "the set is open again";
  EXPECT_STREQ(bookmarkSlot(0)->clipText, "kept mark");
  EXPECT_FALSE(bookmarksDirty);
  for (int32_t i = 0; i < kBookmarkSlots; ++i) *bookmarkSlot(i) = ViewPosition();
  activeBookmarkSet = -1;
  remove(file.c_str());
}

TEST_F(LoadsTest, AppendAddsTheChosenTextsAfterTheLoadedOnes) {
  const std::string workspace = settingsStore.workspacePath();
  const int32_t linesBefore = mainText.lineCount();
  TextBlock *first = blockOf(0);
  // A single file through the file chooser, then a folder.
  answer() = other.path("yak.txt");
  EXPECT_EQ(v->openLoadDialog(9), 0);
  ASSERT_EQ(asked().size(), 1u);
  EXPECT_FALSE(asked()[0].folder);
  EXPECT_EQ(asked()[0].title, "Select a file to append");
  std::vector<std::string> expected = sixFiles();
  expected.push_back("yak.txt");
  EXPECT_EQ(loadedNames(), expected);
  EXPECT_EQ(blockOf(0), first) << "the loaded blocks stay as they are";
  EXPECT_EQ(v->firstVisibleLine(), linesBefore) << "the view shows what came";
  answer() = other.root();
  EXPECT_EQ(v->openLoadDialog(1), 0);
  EXPECT_EQ(mainText.fileCount(), kFiles + 3);
  EXPECT_EQ(settingsStore.workspacePath(), workspace) << "appending keeps the workspace";
  EXPECT_EQ(mainText.blockForLine(mainText.lineCount() - 1, nullptr, nullptr, 0),
            mainText.blockAt(mainText.blockCount() - 1));
}

TEST_F(LoadsTest, CancelledOrFailedLoadsKeepTheText) {
  const std::string workspace = settingsStore.workspacePath();
  const int32_t lines = mainText.lineCount();
  // The chooser cancelled: nothing happens at all.
  for (int mode : {0, 1, 8, 9}) {
    EXPECT_EQ(v->openLoadDialog(mode), 1) << mode;
  }
  EXPECT_EQ(asked().size(), 4u);
  EXPECT_TRUE(boxes().empty());
  struct Case {
    const char *name;
    std::string path;
    const char *caption, *start;
  } cases[] = {
      {"missing folder", other.path("no such folder"), "error while loading",
       "nothing could be loaded from:\n"},
      {"missing file", other.path("no such file.txt"), "error while loading",
       "nothing could be loaded from:\n"},
      {"empty folder", other.dir("empty"), "info", "no text to view was found in:\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (int append : {0, 1}) {
      boxes().clear();
      EXPECT_EQ(v->loadNames(nullptr, c.path.c_str(), append), 9);
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_EQ(boxes()[0].caption, c.caption);
      EXPECT_EQ(boxes()[0].text.rfind(c.start, 0), 0u) << boxes()[0].text;
      EXPECT_NE(boxes()[0].text.find(c.path), std::string::npos);
      EXPECT_EQ(loadedNames(), sixFiles());
      EXPECT_EQ(mainText.lineCount(), lines);
      EXPECT_STREQ(settingsStore.workspacePath(), workspace.c_str());
    }
  }
  // A name relative to the current folder, as the folder chooser hands it over, is named whole.
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof previous, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(other.root().c_str()));
  boxes().clear();
  clearMessageRing();
  EXPECT_EQ(v->loadNames(nullptr, "no such folder", 0), 9);
  SetCurrentDirectoryA(previous);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "nothing could be loaded from:\n" + other.path("no such folder") +
                                 "\n\nno such file or folder.");
  EXPECT_TRUE(viewtest::logHas(("[error] no such file or folder: " + other.path("no such folder")).c_str()));
  EXPECT_EQ(loadedNames(), sixFiles());

  // Files cannot follow a text of another format (a snapshot with its own prefix, loaded whole);
  // they can be opened.
  mainText.clear();
  mainText.addText(":snapfile zmt,1.0.7,lprefix=:f:,memory\n\n:f:\nC:\\x.txt\nx\n\n");
  mainText.finish();
  for (int32_t i = 0; i < viewCount; ++i) viewTable[i]->attachStore(&mainText);
  boxes().clear();
  EXPECT_EQ(v->loadNames(nullptr, other.root().c_str(), 1), 9);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].caption, "error while loading");
  EXPECT_EQ(boxes()[0].text.rfind("the new texts cannot follow the loaded text", 0), 0u);
  EXPECT_EQ(loadedNames(), std::vector<std::string>{"x.txt"});
  EXPECT_STREQ(settingsStore.workspacePath(), workspace.c_str());
  EXPECT_EQ(v->loadNames(nullptr, other.root().c_str(), 0), 0);
  EXPECT_EQ(mainText.fileCount(), 2);
  // While a load runs no other starts.
  reloadBusy = 2;
  EXPECT_EQ(v->loadNames(nullptr, tree.root().c_str(), 0), 9);
  reloadBusy = 0;
  EXPECT_EQ(mainText.fileCount(), 2);
}

TEST_F(LoadsTest, TheAddressDialogTakesAnAbsoluteNameOrAnAddress) {
  struct Case {
    const char *name;
    int mode;
    std::string typed;
    int button;
    int result;
    const char *caption;  // the dialog's
    const char *box;      // a box that follows, if any
  } cases[] = {
      {"cancelled", 2, other.path("yak.txt"), 617, 1, "Open files or URLs by name", nullptr},
      {"relative name", 2, "yak.txt", 615, 9, "Open files or URLs by name", "cannot load"},
      {"appended", 3, "  \"" + other.path("yak.txt") + "\" ", 615, 0,
       "Append files or URLs by name", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    boxes().clear();
    std::string caption;
    modaltest::script() = [&](HWND dialog) {
      char text[100] = {};
      GetWindowTextA(dialog, text, sizeof text);
      caption = text;
      SetDlgItemTextA(dialog, 610, c.typed.c_str());
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
    };
    EXPECT_EQ(v->openLoadDialog(c.mode), c.result);
    EXPECT_EQ(caption, c.caption);
    if (c.box) {
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_EQ(boxes()[0].caption, c.box);
      EXPECT_EQ(boxes()[0].text.rfind("not an absolute file name or http:// address:\nyak.txt", 0), 0u);
    } else {
      EXPECT_TRUE(boxes().empty());
    }
  }
  std::vector<std::string> expected = sixFiles();
  expected.push_back("yak.txt");
  EXPECT_EQ(loadedNames(), expected);
}

// A drop hands the window a block of the names, as the shell makes it.
HGLOBAL dropBlock(const std::vector<std::string> &names) {
  size_t bytes = sizeof(DROPFILES) + 1;
  for (const std::string &n : names) bytes += n.size() + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto *drop = static_cast<DROPFILES *>(GlobalLock(block));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = FALSE;
  char *at = reinterpret_cast<char *>(drop) + sizeof(DROPFILES);
  for (const std::string &n : names) {
    memcpy(at, n.c_str(), n.size() + 1);
    at += n.size() + 1;
  }
  GlobalUnlock(block);
  return block;
}

TEST_F(LoadsTest, DroppedFoldersOpenAndAppendWithControl) {
  TextView *second = viewTable[1];
  keystest::heldMods() = keystest::CTRL;
  SendMessageA(second->window, WM_DROPFILES,
               reinterpret_cast<WPARAM>(dropBlock({other.path("yak.txt"), other.path("zebra.txt")})), 0);
  std::vector<std::string> expected = sixFiles();
  expected.push_back("yak.txt");
  expected.push_back("zebra.txt");
  EXPECT_EQ(loadedNames(), expected);
  keystest::heldMods() = 0;
  SendMessageA(second->window, WM_DROPFILES, reinterpret_cast<WPARAM>(dropBlock({other.root()})), 0);
  std::vector<std::string> names = loadedNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"yak.txt", "zebra.txt"}));
  // With appenddragdrop a drop always appends.
  settingsStore.setFlag(SET_APPENDDRAGDROP, 1);
  SendMessageA(v->window, WM_DROPFILES, reinterpret_cast<WPARAM>(dropBlock({tree.path("a.txt")})), 0);
  settingsStore.setFlag(SET_APPENDDRAGDROP, 0);
  EXPECT_EQ(mainText.fileCount(), 3);
  // A drop while loading loads nothing.
  reloadBusy = 2;
  SendMessageA(v->window, WM_DROPFILES, reinterpret_cast<WPARAM>(dropBlock({tree.root()})), 0);
  reloadBusy = 0;
  EXPECT_EQ(mainText.fileCount(), 3);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(LoadsTest, ControlOOpensTheOpenMenuOrElseTheFolderChooser) {
  keystest::heldMods() = keystest::CTRL;
  // Without a placed open button the menu cannot show: the open dialog comes.
  v->buttonRect(BTN_OPEN).left = -1;
  SendMessageA(v->window, WM_CHAR, 'O' - 'A' + 1, 0);
  ASSERT_EQ(asked().size(), 1u);
  EXPECT_TRUE(asked()[0].folder);
  EXPECT_FALSE(v->openMenu.open);
  // With it, the menu opens under it, and a second CONTROL+O closes it. (Every paint places
  // the button anew.)
  v->buttonRect(BTN_OPEN).set(100, 10, 20, 20);
  SendMessageA(v->window, WM_CHAR, 'O' - 'A' + 1, 0);
  EXPECT_TRUE(v->openMenu.open);
  v->buttonRect(BTN_OPEN).set(100, 10, 20, 20);
  SendMessageA(v->window, WM_CHAR, 'O' - 'A' + 1, 0);
  EXPECT_FALSE(v->openMenu.open);
  EXPECT_EQ(asked().size(), 1u);
  keystest::heldMods() = 0;
}

// The clipboard loads; they take turns with the other tests of the clipboard.
class ClipLoadTest : public LoadsTest {
 protected:
  void TearDown() override {
    configFile.clip = ClipSettings();
    LoadsTest::TearDown();
  }
  static std::vector<std::string> clipBody() {
    TextBlock *block = clipBlock();
    return block ? bodyOf(block) : std::vector<std::string>{"<none>"};
  }
};

TEST_F(ClipLoadTest, TheClipTextIsLoadedAppendedAndReset) {
  ClipSettings &clip = configFile.clip;
  cliptest::putOnClipboard("one\r\ntwo\r\n");
  EXPECT_EQ(v->loadClipboard(0), 0);
  TextBlock *block = clipBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block->fileName(), "// clip");
  EXPECT_EQ(clipBody(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(mainText.fileCount(), kFiles + 1) << "the files stay";
  EXPECT_GE(v->pos.topLine + 5, static_cast<uint32_t>(block->firstLine)) << "shown from its top";
  // Appending, with the separator line; the same text twice is taken once.
  clip.addSeparator = 1;
  copyBounded(clip.separatorLine, "-----", kClipTextSize);
  cliptest::putOnClipboard("three");
  EXPECT_EQ(v->loadClipboard(1), 0);
  EXPECT_EQ(v->loadClipboard(1), 1);
  EXPECT_EQ(clipBody(), (std::vector<std::string>{"one", "two", "-----", "three"}));
  clip.allowDuplicates = 1;
  EXPECT_EQ(v->loadClipboard(1), 0);
  EXPECT_EQ(clipBody(), (std::vector<std::string>{"one", "two", "-----", "three", "-----", "three"}));
  // Loading replaces the clip text; fewer lines than clipminlines are not taken.
  cliptest::putOnClipboard("four\r\nfive");
  clip.minLines = 3;
  EXPECT_EQ(v->loadClipboard(0), 1);
  clip.minLines = 1;
  EXPECT_EQ(v->loadClipboard(0), 0);
  EXPECT_EQ(clipBody(), (std::vector<std::string>{"four", "five"}));
  EXPECT_EQ(clipBlock(), block) << "still the one clip text";
  // Reset leaves an empty clip text; the files around it keep their lines.
  EXPECT_EQ(v->loadClipboard(2), 0);
  EXPECT_EQ(clipBody(), std::vector<std::string>{});
  EXPECT_EQ(trimmed(mainText.line(blockOf(5)->firstLine + 2)), "line 1 of f.txt");
  // Nothing on the clipboard: nothing changes.
  cliptest::emptyClipboard();
  EXPECT_EQ(v->loadClipboard(0), 1);
  EXPECT_EQ(clipBody(), std::vector<std::string>{});
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ClipLoadTest, TheClipboardListOpensOrAppendsTheNamesItHolds) {
  const std::string list = other.path("yak.txt") + "\r\n\r\n  \"" + other.path("zebra.txt") +
                           "\"\r\nTotal: 2 files\r\n";
  cliptest::putOnClipboard(list.c_str());
  clearMessageRing();
  EXPECT_EQ(v->loadClipboardList(1), 0);
  std::vector<std::string> expected = sixFiles();
  expected.push_back("yak.txt");
  expected.push_back("zebra.txt");
  EXPECT_EQ(loadedNames(), expected);
  EXPECT_TRUE(viewtest::logHas("[error] Total: 2 files"));
  // Open, through the open button with CONTROL held.
  v->buttonRect(BTN_OPEN).set(100, 10, 20, 20);
  keystest::heldMods() = keystest::CTRL;
  ctrlDown = 1;
  EXPECT_EQ(v->onButtonClick(105, 15, 0), 1);
  keystest::heldMods() = 0;
  ctrlDown = 0;
  EXPECT_EQ(loadedNames(), (std::vector<std::string>{"yak.txt", "zebra.txt"}));
  // A text that lists no name loads nothing and says why.
  cliptest::putOnClipboard("just some words\r\nand more\r\n");
  EXPECT_EQ(v->loadClipboardList(0), 9);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].caption, "cannot load from the clipboard");
  EXPECT_NE(boxes()[0].text.find("just some words"), std::string::npos);
  EXPECT_EQ(loadedNames(), (std::vector<std::string>{"yak.txt", "zebra.txt"}));
}

TEST(NameListTest, LinesAreAbsoluteNamesOrAddresses) {
  struct Case {
    const char *line;
    bool taken;
  } cases[] = {
      {"C:\\texts\\a.txt", true},    {"c:/texts", true},          {"\\\\server\\share\\x", true},
      {"http://host/page.html", true}, {"ftp://host/file", true}, {"a.txt", false},
      {"\\texts\\a.txt", false},     {"C:texts", false},          {"https://host/", false},
      {"file.txt C:\\x", false},
  };
  for (const Case &c : cases) EXPECT_EQ(isAbsoluteNameOrAddress(c.line), c.taken) << c.line;
  StringTable names;
  std::string bad;
  EXPECT_EQ(parseNameList("  \"C:\\a b\\c.txt\"  \r\n\r\nnope\nhttp://h/x\n", &names, &bad), 1);
  ASSERT_EQ(names.numberOfEntries(), 2);
  EXPECT_STREQ(names.getEntry(0, 0), "C:\\a b\\c.txt");
  EXPECT_STREQ(names.getEntry(1, 0), "http://h/x");
  EXPECT_EQ(bad, "nope\n");
}

// What a view says of its selection: the files and lines of its path line (-1 where the line
// shows none) and of its statistics.
struct ShownCounts {
  long lineFiles = -1;
  long long lineLines = -1;
  long statFiles = -1;
  long long statLines = -1;
};
ShownCounts shownCounts(TextView *t) {
  t->fillScreen();
  t->paint(t->window, t->textLeft, t->textTop);
  ShownCounts c;
  const std::string path = t->rowText[t->rows - 1];
  std::smatch m;
  if (std::regex_search(path, m, std::regex(" - ([0-9]+) files(?: selected)?\\.(?: ([0-9]+) lines)?"))) {
    c.lineFiles = std::stol(m[1].str());
    if (m[2].matched) c.lineLines = std::stoll(m[2].str());
  }
  char text[500];
  t->statisticsText(text, sizeof text);
  const std::string stats = text;
  if (std::regex_search(stats, m, std::regex("path selects ([0-9]+) files,\n([0-9]+) lines"))) {
    c.statFiles = std::stol(m[1].str());
    c.statLines = std::stoll(m[2].str());
  }
  return c;
}

// After every kind of load, with a selection counted over the text before: the path line and
// the statistics count the files and lines the store holds now; a list of files shows its files
// and stands inside its rows.
TEST_F(ClipLoadTest, CountsAndTheListOfFilesFollowEveryLoad) {
  // One view, as wide as the frame: the path line has room for its counts.
  ASSERT_EQ(masterFrame.closeView(1), 0);
  ASSERT_EQ(viewCount, 1);
  v = viewTable[0];
  v->autoFilter = 0;  // a path mask's search keeps the text in view
  std::string mask;
  auto expectTrue = [&](const char *step, bool list) {
    SCOPED_TRACE(step);
    int files = 0;
    long long lines = 0;
    std::vector<std::string> names;
    for (int32_t b = 1; b < mainText.blockCount(); ++b) {
      const char *name = mainText.blockAt(b)->fileName();
      if (!name || (!mask.empty() && !strstr(name, mask.c_str()))) continue;
      ++files;
      lines += mainText.blockAt(b)->bodyLineCount();
      names.push_back(name);
    }
    ShownCounts c = shownCounts(v);
    EXPECT_EQ(c.lineFiles, files) << v->rowText[v->rows - 1];
    EXPECT_EQ(c.lineLines, lines) << v->rowText[v->rows - 1];
    EXPECT_EQ(c.statFiles, files);
    EXPECT_EQ(c.statLines, lines);
    if (!list) return;
    ASSERT_EQ(v->viewMode(), VIEW_FILE_LIST);
    for (const std::string &name : names) {
      bool shown = false;
      for (int32_t r = 0; r < v->rows - 2 && !shown; ++r) shown = strstr(v->rowText[r], name.c_str());
      EXPECT_TRUE(shown) << name << " not in the list";
    }
    EXPECT_LE(static_cast<int64_t>(v->pos.topLine),
              std::max<int64_t>(0, v->filteredCount - (v->rows - 2)));
  };
  for (bool list : {false, true}) {
    SCOPED_TRACE(list ? "list of files" : "text");
    mask.clear();
    v->setPathMask("", 1);
    v->setFindMask("", 1);
    if (list) {
      v->toggleFileList();
      ASSERT_EQ(v->viewMode(), VIEW_FILE_LIST);
    } else {
      ASSERT_EQ(v->buildFileSelection(1), 0);
    }
    // With both masks empty no search runs after a load: what the lines count is the view's
    // own doing.
    answer() = other.root();
    ASSERT_EQ(v->openLoadDialog(0), 0);
    expectTrue("open", list);
    cliptest::putOnClipboard("one\r\ntwo\r\nthree\r\n");
    ASSERT_EQ(v->loadClipboard(0), 0);
    expectTrue("clipboard text", list);
    const std::string names = other.path("yak.txt") + "\r\n" + other.path("zebra.txt") + "\r\n";
    cliptest::putOnClipboard(names.c_str());
    ASSERT_EQ(v->loadClipboardList(0), 0);
    expectTrue("clipboard list", list);
    filetest::TempTree::setWriteTime(other.file("zebra.txt", reloadtest::numberedLines("zebra", 1, 40)),
                                     1700000000 + (list ? 1000 : 0));
    ASSERT_EQ(v->reloadChanged(1, nullptr, nullptr, 0, 0), 1);
    expectTrue("reload", list);
    answer() = tree.root();
    ASSERT_EQ(v->openLoadDialog(1), 0);
    expectTrue("append", list);
    // The mask selects a.txt and zebra.txt; its search runs.
    mask = "a.txt";
    v->setPathMask(mask.c_str(), 0);
    v->onTimer(1);
    expectTrue("path mask", list);
    if (list) v->toggleFileList();
  }
}

}  // namespace
