#pragma once
#include <windows.h>

// The view window class (viewClassName) and the master frame's class.
ATOM registerViewClass(HINSTANCE instance);
ATOM registerFrameClass(HINSTANCE instance);
void unregisterWindowClasses(HINSTANCE instance);

LRESULT CALLBACK viewWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The view window in the clipboard viewer chain and the window after it; null when none.
extern HWND clipViewerWindow;
extern HWND clipViewerNext;
// Makes the first view's window a clipboard viewer once; 0, or 9 when there is no such window.
int setClipViewer();
