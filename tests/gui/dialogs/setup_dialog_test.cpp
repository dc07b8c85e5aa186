// The setup dialog made from its resource and run modeless through its own procedure: pages,
// what the controls store, the actions with their messages, and the first page's tester.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "gui/dialogs/setup_dialog.h"
#include "config/shell_installer.h"
#include "gui/frame/program_start.h"
#include "gui/frame/views_fixture.h"

using viewstest::hold;

namespace {

// The time, in milliseconds, that the dialog reads through tickHook. It stands still until a test
// adds to it, so an exact limit can be tried. It is not set back between tests: work with
// differences, not with the start value.
int64_t &fakeNow() {
  static int64_t now = 5000000;
  return now;
}
int64_t fakeTick() { return fakeNow(); }

// What a test changes in the settings table, put back afterwards.
struct SavedItem {
  int32_t value;
  uint32_t flags;
  // Caption and help text are kept as pointers and put back as pointers, whereas the value's
  // characters are copied, because the dialog writes into that buffer in place.
  const char *caption;
  const char *helpText;
  std::string text;
  // The raw bytes of a number list; empty for the other item types, which is how TearDown tells
  // the two apart.
  std::vector<char> list;
};

// Runs the dialog modeless, so that a test can send it messages and look at the result between
// them. The settings, fonts, paths and hooks it touches are global, so SetUp records them and
// TearDown puts them back.
class SetupDialogTest : public viewstest::ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    addViews(1);
    tickHook = fakeTick;
    if (!settingsStore.item(SET_FILEMASK)->valueText) {
      ASSERT_EQ(settingsStore.allocate(), 0);
      ASSERT_EQ(settingsStore.init(), 0);
    }
    for (const SettingItem &it : SettingsTable) {
      SavedItem s{it.value, it.flags, it.caption, it.helpText, "", {}};
      // A number list is binary, four bytes for each entry, and may hold zero bytes. It is copied
      // by size, since a string copy would stop at the first zero.
      if (it.type == SettingType::NumberList && it.valueText)
        s.list.assign(it.valueText, it.valueText + it.capacity * 4);
      else if (it.valueText)
        s.text = it.valueText;
      // Entries are pushed in table order, and TearDown matches them to SettingsTable by index
      // alone.
      saved.push_back(s);
    }
    savedMainFont2 = useMainFont2;
    savedBookFont = bookmarkFontIndex;
    savedConfigPath = configFile.configPath;
    savedLinux = configFile.linuxMode;
    savedPage = setupLastPage;
    // Marks left from earlier work are dropped, so that isTouched() answers only for what the test
    // does.
    configFile.clearTouched();
  }
  void TearDown() override {
    // The dialog has to go first: it belongs to a view's window, which ViewsTest::TearDown takes
    // down, and it must not see the values change under it.
    closeDialog();
    for (size_t i = 0; i < saved.size(); ++i) {
      SettingItem &it = SettingsTable[i];
      it.value = saved[i].value;
      it.flags = saved[i].flags;
      it.caption = saved[i].caption;
      it.helpText = saved[i].helpText;
      if (!saved[i].list.empty())
        memcpy(it.valueText, saved[i].list.data(), saved[i].list.size());
      else if (it.valueText)
        snprintf(it.valueText, static_cast<size_t>(it.capacity) + 1, "%s", saved[i].text.c_str());
    }
    useMainFont2 = savedMainFont2;
    bookmarkFontIndex = savedBookFont;
    snprintf(configFile.configPath, sizeof configFile.configPath, "%s", savedConfigPath.c_str());
    configFile.linuxMode = savedLinux;
    setupLastPage = savedPage;
    configFile.clearTouched();
    tickHook = nullptr;
    ViewsTest::TearDown();
  }

  // The dialog for the first view, at the page, as the modal run would start it.
  HWND openDialog(int32_t page) {
    setupLastPage = page;
    setup = std::make_unique<SetupDialog>(view(0));
    // The create parameter is 0, so the procedure gets no object from it. The pointer is set
    // before CreateDialogParamA because that call sends WM_INITDIALOG before it returns.
    setupDialog = setup.get();
    dialog = CreateDialogParamA(appInstance, MAKEINTRESOURCEA(100), view(0)->windowHandle(),
                                setupDialogProc, 0);
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  void closeDialog() {
    // DestroyWindow calls the dialog procedure before it returns, so the object and the global
    // pointer are cleared only afterwards. A second call finds null and does no harm; tests that
    // open several dialogs in a loop rely on that, as TearDown closes once more.
    if (dialog) DestroyWindow(dialog);
    dialog = nullptr;
    setupDialog = nullptr;
    setup.reset();
  }
  void click(int32_t id) {
    // Sends what a button sends its parent: the id in the low word, the notification in the high
    // word and the control's handle. It returns when the command has been handled, so results can
    // be checked at once. It does not change a check mark; tick() does.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  void tick(int32_t id, bool on) {
    // CheckDlgButton sends no notification, so the command is sent separately, after the mark is
    // set, for the handler to find the new state.
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
    click(id);
  }
  // Setting the text sends the edit field's change notification, as typing does.
  void type(int32_t id, const char *text) { SetDlgItemTextA(dialog, id, text); }
  std::string textOf(int32_t id) {
    // The buffer starts as zeros, so an empty field and a missing control both give "". Longer
    // texts are cut at 4095 characters.
    char buffer[4096] = {};
    GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return buffer;
  }
  bool shown(int32_t id) {
    // The control's own style bit is read instead of IsWindowVisible, which would also answer no
    // whenever the dialog itself is not shown.
    return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
  }
  bool checked(int32_t id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

  std::unique_ptr<SetupDialog> setup;
  HWND dialog = nullptr;
  std::vector<SavedItem> saved;
  uint8_t savedMainFont2 = 0, savedLinux = 0;
  int32_t savedBookFont = 0, savedPage = 1;
  std::string savedConfigPath;
};

TEST_F(SetupDialogTest, TheResourceHoldsEveryControlOnce) {
  openDialog(1);
  char caption[80] = {};
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "Brelvin View Options Setup");
  int controls = 0;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    int32_t id = GetDlgCtrlID(c);
    const SettingItem *it = settingsStore.item(id, true);
    ASSERT_NE(it, nullptr) << id;
    // Every control but the information areas and the spare label explains itself.
    if (!(it->flags & SettingFlag::InfoArea) && id != 168) {
      EXPECT_TRUE(it->helpText && it->helpText[0]) << id;
    }
    ++controls;
  }
  // A control added to or removed from the resource changes this count.
  EXPECT_EQ(controls, 153);
  // In dialog units the rectangle is 63 - 10 = 53 wide. MapDialogRect turns that into pixels for
  // the dialog's font, so the comparison holds for whatever font size the system uses.
  RECT units = {10, 10, 63, 20};
  MapDialogRect(dialog, &units);
  RECT button;
  GetWindowRect(GetDlgItem(dialog, 101), &button);
  EXPECT_EQ(button.right - button.left, units.right - units.left);
}

