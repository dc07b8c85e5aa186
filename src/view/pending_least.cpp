// (pending) least forms of entries other parts build now; they go when those parts are on main.
#include <cstdio>

#include "config/config_file.h"
#include "search/word_dictionary.h"
#include "view/master_frame.h"
#include "view/pending_least.h"
#include "view/text_view.h"

int32_t currentBookmark = -1;
int32_t lastKeyDown = 0;
uint8_t lineMatchMode = 0;

void cycleViews(int) {}
int reloadConfigIfChanged(TextView *, bool *, int) { return 0; }
bool isSetupOpen() { return false; }
int ConfigFile::saveAndReport() { return 9; }
void MasterFrame::toggleTiling() {}
void MasterFrame::toggleMaximize() {}
void MasterFrame::setFrameMode(int) {}

void TextView::setTooltip(const char *, int, int32_t, int32_t) {}
void TextView::showInfoBox(const char *text, int kind) {
  snprintf(infoBoxText, sizeof infoBoxText, "%s", text ? text : "");
  infoBoxKind = text ? kind : 0;
  redraw();
}
void TextView::keepEndVisible(int) {}
int TextView::nextHit() { return 1; }
int TextView::prevHit() { return 1; }
void TextView::toggleMaximize(int) {}
void TextView::cycleResultFocus() {}
void TextView::toggleSearchSequence() {}
void TextView::toggleSearchOperators() {}
int TextView::reloadChanged(int, const char *, TextBlock *, int32_t, int) { return 0; }
void TextView::onF12() {}
bool TextView::runUserKey(const char *, int) { return false; }
void TextView::toggleBookmarkDisplay(int) {}
void TextView::toggleAutoFilter() {}
void TextView::toggleFilterFileNames() {}
void TextView::toggleFilterHighlights() {}
void TextView::togglePositionHighlight() {}
void TextView::toggleBookFont() {}
void TextView::toggleMainFont() {}
void TextView::onCtrlShiftL() {}
void TextView::toggleTabDisplay() {}
int TextView::cutPathMask() { return 0; }
int TextView::reloadNamed(int) { return 1; }
void TextView::raiseViews(int) {}
int TextView::changeWeight(int) { return 1; }
void TextView::showAbout() {}
int TextView::showHowTo(int32_t) { return 0; }
int TextView::chooseFont(int) { return 5; }
void TextView::resetFonts() {}
void TextView::redrawOthers() {}
void TextView::activate(int) {}
