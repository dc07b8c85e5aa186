#pragma once
#include <windows.h>

#include <cstdint>

// The modeless find dialog; null while it is not open.
extern HWND findDialog;
// The index of the view the find dialog works on, -1 when none.
extern int32_t findDialogView;

// Closes the find dialog when it is open.
void closeFindDialog();
