/*
 * Holds the live settings record, its copy and the overall status, with small accessors for them.
 * Setters mostly write both records so that the two stay in step, while getters read the live one.
 * checkStop turns step statuses into a stop decision and a running maximum.
 */
#include "base/tool_settings.h"

#include <initializer_list>

ToolSettings toolSettings;
ToolSettings toolSettingsCopy;
int32_t overallStatus = 0;

bool ToolSettings::checkStop(int status, uint8_t *windowDone) {
  // The window and rcFromErr come from the live record, but stopThreshold and stopped belong to
  // the object called. An exhausted window stops at once without counting the status.
  if (toolSettings.fileWindowDone) {
    if (windowDone) *windowDone = 1;
    return true;
  }
  bool stop = false;
  int counted;
  if (status >= stopThreshold) {
    stopped = 1;
    stop = true;
    counted = status > 9 ? 9 : status;
  } else if (toolSettings.rcFromErr) {
    // Below the threshold the cap is 7: with threshold 19, status 12 counts as 7, and 19 counts as
    // 9 and stops.
    counted = status > 7 ? 7 : status;
  } else {
    counted = 0;
  }
  if (counted > overallStatus) overallStatus = counted;
  return stop;
}

void setWithHidden(uint8_t flag) { toolSettings.withHidden = toolSettingsCopy.withHidden = flag; }

void setWithSubdirs(uint8_t flag) { toolSettings.withSub = toolSettingsCopy.withSub = flag; }

void setAllBinaries(uint8_t flag) {
  toolSettings.allBinaries = toolSettingsCopy.allBinaries = flag;
}

void setWideText(uint8_t flag) { toolSettings.wideText = toolSettingsCopy.wideText = flag; }

void setArchiveSupport(uint8_t flag) {
  toolSettings.archiveSupport = toolSettingsCopy.archiveSupport = flag;
}

void setArchiveContents(uint8_t flag, uint8_t onePass) {
  toolSettings.arc = toolSettingsCopy.arc = flag;
  toolSettings.arcOnePass = onePass;
}

bool archiveContentsOn() { return toolSettings.arc != 0; }

void setWrap(int32_t width, uint8_t rewrapFlag) {
  // Text pulled out of binaries wraps a little narrower than the lines around it.
  int32_t binWidth = width < 80 ? 80 : width * 90 / 100 - 10;
  // Width 100 gives 80 for binaries and 80 gives 62, while anything under 80, including 0, gives
  // 80.
  for (ToolSettings *s : {&toolSettings, &toolSettingsCopy}) {
    s->wrapColumns = width;
    s->binWrapWidth = binWidth;
    s->rewrap = rewrapFlag;
  }
}

int32_t getWrap(uint8_t *rewrapFlag) {
  if (rewrapFlag) *rewrapFlag = toolSettings.rewrap;
  return toolSettings.wrapColumns;
}

bool infoAllowed() { return toolSettings.quiet == 0 && !toolSettings.noInfo; }

int32_t quietLevel() { return toolSettings.quiet; }

int32_t fastMode() { return toolSettings.fast; }

bool extDomAllowed() { return toolSettings.extDom != 0; }
