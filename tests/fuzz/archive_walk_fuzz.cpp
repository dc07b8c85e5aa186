// Archive entries: an archive held in memory (a download, an archive inside an archive) walked
// in one pass, then traversed and every entry read like a file. With a complete walk each file
// entry reads exactly the size its listing gives.
#include <cstring>
#include <map>

#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/archive_stream.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/coi_dir.h"
#include "files/file_set_parms.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  fuzz::quiet();
  toolSettings = ToolSettings();
  setArchiveSupport(1);
  setArchiveContents(1, 1);
  toolSettings.cacheAll = 1;
  toolSettings.withDirs = data[0] & 2;
  memLimit = 64 << 20;
  setTarMemLimit(1 << 20);
  const char *name = (data[0] & 1) ? "C:\\fuzz\\in.tgz" : "C:\\fuzz\\in.tar";
  size_t length = size - 1;
  {
    Coi archive(name);
    char *content = static_cast<char *>(malloc(length + 1));
    memcpy(content, data + 1, length);
    archive.setContent(content, static_cast<int64_t>(length), 0);
    int walked = archive.walkZip();
    FUZZ_CHECK(walked == 0 || walked == 9);
    std::map<std::string, int> names;
    std::vector<std::pair<std::string, int64_t>> files;
    if (openDir(&archive) == 0) {
      while (Coi *child = nextEntry(&archive)) {
        std::string childName = child->name();
        FUZZ_CHECK(childName.compare(0, strlen(name), name) == 0);
        FUZZ_CHECK(childName.compare(strlen(name), 2, "\\\\") == 0);
        names[childName]++;
        if (child->isZipEntry() == 1) files.push_back({childName, child->getSize()});
        if (child->decRef() <= 0) delete child;
      }
      closeDir(&archive);
    }
    for (const auto &file : files) {
      if (names[file.first] != 1 || file.second > (1 << 20)) continue;
      Coi entry(file.first.c_str());
      if (entry.open("rb") != 0) continue;
      char buffer[4096];
      int64_t got = 0, n;
      while ((n = entry.read(buffer, sizeof buffer)) > 0) got += n;
      entry.close();
      if (walked == 0) FUZZ_CHECK(got == file.second);
    }
  }
  coiCache.clear();
  resetFileSet();
  userBreak = 0;
  return 0;
}
