/*
 * Loads background pictures by their configured name and checks the global picture, the shown flag
 * and the log. The fixture writes a real 6 x 4 JPEG and a small PNG into a temporary folder and
 * makes that folder the whole of PATH, so that a bare name can be found there. loadNamed() then
 * sets the name, empties the log and runs the loader, and TearDown puts PATH and the globals back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "base/file_system.h"
#include "render/background_image.h"
#include "config/config_file.h"
#include "config/reader_test_support.h"
#include "render/background.h"

namespace {

#ifdef _WIN32
const char *const kSep = "\\";
#else
const char *const kSep = "/";
#endif

using readertest::joinedLog;
using testsupport::setEnvironment;

bool writeJpeg(const std::string &path, int width, int height) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // The error handler goes in first because jpeg_create_compress() already reports through it. The
  // standard handler ends the process on a fatal error, so false is returned just for a file that
  // cannot be opened.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // One row serves the whole picture: 6 pixels of 3 bytes make 18 bytes. Writing it advances
  // next_scanline, which is what ends the loop.
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3, 200);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  fclose(f);
  return true;
}

bool writePng(const std::string &path) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 2;
  image.format = PNG_FORMAT_RGB;
  unsigned char pixels[12] = {};
  // Row stride 0 tells libpng that the rows are packed: 2 x 2 pixels of 3 bytes fill the 12 bytes
  // exactly.
  return png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr) != 0;
}

class Background : public readertest::ReaderTest {
 protected:
  void SetUp() override {
    readertest::ReaderTest::SetUp();
    const char *path = getenv("PATH");
    // Copied, because the buffer behind getenv() may change once PATH is set.
    savedPath = path ? path : "";
    folder = testsupport::uniqueTempPath("pictures");
    ASSERT_EQ(fsMakeDir(folder.c_str()), 0);
    jpeg = folder + kSep + "bvback-test.jpg";
    png = folder + kSep + "bvback-test.png";
    ASSERT_TRUE(writeJpeg(jpeg, 6, 4));
    ASSERT_TRUE(writePng(png));
    setEnvironment("PATH", folder.c_str());
  }
  void TearDown() override {
    setEnvironment("PATH", savedPath.c_str());
    remove(jpeg.c_str());
    remove(png.c_str());
    fsRemoveDir(folder.c_str());
    // Has to come before the reset below, which overwrites the pointer.
    free(backgroundPicture.pixels);
    backgroundPicture = BackgroundPicture();
    backgroundShown = 0;
    readertest::ReaderTest::TearDown();
  }
  int loadNamed(const char *name) {
    configFile.backgroundName = name;
    clearMessageRing();
    return loadBackgroundImage();
  }
  std::string savedPath, folder, jpeg, png;
};

TEST_F(Background, BareNameIsFoundInPath) {
  ASSERT_EQ(loadNamed("bvback-test.jpg"), 0);
  EXPECT_EQ(backgroundPicture.width, 6);
  EXPECT_EQ(backgroundPicture.height, 4);
  EXPECT_EQ(backgroundShown, 1);
  ASSERT_NE(backgroundPicture.pixels, nullptr);
  std::string log = joinedLog();
  EXPECT_NE(log.find("background loaded, 6 x 4:|"), std::string::npos) << log;
  EXPECT_NE(log.find("bvback-test.jpg| |"), std::string::npos) << log;
}

TEST_F(Background, NamesThatFailLeaveTheBackgroundOff) {
  EXPECT_EQ(loadNamed(""), 1);
  EXPECT_EQ(loadNamed(nullptr), 1);

  EXPECT_EQ(loadNamed("no-such-picture.jpg"), 1);
  EXPECT_NE(joinedLog().find("background image not found in path:|no-such-picture.jpg|"),
            std::string::npos);

  // A name with a folder is taken as it stands, not looked up in PATH.
  EXPECT_EQ(loadNamed("nosuchfolder\\bvback-test.jpg"), 1);
  EXPECT_NE(joinedLog().find("failed to load background:|nosuchfolder\\bvback-test.jpg|"),
            std::string::npos)
      << joinedLog();

  // A good load sets the shown flag first, so the 0 below proves that a failed load turns the
  // background off again.
  ASSERT_EQ(loadNamed("bvback-test.jpg"), 0);
  // Named with a folder, in the form the user writes it.
  std::string pngByFolder = folder + "\\bvback-test.png";
  EXPECT_EQ(loadNamed(pngByFolder.c_str()), 1);
  EXPECT_EQ(backgroundShown, 0);
  std::string log = joinedLog();
  EXPECT_NE(log.find("failed to load background:"), std::string::npos);
  EXPECT_NE(log.find("use standard .jpg files only."), std::string::npos);
}

}  // namespace
