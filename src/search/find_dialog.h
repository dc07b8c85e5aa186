#pragma once
#include <windows.h>

// The modeless find dialog; null while it is not open.
extern HWND findDialog;
