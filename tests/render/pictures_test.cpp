/*
 * Checks that loading a picture table decodes a JPEG row once into pixels, logs the rows it cannot
 * decode and still returns true. One table goes through a first load, a second load and the free,
 * and the message ring is read after each load. The ring is cleared before each load, so what it
 * holds then comes from that call.
 */
#include "render/pictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/jpeg_test_support.h"
#include "base/app_log.h"

namespace {

std::string ringText() {
  std::string all;
  for (int i = 0; i < kMessageRingUsed && messageRing[i][0]; i++) all += std::string(messageRing[i]) + "|";
  return all;
}

TEST(Pictures, DecodeOnceIntoBgrRowsAndReportMissingAndBrokenOnes) {
  std::vector<uint8_t> good = testsupport::flatJpeg(8, 4, 250, 100, 0);
  static const uint8_t broken[] = "no jpeg here";
  // The last row has neither data nor name and ends the table, which is why four rows give a count
  // of 3.
  PictureRow rows[] = {
      {good.data(), good.size(), "good", nullptr, 0, 0},
      {reinterpret_cast<const uint8_t *>(""), 0, "empty", nullptr, 0, 0},
      {broken, sizeof broken, "broken", nullptr, 0, 0},
      {nullptr, 0, nullptr, nullptr, 0, 0},
  };
  PictureTable table = {rows, 0};
  clearMessageRing();
  EXPECT_TRUE(loadPictureTable(table));
  EXPECT_EQ(table.count, 3);
  std::string log = ringText();
  EXPECT_NE(log.find("pic empty not available"), std::string::npos) << log;
  EXPECT_NE(log.find("pic broken failed to load"), std::string::npos) << log;
  EXPECT_EQ(log.find("pic good"), std::string::npos) << log;
  ASSERT_NE(rows[0].pixels, nullptr);
  EXPECT_EQ(rows[0].width, 8);
  EXPECT_EQ(rows[0].height, 4);
  // JPEG is lossy, so the flat colour 250, 100, 0 is compared by range: blue near 0, red near 250.
  EXPECT_LT(rows[0].pixels[0], 30) << "blue first";
  EXPECT_GT(rows[0].pixels[2], 220) << "red third";
  EXPECT_EQ(rows[1].pixels, nullptr);
  EXPECT_EQ(rows[2].pixels, nullptr);

  // A second call decodes nothing: same pixels, no new messages.
  uint8_t *first = rows[0].pixels;
  clearMessageRing();
  EXPECT_TRUE(loadPictureTable(table));
  EXPECT_EQ(rows[0].pixels, first);
  EXPECT_EQ(ringText(), "");

  freePictureTable(table);
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(rows[0].pixels, nullptr);
}

}  // namespace
