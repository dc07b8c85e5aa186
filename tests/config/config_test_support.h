#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "base/tool_settings.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "base/app_log.h"

namespace configtest {

// Whether any log entry holds the text.
inline bool logged(const std::string &text) {
  for (int i = 0; i < kMessageRingUsed; i++)
    if (strstr(messageRing[i], text.c_str())) return true;
  return false;
}

inline bool logEmpty() { return messageRing[0][0] == '\0'; }

// The live configuration object as constructed.
inline void resetConfigFile() {
  configFile.~ConfigFile();
  new (&configFile) ConfigFile();
}

// A fresh store and configuration object for every test; the tool records and the font state
// come back afterwards.
class ConfigTest : public testing::Test {
 protected:
  void SetUp() override {
    savedTool = toolSettings;
    savedToolCopy = toolSettingsCopy;
    resetConfigFile();
    useMainFont2 = 0;
    bookmarkFontIndex = 0;
    ASSERT_EQ(settingsStore.allocate(), 0);
    for (SettingItem &it : SettingsTable)
      if (it.type == SettingType::Text && it.valueText)
        snprintf(it.valueText, static_cast<size_t>(it.capacity) + 1, "%s", it.caption);
    ASSERT_EQ(settingsStore.init(), 0);
    configFile.clearTouched();
    clearMessageRing();
  }
  void TearDown() override {
    toolSettings = savedTool;
    toolSettingsCopy = savedToolCopy;
    resetConfigFile();
  }

  // Loads text as the working text and gives its first occurrence of word, cut behind the
  // word as the reader leaves a key word.
  const char *useText(const std::string &text, const std::string &word) {
    EXPECT_EQ(configFile.setText(text.c_str(), static_cast<int64_t>(text.size())), 0);
    char *found = strstr(configFile.workingText.get(), word.c_str());
    EXPECT_NE(found, nullptr) << word;
    if (found) found[word.size()] = '\0';
    return found;
  }
  // The setting id recorded for a line, 0 when none.
  static int32_t settingOfLine(int32_t line) {
    if (!configFile.lineToSetting) return 0;
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(configFile.lineToSetting->getNum(line)));
  }

  ToolSettings savedTool, savedToolCopy;
};

}  // namespace configtest
