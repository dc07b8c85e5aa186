/*
 * Starts and stops the socket library through a shared flag and builds the own address text,
 * starting the library itself when no ownAddress is set.
 */
#include "base/net_startup.h"

#include <atomic>
#include <cstring>

#include "base/messages.h"
#include "base/net_startup_system.h"
#include "base/text_utils.h"
#include "base/tool_settings.h"

namespace {
std::atomic<bool> socketsStarted{false};
constexpr int kAddressTextSize = 191;
}  // namespace

int startSockets() {
  // The exchange sets the flag and reads its old value in one step, so two threads cannot both
  // make the startup call.
  if (socketsStarted.exchange(true)) return 0;
  if (!systemSocketStartup()) return printError("WSAStartup failed\n") + 9;
  return 0;
}

void stopSockets() {
  if (socketsStarted.exchange(false)) systemSocketCleanup();
}

const char *ownIpText(int *portDone, unsigned port, const char *) {
  thread_local char text[kAddressTextSize];
  if (toolSettings.ownAddress[0]) {
    copyBounded(text, toolSettings.ownAddress, sizeof text);
  } else {
    startSockets();
    if (!systemLocalAddress(text, sizeof text)) {
      text[0] = '\0';
      return text;
    }
  }
  // A null portDone means no port is appended.
  if (portDone && *portDone != 1) {
    if (port != 0) appendFormatted(text, sizeof text, ":%u", port);
    *portDone = 1;
  }
  return text;
}
