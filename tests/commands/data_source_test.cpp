/*
 * Tests a byte packer with its unpacker, the writers that turn data into C or Java source text,
 * and the joining of wrapped text. The writers send their text to the global dataSourceOutput,
 * which the fixture points at a temporary file. A test calls them first and then written(), which
 * closes that file and reads it back, so nothing may be written afterwards. The last test goes a
 * step further and has the generated C decoder compiled and run.
 */
#include "commands/data_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/tool_settings.h"
#include "commands_test_support.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

using testsupport::TempFolder;
using Bytes = std::vector<uint8_t>;

namespace {

// Both operations return an array made with new[] and give its length through the last argument.
// The array is copied and released here, so the tests deal with vectors alone.
Bytes convert(uint8_t *(*op)(const uint8_t *, uint32_t, uint32_t *), const Bytes &in) {
  uint32_t n = 0;
  uint8_t *p = op(in.data(), (uint32_t)in.size(), &n);
  Bytes out(p, p + n);
  delete[] p;
  return out;
}
Bytes pack(const Bytes &data) { return convert(packBlock, data); }
Bytes unpack(const Bytes &packed) { return convert(unpackBlock, packed); }

Bytes text(const std::string &s) { return Bytes(s.begin(), s.end()); }

// Sends the generated text into a file of a temporary folder and gives it back.
class SourceOutput : public testing::Test {
 protected:
  SourceOutput() : folder("datasrc") {
    path = folder.file("out.txt");
    folder.track(path);
    dataSourceOutput = fsOpen(path.c_str(), "wb");
  }
  ~SourceOutput() override {
    // This runs before the folder member is destroyed, which deletes the file; Windows would not
    // delete it while it is open.
    if (dataSourceOutput) fclose(dataSourceOutput);
    dataSourceOutput = nullptr;
    toolSettings.quiet = 0;
  }
  std::string written() {
    fclose(dataSourceOutput);
    // Null tells the destructor that the file is already closed.
    dataSourceOutput = nullptr;
    return testsupport::readWhole(path);
  }
  TempFolder folder;
  std::string path;
};

// The top two bits of a record byte give the pattern length and the low six the count; length 0
// means literal bytes. 0xB1 is thus a 2-byte pattern 49 times, which makes 98 zeros, and the
// record with count 2 adds the remaining two.
TEST(PackBlock, HundredZerosTakeTheTwoBytePatternAndEndWithALiteral) {
  Bytes zeros(100, 0);
  Bytes packed = pack(zeros);
  EXPECT_EQ(packed, (Bytes{0xB1, 0, 0, 2, 0, 0}));
  EXPECT_EQ(unpack(packed), zeros);
}

TEST(PackBlock, UnrepeatedDataAddsOneBytePerSixty) {
  Bytes data;
  for (int i = 0; i < 150; i++) data.push_back((uint8_t)(i * 7 + (i / 3)));
  Bytes packed = pack(data);
  // 150 bytes are split into 60, 60 and 30, with a count byte before each part at offsets 0, 61
  // and 122.
  ASSERT_EQ(packed.size(), 153u);
  EXPECT_EQ(packed[0], 60);
  EXPECT_EQ(packed[61], 60);
  EXPECT_EQ(packed[122], 30);
  EXPECT_EQ(unpack(packed), data);
}

TEST(PackBlock, GainDecidesBetweenRepeatAndLiteral) {
  struct Case {
    const char *data;
    Bytes packed;
  } cases[] = {
      // A 3-byte pattern twice gains 3: a repeat (the last byte stays literal).
      {"abcabcX", {0xC2, 'a', 'b', 'c', 1, 'X'}},
      // A 1-byte pattern three times gains 2: literal.
      {"xaaay", {5, 'x', 'a', 'a', 'a', 'y'}},
      // Literal bytes before a repeat are written out first.
      {"pqzzzzzk", {2, 'p', 'q', 0x45, 'z', 1, 'k'}},
  };
  // In the last case 0x45 means one byte five times, so the eight characters shrink to seven
  // bytes: 2 p q, 0x45 z, 1 k.
  for (const Case &c : cases) {
    Bytes packed = pack(text(c.data));
    EXPECT_EQ(packed, c.packed) << c.data;
    EXPECT_EQ(unpack(packed), text(c.data)) << c.data;
  }
}

TEST(UnpackBlock, StopsAtARecordCutByTheEnd) {
  struct Case {
    Bytes packed;
    Bytes unpacked;
  } cases[] = {
      {{5, 'a', 'b'}, {'a', 'b'}},                  // literal cut: the bytes that are there
      {{2, 'a', 'b', 0xC3, 'x', 'y'}, {'a', 'b'}},  // pattern cut: nothing of it
      {{0x40, 'q', 1, 'r'}, {'r'}},                 // zero repetitions
      {{}, {}},
  };
  // With zero repetitions the pattern byte 'q' is still consumed; otherwise it would be taken for
  // the next record and 'r' would be lost.
  for (const Case &c : cases) EXPECT_EQ(unpack(c.packed), c.unpacked);
}

TEST_F(SourceOutput, RowForms) {
  const uint8_t bytes[] = {0, 0xAB, 7};
  // Form 1 is hexadecimal with a bare 0 for zero, form 2 packs two bytes into one Java character,
  // and form 0 is decimal. Three bytes leave half a character over in form 2, which is filled with
  // ff.
  writeDataRow(bytes, 3, 1);
  writeDataRow(bytes, 3, 2);
  writeDataRow(bytes, 3, 0);
  EXPECT_EQ(written(), "0,0xab,0x7,\n\t\"\\u00ab\\u07ff\",\n0,171,7,\n");
}

TEST_F(SourceOutput, CSourceWithoutPacking) {
  Bytes data(33, 1);
  writeCSource(data.data(), 33, 0, "d", 0);
  std::string row(64, ' ');
  // A row holds 32 values; at two characters each they fill the 64, and the 33rd value starts a
  // new row.
  for (int i = 0; i < 32; i++) row.replace(i * 2, 2, "1,");
  EXPECT_EQ(written(), "#define d_BLOCK_SIZE 33\n\nstatic unsigned char d_abRawBlock[33] = {\n" +
                           row + "\n1,\n};\n");
}

TEST_F(SourceOutput, JavaFormOfThreeBytes) {
  const uint8_t bytes[] = {0x41, 0x42, 0x43};
  writeJavaSource(bytes, 3, "J", 1, 16);
  std::string s = written();
  EXPECT_EQ(s.find("public class J {\n"), 0u);
  // The block size stays 3 although the two characters hold four bytes, so the filling ff can be
  // told from data.
  EXPECT_NE(s.find("\tpublic static int J_BlockSize = 3;\n\tstatic String J_RawBlock[] = {\n"
                   "\t\"\\u4142\\u43ff\",\n\t};\n\n"),
            std::string::npos);
  EXPECT_NE(s.find("J_getBlock()"), std::string::npos);
  EXPECT_EQ(s.substr(s.size() - 5), "\t}\n}\n");
}

TEST_F(SourceOutput, RejoinJoinsLinesOfTheWrapWidth) {
  // Width 6: lines of 6 and 5 characters join the next one; shorter ones keep their end.
  rejoinWrappedText("abcdef\r\nghijk\nlm\nnopqrs\ntu\n");
  // The \r of the first line goes together with its line end.
  EXPECT_EQ(written(), "abcdefghijklm\nnopqrstu\n");
}

#ifndef _WIN32
// The generated decoder, built by the host's C compiler, unpacks into an exact buffer and
// refuses one byte less.
TEST_F(SourceOutput, GeneratedDecoderCompilesAndRuns) {
  Bytes data;
  // Each 50 bytes start with 20 zeros followed by changing values, so repeats and literals both
  // occur.
  for (int i = 0; i < 300; i++) data.push_back((uint8_t)(i % 50 < 20 ? 0 : i * 13));
  writeCSource(data.data(), (uint32_t)data.size(), 1, "blk", 1);
  std::string source = written();
  std::string expected;
  for (uint8_t b : data) expected += std::to_string(b) + ",";
  // Any argument makes the program pass a size one byte too small. It exits with 5 if the unpacked
  // bytes differ, otherwise with the decoder's own return code.
  std::string program =
      "#include <stdio.h>\n#include <string.h>\n"
      "typedef unsigned char uchar;\ntypedef unsigned int uint;\n" +
      source +
      "static const unsigned char want[] = {" + expected + "};\n"
      "int main(int argc, char **argv) {\n"
      "  uchar buf[blk_BLOCK_SIZE];\n"
      "  uint size = blk_BLOCK_SIZE - (argc > 1 ? 1 : 0);\n"
      "  int rc = blk_getBlock(buf, size);\n"
      "  if (rc == 0 && memcmp(buf, want, sizeof want) != 0) return 5;\n"
      "  return rc;\n}\n";
  std::string c = folder.path() + "/decoder.c", exe = folder.path() + "/decoder";
  FILE *f = fopen(c.c_str(), "wb");
  ASSERT_TRUE(f);
  fputs(program.c_str(), f);
  fclose(f);
  folder.track(c);
  folder.track(exe);
  // With -Werror a mere warning in the generated source fails the test.
  ASSERT_EQ(system(("cc -Wall -Werror -o '" + exe + "' '" + c + "'").c_str()), 0);
  // system() returns a wait status, from which the exit code must be extracted.
  EXPECT_EQ(WEXITSTATUS(system(("'" + exe + "'").c_str())), 0);
  EXPECT_EQ(WEXITSTATUS(system(("'" + exe + "' short").c_str())), 9);
}
#endif

}  // namespace
