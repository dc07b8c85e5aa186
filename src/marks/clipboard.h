#pragma once
#include <windows.h>

#include "marks/clip_record.h"

class TextView;

// The clipboard steps of a copy: 1 open, 2 empty, 3 allocate, 4 hand over the text. With the
// hook set, a step for which it answers true fails as if the system had refused it.
using ClipboardFailHookFn = bool (*)(int step);
extern ClipboardFailHookFn clipboardFailHook;

// The text a paste takes, as ClipRecord::lastText gives it (a new copy, or only the length):
// the clipboard's own text once another program has changed it since our last copy, else that
// copy. noText is set, and null returned, when there is no text.
char *pasteText(uint8_t *noText, int64_t *length, int lengthOnly);

// The view that has the clip dialog open, null when none.
extern TextView *clipDialogOwner;
bool clipDialogOpen();
INT_PTR CALLBACK clipDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
