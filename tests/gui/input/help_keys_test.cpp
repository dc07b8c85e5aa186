// The help's keyboard reference held against the program: every function key it lists does what
// the help says, and ESCAPE does what the help warns of. The program runs in-process on a small
// tree of files, as a start from the command line loads it.
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/message_box.h"
#include "config/command_line.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "files/files_test_support.h"
#include "support/help_source.h"
#include "support/temp_file.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/app_startup.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/view_test_support.h"

namespace {

enum Mods : int { NONE = 0, SHIFT = 1, CTRL = 2 };

int &heldMods() {
  static int mods = 0;
  return mods;
}
SHORT modifierState(int key) {
  const int m = heldMods();
  const bool down = (key == VK_SHIFT && (m & SHIFT)) || (key == VK_CONTROL && (m & CTRL));
  return down ? static_cast<SHORT>(0x8000) : 0;
}
int answerBox(const char *, const char *, unsigned) { return ANSWER_OK; }
uint64_t twoHundredMb() { return 200ull * 1000000; }

std::string lines(const std::string &name, const std::string &extra) {
  std::string text;
  for (int i = 1; i <= 20; ++i) text += "line " + std::to_string(i) + " of " + name + "\n";
  return text + extra;
}

class HelpKeys : public testing::Test {
 protected:
  void SetUp() override {
    messageBoxHook = answerBox;
    freeMemoryHook = twoHundredMb;
    keyStateHook = modifierState;
    heldMods() = 0;
    for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
      paths.push_back(tree.file(name, lines(name, "find me here\n")));
      filetest::TempTree::setWriteTime(paths.back(), 1500000000);
    }
    conf.reset(new testsupport::TempFile("bview-config.txt", "config-version 156\nlinux default\n"));
    line = std::string("-conf ") + conf->path() + " \"" + tree.root() + "\"";
    int exitCode = 0;
    ASSERT_TRUE(appInit(GetModuleHandleA(nullptr), line.c_str(), SW_SHOWNOACTIVATE, &exitCode));
    viewtest::drainMessages();
    ASSERT_EQ(viewCount, 1);
    view = viewTable[0];
    view->autoFilter = 0;
    ASSERT_EQ(mainText.fileCount(), 3);
  }
  void TearDown() override {
    heldMods() = 0;
    appShutdown();
    viewtest::drainMessages();
    keyStateHook = nullptr;
    messageBoxHook = nullptr;
    freeMemoryHook = nullptr;
  }
  void send(UINT msg, WPARAM key, int mods) {
    heldMods() = mods;
    SendMessageA(view->window, msg, key, 0);
    heldMods() = 0;
  }
  void key(WPARAM vk, int mods = NONE) { send(WM_KEYDOWN, vk, mods); }
  // ESCAPE acts when it is let go.
  bool escape(int mods = NONE) {
    send(WM_KEYDOWN, VK_ESCAPE, mods);
    send(WM_KEYUP, VK_ESCAPE, mods);
    return viewtest::drainMessages();
  }
  static TextBlock *blockNamed(const char *tail) {
    for (int32_t i = 0; i < mainText.blockCount(); ++i) {
      const char *name = mainText.blockAt(i)->fileName();
      if (name && strlen(name) >= strlen(tail) && !strcmp(name + strlen(name) - strlen(tail), tail))
        return mainText.blockAt(i);
    }
    return nullptr;
  }
  // The global line of "find me here" in the file.
  static int64_t hitOf(const char *tail) { return blockNamed(tail)->firstLine + 2 + 20; }
  static bool bodyHas(const char *tail, const char *text) {
    TextBlock *b = blockNamed(tail);
    for (int32_t i = 0; b && i < b->lineCount; ++i)
      if (strstr(b->line(i), text)) return true;
    return false;
  }
  // Rewrites a file with a time of its own, so that every rewrite counts as a change.
  void rewrite(int file, const std::string &bytes, int round = 0) {
    const char *names[] = {"a.txt", "b.txt", "c.txt"};
    tree.file(names[file], bytes);
    filetest::TempTree::setWriteTime(paths[file], 1600000000 + 100 * round);
  }

  filetest::TempTree tree;
  std::vector<std::string> paths;
  std::unique_ptr<testsupport::TempFile> conf;
  std::string line;
  TextView *view = nullptr;
};

// The keys of the help's keyboard reference, as its lines name them ("SHIFT + F2, CONTROL + F2").
std::vector<std::pair<std::string, std::string>> functionKeyLines() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string &l : testsupport::helpSection("Keyboard reference")) {
    if (l.size() < 3 || l[0] != ' ' || l[1] == ' ') continue;
    size_t gap = l.find("  ", 1);
    if (gap == std::string::npos) continue;
    std::string names = l.substr(1, gap - 1);
    bool functionKey = false;
    for (size_t i = 0; i + 1 < names.size(); ++i)
      functionKey = functionKey || (names[i] == 'F' && names[i + 1] >= '0' && names[i + 1] <= '9' &&
                                    (i == 0 || names[i - 1] == ' '));
    if (functionKey) out.push_back({names, l.substr(gap)});
  }
  return out;
}

