#pragma once
#include <cstring>
#include <string>

#include "text/app_log.h"

namespace rendertest {

// Whether any ring entry holds the text.
inline bool logged(const std::string &text) {
  for (int i = 0; i < kMessageRingUsed; i++)
    if (strstr(messageRing[i], text.c_str())) return true;
  return false;
}

}  // namespace rendertest
