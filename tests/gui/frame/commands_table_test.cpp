// Numbered commands of a view.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/message_box.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "files/file_status.h"
#include "gui/input/keys_test_support.h"
#include "gui/frame/program_start.h"

using keystest::KeysTest;
using viewtest::logHas;

namespace {

// Sends numbered commands to a view through onCommand and compares the return value with what the
// command left behind: fields of the view, its status text, the settings or the message log.
// Commands that would start a program are diverted to recordStart, which keeps only the line in a
// static list shared by the tests, so the list is cleared before each use. Settings, the
// configuration path and the hook outlive a single view, so the tests that change them put them
// back.
std::vector<std::string> &startedLines() {
  static std::vector<std::string> lines;
  return lines;
}
bool recordStart(const char *, const char *line, int) {
  startedLines().push_back(line);
  return true;
}

struct TabCase {
  int32_t command, before, after;
};

TEST_F(KeysTest, TabSizeCommandsStepAndTellBriefly) {
  loadPlain(10);
  // 2167 goes round 2, 3, 4, 8 and back to 2, and takes 5, which is not in that round, to 3. 2168
  // goes up in tens, wraps from 60 to 20, and lifts sizes below its range, such as 5 or 3, to 20.
  const TabCase cases[] = {{2167, 3, 4}, {2167, 4, 8}, {2167, 8, 2}, {2167, 2, 3}, {2167, 5, 3},
                           {2168, 20, 30}, {2168, 50, 60}, {2168, 60, 20}, {2168, 5, 20},
                           {2168, 3, 20}};
  for (const TabCase &c : cases) {
    view->pos.tabSize = c.before;
    EXPECT_EQ(view->onCommand(c.command, 0, 0), 1);
    EXPECT_EQ(view->pos.tabSize, c.after) << c.command << " from " << c.before;
    EXPECT_EQ(view->statusText, "TAB size " + std::to_string(c.after));
    // The exact comparison works because the time comes from the test's own clock.
    EXPECT_EQ(view->statusExpiry(), keystest::fakeNow() + 500);
  }
}

struct TextCase {
  int32_t command;
  int32_t result;
  const char *status;
};

TEST_F(KeysTest, CommandsThatNeedASecondViewSaySoWithOne) {
  loadPlain(10);
  const TextCase cases[] = {
      {2100, 1, "please create another view first."},
      {2101, 1, "please create another view first."},
      {2102, 1, "please create another view first."},
      {2111, 1, "create another view first, then use this in second view."},
      {2112, 1, "create another view first, then use this in first view."},
  };
  for (const TextCase &c : cases) {
    // Several cases expect the same words, so a text left by the case before would hide a command
    // that says nothing.
    view->statusText[0] = 0;
    EXPECT_EQ(view->onCommand(c.command, 0, 0), c.result) << c.command;
    EXPECT_STREQ(view->statusText, c.status) << c.command;
  }
  ASSERT_NE(addView(), nullptr);
  view->statusText[0] = 0;
  view->onCommand(2111, 0, 0);
  EXPECT_STREQ(view->statusText, "") << "two views";
}

TEST_F(KeysTest, MilesToggleSaysWhatItNowShows) {
  loadPlain(10);
  int32_t saved = settingsStore.getFlag(SET_SHOWMILES);
  // A known start makes both directions certain: the command takes the flag from 0 to 1, then F9
  // takes it back to 0.
  settingsStore.setFlag(SET_SHOWMILES, 0);
  EXPECT_EQ(view->onCommand(2253, 0, 0), 0);
  EXPECT_EQ(settingsStore.getFlag(SET_SHOWMILES), 1);
  EXPECT_STREQ(view->statusText, "showing mile speeds");
  // No modifier counts as held, so the window sees a plain F9; this checks the key binding as well
  // as the command.
  keystest::heldMods() = 0;
  SendMessageA(view->window, WM_KEYDOWN, VK_F9, 0);
  EXPECT_EQ(settingsStore.getFlag(SET_SHOWMILES), 0);
  EXPECT_STREQ(view->statusText, "showing kilometer speeds");
  settingsStore.setFlag(SET_SHOWMILES, saved);
}

TEST_F(KeysTest, GlobalDictionaryIsBuiltOnce) {
  loadPlain(10);
  int32_t dict = settingsStore.getFlag(SET_GLOBALDICT);
  int32_t suggest = settingsStore.getFlag(SET_AUTOSUGGEST);
  // With both flags off the command has something to do, and it must switch on both, not just the
  // dictionary.
  settingsStore.setFlag(SET_GLOBALDICT, 0);
  settingsStore.setFlag(SET_AUTOSUGGEST, 0);
  EXPECT_EQ(view->onCommand(2079, 0, 0), 0);
  EXPECT_TRUE(logHas("creating global dictionary ..."));
  EXPECT_EQ(settingsStore.getFlag(SET_GLOBALDICT), 1);
  EXPECT_EQ(settingsStore.getFlag(SET_AUTOSUGGEST), 1);
  // The message of the first run must be gone, or the check below would find it again.
  clearMessageRing();
  view->onCommand(2079, 0, 0);
  EXPECT_FALSE(logHas("creating global dictionary ...")) << "the second time nothing happens";
  settingsStore.setFlag(SET_GLOBALDICT, dict);
  settingsStore.setFlag(SET_AUTOSUGGEST, suggest);
}

TEST_F(KeysTest, InfoCommandsOnlyShowTheirText) {
  loadPlain(100);
  // Values set only to be found unchanged after both info commands.
  view->pos.topLine = 17;
  view->pos.tabSize = 4;
  EXPECT_EQ(view->onCommand(2209, 0, 0), 1);
  // A search backwards from position 0 can match only at the very start, so a result of 0 means
  // that the text begins with these words.
  EXPECT_EQ(std::string(view->infoBoxText).rfind("To match the current text against\n", 0), 0u);
  EXPECT_NE(strstr(view->infoBoxText, "found will be shown in pale red.\n"), nullptr);
  EXPECT_EQ(view->onCommand(2211, 0, 0), 1);
  EXPECT_EQ(std::string(view->infoBoxText).rfind("This function matches unique lines in\n", 0), 0u);
  EXPECT_NE(strstr(view->infoBoxText, "for further details.\n"), nullptr);
  EXPECT_EQ(view->pos.topLine, 17u);
  EXPECT_EQ(view->pos.tabSize, 4);
}

TEST_F(KeysTest, EditingTheConfigurationStartsNotepadWithTheQuotedPath) {
  loadPlain(10);
  char folder[MAX_PATH], path[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  // The blanks in the folder name make the quotes around the path matter. GetTempPathA ends its
  // result with a backslash, so none is added here.
  snprintf(path, sizeof path, "%skeys test folder", folder);
  CreateDirectoryA(path, nullptr);
  snprintf(path, sizeof path, "%skeys test folder\\bview.conf", folder);
  FILE *f = fopen(path, "wb");
  ASSERT_NE(f, nullptr);
  fputs("linux default\n", f);
  fclose(f);
  char savedPath[sizeof configFile.configPath];
  memcpy(savedPath, configFile.configPath, sizeof savedPath);
  snprintf(configFile.configPath, sizeof configFile.configPath, "%s", path);
  // The file counts as read already, so that it is not loaded as this process's configuration.
  int64_t savedTime = configFile.fileTime;
  configFile.fileTime = getFileTime(path);
  programStartHook = recordStart;
  startedLines().clear();
  EXPECT_EQ(view->onCommand(2201, 0, 0), 1);
  ASSERT_EQ(startedLines().size(), 1u);
  EXPECT_EQ(startedLines()[0], std::string("notepad \"") + path + "\"");
  // Without the file nothing starts.
  DeleteFileA(path);
  startedLines().clear();
  clearMessageRing();
  view->onCommand(2201, 0, 0);
  EXPECT_TRUE(startedLines().empty());
  EXPECT_TRUE(logHas("[error] no config file exists for editing."));
  programStartHook = nullptr;
  memcpy(configFile.configPath, savedPath, sizeof savedPath);
  configFile.fileTime = savedTime;
  // The buffer still names the file, so the folder's path is built again. RemoveDirectoryA removes
  // only an empty folder, which is why the file had to be deleted before.
  snprintf(path, sizeof path, "%skeys test folder", folder);
  RemoveDirectoryA(path);
}

TEST_F(KeysTest, UpdatePageNeedsAConfiguredHost) {
  loadPlain(10);
  programStartHook = recordStart;
  startedLines().clear();
  updateHost[0] = 0;
  EXPECT_EQ(view->onCommand(2252, 0, 0), 0);
  EXPECT_TRUE(startedLines().empty());
  EXPECT_STREQ(view->statusText, "no update page configured.");
  snprintf(updateHost, sizeof updateHost, "127.0.0.1");
  view->onCommand(2252, 0, 0);
  ASSERT_EQ(startedLines().size(), 1u);
  // Only the beginning is compared; what follows the last equals sign is left open.
  EXPECT_EQ(startedLines()[0].rfind("http://127.0.0.1/dev/feed.php?bvver=", 0), 0u);
  updateHost[0] = 0;
  programStartHook = nullptr;
}

TEST_F(KeysTest, SearchOptionsOfTheSetupDialogReachTheView) {
  loadPlain(10);
  // Pairs each control number of the dialog with the byte of the view that it must set; a new
  // option needs a row here.
  struct {
    int32_t control;
    uint8_t *field;
  } cases[] = {{222, &view->autoFilter},         {223, &view->pos.caseSensitive},
               {224, &view->search.searchseq},   {225, &view->markCase},
               {226, &view->search.accentSensitive}, {227, &view->search.allowops},
               {228, &view->search.punctSensitive},  {229, &view->oneClickSearch},
               {230, &view->highlightWholeLine}, {231, &view->markExcluded}};
  for (auto &c : cases) {
    *c.field = 0;
    // The last argument is the new state of the control. The field was zeroed just before, so the
    // 1 can come only from this command.
    EXPECT_EQ(view->onCommand(2355, c.control, 1), 0);
    EXPECT_EQ(*c.field, 1) << c.control;
    view->onCommand(2355, c.control, 0);
    EXPECT_EQ(*c.field, 0) << c.control;
  }
}

}  // namespace