TEST_F(HelpKeys, EveryFunctionKeyDoesWhatTheHelpSays) {
  struct Case {
    const char *names;   // as the help's line names the keys
    const char *says;    // a part of the help's description
    std::vector<std::pair<WPARAM, int>> keys;
    std::function<void()> prepare;
    std::function<void()> check;
  };
  uint8_t before = 0;
  int32_t beforeInt = 0;
  int round = 0;
  const Case cases[] = {
      {"F1", "maximize the view", {{VK_F1, NONE}}, [&] { before = view->maximised; },
       [&] { EXPECT_NE(view->maximised, before); }},
      {"SHIFT + F1", "maximize the master frame", {{VK_F1, SHIFT}},
       [&] { before = IsZoomed(masterFrame.frameWindow) ? 1 : 0; },
       [&] { EXPECT_NE(IsZoomed(masterFrame.frameWindow) ? 1 : 0, before); }},
      {"F2", "views side by side, or stacked", {{VK_F2, NONE}}, [&] { before = masterFrame.stacked; },
       [&] { EXPECT_NE(masterFrame.stacked, before); }},
      {"SHIFT + F2, CONTROL + F2", "cycle the placement of the hit line",
       {{VK_F2, SHIFT}, {VK_F2, CTRL}}, [&] { view->pos.focusMode = 0; },
       [&] { EXPECT_EQ(view->pos.focusMode, 1); }},
      {"F3", "next hit", {{VK_F3, NONE}}, [&] { view->setFindMask("find me", 1); },
       [&] { EXPECT_EQ(view->pos.resultLine, hitOf("a.txt")); }},
      {"SHIFT + F3", "previous hit", {{VK_F3, SHIFT}},
       [&] {
         view->setFindMask("find me", 1);
         view->nextHit();
         view->nextHit();
       },
       [&] { EXPECT_EQ(view->pos.resultLine, hitOf("a.txt")); }},
      {"CONTROL + F3", "previous hit", {{VK_F3, CTRL}},
       [&] {
         view->setFindMask("find me", 1);
         view->nextHit();
         view->nextHit();
       },
       [&] { EXPECT_EQ(view->pos.resultLine, hitOf("a.txt")); }},
      {"F4", "filtered view on or off", {{VK_F4, NONE}}, [&] { view->setFindMask("find me", 1); },
       [&] { EXPECT_EQ(view->viewMode(), VIEW_FILTERED); }},
      {"SHIFT + F4", "word sequence checking on or off", {{VK_F4, SHIFT}},
       [&] { before = view->search.searchseq; }, [&] { EXPECT_NE(view->search.searchseq, before); }},
      {"CONTROL + F4", "search operators on or off", {{VK_F4, CTRL}},
       [&] { before = view->search.allowops; }, [&] { EXPECT_NE(view->search.allowops, before); }},
      {"F5", "reload all changed files", {{VK_F5, NONE}},
       [&] { rewrite(1, "b was rewritten\n"); }, [&] { EXPECT_TRUE(bodyHas("b.txt", "b was rewritten")); }},
      {"CONTROL + F5, SHIFT + F5", "reload the file under the mouse", {{VK_F5, CTRL}, {VK_F5, SHIFT}},
       [&] {
         // Both files changed; only the one under the mouse is read again.
         ++round;
         rewrite(2, "c rewrite " + std::to_string(round) + "\n", round);
         rewrite(0, "a rewrite " + std::to_string(round) + "\n", round);
         view->setCurFile(blockNamed("c.txt")->fileName());
       },
       [&] {
         EXPECT_TRUE(bodyHas("c.txt", ("c rewrite " + std::to_string(round)).c_str()));
         EXPECT_FALSE(bodyHas("a.txt", ("a rewrite " + std::to_string(round)).c_str()));
       }},
      {"F6", "list of files on or off", {{VK_F6, NONE}}, nullptr,
       [&] { EXPECT_EQ(view->viewMode(), VIEW_FILE_LIST); }},
      {"F7", "case sensitive search on or off", {{VK_F7, NONE}},
       [&] { before = view->pos.caseSensitive; }, [&] { EXPECT_NE(view->pos.caseSensitive, before); }},
      {"CONTROL + F7", "syntax highlighting on or off", {{VK_F7, CTRL}},
       [&] { before = syntaxHighlighting; }, [&] { EXPECT_NE(syntaxHighlighting, before); }},
      {"F8", "clear the path mask and search the class", {{VK_F8, NONE}},
       [&] {
         view->setPathMask("b.txt", 1);
         view->setFindMask("Item", 1);
       },
       [&] {
         EXPECT_STREQ(view->pos.pathMask, "");
         EXPECT_STREQ(view->pos.findMask, "class* Item NOT public Item NOT ; NOT extends Item");
       }},
      {"F9", "figures in miles or kilometers", {{VK_F9, NONE}},
       [&] { beforeInt = settingsStore.getFlag(SET_SHOWMILES); },
       [&] { EXPECT_NE(settingsStore.getFlag(SET_SHOWMILES), beforeInt); }},
      {"F10, F11", "nothing", {{VK_F10, NONE}, {VK_F11, NONE}},
       [&] { view->setFindMask("find me", 1); },
       [&] {
         EXPECT_STREQ(view->pos.findMask, "find me");
         EXPECT_EQ(view->viewMode(), VIEW_NORMAL);
         EXPECT_EQ(view->maximised, 0);
       }},
      {"F12", "minimize or restore all views", {{VK_F12, NONE}},
       [&] { before = IsIconic(masterFrame.frameWindow) ? 1 : 0; },
       [&] { EXPECT_NE(IsIconic(masterFrame.frameWindow) ? 1 : 0, before); }},
  };

  // The help lists no function key that this table leaves out, and says of each what it checks.
  std::set<std::string> tested;
  for (const Case &c : cases) tested.insert(c.names);
  const auto listed = functionKeyLines();
  std::set<std::string> inHelp;
  for (const auto &l : listed) {
    inHelp.insert(l.first);
    EXPECT_EQ(tested.count(l.first), 1u) << "the help lists \"" << l.first << "\" without a check here";
  }
  for (const Case &c : cases) {
    SCOPED_TRACE(c.names);
    ASSERT_EQ(inHelp.count(c.names), 1u) << "not in the help's keyboard reference";
    std::string description;
    for (const auto &l : listed)
      if (l.first == c.names) description = l.second;
    EXPECT_NE(description.find(c.says), std::string::npos) << description;
    for (const auto &k : c.keys) {
      // Each key from the same state; the views put back between the keys.
      if (view->filterMode != VIEW_NORMAL) view->leaveFilter();
      if (view->maximised) view->toggleMaximize(1);
      view->pos.resultLine = 0;
      view->pos.topLine = 0;
      if (c.prepare) c.prepare();
      key(k.first, k.second);
      viewtest::drainMessages();
      c.check();
      if (IsIconic(masterFrame.frameWindow) || IsZoomed(masterFrame.frameWindow))
        ShowWindow(masterFrame.frameWindow, SW_RESTORE);
      view->setFindMask("", 1);
      view->setPathMask("", 1);
    }
  }
}

