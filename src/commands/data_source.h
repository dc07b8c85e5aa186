#pragma once
// Binary data as program source: a C array (optionally run-length packed, with a decoder) or a
// Java class of strings; and the rejoining of hard-wrapped text.
#include <cstdint>
#include <cstdio>

// Where the source text goes; the command's front end opens it. Null writes to stdout.
extern FILE *dataSourceOutput;

// Packed records: a byte n below 64 is followed by n literal bytes; 64 and above by a pattern
// of n >> 6 bytes that is written n & 0x3F times. The blocks are new[]-allocated (never null).
uint8_t *packBlock(const uint8_t *data, uint32_t size, uint32_t *packedSize);
// Stops at a record cut by the end of the input.
uint8_t *unpackBlock(const uint8_t *packed, uint32_t size, uint32_t *unpackedSize);

// form 1: hex, 2: Java string, other: decimal. One row with its line end; 0.
int writeDataRow(const uint8_t *bytes, uint32_t count, int form);
int writeCSource(const uint8_t *data, uint32_t size, int pack, const char *name, int hex);
int writeJavaSource(const uint8_t *data, uint32_t size, const char *name, int withClass,
                    uint32_t bytesPerRow);
int rejoinWrappedText(const char *text);
