/*
 * Turns the configured name into a path, decodes the JPEG there and stores its pixels in the
 * shared backgroundPicture. A name that is empty or not found changes nothing, while a failed
 * decoding clears backgroundShown.
 */
#include "render/background_image.h"

#include <cstdlib>
#include <cstring>

#include "base/text_utils.h"
#include "commands/command_helpers.h"
#include "config/config_file.h"
#include "render/background.h"
#include "render/jpeg_loader.h"
#include "base/app_log.h"

uint8_t backgroundShown = 0;

int loadBackgroundImage() {
  const char *name = configFile.backgroundName;
  if (!name || !name[0]) return 1;
  char path[1024];
  if (!strchr(name, '\\')) {
    const char *found = findFileInPath(name, 0);
    if (!found) {
      logMessage("background image not found in path:");
      logMessage("%s", name);
      return 1;
    }
    copyBounded(path, found, sizeof path);
  } else {
    copyBounded(path, name, sizeof path);
  }
  int width = 0, height = 0;
  uint8_t *pixels = loadJpegFile(path, &width, &height);
  if (!pixels) {
    backgroundShown = 0;
    logError(0, "failed to load background:");
    logMessage("%s", path);
    logMessage("use standard .jpg files only.");
    logMessage(" ");
    return 1;
  }
  // The old pixels are freed only now that the new ones exist, so a failed load leaves
  // backgroundPicture with valid memory.
  free(backgroundPicture.pixels);
  backgroundPicture.pixels = pixels;
  backgroundPicture.width = width;
  backgroundPicture.height = height;
  backgroundShown = 1;
  logMessage("background loaded, %ld x %ld:", static_cast<long>(width), static_cast<long>(height));
  logMessage("%s", path);
  logMessage(" ");
  return 0;
}
