#pragma once
#include <windows.h>

#include "marks/clip_record.h"

class TextView;

// The clipboard steps of a copy: 1 open, 2 empty, 3 allocate, 4 hand over the text. With the
// hook set, a step for which it answers true fails as if the system had refused it.
using ClipboardFailHookFn = bool (*)(int step);
extern ClipboardFailHookFn clipboardFailHook;

// The view that has the clip dialog open, null when none.
extern TextView *clipDialogOwner;
bool clipDialogOpen();
INT_PTR CALLBACK clipDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
