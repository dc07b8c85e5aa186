#pragma once
#include <windows.h>

#include <cstdint>

// The modeless find dialog; null while it is not open.
extern HWND findDialog;
// The index of the view the find dialog works on, -1 when none.
extern int32_t findDialogView;
// The window of that view: the dialog closes once no view has it any more, even when another
// view took the number.
extern HWND findDialogOwner;
// Where the find dialog was when it was last closed; -1 until then.
extern int32_t findDialogLeft, findDialogTop;
// The one position the remark and highlight dialogs share; -1 until one was closed.
extern int32_t inputDialogLeft, inputDialogTop;

// Closes the find dialog when it is open.
void closeFindDialog();

INT_PTR CALLBACK findDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK remarkDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK highlightDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);

// Gives a window the keyboard focus; a test sets the hook to record the call instead.
using FocusHookFn = void (*)(HWND window);
extern FocusHookFn focusHook;
void focusWindow(HWND window);
