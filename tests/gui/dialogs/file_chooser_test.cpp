// The view's open-file and save-file dialogs, driven from a hook as a user would: a name typed
// into the dialog and OK or Cancel pressed; and a bookmark set picked through the open dialog.
#include <windows.h>
#include <dlgs.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/marks/bookmarks.h"
#include "gui/reload/reload_test_support.h"
#include "support/temp_file.h"
#include "text/small_utils.h"

namespace {

std::string captionOf(HWND window) {
  char text[300] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The file name field: an edit of its own, or the edit inside the name combo box.
HWND fileNameField(HWND dialog) {
  HWND edit = GetDlgItem(dialog, edt1);
  if (edit && IsWindowVisible(edit)) return edit;
  if (HWND combo = GetDlgItem(dialog, cmb13)) {
    if (HWND inner = FindWindowExA(combo, nullptr, "Edit", nullptr)) return inner;
    return combo;
  }
  return edit;
}

std::string fieldText(HWND dialog) {
  HWND field = fileNameField(dialog);
  char text[600] = {};
  if (field) GetWindowTextA(field, text, sizeof text);
  return text;
}

void press(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// What one dialog on the way showed.
struct Seen {
  std::string caption, field;
  HWND owner = nullptr;
};

// One step per window as it comes up, in order: the file dialog, then its warning or question
// box, then the dialog again, and so on. A step types its name (when given) into the dialog and
// presses its button.
struct Step {
  const char *typed;
  int button;
};

BOOL CALLBACK keepEnabledDialog(HWND window, LPARAM out) {
  char name[20] = {};
  GetClassNameA(window, name, sizeof name);
  if (strcmp(name, "#32770") == 0 && IsWindowVisible(window) && IsWindowEnabled(window))
    *reinterpret_cast<HWND *>(out) = window;
  return TRUE;
}

// The dialog or box of this thread that takes input now: while a box is up, its dialog is disabled.
HWND dialogTakingInput() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), keepEnabledDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The system's dialog finishes setting up after it shows, and on a display shared with other
// programs it is not always activated; so it is driven from a timer of the test's thread (the
// dialog's modal loop runs it): each tick takes the next step once a window of the kind that step
// expects takes input. A dialog left open for long is cancelled, so that a fault fails the test
// instead of hanging it.
class FileChooserTest : public reloadtest::ReloadTest {
 protected:
  void SetUp() override {
    ReloadTest::SetUp();
    v = viewTable[0];
  }
  void TearDown() override {
    stop();
    // The bookmark set a test loaded stays in this process for the tests after it otherwise.
    clearBookmarkSlots();
    activeBookmarkSet = -1;
    currentBookmark = -1;
    bookmarksDirty = 0;
    ReloadTest::TearDown();
  }
  void script(const std::vector<Step> &steps) {
    stop();
    seen.clear();
    plan = steps;
    next = 0;
    gaveUp = false;
    lastStep = GetTickCount();
    driving = this;
    timer = SetTimer(nullptr, 0, 20, onTick);
  }
  void stop() {
    if (timer) KillTimer(nullptr, timer);
    timer = 0;
    driving = nullptr;
  }
  static void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
    if (driving) driving->tick();
  }
  void tick() {
    HWND target = dialogTakingInput();
    const bool ready = target != nullptr;
    const bool wantBox = next % 2 == 1;
    if (ready && next < plan.size() && (fileNameField(target) == nullptr) == wantBox) {
      const Step step = plan[next++];
      Seen s;
      s.caption = captionOf(target);
      s.field = fieldText(target);
      s.owner = GetWindow(target, GW_OWNER);
      seen.push_back(s);
      if (step.typed) SetWindowTextA(fileNameField(target), step.typed);
      press(target, step.button);
      lastStep = GetTickCount();
    } else if (ready && GetTickCount() - lastStep > 15000) {
      gaveUp = true;
      press(target, IDCANCEL);
      lastStep = GetTickCount();
    }
  }
  // The path the chooser gave against the one wanted (null: nothing chosen), after a run that
  // needed no rescue.
  void expectChosen(const char *chosen, const char *want) {
    EXPECT_FALSE(gaveUp);
    if (!want) {
      EXPECT_EQ(chosen, nullptr);
      return;
    }
    ASSERT_NE(chosen, nullptr);
    EXPECT_STRCASEEQ(chosen, want);
  }
  HWND viewTop() const { return GetAncestor(v->windowHandle(), GA_ROOT); }

  TextView *v = nullptr;
  std::vector<Step> plan;
  size_t next = 0;
  std::vector<Seen> seen;
  bool gaveUp = false;
  DWORD lastStep = 0;
  UINT_PTR timer = 0;
  static FileChooserTest *driving;
};
FileChooserTest *FileChooserTest::driving = nullptr;

std::string currentFolder() {
  char folder[MAX_PATH + 1] = {};
  GetCurrentDirectoryA(sizeof folder, folder);
  return folder;
}

TEST_F(FileChooserTest, OpenGivesTheTypedExistingFileOrNothing) {
  // A file of another folder than the current one.
  const std::string existing = paths[0];
  const std::string missing = testsupport::uniqueTempPath("missing.txt");
  const std::string before = currentFolder();
  struct Case {
    const char *name;
    std::vector<Step> steps;
    const char *want;  // null: nothing chosen
    size_t dialogs;
  } cases[] = {
      {"ok", {{existing.c_str(), IDOK}}, existing.c_str(), 1},
      // A name of no file is refused with a warning, and the dialog stays for another try.
      {"missing then cancel", {{missing.c_str(), IDOK}, {nullptr, IDOK}, {nullptr, IDCANCEL}},
       nullptr, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    script(c.steps);
    const char *chosen = v->askOpenFile("pick a test file");
    expectChosen(chosen, c.want);
    ASSERT_EQ(seen.size(), c.dialogs);
    EXPECT_EQ(seen[0].caption, "pick a test file");
    EXPECT_EQ(seen[0].owner, viewTop());
    EXPECT_EQ(seen[0].field, "");
    if (c.dialogs == 3) {
      EXPECT_EQ(seen[2].caption, "pick a test file");
    }
  }
  // Browsing elsewhere leaves the program's current folder where it was.
  EXPECT_EQ(currentFolder(), before);
}

TEST_F(FileChooserTest, SaveOffersTheNameAndAsksBeforeReplacing) {
  testsupport::TempFile existing("taken.txt", "x");
  const std::string fresh = testsupport::uniqueTempPath("fresh.txt");
  struct Case {
    const char *name;
    const char *typed;
    std::vector<int> buttons;  // the dialog's, then the replace question's, ...
    const char *want;
  } cases[] = {
      {"new name", fresh.c_str(), {IDOK}, fresh.c_str()},
      {"replace: yes", existing.path(), {IDOK, IDYES}, existing.path()},
      {"replace: no, then cancel", existing.path(), {IDOK, IDNO, IDCANCEL}, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Step> steps;
    for (size_t i = 0; i < c.buttons.size(); ++i)
      steps.push_back({i == 0 ? c.typed : nullptr, c.buttons[i]});
    script(steps);
    const char *chosen = v->askSaveFile("save a test file", "offered-name.txt");
    expectChosen(chosen, c.want);
    ASSERT_EQ(seen.size(), c.buttons.size());
    EXPECT_EQ(seen[0].caption, "save a test file");
    EXPECT_EQ(seen[0].field, "offered-name.txt");
    EXPECT_EQ(seen[0].owner, viewTop());
  }
  EXPECT_EQ(testsupport::readFileBytes(existing.path()), "x");
}

TEST_F(FileChooserTest, ADialogOfTheViewOwnsTheChooser) {
  // A visible, enabled window owned by the view stands for its setup dialog.
  HWND popup = CreateWindowExA(0, "STATIC", "owned", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50,
                               viewTop(), nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(popup, nullptr);
  SetActiveWindow(popup);
  script({{nullptr, IDCANCEL}});
  EXPECT_EQ(v->askOpenFile("owned chooser"), nullptr);
  EXPECT_FALSE(gaveUp);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].owner, popup);
  DestroyWindow(popup);
}

TEST_F(FileChooserTest, LoadingAnotherBookmarkSetOpensItsFirstSet) {
  const std::string base = testsupport::uniqueTempPath("marks");
  const std::string other = testsupport::uniqueTempPath("other");
  settingsStore.setBookmarksPath(other.c_str());
  clearBookmarkSlots();
  currentBookmark = -1;
  activeBookmarkSet = 1;
  bookmarksDirty = 0;
  const int32_t line = blockOf(2)->firstLine + 1 + 5;
  ASSERT_EQ(addBookmark(v, line, BOOKMARK_PLAIN), 0);
  ASSERT_EQ(v->saveBookmarkSet(1, 0), 0);
  const std::string otherSet = bookmarkSetFileName(other.c_str(), 1);

  settingsStore.setBookmarksPath(base.c_str());
  clearBookmarkSlots();
  activeBookmarkSet = 3;
  bookmarksDirty = 0;

  // Cancelled: nothing changes.
  script({{otherSet.c_str(), IDCANCEL}});
  EXPECT_EQ(v->loadBookmarkSet(), 1);
  EXPECT_EQ(std::string(settingsStore.bookmarksPath()), base);
  EXPECT_FALSE(bookmarkSlots[0].inUse);

  script({{otherSet.c_str(), IDOK}});
  EXPECT_EQ(v->loadBookmarkSet(), 0);
  EXPECT_FALSE(gaveUp);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, "select a .bvbm file");
  EXPECT_STRCASEEQ(settingsStore.bookmarksPath(), other.c_str());
  EXPECT_EQ(activeBookmarkSet, 1);
  ASSERT_TRUE(bookmarkSlots[0].inUse);
  EXPECT_EQ(bookmarkSlots[0].spotLine, line);
  EXPECT_EQ(trimmed(bookmarkSlots[0].lineText), "line 5 of c.txt");

  bookmarksDirty = 0;
  remove(otherSet.c_str());
}

}  // namespace
