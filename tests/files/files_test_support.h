#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/messages.h"
#include "files/coi_dir.h"
#include "support/message_capture.h"

namespace filetest {

// A folder of its own under the test temp folder, removed with everything in it at the end.
// Paths use backslashes as the program does; the host build maps them.
class TempTree {
 public:
  TempTree() {
    static int counter = 0;
    std::string base = testing::TempDir();
    while (base.size() > 1 && (base.back() == '/' || base.back() == '\\')) base.pop_back();
    long long stamp = std::chrono::system_clock::now().time_since_epoch().count();
    root_ = base + "\\bvfo" + std::to_string(stamp % 1000000000) + "-" +
            std::to_string(++counter);
    fsMakeDir(root_.c_str());
  }
  ~TempTree() { removeAll(root_); }
  TempTree(const TempTree &) = delete;
  TempTree &operator=(const TempTree &) = delete;

  const std::string &root() const { return root_; }
  std::string path(const std::string &rel) const {
    if (rel.empty()) return root_;
    char buf[4096];
    joinPath(buf, sizeof(buf), root_.c_str(), rel.c_str());
    return buf;
  }
  std::string dir(const std::string &rel) const {
    std::string p = path(rel);
    fsMakeDir(p.c_str());
    return p;
  }
  std::string file(const std::string &rel, const std::string &bytes) const {
    std::string p = path(rel);
    FILE *f = fsOpen(p.c_str(), "wb");
    if (f) {
      fwrite(bytes.data(), 1, bytes.size(), f);
      fclose(f);
    }
    return p;
  }
  // Sets the write time (seconds since 1970).
  static void setWriteTime(const std::string &p, int64_t unixTime, bool folder = false) {
    uint32_t err = 0;
    intptr_t h = fsOpenForAttributes(p.c_str(), folder, &err);
    ASSERT_NE(h, -1) << p;
    uint64_t ft = (uint64_t)(unixTime * 10000000 + 116444736000000000LL);
    fsSetTimes(h, 0, 0, ft, &err);
    fsCloseHandle(h);
  }

 private:
  static void removeAll(const std::string &folder) {
    FsFindRecord rec;
    std::string pattern = folder + "\\*";
    intptr_t h = fsFindFirst(pattern.c_str(), &rec);
    if (h != -1) {
      do {
        if (!strcmp(rec.name, ".") || !strcmp(rec.name, "..")) continue;
        std::string child = folder + "\\" + rec.name;
        if (rec.attributes & FS_ATTR_REPARSE_POINT) {
          // A link goes, never what it leads to.
          if (fsRemoveFile(child.c_str()) != 0) fsRemoveDir(child.c_str());
        } else if (rec.attributes & FS_ATTR_DIRECTORY) {
          removeAll(child);
        } else {
          uint32_t err = 0;
          fsSetAttributes(child.c_str(), FS_ATTR_NORMAL, &err);
          fsRemoveFile(child.c_str());
        }
      } while (fsFindNext(h, &rec));
      fsFindClose(h);
    }
    fsRemoveDir(folder.c_str());
  }
  std::string root_;
};

using testsupport::MessageCapture;

}  // namespace filetest
