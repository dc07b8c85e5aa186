/*
 * Host-build console layer: colour, desktop width and break handling do nothing or report absence,
 * while the standard input check asks for descriptor 0.
 */
#include "base/console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

// The host build has no console screen buffer and no desktop.
bool consoleOpenOutput(uint16_t *, int *) { return false; }

void consoleSetAttributes(uint16_t) {}

bool standardInputPresent() { return fcntl(0, F_GETFD) != -1; }

int desktopWidthPixels() { return -1; }

uint32_t lastSystemError() { return static_cast<uint32_t>(errno); }

// A code of 0 gives empty text; longer messages are cut to fit.
void systemErrorText(uint32_t code, char *out, int size) {
  if (size <= 0) return;
  out[0] = '\0';
  if (code == 0) return;
  snprintf(out, static_cast<size_t>(size), "%s", strerror(static_cast<int>(code)));
}

void consoleInstallBreakHandler() {}
