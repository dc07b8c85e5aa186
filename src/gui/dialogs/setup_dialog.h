#pragma once
#include <windows.h>

#include <cstdint>

#include "base/printf_format.h"

class TextView;

// The setup dialog over the settings store: five pages of controls whose ids are the setting ids,
// every change applied at once, closed with its close box.
class SetupDialog {
 public:
  explicit SetupDialog(TextView *owner);

  // Runs the dialog modally over the view: 0, 9 when another one is registered.
  int show(TextView *owner);
  INT_PTR onMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp);
  // The mouse and numeric keypad tester and the start text of the first page.
  void onInfoMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp);
  // 1 when the action was handled (controls refilled, or closing for a pending action).
  int onAction(TextView *owner, HWND window, int32_t id, int32_t value);
  // Text in the current information area, cleared milliseconds later when above 0; 9 when
  // there is no dialog or no information area.
  int setStatus(int32_t milliseconds, const char *format, ...) ZMT_PRINTF(3, 4);
  void showPage(int32_t page);
  void fillControls();
  void runPendingAction(TextView *owner);
  void showAutoReloadCount(TextView *owner);
  void armCountTimer(int32_t milliseconds);
  void close();

  const char *templateName;
  TextView *view;
  HWND dialog = nullptr;
  int32_t infoId = -1;
  char messageText[10001] = {};
  char pathBuffer[590] = {};
  uint8_t statusShown = 0;
  int64_t clearTick = 0;
  uint8_t initialised = 0;
  // 0 none, 1 edit the configuration file, 2 create it at the suggested path, 3 at a chosen
  // path, 4 a configuration was loaded.
  int32_t pendingAction = 0;
  // Set once the dialog has ended; tests run it modeless.
  uint8_t closed = 0;
};

// The open dialog, null when none; the page shown last (1..5).
extern SetupDialog *setupDialog;
extern int32_t setupLastPage;

INT_PTR CALLBACK setupDialogProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
void enableDialogItem(HWND window, int32_t id, bool on);
bool isSetupOpen();

// Stand in for the system's file choosers when set (tests): true with a chosen path.
using SetupFileChooserFn = bool (*)(bool save, const char *title, char *path, int32_t size);
extern SetupFileChooserFn setupFileChooserHook;
