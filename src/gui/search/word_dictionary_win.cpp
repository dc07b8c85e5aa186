// The dictionary build on the GUI thread: slices driven by the view's message 1286 and timer 18,
// giving way to the user.
#include <windows.h>

#include "base/clock.h"
#include "search/word_dictionary.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

namespace {

constexpr UINT kDictionaryMessage = WM_USER + 262;
constexpr UINT_PTR kDictionaryTimer = 18;
// Serves twice: as the delay of the pause timer and as the time for which userIsActive still
// counts the user as busy after the last input.
constexpr UINT kPauseMs = 250;

void postNextSlice(TextView *view) {
  if (view->window) PostMessageA(view->window, kDictionaryMessage, 0, 0);
}

void pauseBuild(TextView *view) {
  if (view->window) armTimer(view->window, kDictionaryTimer, kPauseMs);
}

bool viewIsActive(void *context) { return userIsActive(static_cast<TextView *>(context)); }

}  // namespace

// Has a side effect: waiting input or a held button stamps lastActivityTick, and the view stays
// active for 250 ms after that. Stamped at 1000, it is active at 1249 and idle at 1250; a tick of
// 0 means no activity yet.
bool userIsActive(TextView *view) {
  const int64_t now = currentTick();
  if (inputWaiting() || leftButtonDown || rightButtonDown || middleButtonDown) {
    view->lastActivityTick = now;
    return true;
  }
  return view->lastActivityTick > 0 && now - view->lastActivityTick < kPauseMs;
}

void startDictionaryBuild(TextView *view) {
  wordDictionary.reset();
  wordDictionary.sliceTick = currentTick();
  view->redraw();
  postNextSlice(view);
}

int buildDictionaryStep(TextView *view) {
  if (wordDictionary.isStopped()) return 9;
  return wordDictionary.finishStep(viewIsActive, view);
}

void dictionaryFinishStep(TextView *view) {
  buildDictionaryStep(view);
  if (wordDictionary.isFinishing())
    postNextSlice(view);
  else
    view->redraw();
}

void dictionaryFeedSlice(TextView *view) {
  WordDictionary &d = wordDictionary;
  // Stamped before the guards, so a slice that merely pauses still shows resumeStalledDictionary
  // that the chain is alive.
  d.sliceTick = currentTick();
  // This return neither posts nor arms the timer, so the chain rests until a new message comes, as
  // from resumeStalledDictionary.
  if (reloadBusy != 0 || (!d.isFeeding() && !d.isFinishing())) return;
  if (userIsActive(view) || view->searchState != 0) {
    pauseBuild(view);
    return;
  }
  if (d.isFinishing()) {
    dictionaryFinishStep(view);
    return;
  }
  TextStore *store = view->store ? view->store : &mainText;
  bool rose = false;
  switch (d.feedSlice(*store, viewIsActive, view, &rose)) {
    case kSlicePaused:
      if (rose) view->redraw();
      pauseBuild(view);
      break;
    case kSliceFailed:
      view->redraw();
      break;
    case kSliceAllFed:
      postNextSlice(view);
      view->redraw();
      break;
    case kSliceUsed:
      postNextSlice(view);
      break;
  }
}

void TextView::resumeStalledDictionary() {
  WordDictionary &d = wordDictionary;
  if (!d.isFeeding() && !d.isFinishing()) return;
  if (d.sliceTick == 0 || currentTick() - d.sliceTick < 1000) return;
  // Zero blocks further calls until a slice has run and stamped it again, so one stall posts one
  // message. Killing the timer keeps a pending pause from starting a second chain.
  d.sliceTick = 0;
  if (window) killTimer(window, kDictionaryTimer);
  postNextSlice(this);
}
