/*
 * Checks the start values of the settings record, the setters that fill it, and the decision to
 * stop that is taken from a status. Three globals are involved: toolSettings, toolSettingsCopy and
 * the running overallStatus. The fixture resets them before a test, so a test can count on start
 * values and needs no cleanup. The setters are called as free functions and then looked up in both
 * records, while checkStop runs on the live record and also feeds overallStatus.
 */
#include <gtest/gtest.h>

#include "base/tool_settings.h"

namespace {

// Every test here changes the global records; put them back afterwards.
class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    savedLive = toolSettings;
    savedCopy = toolSettingsCopy;
    savedOverall = overallStatus;
    toolSettings = ToolSettings();
    toolSettingsCopy = ToolSettings();
    overallStatus = 0;
  }
  void TearDown() override {
    toolSettings = savedLive;
    toolSettingsCopy = savedCopy;
    overallStatus = savedOverall;
  }
  ToolSettings savedLive, savedCopy;
  int32_t savedOverall = 0;
};

TEST_F(SettingsTest, StartValuesThatDifferFromZero) {
  ToolSettings s;
  EXPECT_EQ(s.wildcards, 1);
  EXPECT_EQ(s.withSub, 1);
  EXPECT_EQ(s.allowDup, 1);
  EXPECT_EQ(s.stopThreshold, 19);
  EXPECT_EQ(s.binWrapWidth, 80);
  EXPECT_STREQ(s.lineEnd, "\n");
  EXPECT_STREQ(s.runText, "");
  EXPECT_STREQ(s.paramPrefix, "");
  EXPECT_STREQ(s.ownAddress, "");
  EXPECT_EQ(s.slashPatterns, 0);
  EXPECT_EQ(s.argValues, nullptr);
}

// The cases run without a reset in between, so their order matters: width 80 brings the binary
// width to 62, and the following 100 must put it back to 80 rather than leave 62 standing.
TEST_F(SettingsTest, SetWrapWritesBothRecords) {
  struct Case { int32_t width; uint8_t rewrap; int32_t binWidth; };
  const Case cases[] = {
      {0, 0, 80}, {79, 0, 80}, {80, 1, 62}, {100, 0, 80}, {200, 1, 170},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    setWrap(c.width, c.rewrap);
    for (const ToolSettings *s : {&toolSettings, &toolSettingsCopy}) {
      EXPECT_EQ(s->wrapColumns, c.width);
      EXPECT_EQ(s->binWrapWidth, c.binWidth);
      EXPECT_EQ(s->rewrap, c.rewrap);
    }
    // 9 is no value a case uses, so the check passes only if getWrap really writes through the
    // pointer.
    uint8_t rewrap = 9;
    EXPECT_EQ(getWrap(&rewrap), c.width);
    EXPECT_EQ(rewrap, c.rewrap);
  }
}

TEST_F(SettingsTest, FlagSettersWriteBothRecordsButOnePassOnlyLive) {
  setWithHidden(1);
  setWithSubdirs(0);
  setAllBinaries(1);
  setWideText(1);
  setArchiveSupport(1);
  setArchiveContents(1, 1);
  for (const ToolSettings *s : {&toolSettings, &toolSettingsCopy}) {
    EXPECT_EQ(s->withHidden, 1);
    EXPECT_EQ(s->withSub, 0);
    EXPECT_EQ(s->allBinaries, 1);
    EXPECT_EQ(s->wideText, 1);
    EXPECT_EQ(s->archiveSupport, 1);
    EXPECT_EQ(s->arc, 1);
  }
  EXPECT_EQ(toolSettings.arcOnePass, 1);
  EXPECT_EQ(toolSettingsCopy.arcOnePass, 0);
  EXPECT_TRUE(archiveContentsOn());
  setArchiveContents(0, 0);
  EXPECT_FALSE(archiveContentsOn());
}

TEST_F(SettingsTest, InfoAllowedNeedsNeitherQuietNorNoInfo) {
  EXPECT_TRUE(infoAllowed());
  toolSettings.quiet = 2;
  EXPECT_FALSE(infoAllowed());
  EXPECT_EQ(quietLevel(), 2);
  // Quiet is cleared first, so that noInfo alone must cause the refusal.
  toolSettings.quiet = 0;
  toolSettings.noInfo = 1;
  EXPECT_FALSE(infoAllowed());
}

// A status at or above the threshold stops and counts as 9, even 12 against 9. Below it the walk
// goes on, and the status is counted only with rcFromErr: 5 stays 5, while 9 under threshold 19
// becomes 7.
TEST_F(SettingsTest, CheckStop) {
  struct Case {
    int status;
    int32_t threshold;
    uint8_t rcFromErr;
    bool stop;
    int32_t counted;
  };
  const Case cases[] = {
      {0, 19, 0, false, 0},  {9, 19, 0, false, 0}, {9, 19, 1, false, 7}, {5, 19, 1, false, 5},
      {19, 19, 0, true, 9},  {19, 19, 1, true, 9}, {9, 9, 0, true, 9},   {12, 9, 0, true, 9},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << " threshold " << c.threshold
                                    << " rcFromErr " << int(c.rcFromErr));
    // A fresh record and a zero status are needed per case, since a stop leaves stopped at 1 and
    // overallStatus keeps the largest value.
    toolSettings = ToolSettings();
    toolSettings.stopThreshold = c.threshold;
    toolSettings.rcFromErr = c.rcFromErr;
    overallStatus = 0;
    EXPECT_EQ(toolSettings.checkStop(c.status), c.stop);
    EXPECT_EQ(toolSettings.stopped, c.stop ? 1 : 0);
    EXPECT_EQ(overallStatus, c.counted);
  }
}

TEST_F(SettingsTest, CheckStopKeepsTheLargestStatusAndObeysTheFileWindow) {
  toolSettings.rcFromErr = 1;
  toolSettings.checkStop(5);
  toolSettings.checkStop(2);
  EXPECT_EQ(overallStatus, 5);

  // An exhausted file window stops the walk without counting anything.
  toolSettings.fileWindowDone = 1;
  uint8_t done = 0;
  // Status 19 meets the start threshold of 19 and would normally set stopped and count 9. Here the
  // file window answers first, so stopped stays 0 and the 5 from above survives.
  EXPECT_TRUE(toolSettings.checkStop(19, &done));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(toolSettings.stopped, 0);
  EXPECT_EQ(overallStatus, 5);
}

}  // namespace
