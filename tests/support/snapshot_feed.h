#pragma once
#include <string>

#include "text/text_store.h"

namespace testsupport {

// Hands each line of a snapshot text to the store as the load target does: with a blank and LF
// behind it.
inline void feedSnapshot(TextStore &store, const std::string &snapshot) {
  size_t at = 0;
  while (at < snapshot.size()) {
    size_t lf = snapshot.find('\n', at);
    if (lf == std::string::npos) lf = snapshot.size();
    std::string line = snapshot.substr(at, lf - at) + " \n";
    store.addLine(line.c_str(), 1);
    at = lf + 1;
  }
}

}  // namespace testsupport
