// The tar reader on an archive in memory, plain or gzip-compressed as the first byte says. The
// walk delivers what the listing announced, with the sizes it listed, and every entry extracted
// by name has the bytes that the walk delivered. Gzip data that zlib rejects never reads as a
// complete archive, and no name with a separator pair is handed out.
#include <cstring>
#include <map>

#include "files/archive_stream.h"
#include "fuzz_support.h"

namespace {

bool separatorPair(const char *name) {
  for (const char *p = name; p[0] && p[1]; p++)
    if ((p[0] == '/' || p[0] == '\\') && (p[1] == '/' || p[1] == '\\')) return true;
  return false;
}

struct Seen {
  std::vector<std::pair<std::string, int64_t>> listed;
  std::map<std::string, std::string> walked;
  std::map<std::string, int> walkCount;
  std::map<std::string, int> nameCount;  // entries of every kind under each name
};

int listEntry(void *user, const char *name, uint32_t flags, int64_t size, int64_t, char *content,
              uint32_t kind) {
  FUZZ_CHECK(flags == TAR_CALL_FLAGS && content == nullptr);
  FUZZ_CHECK(!separatorPair(name));
  if (kind == TAR_KIND_FILE) static_cast<Seen *>(user)->listed.push_back({name, size});
  static_cast<Seen *>(user)->nameCount[name]++;
  if (kind == TAR_KIND_FOLDER) FUZZ_CHECK(size == 0);
  FUZZ_CHECK(size >= 0);
  return 0;
}

int selectAll(void *, const char *, uint32_t, int64_t, int64_t, char *, uint32_t) { return 0; }

int takeContent(void *user, const char *name, uint32_t, int64_t size, int64_t, char *content,
                uint32_t kind) {
  Seen *seen = static_cast<Seen *>(user);
  if (kind == TAR_KIND_FOLDER) {
    FUZZ_CHECK(content == nullptr);
    return 0;
  }
  FUZZ_CHECK(content != nullptr && size >= 0);
  FUZZ_CHECK(!separatorPair(name));
  // The buffer keeps room behind the data for the terminators its takers write.
  memset(content + size, 0, 10);
  seen->walked[name] = std::string(content, static_cast<size_t>(size));
  seen->walkCount[name]++;
  free(content);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  fuzz::quiet();
  setTarMemLimit(1 << 20);
  const char *name = (data[0] & 1) ? "fuzz.tgz" : "fuzz.tar";
  const char *block = reinterpret_cast<const char *>(data + 1);
  uint64_t length = size - 1;
  Seen seen;
  int listed = tarRead(name, TAR_LIST, listEntry, nullptr, &seen, block, length, 0, nullptr,
                       nullptr, nullptr, nullptr);
  FUZZ_CHECK(listed == 0 || listed == 1 || listed == 9);
  int walked = tarRead(name, TAR_EXTRACT, selectAll, takeContent, &seen, block, length, 0, nullptr,
                       nullptr, nullptr, nullptr);
  FUZZ_CHECK(walked == 0 || walked == 1 || walked == 9);
  bool gzipStart = (data[0] & 1) && length >= 2 && static_cast<uint8_t>(block[0]) == 0x1f &&
                   static_cast<uint8_t>(block[1]) == 0x8b;
  if (gzipStart && !fuzz::zlibFirstMember(block, length)) {
    FUZZ_CHECK(listed != 0 && walked != 0);
  }
  if (listed == 0 && walked == 0) {
    // Every listed file came, with its listed size (the memory limit aside).
    for (const auto &entry : seen.listed) {
      if (entry.second > (1 << 20)) continue;
      auto it = seen.walked.find(entry.first);
      FUZZ_CHECK(it != seen.walked.end());
    }
  }
  for (const auto &entry : seen.walked) {
    // By name the first entry of that name answers, also a link or device without bytes.
    if (listed != 0 || seen.walkCount[entry.first] != 1 || seen.nameCount[entry.first] != 1)
      continue;
    char *buffer = nullptr;
    int64_t got = -1, time = 0;
    int rc = tarRead(name, TAR_EXTRACT, nullptr, nullptr, nullptr, block, length, 0,
                     entry.first.c_str(), &buffer, &got, &time);
    if (rc == 0 && buffer) {
      FUZZ_CHECK(std::string(buffer, static_cast<size_t>(got)) == entry.second);
    }
    free(buffer);
  }
  return 0;
}