TEST_F(SetupDialogTest, PageButtonsShowOnePagesControls) {
  openDialog(1);
  for (int32_t page = 1; page <= 5; ++page) {
    // The page buttons have the ids 101 to 105.
    click(100 + page);
    EXPECT_EQ(setupLastPage, page);
    for (const SettingItem &it : SettingsTable) {
      HWND control = GetDlgItem(dialog, it.id);
      if (!control) continue;
      // Items of page 0 belong to every page: with page 3 chosen, the controls of pages 0 and 3
      // are visible and the others hidden.
      EXPECT_EQ(shown(it.id), it.page == 0 || it.page == page) << "page " << page << " id " << it.id;
    }
  }
  // The information area of the page is the one the status goes to.
  click(102);
  EXPECT_EQ(setup->setStatus(0, "status %d", 7), 0);
  EXPECT_EQ(textOf(160), "status 7");
  EXPECT_EQ(textOf(134), "");
}

TEST_F(SetupDialogTest, ControlsStoreTheirSettingsAndMarkThemChanged) {
  settingsStore.setFlag(SET_USEFILEMASK, 0);
  settingsStore.setFlag(SET_LOADHIDDEN, 0);
  // Cleared again after the two setFlag calls, so that the marks checked below can come only from
  // the controls.
  configFile.clearTouched();
  openDialog(2);
  EXPECT_EQ(textOf(SET_FILEMASK), settingsStore.fileMask());
  tick(SET_USEFILEMASK, true);
  type(SET_FILEMASK, "*.log !old*");
  tick(SET_LOADHIDDEN, true);
  EXPECT_EQ(settingsStore.getFlag(SET_USEFILEMASK), 1);
  EXPECT_STREQ(settingsStore.fileMask(), "*.log !old*");
  EXPECT_EQ(settingsStore.getFlag(SET_LOADHIDDEN), 1);
  for (int32_t id : {SET_USEFILEMASK, SET_FILEMASK, SET_LOADHIDDEN})
    EXPECT_TRUE(configFile.isTouched(id)) << id;
  EXPECT_FALSE(configFile.isTouched(SET_DIRMASK));
  tick(SET_LOADHIDDEN, false);
  EXPECT_EQ(settingsStore.getFlag(SET_LOADHIDDEN), 0);
  // A command without an item is refused.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), 0);
  EXPECT_TRUE(viewtest::logHas("conf.wrong.id 1"));
}

