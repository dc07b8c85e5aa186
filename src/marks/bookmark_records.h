#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Tagged record streams: each record is a 4-character tag whose last character gives the
// payload: '1' a 32-bit value, '2' 8 bytes, '*' a 32-bit count and that many bytes, '0' none.
// Numbers are big-endian. A stream ends with an end tag of type '0'.

// Records are written into memory; the caller writes the bytes out whole.
struct RecordSink {
  std::string bytes;
};

bool writeTag(RecordSink &out, const char *tag);
// A null tag writes the value alone.
bool writeIntRecord(RecordSink &out, const char *tag, int32_t value);
bool writeUnsignedRecord(RecordSink &out, const char *tag, uint32_t value);
// Byte flags go out as 32-bit 0 or 1.
bool writeByteRecord(RecordSink &out, const char *tag, uint8_t value);
bool writeSignedRecord(RecordSink &out, const char *tag, int32_t value);
bool writeTextRecord(RecordSink &out, const char *tag, const char *text);
bool writeDataRecord(RecordSink &out, const char *tag, const void *bytes, int32_t count);

struct RecordSource {
  const uint8_t *data = nullptr;
  size_t size = 0;
  size_t at = 0;
  bool atEnd() const { return at >= size; }
};

// Reads the next 4 bytes and compares them with the tag.
bool expectTag(RecordSource &in, const char *tag);

// The records of one stream, kept in one buffer and looked up by the first three characters of
// their tags (the type character is not compared).
class RecordReader {
 public:
  static constexpr int32_t kBufferSize = 99900;
  // Every kept record takes at least 8 bytes of the buffer.
  static constexpr int32_t kMaxRecords = kBufferSize / 8 + 1;
  static constexpr int32_t kMaxDataCount = 100000;

  RecordReader();
  // Reads records up to the end tag: 0 there; 9 on an unknown type, a payload that does not fit
  // or the end of the input before the end tag.
  int readRecords(RecordSource &in, const char *endTag);

  bool findIntRecord(const char *tag, int32_t *out) const;
  bool readUnsignedRecord(const char *tag, uint32_t *out) const;
  // The low byte of the value.
  bool readByteRecord(const char *tag, uint8_t *out) const;
  // Sign-extended to 64 bits.
  bool readWideRecord(const char *tag, int64_t *out) const;
  // Copies at most size - 1 bytes and terminates; nth picks among records of the same tag.
  bool readTextRecord(const char *tag, char *buffer, int32_t size, int32_t nth = 0) const;
  // Fails when the stored count is above kMaxDataCount, else copies the smaller of the count and
  // the size; outCount (may be null) receives what was copied.
  bool readDataRecord(const char *tag, void *buffer, int32_t size, int32_t *outCount = nullptr) const;

  int32_t recordCount() const { return count; }

 private:
  // The offset of the nth record with the tag, -1 when there is none.
  int32_t find(const char *tag, int32_t nth) const;
  std::unique_ptr<uint8_t[]> buffer;
  int32_t used = 0;
  std::unique_ptr<int32_t[]> offsets;
  int32_t count = 0;
};
