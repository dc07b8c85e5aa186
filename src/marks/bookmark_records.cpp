/*
 * Writes and reads tagged records with big-endian numbers. The write functions append to the
 * sink's string; number and flag records all end in writeUnsignedRecord, and text goes through
 * writeDataRecord. For reading, readRecords must run first: it copies the stream's records into
 * one buffer and notes where each one starts. The lookups then search those offsets through find,
 * and leave the caller's output untouched when a record is missing or of the wrong kind.
 */
#include "marks/bookmark_records.h"

#include <cstring>

// Shifts instead of copying memory, so the bytes are the same on any machine: 258 becomes 0, 0, 1,
// 2.
static void putBigEndian(std::string &bytes, uint32_t value) {
  const char b[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                     static_cast<char>(value >> 8), static_cast<char>(value)};
  bytes.append(b, 4);
}

static uint32_t getBigEndian(const uint8_t *p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

bool writeTag(RecordSink &out, const char *tag) {
  out.bytes.append(tag, 4);
  return true;
}

bool writeUnsignedRecord(RecordSink &out, const char *tag, uint32_t value) {
  if (tag) writeTag(out, tag);
  putBigEndian(out.bytes, value);
  return true;
}

bool writeIntRecord(RecordSink &out, const char *tag, int32_t value) {
  return writeUnsignedRecord(out, tag, static_cast<uint32_t>(value));
}

bool writeSignedRecord(RecordSink &out, const char *tag, int32_t value) {
  return writeIntRecord(out, tag, value);
}

bool writeByteRecord(RecordSink &out, const char *tag, uint8_t value) {
  return writeUnsignedRecord(out, tag, value ? 1 : 0);
}

bool writeDataRecord(RecordSink &out, const char *tag, const void *bytes, int32_t count) {
  // A negative count would turn into a huge size_t in the append below.
  if (count < 0) count = 0;
  writeTag(out, tag);
  putBigEndian(out.bytes, static_cast<uint32_t>(count));
  out.bytes.append(static_cast<const char *>(bytes), static_cast<size_t>(count));
  return true;
}

bool writeTextRecord(RecordSink &out, const char *tag, const char *text) {
  return writeDataRecord(out, tag, text, static_cast<int32_t>(strlen(text)));
}

bool expectTag(RecordSource &in, const char *tag) {
  if (in.at > in.size || in.size - in.at < 4) return false;
  const bool same = memcmp(in.data + in.at, tag, 4) == 0;
  // The position moves past the four bytes on a mismatch too; only a short input leaves it in
  // place.
  in.at += 4;
  return same;
}

RecordReader::RecordReader()
    : buffer(new uint8_t[kBufferSize]), offsets(new int32_t[kMaxRecords]) {}

int RecordReader::readRecords(RecordSource &in, const char *endTag) {
  used = 0;
  count = 0;
  for (;;) {
    if (in.at > in.size || in.size - in.at < 4) return 9;
    const uint8_t *tag = in.data + in.at;
    // Moved before the end tag is tested, so after success the source stands right behind the
    // stream.
    in.at += 4;
    const size_t left = in.size - in.at;
    size_t payload = 0;
    switch (tag[3]) {
      case '0':
        if (memcmp(tag, endTag, 4) == 0) return 0;
        // A bare tag other than the end tag carries nothing and is not kept.
        continue;
      case '1': payload = 4; break;
      case '2': payload = 8; break;
      case '*': {
        if (left < 4) return 9;
        // The count comes from the input and can be near 4294967295. It is held below the free
        // room before 4 is added, so payload cannot wrap where size_t has 32 bits.
        const uint32_t n = getBigEndian(in.data + in.at);
        // The count, the tag and the count field must fit the room left.
        if (n >= static_cast<uint32_t>(kBufferSize - used)) return 9;
        payload = 4 + static_cast<size_t>(n);
        break;
      }
      default: return 9;
    }
    if (left < payload) return 9;
    if (4 + payload > static_cast<size_t>(kBufferSize - used) || count >= kMaxRecords) return 9;
    // The offset points at the tag: a value or count follows at +4, the bytes of a '*' record at
    // +8.
    offsets[count++] = used;
    memcpy(buffer.get() + used, tag, 4);
    memcpy(buffer.get() + used + 4, in.data + in.at, payload);
    used += static_cast<int32_t>(4 + payload);
    in.at += payload;
  }
}

int32_t RecordReader::find(const char *tag, int32_t nth) const {
  for (int32_t i = 0; i < count; ++i) {
    if (memcmp(buffer.get() + offsets[i], tag, 3) != 0) continue;
    // nth counts down over the matches, so 0 takes the first and 2 the third.
    if (nth-- == 0) return offsets[i];
  }
  return -1;
}

bool RecordReader::readUnsignedRecord(const char *tag, uint32_t *out) const {
  const int32_t at = find(tag, 0);
  if (at < 0) return false;
  const uint8_t *p = buffer.get() + at;
  // A '*' record holds its count where a value stands; read the value of number records only.
  if (p[3] == '*') return false;
  *out = getBigEndian(p + 4);
  return true;
}

bool RecordReader::findIntRecord(const char *tag, int32_t *out) const {
  uint32_t value = 0;
  if (!readUnsignedRecord(tag, &value)) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

bool RecordReader::readByteRecord(const char *tag, uint8_t *out) const {
  uint32_t value = 0;
  if (!readUnsignedRecord(tag, &value)) return false;
  *out = static_cast<uint8_t>(value & 0xff);
  return true;
}

bool RecordReader::readWideRecord(const char *tag, int64_t *out) const {
  int32_t value = 0;
  if (!findIntRecord(tag, &value)) return false;
  *out = value;
  return true;
}

bool RecordReader::readTextRecord(const char *tag, char *text, int32_t size, int32_t nth) const {
  if (size <= 0) return false;
  const int32_t at = find(tag, nth);
  if (at < 0 || buffer[at + 3] != '*') return false;
  const uint32_t n = getBigEndian(buffer.get() + at + 4);
  // One byte is kept back for the terminator: with size 5 and a stored count of 9, four bytes are
  // copied.
  const uint32_t copied = n < static_cast<uint32_t>(size - 1) ? n : static_cast<uint32_t>(size - 1);
  memcpy(text, buffer.get() + at + 8, copied);
  text[copied] = '\0';
  return true;
}

bool RecordReader::readDataRecord(const char *tag, void *data, int32_t size,
                                  int32_t *outCount) const {
  const int32_t at = find(tag, 0);
  if (at < 0 || buffer[at + 3] != '*') return false;
  const uint32_t n = getBigEndian(buffer.get() + at + 4);
  if (n > static_cast<uint32_t>(kMaxDataCount)) return false;
  // A negative size copies nothing; the cast alone would make it a huge limit.
  const uint32_t copied = size < 0 ? 0 : (n < static_cast<uint32_t>(size) ? n : static_cast<uint32_t>(size));
  memcpy(data, buffer.get() + at + 8, copied);
  if (outCount) *outCount = static_cast<int32_t>(copied);
  return true;
}