TEST_F(SetupDialogTest, ASecondOpeningIsRefused) {
  openDialog(1);
  EXPECT_EQ(view(0)->openSetup(), 9);
  EXPECT_STREQ(view(0)->statusTextOf(), "Setup dialog is already open.");
  EXPECT_EQ(view(0)->openSetupWorkspace(), 9);
  // A second object, made while the first is registered, is refused by its own show() as well, and
  // the first stays the open one.
  SetupDialog other(view(0));
  EXPECT_EQ(other.show(view(0)), 9);
  EXPECT_TRUE(viewtest::logHas("Dialog already open, please close first"));
  EXPECT_TRUE(isSetupOpen());
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(setup->closed);
}

TEST_F(SetupDialogTest, HistoryStepsAreClampedToFifteen) {
  openDialog(5);
  type(SET_HISTORYMAXSTEPS, "7");
  EXPECT_STREQ(settingsStore.getString(SET_HISTORYMAXSTEPS), "7");
  EXPECT_EQ(textOf(283), "");
  // 20 is over the limit, so the change handler stores 15 and also writes it back into the field,
  // with a note in control 283. The 7 before it was in range and left the note empty.
  type(SET_HISTORYMAXSTEPS, "20");
  EXPECT_STREQ(settingsStore.getString(SET_HISTORYMAXSTEPS), "15");
  EXPECT_EQ(textOf(SET_HISTORYMAXSTEPS), "15");
  EXPECT_EQ(textOf(283), "up to 15 history steps are supported.");
  EXPECT_TRUE(configFile.isTouched(SET_HISTORYMAXSTEPS));
}

TEST_F(SetupDialogTest, OneClickSearchAndOneClickEditExcludeEachOther) {
  // Starting with edit on and search off, the first tick has to clear the opposite box and
  // setting; the second tick then checks the other direction.
  settingsStore.setFlag(SET_ONECLICKEDIT, 1);
  settingsStore.setFlag(SET_ONECLICKSEARCH, 0);
  openDialog(4);
  tick(SET_ONECLICKSEARCH, true);
  EXPECT_EQ(settingsStore.getFlag(SET_ONECLICKEDIT), 0);
  EXPECT_FALSE(checked(SET_ONECLICKEDIT));
  tick(SET_ONECLICKEDIT, true);
  EXPECT_EQ(settingsStore.getFlag(SET_ONECLICKSEARCH), 0);
  EXPECT_FALSE(checked(SET_ONECLICKSEARCH));
  EXPECT_TRUE(checked(SET_ONECLICKEDIT));
}

