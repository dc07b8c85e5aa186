/*
 * Turns the find and path masks into a prepared search and a selection of files, and keeps the
 * view's file counts in step with them. A new path mask drops the selection and sets the counts to
 * -1, and buildFileSelection works them out again when they are needed. The build uses the
 * expressions prepareSearch leaves behind, so that must have run for the current masks. The mask
 * setters can arm the search timer, which does the searching later.
 */
#include <cstdio>
#include <cstring>

#include "base/text_utils.h"
#include "load/loader_thread.h"
#include "gui/search/search_toggles.h"
#include "text/neighbours.h"
#include "text/text_store.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/text_view.h"

namespace {

TextStore &storeOf(TextView *view) { return view->store ? *view->store : mainText; }

}  // namespace

void TextView::prepareSearch(bool describe) {
  snprintf(pos.findExpr.maskText, sizeof pos.findExpr.maskText, "%s", pos.findMask);
  pos.findExpr.caseSensitive = pos.caseSensitive;
  search.prepareSearch(pos.findExpr, pos.pathExpr, pos.pathMask, describe);
}

// Returns 0 when the selection is current or was built, otherwise the build's error code with the
// view's counts untouched. Pass 0 for compile only right after prepareSearch, as runSearch does.
int TextView::buildFileSelection(int compile) {
  TextStore &text = storeOf(this);
  if (fileSelection.upToDate(text, pos.pathMask)) return 0;
  // Cleared before the build because runSearch scans only while this is set.
  fileSelection.built = 0;
  if (compile) prepareSearch(false);
  FileMatchValues values;
  int rc = fileSelection.build(text, search, pos.pathExpr, pos.pathMask, values);
  if (rc) return rc;
  pos.selectedFiles = values.selectedFiles;
  pos.firstSelectedLine = values.firstSelectedLine;
  pos.selectedLines = values.selectedLines;
  return 0;
}

void TextView::refreshFileCounts() {
  // Without a selection the lines count the store itself; while a load runs it is not read.
  if (pos.selectedFiles == -1 || reloadBusy != 0 || isLoadingBusy()) return;
  if (!fileSelection.upToDate(storeOf(this), pos.pathMask)) {
    // The last search's figures belong to the text that was.
    pos.linesScanned = 0;
    buildFileSelection(1);
    return;
  }
  pos.selectedFiles = fileSelection.counts.selectedFiles;
  pos.firstSelectedLine = fileSelection.counts.firstSelectedLine;
  pos.selectedLines = fileSelection.counts.selectedLines;
}

int32_t TextView::nextSelectedFile(int32_t blockIndex) {
  return fileSelection.next(storeOf(this), blockIndex);
}

int32_t TextView::prevSelectedFile(int32_t blockIndex) {
  return fileSelection.prev(storeOf(this), blockIndex);
}

int TextView::isFileSelected(int32_t blockIndex) { return fileSelection.isSelected(blockIndex); }

void TextView::resetFileSelection() { fileSelection.reset(); }

void TextView::resetAllFileSelections() {
  for (int32_t i = 0; i < viewCount; i++)
    if (viewTable[i]) viewTable[i]->resetFileSelection();
}

int TextView::setFindMask(const char *text, int redrawOnly) {
  if (hasOnlyIntro()) return 1;
  copyBounded(pos.findMask, text ? text : "", kMaskTextSize - 1);
  pos.findCursor = static_cast<int32_t>(strlen(pos.findMask));
  // A mask set directly replaces one still waiting, which timer 1 would otherwise put over it.
  pendingFindMask[0] = '\0';
  if (findMaskResetOn && findMaskResetDelay > 0) cancelFindMaskReset(1);
  scrollMaskTexts();
  if (redrawOnly)
    redraw();
  else
    armSearchTimer(0);
  return 0;
}

int TextView::setPathMask(const char *text, int noArm) {
  if (hasOnlyIntro()) return 1;
  copyBounded(pos.pathMask, text ? text : "", kPathMaskMax + 1);
  resetFileSelection();
  pos.pathCursor = static_cast<int32_t>(strlen(pos.pathMask));
  pos.selectedFiles = -1;
  pos.firstSelectedLine = -1;
  pos.selectedLines = -1;
  scrollMaskTexts();
  if (!noArm) armSearchTimer(0);
  return 0;
}

void TextView::setPendingFindMask(const char *text, int32_t delayMs) {
  copyBounded(pendingFindMask, text ? text : "", sizeof pendingFindMask);
  // Must be set before armSearchTimer, which takes it as the wait. The find mask itself stays as
  // it is until timer 1 moves the pending text into it.
  pendingSearchDelay = delayMs;
  if (findMaskResetOn && findMaskResetDelay > 0) cancelFindMaskReset(1);
  armSearchTimer(0);
}

void TextView::setLinkPathFormat(const char *text) {
  copyBounded(linkPathFormat, text ? text : "", sizeof linkPathFormat);
}