// What the help's first page and its closing section say: the help is the last file, the keys
// lead back to the files before it, and ESCAPE in the last view ends the program.
TEST_F(HelpKeys, TheWayOutOfTheHelpAndTheEscapeWarning) {
  ASSERT_EQ(view->openHelp(nullptr), 0);
  TextBlock *help = mainText.blockAt(mainText.blockCount() - 1);
  ASSERT_TRUE(help->isHelpText) << "the help is the last file";
  key(VK_PRIOR, CTRL);
  if (view->pos.topLine >= static_cast<uint32_t>(help->firstLine)) key(VK_PRIOR, CTRL);
  // The file's start a row or two below the top, as every jump to a file start shows it.
  const int64_t start = blockNamed("c.txt")->firstLine;
  EXPECT_LE(static_cast<int64_t>(view->pos.topLine), start) << "CONTROL+Page Up leads to the file before the help";
  EXPECT_GE(static_cast<int64_t>(view->pos.topLine), start - 3);
  ASSERT_EQ(view->openHelp(nullptr), 0);
  key(VK_HOME, CTRL | SHIFT);
  EXPECT_EQ(view->pos.topLine, 0u) << "CONTROL+SHIFT+Home leads to the first line";

  // An info box first: ESCAPE closes it and nothing else.
  ASSERT_EQ(view->openHelp(nullptr), 0);
  ASSERT_EQ(view->showHowTo(2010), 1);
  EXPECT_FALSE(escape());
  EXPECT_EQ(view->infoBoxText[0], 0);

  // Without esccloseapp ESCAPE only says what to press.
  settingsStore.setFlag(SET_ESCCLOSEAPP, 0);
  EXPECT_FALSE(escape());
  EXPECT_STREQ(view->statusTextOf(), "Press SHIFT+ESCAPE to close Brelvin View.");
  settingsStore.setFlag(SET_ESCCLOSEAPP, 1);
  EXPECT_TRUE(escape()) << "ESCAPE in the help, the last view, ends the program";
}

}  // namespace