TEST_F(SetupDialogTest, SpacingButtonsStayInRangeAndChooseTheirFont) {
  // start is the spacing before the click and after the one expected; mainFont2 and bookIndex are
  // the font choice expected. -30 and 100 are the ends of the range and stay as they are, while 4
  // goes down to 3 and -1 goes up to 0.
  struct Case {
    int32_t button, list, spacingItem, start, after;
    uint8_t mainFont2;
    int32_t bookIndex;
  } const cases[] = {
      {185, SET_MAINFONT2_LIST, SET_MAINFONT2_SPACING, -30, -30, 1, 0},
      {176, SET_MAINFONT_LIST, SET_MAINFONT_SPACING, 4, 3, 0, 0},
      {204, SET_BOOKFONT2_LIST, SET_BOOKFONT2_SPACING, 100, 100, 0, 2},
      {195, SET_BOOKFONT_LIST, SET_BOOKFONT_SPACING, -1, 0, 0, 0},
  };
  openDialog(3);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.button);
    // Both font choices start at the opposite of what is expected, so the click itself has to
    // switch to the font whose spacing it changes.
    useMainFont2 = c.mainFont2 ? 0 : 1;
    bookmarkFontIndex = c.bookIndex ? 0 : 2;
    // The spacing is held twice, as entry 3 of the font's list and as an item of its own. Both
    // start equal and must still be equal after the click.
    settingsStore.setListItem(c.list, 3, c.start);
    settingsStore.setFlag(c.spacingItem, c.start);
    click(c.button);
    EXPECT_EQ(settingsStore.getListItem(c.list, 3), c.after);
    EXPECT_EQ(settingsStore.getFlag(c.spacingItem), c.after);
    EXPECT_EQ(textOf(c.spacingItem), std::to_string(c.after));
    if (c.button == 185 || c.button == 176) {
      EXPECT_EQ(useMainFont2, c.mainFont2);
      EXPECT_EQ(checked(SET_USEMAINFONT2), c.mainFont2 == 1);
      EXPECT_EQ(checked(SET_MAINFONT1_ON), c.mainFont2 == 0);
    } else {
      // Only the bit of value 2 tells which bookmark font is used, so the other bits are left out
      // of the comparison.
      EXPECT_EQ(bookmarkFontIndex & 2, c.bookIndex);
      EXPECT_EQ(checked(SET_USEBOOKFONT2), c.bookIndex != 0);
    }
  }
  EXPECT_TRUE(configFile.isTouched(SET_MAINFONT2));
}

TEST_F(SetupDialogTest, ConfigButtonReadsCreateWithoutAFile) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  std::string existing = std::string(temp) + "bview-setup-test.txt";
  FILE *f = fopen(existing.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("// test\n", f);
  fclose(f);
  struct Case {
    std::string path;
    const char *button, *label;
    int32_t pending;
  } const cases[] = {
      {existing, "edit", "current path:", 1},
      {std::string(temp) + "no-such-folder\\bview-config.txt", "create", "suggested path:", 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.button);
    // The path is set before the dialog opens, because the field, the label and the button's
    // caption are checked right after opening.
    snprintf(configFile.configPath, sizeof configFile.configPath, "%s", c.path.c_str());
    openDialog(1);
    EXPECT_EQ(textOf(108), c.path);
    EXPECT_EQ(textOf(109), c.button);
    EXPECT_EQ(textOf(107), c.label);
    click(109);
    // The click only records the action and marks the dialog closed. Nothing is started here, as
    // the action follows the modal run, which this test does not use.
    EXPECT_EQ(setup->pendingAction, c.pending);
    EXPECT_TRUE(setup->closed);
    if (c.pending == 2) {
      EXPECT_EQ(setup->pathBuffer, c.path);
    }
    closeDialog();
  }
  // With SHIFT the documents folder is suggested instead.
  snprintf(configFile.configPath, sizeof configFile.configPath, "%s", cases[1].path.c_str());
  openDialog(1);
  // The key is held only around the click, so that it cannot affect any later step.
  hold({VK_SHIFT});
  click(109);
  hold({});
  char docs[MAX_PATH];
  ASSERT_EQ(shellInstaller.specialFolderPath(5, docs, sizeof docs), 0);
  // rfind with position 0 gives 0 only if the path begins with the documents folder; the file name
  // after it is left open.
  EXPECT_EQ(std::string(setup->pathBuffer).rfind(docs, 0), 0u) << setup->pathBuffer;
  EXPECT_EQ(setup->pendingAction, 2);
  remove(existing.c_str());
}

