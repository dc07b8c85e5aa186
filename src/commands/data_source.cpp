/*
 * Writes binary data as C or Java source and rejoins wrapped text, with a small run-length packer
 * for the C form. writeCSource packs the block on request, prints it through writeDataRow and adds
 * a C unpacker for the same format. In that format a control byte below 64 is followed by that
 * many literal bytes. Otherwise its top two bits give a pattern length of 1 to 3 and its low six
 * bits a repeat count, and the pattern follows once.
 */
#include "commands/data_source.h"

#include <cstring>

#include "base/messages.h"
#include "base/tool_settings.h"

// Null sends the output to stdout. The writers look it up at each call and do not close it, so the
// stream stays the caller's.
FILE *dataSourceOutput = nullptr;

namespace {

FILE *out() { return dataSourceOutput ? dataSourceOutput : stdout; }

// Bounds literals and repeat counts alike. It has to stay below 64: a larger literal length would
// read as a run, and a larger count would spill into the pattern length bits.
const uint32_t kMaxRun = 60;

// One pass of the packer; writes only when target is set. Gives the packed size.
uint32_t packPass(const uint8_t *data, uint32_t size, uint8_t *target) {
  uint32_t written = 0;
  // Counts the byte even without a target, so the measuring pass and the writing pass take the
  // same path and agree on the size.
  auto put = [&](uint8_t b) {
    if (target) target[written] = b;
    written++;
  };
  auto flushLiteral = [&](uint32_t start, uint32_t length) {
    if (!length) return;
    put((uint8_t)length);
    for (uint32_t i = 0; i < length; i++) put(data[start + i]);
  };
  uint32_t literalStart = 0, pos = 0;
  while (pos < size) {
    uint32_t bestLength = 0, bestCount = 0, bestGain = 0;
    // Tries patterns of one, two and three bytes at this position and keeps the one with the
    // largest gain; on a tie the shorter pattern stays.
    for (uint32_t length = 1; length <= 3; length++) {
      // A copy counts only while it ends before the end of the data.
      uint32_t count = 0;
      while (count < kMaxRun && pos + (count + 1) * length < size &&
             (count == 0 || memcmp(data + pos, data + pos + count * length, length) == 0))
        count++;
      if (count < 2) continue;
      uint32_t gain = length * (count - 1);
      // A run costs its control byte plus one pattern, so it saves gain - 1 bytes over the raw
      // data. The test asks for four copies of one byte, three of a pair or two of a triple.
      if (gain > 2 && gain > bestGain) {
        bestGain = gain;
        bestLength = length;
        bestCount = count;
      }
    }
    if (!bestLength) {
      pos++;
      // A full literal is written at once, so its length still fits the control byte.
      if (pos - literalStart == kMaxRun) {
        flushLiteral(literalStart, kMaxRun);
        literalStart = pos;
      }
      continue;
    }
    // Literals waiting in front of the run must go out first to keep the byte order.
    flushLiteral(literalStart, pos - literalStart);
    // For "aaaaab" the count is 5 and the length 1, giving 5 | 64 = 69. The output is 69, 'a', 1,
    // 'b': four bytes for six.
    put((uint8_t)(bestCount | bestLength << 6));
    for (uint32_t i = 0; i < bestLength; i++) put(data[pos + i]);
    pos += bestCount * bestLength;
    literalStart = pos;
  }
  // Writes the rest. There is one for any non-empty input, since a run never reaches the last
  // byte.
  flushLiteral(literalStart, pos - literalStart);
  return written;
}

// Reverses packPass: 69, 'a', 1, 'b' gives length 69 >> 6 = 1 and count 69 & 63 = 5, hence
// "aaaaa", then the literal "b". Input that ends early stops the loop, and the bytes unpacked so
// far count.
uint32_t unpackPass(const uint8_t *packed, uint32_t size, uint8_t *target) {
  uint32_t written = 0, pos = 0;
  while (pos < size) {
    uint32_t n = packed[pos++];
    if (n < 64) {
      for (uint32_t i = 0; i < n && pos < size; i++, pos++) {
        if (target) target[written] = packed[pos];
        written++;
      }
      continue;
    }
    uint32_t length = n >> 6, count = n & 0x3F;
    if (size - pos < length) break;
    for (uint32_t r = 0; r < count; r++)
      for (uint32_t i = 0; i < length; i++) {
        if (target) target[written] = packed[pos + i];
        written++;
      }
    pos += length;
  }
  return written;
}

}  // namespace

