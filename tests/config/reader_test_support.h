#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/command_line.h"
#include "config/config_file.h"
#include "config/program_switches.h"
#include "config_test_support.h"
#include "support/environment.h"
#include "support/temp_file.h"
#include "base/app_log.h"
#include "text/neighbours.h"

namespace readertest {

// The log from the oldest to the newest entry.
inline std::vector<std::string> logLines() {
  std::vector<std::string> out;
  for (int i = kMessageRingUsed - 1; i >= 0; i--)
    if (messageRing[i][0]) out.push_back(messageRing[i]);
  return out;
}

inline int loggedCount(const std::string &text) {
  int n = 0;
  for (const std::string &line : logLines())
    if (line.find(text) != std::string::npos) n++;
  return n;
}

inline std::string joinedLog() {
  std::string out;
  for (const std::string &line : logLines()) out += line + "|";
  return out;
}

// The switches the command line sets, as the program starts with them.
inline void resetCommandLineSwitches() {
  masterMode = 1;
  viewBorders = 1;
  leanMode = 0;
  syntaxHighlighting = 1;
  noDictionary = 0;
  verboseStartup = 0;
  viewClassId[0] = '\0';
  commandLineBackground[0] = '\0';
}

// Every test reads its configuration from a temporary file of its own.
class ReaderTest : public configtest::ConfigTest {
 protected:
  void SetUp() override {
    configtest::ConfigTest::SetUp();
    traceMode = 0;
    testsupport::setEnvironment("BVIEW_CONFIG", nullptr);
  }
  void TearDown() override {
    traceMode = 0;
    testsupport::setEnvironment("BVIEW_CONFIG", nullptr);
    configtest::ConfigTest::TearDown();
  }

  // Loads the text as bview-config.txt and gives load's result.
  int loadText(const std::string &text) {
    file.reset(new testsupport::TempFile("bview-config.txt", text));
    configFile.setPath(file->path());
    clearMessageRing();
    return configFile.load();
  }

  std::unique_ptr<testsupport::TempFile> file;
};

}  // namespace readertest
