// The search as the viewer runs it, timed in its real windows: loads a folder the way the viewer
// does, opens the frame and one view on the display, types a mask key by key at a typist's pace,
// lets the search timer fire after the delay it was armed with, and notes when the first screen
// of hits was painted and when the search ended. Then it starts a long scan and makes input
// appear a while into it (through the input probe that the scan asks), and notes how long the
// scan took to give way. Run by hand under Wine with a display:
// viewer_search FOLDER [MASK [LONG-MASK]]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "config/program_switches.h"
#include "config/settings_store.h"
#include "folder_load.h"
#include "search/scan_team.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TextView *view = nullptr;
WNDPROC viewProc = nullptr;
Clock::time_point timerFired;
double firstPaintMs = -1;  // after the timer fired
bool watching = false;
int32_t searchDelay = -1;

// The first paint that shows hits: the filtered view with rows under its titles, or the text at
// a hit.
LRESULT CALLBACK watchPaints(HWND window, UINT message, WPARAM w, LPARAM l) {
  LRESULT result = CallWindowProcA(viewProc, window, message, w, l);
  if (message == WM_PAINT && watching && firstPaintMs < 0 && view) {
    bool hits = view->filterMode == VIEW_FILTERED ? view->filteredCount > 3
                                                   : view->pos.resultLine > 0;
    if (hits) firstPaintMs = msSince(timerFired);
  }
  return result;
}

void recordTimer(HWND, UINT_PTR id, int32_t period) {
  if (id == 1 && period >= 0) searchDelay = period;
}

// Types the mask as the message handler passes its keys on, a key every 120 ms.
void type(TextView *v, const char *mask) {
  for (const char *p = mask; *p; p++) {
    v->noteKeystroke(static_cast<unsigned char>(*p));
    v->typeSearchKey(static_cast<unsigned char>(*p));
    Sleep(120);
  }
}

Clock::time_point inputAt;
bool inputArmed = false;
bool inputSoon() { return inputArmed && Clock::now() >= inputAt; }

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: viewer_search FOLDER [MASK [LONG-MASK]]\n");
    return 9;
  }
  const char *mask = argc > 2 ? argv[2] : "memcpy OR memmove";
  const char *longMask = argc > 3 ? argv[3] : "NOT qqqq";
  if (!benchload::loadFolder(argv[1]).usable) return 9;
  printf("files: %d\n", (int)mainText.fileCount());
  printf("lines: %d\n", (int)mainText.lineCount());

  // The settings as the viewer starts with them (no configuration file).
  if (settingsStore.allocate() != 0 || settingsStore.init() != 0) {
    fprintf(stderr, "cannot set up the settings\n");
    return 9;
  }
  appInstance = GetModuleHandleA(nullptr);
  appShowCommand = SW_SHOWNOACTIVATE;
  snprintf(viewClassName, sizeof viewClassName, "BrelvinView");
  if (!registerViewClass(appInstance) || !registerFrameClass(appInstance)) {
    fprintf(stderr, "cannot register the window classes\n");
    return 9;
  }
  masterMode = 1;
  masterFrame = MasterFrame();
  masterFrame.initWorkArea();
  view = masterFrame.insertView(0);
  if (!view || !view->window) {
    fprintf(stderr, "cannot open a view\n");
    return 9;
  }
  view->setPrefixFlags(mainText.prefixMode, mainText.sameLinePrefix);
  viewProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(view->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchPaints)));
  timerHook = recordTimer;
  // The helper threads stand ready, as they do after the viewer's first search.
  ScanTeam::instance().ready(scanThreadCount() - 1);

  printf("auto filter: %d, operators: %d, threads: %d\n", (int)view->autoFilter,
         (int)view->search.allowops, scanThreadCount());
  for (int run = 1; run <= 3; run++) {
    view->setFindMask("", 1);
    if (view->filterMode != VIEW_NORMAL) view->leaveFilter(0);
    searchDelay = -1;
    type(view, mask);
    // The timer fires after its delay.
    Sleep(static_cast<DWORD>(searchDelay > 0 ? searchDelay : 0));
    firstPaintMs = -1;
    view->pos.resultLine = 0;
    watching = true;
    timerFired = Clock::now();
    view->onTimer(1);
    double allMs = msSince(timerFired);
    watching = false;
    printf("mask '%s', run %d: search delay %d ms; after it the first screen %.1f ms, the end %.1f ms; %u hits\n",
           mask, run, (int)searchDelay, firstPaintMs, allMs, (unsigned)view->pos.hitCount);
  }

  // A long scan of the normal view that input interrupts 60 ms in.
  view->autoFilter = 0;
  if (view->filterMode != VIEW_NORMAL) view->leaveFilter(0);
  inputWaitingHook = inputSoon;
  for (int run = 1; run <= 3; run++) {
    view->setFindMask(longMask, 1);
    // How long the whole scan takes, uninterrupted.
    inputArmed = false;
    Clock::time_point start = Clock::now();
    view->runSearch(0);
    double fullMs = msSince(start);
    inputArmed = true;
    start = Clock::now();
    inputAt = start + std::chrono::milliseconds(60);
    view->runSearch(0);
    double stopMs = std::chrono::duration<double, std::milli>(Clock::now() - inputAt).count();
    printf("long mask '%s', run %d: the whole scan %.1f ms; input 60 ms in, the scan gave way %.1f ms after it (state %d)\n",
           longMask, run, fullMs, stopMs, (int)view->searchState);
    inputArmed = false;
  }
  inputWaitingHook = nullptr;
  timerHook = nullptr;
  return 0;
}