namespace {

// Runs a pass once for the size and once into an exactly sized block.
uint8_t *runTwice(uint32_t (*pass)(const uint8_t *, uint32_t, uint8_t *), const uint8_t *in,
                  uint32_t size, uint32_t *outSize) {
  // Both calls must see the same input, because the block is sized by the first and the second
  // does not check the room. The caller frees the block with delete[].
  uint32_t n = pass(in, size, nullptr);
  uint8_t *block = new uint8_t[n ? n : 1];
  pass(in, size, block);
  if (outSize) *outSize = n;
  return block;
}

}  // namespace

uint8_t *packBlock(const uint8_t *data, uint32_t size, uint32_t *packedSize) {
  return runTwice(packPass, data, size, packedSize);
}

uint8_t *unpackBlock(const uint8_t *packed, uint32_t size, uint32_t *unpackedSize) {
  return runTwice(unpackPass, packed, size, unpackedSize);
}

int writeDataRow(const uint8_t *bytes, uint32_t count, int form) {
  FILE *f = out();
  if (form == 1) {
    for (uint32_t i = 0; i < count; i++)
      if (bytes[i]) fprintf(f, "0x%x,", bytes[i]);
      else fputs("0,", f);
  } else if (form == 2) {
    fputs("\t\"", f);
    for (uint32_t i = 0; i < count; i += 2)
      fprintf(f, "\\u%02x%02x", bytes[i], i + 1 < count ? bytes[i + 1] : 0xFF);
    fputs("\",", f);
  } else {
    for (uint32_t i = 0; i < count; i++) fprintf(f, "%u,", bytes[i]);
  }
  fputs("\n", f);
  return 0;
}

int writeCSource(const uint8_t *data, uint32_t size, int pack, const char *name, int hex) {
  FILE *f = out();
  uint8_t *packed = nullptr;
  const uint8_t *array = data;
  uint32_t arraySize = size;
  if (pack) {
    packed = packBlock(data, size, &arraySize);
    array = packed;
  }
  // The macro holds the unpacked size even when the array is packed, as that is the buffer size
  // the unpacker needs.
  fprintf(f, "#define %s_BLOCK_SIZE %u\n\n", name, size);
  fprintf(f, "static unsigned char %s_abRawBlock[%u] = {\n", name, arraySize);
  for (uint32_t i = 0; i < arraySize; i += 32)
    writeDataRow(array + i, arraySize - i < 32 ? arraySize - i : 32, hex ? 1 : 3);
  fputs("};\n", f);
  if (pack) {
    fprintf(f,
            "\n/*\n"
            "   unpacks %s_abRawBlock into a buffer.\n"
            "   in : pOut      target buffer\n"
            "        nOutSize  size of the target buffer, at least %s_BLOCK_SIZE\n"
            "   out: 0 if OK, 9 on buffer overflow.\n"
            "   the output is not null terminated.\n"
            "*/\n",
            name, name);
    // This text repeats the logic of unpackPass with an added overflow check, so a change of the
    // packed format has to be made in packPass, unpackPass and here.
    fprintf(f,
            "int %s_getBlock(uchar *pOut, uint nOutSize)\n"
            "{\n"
            "   uint nIn = 0, nOut = 0, nCode, nLen, nRep, i;\n"
            "   uint nSize = (uint)sizeof(%s_abRawBlock);\n"
            "   uchar *pIn = %s_abRawBlock;\n"
            "   while (nIn < nSize) {\n"
            "      nCode = pIn[nIn++];\n"
            "      if (nCode < 64) {\n"
            "         for (i = 0; i < nCode && nIn < nSize; i++) {\n"
            "            if (nOut >= nOutSize) return 9;\n"
            "            pOut[nOut++] = pIn[nIn++];\n"
            "         }\n"
            "         continue;\n"
            "      }\n"
            "      nLen = nCode >> 6;\n"
            "      nRep = nCode & 0x3F;\n"
            "      if (nSize - nIn < nLen) break;\n"
            "      while (nRep-- > 0)\n"
            "         for (i = 0; i < nLen; i++) {\n"
            "            if (nOut >= nOutSize) return 9;\n"
            "            pOut[nOut++] = pIn[nIn + i];\n"
            "         }\n"
            "      nIn += nLen;\n"
            "   }\n"
            "   return 0;\n"
            "}\n",
            name, name, name);
    delete[] packed;
  }
  return 0;
}

