#pragma once
#include <windows.h>

// The setup dialog's window while it is open, else null.
extern HWND setupDialog;
bool isSetupOpen();