TEST_F(SetupDialogTest, FirstPageListsThePathAndTestsTheMouse) {
  // Copied into a string at once, since the pointer from getenv may no longer be good after
  // _putenv.
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  _putenv("PATH=C:\\tools;D:\\bin x;E:\\");
  struct Case {
    uint8_t wine;
    const char *text;
  } const cases[] = {
      {0, "the PATH contains:\nC:\\tools D:\\bin x E:\\"},
      {1, "the WINE PATH (not Linux shell path) contains:\nC:\\tools D:\\bin x E:\\"},
  };
  for (const Case &c : cases) {
    // Set before opening: the first page writes its PATH text, and enables or disables control
    // 132, as it opens.
    configFile.linuxMode = c.wine;
    openDialog(1);
    EXPECT_EQ(textOf(134), c.text);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, 132)) != 0, c.wine == 0);
    closeDialog();
  }
  // If there was no PATH, this sets an empty value, which _putenv takes as removing the variable,
  // so that state comes back too.
  _putenv(("PATH=" + oldPath).c_str());
  configFile.linuxMode = 0;

  openDialog(1);
  struct Mouse {
    UINT msg;
    WPARAM wp;
    // The keypad digit held during the message, or -1 for none.
    int numpad;
    const char *text;
  } const mice[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON, -1, "Left mouse button pressed."},
      {WM_LBUTTONDOWN, MK_LBUTTON, 3, "Numeric Keypad 3 and left mouse button pressed."},
      {WM_LBUTTONUP, 0, -1, "Left mouse button released."},
      {WM_RBUTTONUP, 0, -1, "Right mouse button released."},
      {WM_MBUTTONDOWN, MK_MBUTTON, -1, "Middle mouse button pressed."},
      {WM_XBUTTONDOWN, MAKEWPARAM(0, 2), -1, "Extra button no. 2 pressed"},
      {WM_XBUTTONUP, MAKEWPARAM(0, 1), -1, "Extra button no. 1 released"},
      {WM_TIMER, 15, 7, "Numeric Keypad 7 detected."},
  };
  for (const Mouse &m : mice) {
    if (m.numpad >= 0)
      hold({VK_NUMPAD0 + m.numpad});
    else
      hold({});
    // Extra buttons are numbered in the high word of wParam, so MAKEWPARAM(0, 2) reads as button
    // 2. The timer row has no mouse message at all: keypad 7 is found by the timer alone.
    SendMessageA(dialog, m.msg, m.wp, MAKELPARAM(30, 30));
    EXPECT_EQ(textOf(134), m.text);
  }
  hold({});
  bool armed = false;
  // The keypad check depends on timer 15, so the dialog must have started it itself, every 200
  // milliseconds.
  for (const viewtest::TimerCall &t : viewtest::timerCalls())
    if (t.window == dialog && t.id == 15 && t.period == 200) armed = true;
  EXPECT_TRUE(armed);
}

