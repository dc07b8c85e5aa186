#pragma once
// Helpers of the archive tests: the fixtures under tests/fixtures/archives, what GNU tar said of
// them (NAME.tv, NAME.contents), and a recorder of the tar reader's log lines.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "files/tar_reader.h"

namespace fixtures {

inline std::string archivePath(const std::string &name) {
  return std::string(BVIEW_FIXTURES) + "/archives/" + name;
}

inline bool readFile(const std::string &path, std::string *out) {
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return false;
  out->clear();
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) out->append(buf, n);
  fclose(f);
  return true;
}

inline std::string fileBytes(const std::string &path) {
  std::string s;
  readFile(path, &s);
  return s;
}

struct Entry {
  std::string name;
  int64_t size;
  int64_t time;
  uint32_t kind;
  bool operator==(const Entry &o) const {
    return name == o.name && size == o.size && time == o.time && kind == o.kind;
  }
};

inline std::ostream &operator<<(std::ostream &os, const Entry &e) {
  return os << "{" << e.name << " " << e.size << " " << e.time << " " << std::hex << e.kind
            << std::dec << "}";
}

inline int64_t utcSeconds(int y, int mo, int d, int h, int mi, int s) {
  // days from 1970-01-01 of a proleptic Gregorian date
  y -= mo <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  int64_t days = era * 146097 + doe - 719468;
  return days * 86400 + h * 3600 + mi * 60 + s;
}

// The entries of `tar -tvf --full-time` output: file, folder, or other (a link: name without
// its " -> target").
inline std::vector<Entry> tarListing(const std::string &archive) {
  std::vector<Entry> out;
  std::string text = fileBytes(archivePath(archive) + ".tv");
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    char perms[16], owner[64];
    long long size;
    int y, mo, d, h, mi, s, used = 0;
    if (sscanf(line.c_str(), "%15s %63s %lld %d-%d-%d %d:%d:%d %n", perms, owner, &size, &y, &mo,
               &d, &h, &mi, &s, &used) < 9)
      continue;
    std::string name = line.substr(static_cast<size_t>(used));
    uint32_t kind = perms[0] == '-' ? TAR_KIND_FILE : perms[0] == 'd' ? TAR_KIND_FOLDER : 0;
    if (perms[0] == 'l') name = name.substr(0, name.find(" -> "));
    out.push_back({name, size, utcSeconds(y, mo, d, h, mi, s), kind});
  }
  return out;
}

// The bytes of every file entry, as GNU tar extracted them.
inline std::map<std::string, std::string> tarContents(const std::string &archive) {
  std::map<std::string, std::string> out;
  std::string text = fileBytes(archivePath(archive) + ".contents");
  size_t at = 0;
  while (at + 3 < text.size() && text.compare(at, 3, "@@ ") == 0) {
    size_t eol = text.find('\n', at);
    long long size = 0;
    int used = 0;
    sscanf(text.c_str() + at, "@@ %lld %n", &size, &used);
    std::string name = text.substr(at + used, eol - at - used);
    out[name] = text.substr(eol + 1, static_cast<size_t>(size));
    at = eol + 1 + static_cast<size_t>(size) + 1;
  }
  return out;
}

struct LogLine {
  int level;
  std::string text;
};
inline std::vector<LogLine> &logLines() {
  static std::vector<LogLine> lines;
  return lines;
}
inline void recordLog(int level, const char *text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  logLines().push_back({level, t});
}
inline std::vector<std::string> logTexts() {
  std::vector<std::string> out;
  for (const LogLine &l : logLines()) out.push_back(l.text);
  return out;
}

// Catches the tar reader's log lines for the life of the scope.
struct TarLogScope {
  TarLogScope() {
    logLines().clear();
    setTarLogCallback(recordLog);
  }
  ~TarLogScope() { setTarLogCallback(nullptr); }
};

}  // namespace fixtures
