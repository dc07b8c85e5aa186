#pragma once

// Every modal message box and question goes through showMessageBox, so that a test can answer it.
// The flag and answer values are those of the Windows message box.
enum : unsigned {
  BOX_OK = 0x0, BOX_OKCANCEL = 0x1, BOX_YESNOCANCEL = 0x3, BOX_YESNO = 0x4,
  BOX_ICONERROR = 0x10, BOX_ICONQUESTION = 0x20, BOX_ICONWARNING = 0x30, BOX_ICONINFO = 0x40,
};
enum { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_YES = 6, ANSWER_NO = 7 };

using MessageBoxHookFn = int (*)(const char *text, const char *caption, unsigned flags);
// When set, answers in place of the user.
extern MessageBoxHookFn messageBoxHook;

// Shows the box (owner window optional, as a void pointer to keep Windows types out) and gives
// the answer.
int showMessageBox(const char *text, const char *caption, unsigned flags, void *owner = nullptr);
