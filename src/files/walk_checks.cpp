#include "files/walk_checks.h"

#include <algorithm>
#include <cstring>

#include "base/file_system.h"
#include "base/text_match.h"
#include "files/coi_dir.h"

LoadOmissions loadOmissions;

void LoadOmissions::reset() {
  archives = 0;
  folders = 0;
  names = 0;
  vanished = 0;
  nameReason = nullptr;
}

const char *unopenableNameReason(const char *baseName) {
  // A listing puts '?' where the code page has no character; Windows names never hold one.
  if (strchr(baseName, '?')) return "characters that the code page cannot represent";
  if (strpbrk(baseName, "*\"<>|:")) return "a character that Windows names cannot hold";
  return nullptr;
}

namespace {

constexpr int kResolvedMax = 1100;

// The text of a path and of a folder of it compare as Windows compares names: without case.
bool samePath(const std::string &a, const std::string &b) {
  return a.size() == b.size() && equalsNoCase(a.c_str(), b.c_str());
}

// The path is the folder or lies inside it.
bool within(const std::string &path, const std::string &folder) {
  if (samePath(path, folder)) return true;
  if (folder.empty() || path.size() <= folder.size()) return false;
  bool endsWithSeparator = folder.back() == '\\';
  if (!endsWithSeparator && path[folder.size()] != '\\') return false;
  return equalsNoCase(path.substr(0, folder.size()).c_str(), folder.c_str());
}

std::string resolvedOr(const char *name, bool *resolved) {
  char path[kResolvedMax];
  *resolved = fsResolvedPath(name, path, sizeof path) == 0;
  return *resolved ? std::string(path) : std::string(name);
}

const char *baseOf(const char *name) {
  const char *slash = strrchr(name, '\\');
  return slash ? slash + 1 : name;
}

}  // namespace

void LinkedFolders::clear() {
  trees_.clear();
  levels_.clear();
}

bool LinkedFolders::enter(const char *name, bool link) {
  bool resolved = false;
  if (levels_.empty()) {
    std::string path = resolvedOr(name, &resolved);
    trees_.push_back(path);
    levels_.push_back({path, trees_.size() - 1});
    return true;
  }
  const Level parent = levels_.back();
  if (link) {
    std::string target = resolvedOr(name, &resolved);
    if (resolved) {
      for (const std::string &tree : trees_)
        if (within(target, tree) || within(tree, target)) return false;
      trees_.push_back(target);
      levels_.push_back({target, trees_.size() - 1});
      return true;
    }
    // A link that leads nowhere known is walked as a plain folder would be.
  }
  std::string path = parent.path;
  if (path.empty() || path.back() != '\\') path += '\\';
  path += baseOf(name);
  // A plain folder inside a followed link's tree may be the root of another tree walked.
  for (size_t i = 0; i < trees_.size(); i++)
    if (i != parent.tree && samePath(trees_[i], path)) return false;
  levels_.push_back({path, parent.tree});
  return true;
}

void LinkedFolders::leave() {
  if (!levels_.empty()) levels_.pop_back();
}

void VanishedFiles::clear() { relisted_.clear(); }

bool VanishedFiles::confirmGone(const char *file) {
  const char *base = baseOf(file);
  std::string folder(file, static_cast<size_t>(base - file));
  if (!folder.empty()) folder.pop_back();
  auto at = relisted_.find(folder);
  if (at == relisted_.end()) {
    std::vector<std::string> names;
    char pattern[4100];
    joinPath(pattern, sizeof pattern, folder.c_str(), "*");
    FsFindRecord record;
    intptr_t find = fsFindFirst(pattern, &record);
    if (find != -1) {
      do {
        names.push_back(record.name);
      } while (fsFindNext(find, &record));
      fsFindClose(find);
    }
    std::sort(names.begin(), names.end());
    at = relisted_.emplace(folder, std::move(names)).first;
  }
  return !std::binary_search(at->second.begin(), at->second.end(), std::string(base));
}

bool VanishedFiles::knownGone(const char *file) const {
  const char *base = baseOf(file);
  std::string folder(file, static_cast<size_t>(base - file));
  if (!folder.empty()) folder.pop_back();
  auto at = relisted_.find(folder);
  if (at == relisted_.end()) return false;
  return !std::binary_search(at->second.begin(), at->second.end(), std::string(base));
}
