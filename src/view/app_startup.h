#pragma once
#include <windows.h>

#include <cstdint>

// The program's name and version, as the start-up banner and the find line show them.
constexpr const char *kProgramBanner = "Brelvin View 1.5.6.2";

class TextView;

// The program version, as the banner and the update page name it.
#define BVIEW_VERSION "1.5.6.2"

// Start-up, the message loop and the shutdown of the program; WinMain runs them in order, the
// window tests in-process.

// Prepares everything up to the message loop. False when the program is to end at once, with the
// exit code in *exitCode.
bool appInit(HINSTANCE instance, const char *commandLine, int showCommand, int *exitCode);
// Runs the message loop; the quit message's value.
int appRun();
// Tears down what appInit built (also after a failed appInit), down to the window classes, so
// that one process may start the program again.
void appShutdown();

// Shows "%s\n\nstatus code : %d" in a box captioned "startup error"; 0.
int startupError(const char *text, int status);

// MessageBoxA looked up at run time; -1 when it cannot be found.
class LateMessageBox {
 public:
  static LateMessageBox &instance();
  int operator()(HWND window, const char *text, const char *caption, UINT style);
  void free();

 private:
  LateMessageBox() = default;
  HMODULE library = nullptr;
  FARPROC function = nullptr;
  bool looked = false;
};

// While it lives: the busy code (1 the start-up load, 2 the others) and the one view that still
// takes input.
class BusyScope {
 public:
  BusyScope(int32_t code, TextView *view);
  ~BusyScope();
  BusyScope(const BusyScope &) = delete;
  BusyScope &operator=(const BusyScope &) = delete;
};

class TextStore;
// While it lives, the file layer's lines of a fresh load go into the store: the hooks and the
// header state are set as for the start-up load, and cleared again at its end, so that nothing
// writes into the store once the load is over.
class LoadTargetScope {
 public:
  explicit LoadTargetScope(TextStore *target);
  ~LoadTargetScope();
  LoadTargetScope(const LoadTargetScope &) = delete;
  LoadTargetScope &operator=(const LoadTargetScope &) = delete;
};

extern char startFileName[552];
extern uint8_t colourTextStart;
extern uint8_t startupDone;
extern int64_t startTick;
extern uint8_t helpAtStart;
extern HCURSOR handCursor, arrowCursor, sizeWECursor, sizeNSCursor, sizeAllCursor, ibeamCursor;

// The tokens of a command-line text and its first token (see the start-up); exposed for tests.
int32_t countTokens(const char *text);
void firstToken(const char *text, int32_t tokens, char *out, int32_t outSize);
// The help words of a command line alone.
bool isHelpWords(const char *text);
// The memory-based load limit in megabytes from the available physical memory.
int32_t memoryLoadLimit(uint64_t availableBytes);
// The filtered parameter text of a folder start; 0, or 9 when no filter applies or it fails.
int buildStartupFilterText(const char *folder, char *out, int32_t outSize);
