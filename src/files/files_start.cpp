/*
 * Ties the file layer to the library's start and end: startFileLayer registers one clean-up
 * function for each of its four shutdown steps and connects the message markup to the mask
 * characters.
 */
#include "files/files_start.h"

#include "base/color_markup.h"
#include "base/library_lifecycle.h"
#include "base/messages.h"
#include "base/tool_settings.h"
#include "files/coi_cache.h"
#include "files/file_set.h"
#include "files/file_set_parms.h"
#include "files/file_status.h"
#include "files/general_options.h"

namespace {

void releaseFileSet() { fileSet.release(); }

void releaseParameterTexts() {
  freeFlatParmTokens();
  freeOptionTexts();
}

// Folders made by a command and never removed are worth a word in verbose mode.
void releaseCreatedFolders() {
  if (createdDirs.numberOfEntries() > 0 && toolSettings.verbose >= 1) {
    printWarning("createddirs list has remaining entries:\n");
    createdDirs.dump(0);
  }
  createdDirs.reset();
}

}  // namespace

void startFileLayer() {
  setShutdownStep(SHUTDOWN_FILE_SET, releaseFileSet);
  setShutdownStep(SHUTDOWN_CACHES, clearToolCaches);
  setShutdownStep(SHUTDOWN_PARAMETER_TEXTS, releaseParameterTexts);
  setShutdownStep(SHUTDOWN_CREATED_FOLDERS, releaseCreatedFolders);
  // The markup gets addresses, not values, so when -upat changes both characters later, messages
  // show the new ones without another call.
  markupNotChar = &maskNotChar;
  markupRunChar = &runChar;
}