TEST_F(SetupDialogTest, AutoReloadMaskCountFollowsTheTyping) {
  openDialog(2);
  // Opening the dialog may set timers too; after clearing, the last entry is the one set by
  // typing.
  viewtest::timerCalls().clear();
  type(SET_AUTORELOADMASK, "C:\\a");
  ASSERT_FALSE(viewtest::timerCalls().empty());
  // Taken as a copy, because a later timer call can make the list grow and leave a reference
  // dangling.
  const viewtest::TimerCall armed = viewtest::timerCalls().back();
  EXPECT_EQ(armed.window, dialog);
  EXPECT_EQ(armed.id, 17u);
  EXPECT_EQ(armed.period, 700);
  // Typing alone counts nothing; the number appears when the timer, sent by hand below, fires.
  EXPECT_EQ(textOf(160), "");
  SendMessageA(dialog, WM_TIMER, 17, 0);
  EXPECT_EQ(textOf(160), "1 files selected for autoreload checking.");
  // A period of -1 is not a running timer: after one count it must not fire again.
  EXPECT_EQ(viewtest::timerCalls().back().period, -1);
  type(SET_AUTORELOADMASK, "X:\\nothing");
  SendMessageA(dialog, WM_TIMER, 17, 0);
  EXPECT_EQ(textOf(160), "no files selected. type exact beginnings of paths of loaded files.");
  // The status stays for ten seconds, then a mouse move clears it.
  fakeNow() += 9999;
  SendMessageA(dialog, WM_MOUSEMOVE, 0, 0);
  EXPECT_NE(textOf(160), "");
  fakeNow() += 2;
  SendMessageA(dialog, WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(textOf(160), "");
}

TEST_F(SetupDialogTest, HelpTextOfTheControlUnderTheMouse) {
  openDialog(2);
  HWND control = GetDlgItem(dialog, SET_AUTORELOAD);
  // WM_SETCURSOR names the window under the mouse in wParam, which is how the dialog learns the
  // control; lParam holds the hit area and the mouse message behind it.
  SendMessageA(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  const char *help = settingsStore.item(SET_AUTORELOAD)->helpText;
  ASSERT_TRUE(help && help[0]);
  EXPECT_EQ(textOf(160), help);
  // Two seconds are enough for a help text to go, whereas a status message survives almost ten.
  fakeNow() += 2000;
  SendMessageA(dialog, WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(textOf(160), "");
  // A status message is not overwritten by help texts.
  setup->setStatus(0, "kept");
  SendMessageA(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(textOf(160), "kept");
}

// The modal run: a CBT hook acts on the dialog once it is up.
std::function<void(HWND)> &modalScript() {
  static std::function<void(HWND)> script;
  return script;
}
HHOOK &modalHook() {
  static HHOOK hook = nullptr;
  return hook;
}
LRESULT CALLBACK onModalActivate(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_ACTIVATE && modalScript()) {
    HWND window = reinterpret_cast<HWND>(wp);
    char caption[60] = {};
    GetWindowTextA(window, caption, sizeof caption);
    // Other windows of the thread can be activated while the hook is set, so the dialog is
    // recognised by its caption.
    if (strcmp(caption, "Brelvin View Options Setup") == 0) {
      // The script is moved out of the global before it runs, so a further activation cannot start
      // it again, and clearing the global does not destroy the function being run.
      std::function<void(HWND)> script = modalScript();
      modalScript() = nullptr;
      script(window);
    }
  }
  // The result is passed on as it is: for HCBT_ACTIVATE a nonzero value would keep the window from
  // being activated.
  return CallNextHookEx(modalHook(), code, wp, lp);
}

std::vector<std::string> &startedLines() {
  static std::vector<std::string> lines;
  return lines;
}
// Takes the place of starting a program: the command line is recorded and success reported, so no
// editor opens during the test.
bool recordStart(const char *, const char *line, int) {
  startedLines().push_back(line ? line : "");
  return true;
}

TEST_F(SetupDialogTest, OpensModallyAndRunsThePendingActionAfterwards) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  std::string existing = std::string(temp) + "bview-setup-modal.txt";
  FILE *f = fopen(existing.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  snprintf(configFile.configPath, sizeof configFile.configPath, "%s", existing.c_str());
  startedLines().clear();
  programStartHook = recordStart;
  // The hook is limited to this thread and must be set beforehand, because openSetupWorkspace()
  // does not return while the dialog is up.
  modalHook() = SetWindowsHookExA(WH_CBT, onModalActivate, nullptr, GetCurrentThreadId());
  bool ran = false, openWhileShown = false, workspaceShown = false;
  modalScript() = [&](HWND window) {
    ran = true;
    openWhileShown = isSetupOpen();
    // Control 160 is on page 2, so its being visible shows that the dialog opened at the workspace
    // page.
    workspaceShown = (GetWindowLongA(GetDlgItem(window, 160), GWL_STYLE) & WS_VISIBLE) != 0;
    // "edit" closes the dialog; the editor starts once the modal run is over.
    EXPECT_TRUE(startedLines().empty());
    // This click also ends the modal run; without it the test would wait here for a user.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(109, BN_CLICKED), 0);
  };
  EXPECT_EQ(view(0)->openSetupWorkspace(), 0);
  UnhookWindowsHookEx(modalHook());
  // The script holds references to this test's local variables and must not outlive them, even if
  // the dialog never came up.
  modalScript() = nullptr;
  programStartHook = nullptr;
  EXPECT_TRUE(ran);
  EXPECT_TRUE(openWhileShown);
  EXPECT_TRUE(workspaceShown);
  EXPECT_FALSE(isSetupOpen());
  ASSERT_EQ(startedLines().size(), 1u);
  EXPECT_EQ(startedLines()[0], "notepad \"" + existing + "\"");
  remove(existing.c_str());
}

// The registration boxes of the first page on scratch registry roots of the test prefix.
class SetupRegistryTest : public SetupDialogTest {
 protected:
  void SetUp() override {
    SetupDialogTest::SetUp();
    // The process id and the tick count keep test processes that run at the same time out of each
    // other's keys.
    base = "Software\\BrelvinViewTests\\setup" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(GetTickCount64());
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, base.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &classes, nullptr),
              ERROR_SUCCESS);
    // From here on the installer writes below the scratch key and not to the user's real file
    // classes.
    shellInstaller.classesRoot = classes;
  }
  void TearDown() override {
    // The installer lets go of the root before the handle is closed, and its last error is reset
    // so that a refused write does not carry over into the next test.
    shellInstaller.classesRoot = nullptr;
    shellInstaller.resetLastError();
    if (classes) RegCloseKey(classes);
    RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str());
    // The shared parent stays: another test process may be creating its own base below it.
    RegDeleteKeyA(HKEY_CURRENT_USER, base.c_str());
    SetupDialogTest::TearDown();
  }
  // Reads a key's default value and tells a missing key from a missing value. A value too long for
  // the buffer also reads as "<absent>".
  std::string value(const char *key) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(classes, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
    char buffer[600] = {};
    // One byte is held back, since a registry string may be stored without its ending zero.
    DWORD size = sizeof buffer - 1;
    LONG rc = RegQueryValueExA(k, nullptr, nullptr, nullptr, reinterpret_cast<BYTE *>(buffer), &size);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS ? buffer : "<absent>";
  }
  std::string base;
  HKEY classes = nullptr;
};

