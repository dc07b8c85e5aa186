// The zip readers over any file: the central directory found from the end, and the local
// headers read in order. The directory list holds exactly the entries that a walk of the
// central headers finds, by the layout of the format; the header scan puts every byte of a
// sound archive into its digest and lists exactly its local entries.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/md5.h"
#include "base/tool_settings.h"
#include "commands/zip_reader.h"
#include "files/file_list.h"
#include "fuzz_support.h"

namespace {

struct Entry {
  std::string name;
  int64_t size;
};

uint32_t le32(const std::string &b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint32_t le16(const std::string &b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

std::string zipName(const std::string &b, size_t at, size_t length) {
  std::string name = b.substr(at, length);
  for (char &c : name)
    if (c == '/') c = '\\';
  return name;
}

// The list keeps names as texts, up to a NUL byte, and without a leading ".\".
std::string asText(const std::string &name) {
  std::string text = name.substr(0, strnlen(name.c_str(), name.size()));
  return text.compare(0, 2, ".\\") == 0 ? text.substr(2) : text;
}

// The central directory as the format lays it out: the end record searched backwards from 22
// bytes before the end, then the central headers from its offset on; a byte that starts no
// header is stepped over.
std::vector<Entry> centralEntries(const std::string &b, bool withDirs) {
  std::vector<Entry> out;
  int64_t size = static_cast<int64_t>(b.size());
  uint64_t offset = 0;
  for (int64_t pos = size - 18; pos >= 0; pos--) {
    if (pos + 4 > size) {
      if (pos <= 32) break;
      continue;
    }
    if (le32(b, static_cast<size_t>(pos)) == 0x06054b50) {
      if (pos + 22 <= size) offset = le32(b, static_cast<size_t>(pos) + 16);
      break;
    }
    if (pos <= 32) break;
  }
  for (uint64_t at = offset; at + 4 <= b.size();) {
    if (le32(b, at) != 0x02014b50) {
      at++;
      continue;
    }
    if (at + 46 > b.size()) break;
    uint32_t nameLength = le16(b, at + 28);
    if (nameLength > 4086 || at + 46 + nameLength > b.size()) break;
    std::string name = zipName(b, at + 46, nameLength);
    bool folder = !name.empty() && name.back() == '\\';
    if (!folder || withDirs) out.push_back({asText(name), static_cast<int64_t>(le32(b, at + 24))});
    if (le32(b, at + 20) == 0)
      at += 5;
    else
      at += 46 + nameLength + le16(b, at + 30) + le16(b, at + 32);
  }
  return out;
}

// The local headers in order; false when the walk does not end cleanly.
bool localEntries(const std::string &b, std::vector<Entry> *out) {
  for (size_t at = 0;;) {
    if (at == b.size()) return true;
    if (at + 4 > b.size()) return false;
    uint32_t signature = le32(b, at);
    if (signature == 0x02014b50) return true;
    if (signature != 0x04034b50 || at + 30 > b.size()) return false;
    uint32_t nameLength = le16(b, at + 26);
    if (nameLength > 4096 || at + 30 + nameLength > b.size()) return false;
    out->push_back({asText(zipName(b, at + 30, nameLength)), static_cast<int64_t>(le32(b, at + 22))});
    uint64_t next = static_cast<uint64_t>(at) + 30 + nameLength + le16(b, at + 28) + le32(b, at + 18);
    if (next > b.size()) return true;  // data cut short: the scan ends there
    at = static_cast<size_t>(next);
  }
}

std::vector<Entry> listed(const FileList &list) {
  std::vector<Entry> out;
  for (int32_t i = 0; i < list.size(); i++) {
    const char *name = list.names.getEntry(i, __LINE__);
    out.push_back({name ? name : "", list.sizes.getEntry(i, __LINE__)});
  }
  return out;
}

bool same(const std::vector<Entry> &a, const std::vector<Entry> &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].name != b[i].name || a[i].size != b[i].size) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::quiet();
  if (size < 1 || size > 200000) return 0;
  static const std::string path = "/tmp/bview-fuzz-zip-" + std::to_string(getpid()) + ".zip";
  const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
  FILE *f = fopen(path.c_str(), "wb");
  FUZZ_CHECK(f != nullptr);
  FUZZ_CHECK(fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  fclose(f);
  ToolSettings saved = toolSettings;
  toolSettings.withDirs = data[0] & 1;

  FileList directory;
  FUZZ_CHECK(readZipDirectory(path.c_str(), &directory) == 0);
  const std::vector<Entry> central = centralEntries(bytes, toolSettings.withDirs != 0);
  if (!same(listed(directory), central)) {
    for (const Entry &e : central) fprintf(stderr, "  want <%s> %lld\n", e.name.c_str(), (long long)e.size);
    for (const Entry &e : listed(directory)) fprintf(stderr, "  got  <%s> %lld\n", e.name.c_str(), (long long)e.size);
  }
  FUZZ_CHECK(same(listed(directory), central));

  FileList local;
  ZMTMD5 md5;
  int rc = scanZipLocalHeaders(path.c_str(), &md5, &local, 1);
  FUZZ_CHECK(rc == 0 || rc == 8 || rc == 9);
  std::vector<Entry> want;
  bool clean = localEntries(bytes, &want);
  if (rc == 0) {
    FUZZ_CHECK(clean);
    FUZZ_CHECK(same(listed(local), want));
    ZMTMD5 whole;
    whole.update(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    FUZZ_CHECK(memcmp(md5.digest(), whole.digest(), 16) == 0);
  }
  toolSettings = saved;
  remove(path.c_str());
  return 0;
}
