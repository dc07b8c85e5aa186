/*
 * Checks the pictures compiled into the program against their source files and decodes them. The
 * byte arrays are compared with the files in the images folder, and the icon sheet is held against
 * sprites.txt, the table that says where each sprite lies and in which style it is drawn. The help
 * pictures are decoded one by one from memory and then again through the global picture table,
 * which has to be empty beforehand and is emptied again at the end.
 */
#include "render/embedded_images.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/image.h"
#include "render/jpeg_loader.h"
#include "render/pictures.h"

namespace {

const std::string imagesDir = std::string(BVIEW_FIXTURES) + "/../../src/resources/images/";

std::string readFile(const std::string &path) {
  // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string,
  // which the callers notice by an empty result or too few sprites.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// x2 and y2 lie just outside the sprite: the loops run from x1 up to but not including x2, so 800
// is a valid end on the 800-pixel sheet.
struct Sprite {
  std::string name;
  int x1, y1, x2, y2;
  std::string style, picture;
};

std::vector<Sprite> spriteTable() {
  std::vector<Sprite> out;
  std::istringstream in(readFile(imagesDir + "sprites.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Sprite s;
    std::string colour;
    fields >> s.name >> s.x1 >> s.y1 >> s.x2 >> s.y2 >> colour >> s.style >> s.picture;
    // A row with fewer than eight fields, or with a coordinate that is no number, is left out.
    // Reaching the end of the line on the last field does not count as a failure.
    if (fields) out.push_back(s);
  }
  return out;
}

struct Embedded {
  const char *file;
  const uint8_t *bytes;
  size_t size;
};

// The order matters: the two sheets are taken by index 0 and 1, and the help pictures are whatever
// starts at index 2.
const Embedded embeddedFiles[] = {
    {"icon-sheet.png", embedded_icon_sheet_png, embedded_icon_sheet_png_size},
    {"icon-sheet2.png", embedded_icon_sheet2_png, embedded_icon_sheet2_png_size},
    {"basekeys.jpg", embedded_basekeys_jpg, embedded_basekeys_jpg_size},
    {"bmindent.jpg", embedded_bmindent_jpg, embedded_bmindent_jpg_size},
    {"bmseq.jpg", embedded_bmseq_jpg, embedded_bmseq_jpg_size},
    {"bookmarks.jpg", embedded_bookmarks_jpg, embedded_bookmarks_jpg_size},
    {"dragex.jpg", embedded_dragex_jpg, embedded_dragex_jpg_size},
    {"dragicon.jpg", embedded_dragicon_jpg, embedded_dragicon_jpg_size},
    {"htile.jpg", embedded_htile_jpg, embedded_htile_jpg_size},
    {"log.jpg", embedded_log_jpg, embedded_log_jpg_size},
    {"logo.jpg", embedded_logo_jpg, embedded_logo_jpg_size},
};

TEST(EmbeddedImages, ArraysHoldTheCommittedFiles) {
  for (const Embedded &e : embeddedFiles) {
    std::string committed = readFile(imagesDir + e.file);
    ASSERT_FALSE(committed.empty()) << e.file;
    // Built with an explicit length, because the picture data can contain zero bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(e.bytes), e.size), committed) << e.file;
  }
}

TEST(EmbeddedImages, BothSheetsDecodeAt800By800) {
  for (const Embedded &e : {embeddedFiles[0], embeddedFiles[1]}) {
    for (bool dib : {true, false}) {
      Image sheet(dib);
      EXPECT_EQ(sheet.decodePng(e.bytes, e.size), 0) << e.file;
      EXPECT_EQ(sheet.width, 800) << e.file;
      EXPECT_EQ(sheet.height, 800) << e.file;
    }
  }
}

// A heap image keeps the sheet's own alpha, which is what the table promises.
TEST(EmbeddedImages, EverySpriteOfTheTableIsOnTheSheet) {
  Image sheet(false);
  ASSERT_EQ(sheet.decodePng(embedded_icon_sheet_png, embedded_icon_sheet_png_size), 0);
  std::vector<Sprite> sprites = spriteTable();
  ASSERT_GT(sprites.size(), 150u);
  std::vector<uint8_t> covered(800 * 800, 0);
  int softCorners = 0, halfEdges = 0;
  for (const Sprite &s : sprites) {
    // Has to stop the test on failure, since these bounds keep the index into covered inside its
    // 800 x 800 bytes.
    ASSERT_TRUE(s.x1 >= 0 && s.y1 >= 0 && s.x2 <= 800 && s.y2 <= 800 && s.x1 < s.x2 && s.y1 < s.y2)
        << s.name;
    for (int y = s.y1; y < s.y2; y++)
      for (int x = s.x1; x < s.x2; x++) covered[y * 800 + x] = 1;
    uint32_t centre = sheet.getPixel((s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2);
    EXPECT_EQ(centre >> 24, 255u) << s.name;
    // Matches a style that begins with "soft". Such sprites are counted by a clear corner pixel
    // and by an alpha of 128 two pixels further along the top edge; the totals are checked after
    // the loop, so a single sprite may differ.
    if (s.style.rfind("soft", 0) == 0) {
      softCorners += (sheet.getPixel(s.x1, s.y1) >> 24) == 0;
      halfEdges += (sheet.getPixel(s.x1 + 2, s.y1) >> 24) == 128;
    }
    if (s.style == "ring") {
      for (int y = s.y1; y < s.y2; y++)
        for (int x = s.x1; x < s.x2; x++)
          ASSERT_EQ(sheet.getPixel(x, y) >> 24, 255u) << s.name << " is block-copied";
    }
  }
  EXPECT_GT(softCorners, 10);
  EXPECT_GT(halfEdges, 10);
  int strayPixels = 0;
  for (int i = 0; i < 800 * 800; i++)
    if (!covered[i] && (sheet.pixels[i] >> 24) != 0) strayPixels++;
  EXPECT_EQ(strayPixels, 0) << "outside the sprites the sheet is transparent";
}

TEST(EmbeddedImages, FrameRingsAreOpaqueInTheDecodedSheet) {
  Image sheet(true);
  ASSERT_EQ(sheet.decodePng(embedded_icon_sheet_png, embedded_icon_sheet_png_size), 0);
  // Both squares, every side, their full 6-pixel depth.
  for (int base : {200, 221}) {
    // Both squares are centred on the sheet, so far is 799 - base: 599 for 200 and 578 for 221.
    int far = base == 200 ? 599 : 578;
    for (int d = 0; d < 6; d++) {
      // Steps of 7 still hit both ends: 200 + 57 * 7 = 599 and 221 + 51 * 7 = 578.
      for (int t = base; t <= far; t += 7) {
        EXPECT_EQ(sheet.getPixel(t, base + d) >> 24, 255u) << base << " top " << t;
        EXPECT_EQ(sheet.getPixel(t, far - d) >> 24, 255u) << base << " bottom " << t;
        EXPECT_EQ(sheet.getPixel(base + d, t) >> 24, 255u) << base << " left " << t;
        EXPECT_EQ(sheet.getPixel(far - d, t) >> 24, 255u) << base << " right " << t;
      }
    }
  }
}

TEST(EmbeddedImages, HelpPicturesAreBaselineJpegsThatDecode) {
  for (size_t i = 2; i < sizeof embeddedFiles / sizeof embeddedFiles[0]; i++) {
    const Embedded &e = embeddedFiles[i];
    int w = 0, h = 0;
    uint8_t *pixels = loadJpegMemory(e.bytes, e.size, &w, &h);
    ASSERT_NE(pixels, nullptr) << e.file;
    free(pixels);
    EXPECT_LE(w, 800) << e.file;
    EXPECT_LE(h, 600) << e.file;
    EXPECT_EQ(w % 4, 0) << e.file;
    bool baseline = false, progressive = false;
    // Looks for the frame markers FF C0 (baseline) and FF C2 (progressive). Compressed JPEG data
    // follows an FF byte with 00 or a restart marker, so it cannot imitate either one.
    for (size_t k = 0; k + 1 < e.size; k++) {
      if (e.bytes[k] != 0xFF) continue;
      baseline |= e.bytes[k + 1] == 0xC0;
      progressive |= e.bytes[k + 1] == 0xC2;
    }
    EXPECT_TRUE(baseline && !progressive) << e.file;
  }
}

TEST(EmbeddedImages, PictureTableDecodesEveryHelpPicture) {
  const char *names[] = {"basekeys", "bmindent", "bmseq",  "bookmarks", "dragex",
                         "dragicon", "htile",    "log",    "logo"};
  ASSERT_EQ(pictureTable.count, 0);
  EXPECT_TRUE(loadPictures());
  EXPECT_EQ(pictureTable.count, 9);
  for (int i = 0; i < 9; i++) {
    const PictureRow &row = pictureTable.rows[i];
    EXPECT_STREQ(row.name, names[i]);
    EXPECT_NE(row.pixels, nullptr) << names[i];
    EXPECT_GT(row.width * row.height, 0) << names[i];
  }
  // The row after the nine pictures has no data and so marks the end of the table.
  EXPECT_EQ(pictureTable.rows[9].data, nullptr);
  freePictures();
  EXPECT_EQ(pictureTable.count, 0);
  EXPECT_EQ(pictureTable.rows[0].pixels, nullptr);
}

}  // namespace
