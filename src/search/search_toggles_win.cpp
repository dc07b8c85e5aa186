// The view's search option toggles and the clipboard word group.
#include "search/search_toggles.h"

#include <cstdlib>

#include "config/config_file.h"
#include "marks/clip_record.h"
#include "marks/clipboard.h"
#include "marks/clip_words.h"
#include "text/app_log.h"
#include "view/gui_seams.h"
#include "view/text_view.h"

uint8_t lineMatchMode = 0;
// Both stay -1 until line match is first turned on; turning it off leaves the last pair in place.
int32_t lineMatchViews[2] = {-1, -1};
uint8_t findMaskResetOn = 0;
// In milliseconds. The reset works only while findMaskResetOn is set and this is not 0.
int32_t findMaskResetDelay = 2000;

namespace {

// Steps through 0, 1000, 2000, 3000, 5000, 8000 and back to 0, which the caller takes as off. A
// value outside the list also gives 0.
int32_t nextResetDelay(int32_t delay) {
  switch (delay) {
    case 0: return 1000;
    case 1000: return 2000;
    case 2000: return 3000;
    case 3000: return 5000;
    case 5000: return 8000;
    default: return 0;
  }
}

}  // namespace

void TextView::cycleFindMaskReset(int toggleOnly) {
  // Stopped first, so that a timer started under the old setting does not outlive the change.
  if (window) killTimer(window, 14);
  if (toggleOnly) {
    // Turning on with a delay of 0 would have no effect, so the delay becomes 3 seconds.
    if (!findMaskResetOn && findMaskResetDelay == 0) findMaskResetDelay = 3000;
    findMaskResetOn = static_cast<uint8_t>(!findMaskResetOn);
  } else {
    findMaskResetOn = 1;
    findMaskResetDelay = nextResetDelay(findMaskResetDelay);
    if (findMaskResetDelay == 0) findMaskResetOn = 0;
  }
  if (findMaskResetOn && findMaskResetDelay) {
    showStatusf("%ld seconds auto reset of findmask", static_cast<long>(findMaskResetDelay / 1000));
    return;
  }
  // The reset is off from here on: views still waiting for one drop their mark and are drawn
  // again.
  for (int32_t i = 0; i < viewCount; i++) {
    TextView *v = viewTable[i];
    if (!v || !v->findMaskResetPending) continue;
    v->findMaskResetPending = 0;
    v->fillScreen();
    v->redraw();
  }
  showStatus("auto reset of findmask is off.", 1, 0);
}

bool TextView::markFindMaskReset() {
  // True only when the mark is newly set; a view that already waits is not drawn again.
  if (!findMaskResetOn || findMaskResetDelay == 0 || findMaskResetPending) return false;
  findMaskResetPending = 1;
  composeBottomLines();
  redraw();
  return true;
}

void TextView::toggleGrayExcluded() {
  markExcluded = static_cast<uint8_t>(!markExcluded);
  showBlueStatus(markExcluded ? "marking excluded files in gray" : "normal color for excluded files", 0, 0);
  fillScreen();
  redraw();
}

void TextView::toggleClipWordGroup() {
  const char *message = "Clipboard word group match off.";
  if (clipWordGroup) {
    clipWordGroup.reset();
  } else {
    uint8_t none = 0;
    int64_t length = 0;
    // Only the length is used from this call, so text over the limit is refused before a copy is
    // taken.
    pasteText(&none, &length, 1);
    if (length > kClipWordGroupMax) {
      showStatus("Clipboard text too large. Select less than 1 MB.", 1, 0);
      return;
    }
    char *copy = pasteText(&none, &length, 0);
    if (!copy) return;
    char *group = buildClipWordGroup(copy, length, search.searchMap);
    // Freed before the check, so the copy is released whether or not the group was built.
    free(copy);
    if (!group) {
      logError(0, "out of memory");
      return;
    }
    clipWordGroup.reset(group);
    message = "Clipboard word group match on.";
  }
  showStatus(message, 0, 0);
  refresh();
}

void TextView::markClipWords(const char *line, char *attrs, int32_t length) {
  if (clipWordGroup) markClipWordsIn(clipWordGroup.get(), line, attrs, length, search.searchMap);
}

void TextView::toggleLineMatch() {
  if (viewCount <= 1) {
    lineMatchMode = 0;
    return;
  }
  lineMatchMode = static_cast<uint8_t>(!lineMatchMode);
  if (lineMatchMode) {
    // A view pairs with the one after it: index 1 of 3 views gives 1 and 2. The last index gives 0
    // and 1, which with two views is still both of them.
    const bool last = index >= viewCount - 1;
    lineMatchViews[0] = last ? 0 : index;
    lineMatchViews[1] = last ? 1 : index + 1;
    showStatus("Line Match On. Press SHIFT to surf both views.", 1, 0);
  } else {
    showStatus("Line Match Off.", 1, 0);
  }
  refreshAllViews(0);
}

void TextView::activateEasySettings() {
  if (filterMode != 0) {
    leaveFilter();
    fillScreen();
  }
  // Saved before the clearing below, so that toggleEasySettings can bring the values back.
  savedAutoFilter = autoFilter;
  savedOneClickSearch = oneClickSearch;
  for (int32_t i = 0; i < viewCount; i++)
    if (viewTable[i]) viewTable[i]->oneClickSearch = 0;
  configFile.userKeys = 0;
  autoFilter = 0;
}

void TextView::toggleEasySettings() {
  if (oneClickSearch || configFile.userKeys) {
    activateEasySettings();
  } else {
    for (int32_t i = 0; i < viewCount; i++)
      if (viewTable[i]) viewTable[i]->oneClickSearch = savedOneClickSearch;
    configFile.userKeys = 1;
    // A filter setting turned on in the meantime wins over the saved one.
    if (!autoFilter) autoFilter = savedAutoFilter;
  }
  for (int32_t i = 0; i < viewCount; i++)
    if (viewTable[i]) viewTable[i]->redraw();
}

// Plain CONTROL+B has no action of its own.
void TextView::onCtrlB() {}