TEST_F(SetupRegistryTest, RegistrationBoxesWriteAndRestore) {
  openDialog(1);
  // The archive boxes depend on the explorer entry: disabled until it is registered, and disabled
  // again once it is removed.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, SET_REGISTER_ZIP)));
  tick(SET_REGISTER_EXPLORER, true);
  char exe[600];
  GetModuleFileNameA(nullptr, exe, sizeof exe);
  EXPECT_EQ(value("Folder\\shell\\BView\\command"), "\"" + std::string(exe) + "\" \"%L\"");
  EXPECT_TRUE(shellInstaller.isArchiveVerbRegistered());
  for (int32_t id = SET_REGISTER_ALL; id <= SET_REGISTER_XPI; ++id)
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;

  tick(SET_REGISTER_ALL, true);
  for (const char *ext : {".zip", ".jar", ".aar", ".tar", ".bz2", ".xpi"})
    EXPECT_EQ(value(ext), "BrelvinViewArchive") << ext;
  for (int32_t id = SET_REGISTER_ZIP; id <= SET_REGISTER_XPI; ++id) EXPECT_TRUE(checked(id)) << id;
  // Removing one extension clears the "all" box but leaves the other extensions registered. The
  // whole .zip key goes, not just its value.
  tick(SET_REGISTER_ZIP, false);
  EXPECT_FALSE(checked(SET_REGISTER_ALL));
  EXPECT_EQ(value(".zip"), "<no key>");
  EXPECT_EQ(value(".jar"), "BrelvinViewArchive");

  tick(SET_REGISTER_EXPLORER, false);
  EXPECT_EQ(value("Folder\\shell\\BView"), "<no key>");
  EXPECT_FALSE(shellInstaller.isArchiveVerbRegistered());
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, SET_REGISTER_ZIP)));
  EXPECT_EQ(textOf(134).find("admin"), std::string::npos);
}

TEST_F(SetupRegistryTest, RefusedWritesAskForAdminRights) {
  // A root whose key is gone takes no writes.
  HKEY gone = nullptr;
  std::string path = base + "\\gone";
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &gone, nullptr),
            ERROR_SUCCESS);
  // The handle stays open while its key is deleted, so each write through it fails, whatever
  // rights the test runs with.
  RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
  shellInstaller.classesRoot = gone;
  // Enabled by hand, because the explorer registration that would normally enable this box is
  // about to fail.
  settingsStore.enableItem(SET_REGISTER_ZIP);
  openDialog(1);
  tick(SET_REGISTER_EXPLORER, true);
  EXPECT_EQ(textOf(134), "ERROR: missing admin rights. Please rerun Brelvin View as Administrator "
                         "to allow such changes.");
  // Cleared so that the log line checked below comes from the second attempt.
  clearMessageRing();
  tick(SET_REGISTER_ZIP, true);
  EXPECT_EQ(textOf(134), "rerun BView as Admin to allow changes.");
  EXPECT_TRUE(viewtest::logHas("cannot write registry"));
  // The working root is put back before the dead handle is closed, so the installer never holds a
  // closed one.
  shellInstaller.classesRoot = classes;
  RegCloseKey(gone);
}

}  // namespace
