/*
 * Checks how parseSnapshotHeader reads the file prefix from the first line of a snapshot. A table
 * of lines gives the expected prefix, its length as the result, and the two marks for the prefix
 * mode and for a name that stands on the prefix's own line. Two overlong values then show where
 * the prefix is cut.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text/snapshot_format.h"

namespace {

TEST(SnapshotHeader, PrefixKeys) {
  std::string longValue(95, 'p');
  std::string longHeader = ":snapfile zmt,1.0.7,lprefix=" + longValue + ",memory";
  struct Case {
    std::string line;
    const char *prefix;
    uint8_t prefixMode;
    uint8_t sameLine;
  } cases[] = {
      {":snapfile zmt,1.0.7,lprefix=:file:,memory", ":file:", 1, 0},
      {":snapfile zmt,1.0.7,prefix=##,memory", "##", 1, 1},
      {":snapfile zmt,1.0.7,prefix=##,lprefix=:f:", ":f:", 1, 0},
      // The last key takes the blank the store puts before the line end.
      {":snapfile zmt,1.0.7,lprefix=:file: \n", ":file: ", 1, 0},
      {":snapfile zmt,1.0.7,lprefix=:x:\r\n", ":x:", 1, 0},
      {":snapfile zmt,1.0.7,memory", "", 1, 0},
      {":cluster zmt,prefix=+,memory", "+create ", 1, 1},
      {":cluster zmt,1.0", "", 0, 0},
      {"plain first line", "", 0, 0},
  };
  for (const Case &c : cases) {
    // The old content shows that a line without a prefix key still gets the buffer emptied.
    char prefix[kPrefixSize] = "old";
    uint8_t prefixMode = 0, sameLine = 0;
    int32_t n = parseSnapshotHeader(c.line.c_str(), prefix, &prefixMode, &sameLine);
    EXPECT_STREQ(prefix, c.prefix) << c.line;
    EXPECT_EQ(n, static_cast<int32_t>(strlen(c.prefix))) << c.line;
    EXPECT_EQ(prefixMode, c.prefixMode) << c.line;
    EXPECT_EQ(sameLine, c.sameLine) << c.line;
  }

  char prefix[kPrefixSize];
  uint8_t prefixMode = 0, sameLine = 0;
  EXPECT_EQ(parseSnapshotHeader(longHeader.c_str(), prefix, &prefixMode, &sameLine), 90);
  std::string cluster = ":cluster zmt,prefix=" + longValue;
  // The value is cut to 90 before the 7 characters of "create " follow, so the buffer needs 98
  // bytes with the NUL.
  EXPECT_EQ(parseSnapshotHeader(cluster.c_str(), prefix, &prefixMode, &sameLine), 97);
  EXPECT_EQ(std::string(prefix), std::string(90, 'p') + "create ");
}

}  // namespace