int writeJavaSource(const uint8_t *data, uint32_t size, const char *name, int withClass,
                    uint32_t bytesPerRow) {
  FILE *f = out();
  // Rows of an even byte count: an odd row would put a pad byte into the middle of the block.
  if (bytesPerRow < 2) bytesPerRow = 2;
  // Rounds an odd count up, 15 to 16, so only the last row can hold an odd number of bytes.
  bytesPerRow += bytesPerRow & 1;
  if (withClass)
    fprintf(f,
            "public class %s {\n"
            "\tpublic static void main(String args[]) throws Exception {\n"
            "\t\tjava.io.FileOutputStream out = new java.io.FileOutputStream(args[0]);\n"
            "\t\tout.write(%s_getBlock());\n"
            "\t\tout.close();\n"
            "\t}\n\n",
            name, name);
  fprintf(f, "\tpublic static int %s_BlockSize = %d;\n\tstatic String %s_RawBlock[] = {\n", name,
          (int)size, name);
  for (uint32_t i = 0; i < size; i += bytesPerRow)
    writeDataRow(data + i, size - i < bytesPerRow ? size - i : bytesPerRow, 2);
  fputs("\t};\n\n", f);
  // The generated method splits each character back into high and low byte; its checks against the
  // block size drop the pad byte of an odd block.
  fprintf(f,
          "\tpublic static byte[] %s_getBlock() {\n"
          "\t\tbyte[] ab = new byte[%s_BlockSize];\n"
          "\t\tint n = 0;\n"
          "\t\tfor (int i = 0; i < %s_RawBlock.length; i++) {\n"
          "\t\t\tString s = %s_RawBlock[i];\n"
          "\t\t\tfor (int j = 0; j < s.length() && n < %s_BlockSize; j++) {\n"
          "\t\t\t\tchar c = s.charAt(j);\n"
          "\t\t\t\tab[n++] = (byte)(c >> 8);\n"
          "\t\t\t\tif (n < %s_BlockSize) ab[n++] = (byte)(c & 0xFF);\n"
          "\t\t\t}\n"
          "\t\t}\n"
          "\t\treturn ab;\n"
          "\t}\n",
          name, name, name, name, name, name);
  if (withClass) fputs("}\n", f);
  return 0;
}

// Works in two passes: the first takes the longest line as the wrap width, the second drops the
// breaks that seem to come from wrapping. Carriage returns are neither counted nor written.
int rejoinWrappedText(const char *text) {
  FILE *f = out();
  int width = 0, length = 0;
  for (const char *p = text;; p++) {
    // The terminator closes a line too, so a last line without a newline still counts for the
    // width.
    if (*p == '\n' || !*p) {
      if (length > width) width = length;
      length = 0;
      if (!*p) break;
    } else if (*p != '\r') {
      length++;
    }
  }
  if (!toolSettings.quiet) printOut("[line break near %d]\n", width);
  length = 0;
  for (const char *p = text; *p; p++) {
    if (*p == '\r') continue;
    if (*p == '\n') {
      // A break survives only behind a line at least two characters short of the width. With lines
      // of 72, 71 and 40 characters the first two breaks vanish and the third stays; nothing is
      // put in place of a dropped break.
      if (length < width - 1) fputc('\n', f);
      length = 0;
      continue;
    }
    fputc(*p, f);
    length++;
  }
  return 0;
}
