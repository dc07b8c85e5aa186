// The clipboard control dialog, driven through a CBT hook: what it shows, what each button
// stores and when.
#include <string>

#include "config/config_file.h"
#include "view/clip_test_support.h"
#include "view/modal_script.h"
#include "view/view_messages.h"

using cliptest::click;
using cliptest::ClipViewTest;
using cliptest::itemText;

namespace {

// Each test gets two views on one file. The tests write straight into the global configFile.clip,
// and the dialog stores there too, so TearDown puts back the copy taken in SetUp and clears the
// touched marks, the dialog owner and the busy flag; otherwise the next test would start from what
// this one left.
class ClipDialogTest : public ClipViewTest {
 protected:
  void SetUp() override {
    ClipViewTest::SetUp();
    saved = configFile.clip;
    configFile.clearTouched();
    modaltest::install();
    modaltest::caption() = "Brelvin View Clipboard Control";
    view = open({{"c:\\a\\one.txt", {"x"}}}, 2);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    modaltest::remove();
    configFile.clip = saved;
    configFile.clearTouched();
    clipDialogOwner = nullptr;
    clipChainBusy = 0;
    ClipViewTest::TearDown();
  }
  // Opens the dialog with the script; the result of openClipDialog.
  int run(std::function<void(HWND)> script) {
    bool ran = false;
    // The wrapper holds a reference to the local ran, so it must be called only while run is
    // active. Recording the call matters because a dialog that never came up would skip every
    // expectation inside the script.
    modaltest::script() = [&ran, script](HWND dialog) {
      ran = true;
      script(dialog);
    };
    int result = view->openClipDialog();
    EXPECT_TRUE(ran);
    return result;
  }
  ClipSettings saved;
  TextView *view = nullptr;
};

TEST_F(ClipDialogTest, ShowsTheSettingsAndOneViewAtATime) {
  ClipSettings &s = configFile.clip;
  s.reloadTop = 1;
  s.reloadBottom = 0;
  s.addSeparator = 1;
  s.minLines = 4;
  s.fileNameMonitoring = 2;
  s.readDelay = 120;
  snprintf(s.findText[1], kClipTextSize, "class *$clipline");
  int second = -1;
  std::string info, findEdit, lines;
  UINT top = 0, bottom = 0, separator = 0, monitor = 0;
  int result = run([&](HWND dialog) {
    info = itemText(dialog, 977);
    findEdit = itemText(dialog, 969);
    lines = itemText(dialog, 984);
    top = IsDlgButtonChecked(dialog, 986);
    bottom = IsDlgButtonChecked(dialog, 987);
    separator = IsDlgButtonChecked(dialog, 983);
    monitor = IsDlgButtonChecked(dialog, 997);
    EXPECT_TRUE(clipDialogOpen());
    EXPECT_GT(clipPhaseCounter, 0);
    // The first view's dialog is still open here, so the call from the second view returns 9 and
    // the reason appears in that view's own status text.
    second = viewTable[1]->openClipDialog();
    click(dialog, 980);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(second, 9);
  EXPECT_STREQ(viewTable[1]->statusTextOf(), "close clip dialog in other view first");
  EXPECT_FALSE(clipDialogOpen());
  EXPECT_EQ(clipPhaseCounter, 0);
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // this string; the rest of the text is left open.
  EXPECT_EQ(info.rfind("Clipboard filename monitoring is active. To disable, press ESCAPE then "
                       "right-click on Append.\n\nTo load clipboard text instantly",
                       0),
            0u)
      << info;
  EXPECT_NE(info.find("currently read with 120 msec delay.\n"), std::string::npos) << info;
  EXPECT_EQ(findEdit, "class *$clipline");
  EXPECT_EQ(lines, "4");
  EXPECT_EQ(top, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(bottom, static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(separator, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(monitor, static_cast<UINT>(BST_CHECKED));
}

TEST_F(ClipDialogTest, HintsFollowTheControlUnderTheMouse) {
  std::vector<std::string> hints;
  run([&](HWND dialog) {
    for (int id : {966, 973, 982, 980, 963}) {
      // WM_SETCURSOR names the window under the cursor in wParam, and the hit test and mouse
      // message in lParam, so sending it stands in for a real mouse move. Among the controls with
      // a hint comes 980, and at the end the dialog itself; both must empty the text rather than
      // keep the previous hint.
      SendMessageA(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
      hints.push_back(itemText(dialog, 977));
    }
    SendMessageA(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    hints.push_back(itemText(dialog, 977));
    click(dialog, 980);
  });
  ASSERT_EQ(hints.size(), 6u);
  EXPECT_EQ(hints[0].rfind("On every clipboard change, set the find mask to this string.", 0), 0u);
  EXPECT_EQ(hints[1].rfind("On every clipboard change, set the path mask to this string.", 0), 0u);
  EXPECT_EQ(hints[2], "Whenever a view is running a search, place it on top of all windows.");
  EXPECT_EQ(hints[3], "");
  EXPECT_EQ(hints[4].rfind("Update the \"// clip\" text whenever the clipboard is changed.", 0), 0u);
  EXPECT_EQ(hints[5], "");
}

TEST_F(ClipDialogTest, ExclusiveBoxesAndTheSeparatorActAtOnceEvenWhenCancelled) {
  ClipSettings &s = configFile.clip;
  s.autoReload = 0;
  s.autoAppend = 1;
  s.addSeparator = 0;
  EXPECT_EQ(run([&](HWND dialog) {
              // Clicking 963 turns autoAppend off at once, though autoReload is still 0 after the
              // dialog is left through 980. The separator box is stored and marked touched at once
              // too, while the find mask stays untouched because nothing was applied.
              click(dialog, 963, 1);
              click(dialog, 983, 1);
              click(dialog, 980);
            }),
            0);
  EXPECT_EQ(s.autoAppend, 0);
  EXPECT_EQ(s.autoReload, 0);
  EXPECT_EQ(s.addSeparator, 1);
  EXPECT_EQ(configFile.isTouched(CONF_CLIPADDSEP), 1);
  EXPECT_EQ(configFile.isTouched(CONF_VIEW1CLIPFIND), 0);
}

TEST_F(ClipDialogTest, ResetToDefaultsStoresNothingUntilApplied) {
  ClipSettings &s = configFile.clip;
  snprintf(s.findText[0], kClipTextSize, "mine");
  snprintf(s.defaultFindText[0], kClipTextSize, "$clipline");
  snprintf(s.pathText[2], kClipTextSize, "*.txt");
  s.defaultPathText[2][0] = '\0';
  s.searchInView[0] = 1;
  std::string info;
  EXPECT_EQ(run([&](HWND dialog) {
              SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(979, BN_CLICKED), 0);
              info = itemText(dialog, 977);
              click(dialog, 980);
            }),
            0);
  EXPECT_EQ(info, "Click on apply now to use the default settings.");
  EXPECT_STREQ(s.findText[0], "mine");
  EXPECT_STREQ(s.pathText[2], "*.txt");
  EXPECT_EQ(s.searchInView[0], 1);
  // Applied after the reset, the defaults are stored.
  EXPECT_EQ(run([&](HWND dialog) {
              // The first run left through 980 and stored nothing, so the reset has to be repeated
              // here. The empty default must replace the stored "*.txt" as well.
              click(dialog, 979);
              click(dialog, 978);
            }),
            1);
  EXPECT_STREQ(s.findText[0], "$clipline");
  EXPECT_STREQ(s.pathText[2], "");
  EXPECT_EQ(s.searchInView[0], 0);
}

TEST_F(ClipDialogTest, ApplyStoresTheBoxesTheTextsAndTheLineCount) {
  ClipSettings &s = configFile.clip;
  s = ClipSettings();
  // Cancel leaves the change notices' busy flag; Apply clears it.
  clipChainBusy = 1;
  EXPECT_EQ(run([&](HWND dialog) { click(dialog, IDCANCEL); }), 0);
  EXPECT_EQ(clipChainBusy, 1);
  EXPECT_EQ(run([&](HWND dialog) {
              // CheckDlgButton sets the state without sending a click, so the code that acts at
              // once on a click does not run and the values below come from Apply alone. No box
              // for the second view is checked, which is why searchInView[1] must stay 0.
              for (int id : {964, 965, 971, 982, 985, 987, 997}) CheckDlgButton(dialog, id, BST_CHECKED);
              CheckDlgButton(dialog, 986, BST_UNCHECKED);
              const int edits[] = {966, 967, 969, 970, 972, 973};
              // Each edit gets its own control number as text, for example "text 969" for 969, so
              // a string stored in the wrong slot is visible in the comparisons.
              for (int i = 0; i < 6; i++)
                SetDlgItemTextA(dialog, edits[i], ("text " + std::to_string(edits[i])).c_str());
              SetDlgItemTextA(dialog, 984, "12");
              click(dialog, 978);
            }),
            1);
  EXPECT_EQ(s.autoReload, 0);
  EXPECT_EQ(s.autoAppend, 1);
  EXPECT_EQ(s.searchInView[0], 1);
  EXPECT_EQ(s.searchInView[1], 0);
  EXPECT_EQ(s.searchInView[2], 1);
  EXPECT_EQ(s.onTop, 1);
  EXPECT_EQ(s.allowDuplicates, 1);
  EXPECT_EQ(s.reloadTop, 0);
  EXPECT_EQ(s.reloadBottom, 1);
  EXPECT_EQ(s.fileNameMonitoring, 1);
  EXPECT_STREQ(s.findText[0], "text 966");
  EXPECT_STREQ(s.pathText[0], "text 967");
  EXPECT_STREQ(s.findText[1], "text 969");
  EXPECT_STREQ(s.pathText[2], "text 973");
  EXPECT_EQ(s.minLines, 12);
  EXPECT_EQ(clipChainBusy, 0);
  for (int item = CONF_VIEW1CLIPFIND; item <= CONF_VIEW3CLIPPATH; item++)
    EXPECT_EQ(configFile.isTouched(item), 1) << item;
  // Automation is on: the first view listens to clipboard changes.
  EXPECT_EQ(clipViewerWindow, viewTable[0]->window);
}

TEST_F(ClipDialogTest, TheLoadButtonsEndTheDialogUnlessItIsKeptOpen) {
  // A click on 964 behind the load button only counts while the dialog is still open.
  ClipSettings &s = configFile.clip;
  // autoReload serves as the witness: a click on 964 that reaches an open dialog clears it. It
  // must still be 1 after 961 has ended the dialog, and 0 after 960 with 981 checked.
  s.autoReload = 1;
  cliptest::putOnClipboard("appended");
  EXPECT_EQ(run([&](HWND dialog) {
              click(dialog, 961);
              click(dialog, 964, 1);
            }),
            0);
  viewtest::drainMessages();
  EXPECT_STREQ(view->statusTextOf(), "clip: 1 lines now.");
  EXPECT_EQ(s.autoReload, 1);
  // Emptied so that the text checked after the second run can only come from that run.
  view->statusText[0] = '\0';
  cliptest::putOnClipboard("loaded\r\nin two lines");
  EXPECT_EQ(run([&](HWND dialog) {
              CheckDlgButton(dialog, 981, BST_CHECKED);
              click(dialog, 960);
              click(dialog, 964, 1);
              click(dialog, 980);
            }),
            0);
  EXPECT_STREQ(view->statusTextOf(), "clip: 2 lines loaded.");
  EXPECT_EQ(s.autoReload, 0);
}

}  // namespace
