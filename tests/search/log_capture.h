#pragma once
#include <string>
#include <vector>

#include "text/char_classes.h"
#include "text/search_log.h"

// Collects what the search code logs while it lives.
class LogCapture {
 public:
  LogCapture() {
    lines().clear();
    searchLogHook = [](const char *text) { lines().push_back(text); };
  }
  ~LogCapture() { searchLogHook = nullptr; }
  static std::vector<std::string> &lines() {
    static std::vector<std::string> captured;
    return captured;
  }
  std::string joined() const {
    std::string all;
    for (const std::string &line : lines()) all += line + "\n";
    return all;
  }
};

// Chooses the code page without the announcement in the test output.
inline void initCodePage(int page) {
  LogCapture quiet;
  codePageClasses.init(page);
}
