#pragma once
// Environment, folders and recorded command lines for the file-command tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "base/file_system.h"
#include "commands/command_interpreter.h"
#include "support/environment.h"
#include "support/temp_file.h"

namespace testsupport {

inline int changeFolder(const std::string &folder) {
#ifdef _WIN32
  return _chdir(folder.c_str());
#else
  return chdir(folder.c_str());
#endif
}

// The path with the separator the file layer writes ('\').
inline std::string nativeJoin(const std::string &folder, const std::string &name) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
  return folder + "\\" + name;
}

// A folder under the test temp folder (with a trailing separator removed), deleted with its
// files when the scope ends; changes into it on request and back again.
class TempFolder {
 public:
  explicit TempFolder(const std::string &name) : path_(uniqueTempPath(name)) {
    while (!path_.empty() && (path_.back() == '\\' || path_.back() == '/')) path_.pop_back();
    fsMakeDir(path_.c_str());
  }
  ~TempFolder() {
    if (!previous_.empty()) changeFolder(previous_);
    for (const std::string &f : files_) fsRemoveFile(f.c_str());
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) fsRemoveDir(it->c_str());
    fsRemoveDir(path_.c_str());
  }
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  const std::string &path() const { return path_; }
  std::string file(const std::string &name) const { return nativeJoin(path_, name); }
  // Writes a file below the folder (its folders are made first) and gives its path.
  std::string write(const std::string &name, const std::string &bytes) {
    std::string full = file(name);
    for (size_t i = 0; i < name.size(); i++)
      if (name[i] == '\\') {
        std::string sub = file(name.substr(0, i));
        if (fsMakeDir(sub.c_str()) == 0) folders_.push_back(sub);
      }
    FILE *f = fsOpen(full.c_str(), "wb");
    if (f) {
      fwrite(bytes.data(), 1, bytes.size(), f);
      fclose(f);
    }
    track(full);
    return full;
  }
  // Removes the file when the scope ends.
  void track(const std::string &full) { files_.push_back(full); }
  // Removes the (then empty) folder when the scope ends, after the files.
  void trackFolder(const std::string &full) { folders_.push_back(full); }
  void enter() {
    previous_ = fsCurrentFolder();
    ASSERT_EQ(changeFolder(path_), 0) << path_;
  }

 private:
  std::string path_, previous_;
  std::vector<std::string> files_, folders_;
};

inline bool exists(const std::string &path) {
  FsStatRecord st;
  return fsStat(path.c_str(), &st) == 0;
}

// Records the command lines instead of running them; each gives the return code rc, and a
// writer (when set) may produce the output the line redirects to.
class CommandRecorder {
 public:
  using Writer = void (*)(const std::string &line);
  explicit CommandRecorder(int rc = 0, Writer writer = nullptr) {
    state().lines.clear();
    state().rc = rc;
    state().writer = writer;
    commandLineHook = record;
  }
  ~CommandRecorder() { commandLineHook = nullptr; }
  CommandRecorder(const CommandRecorder &) = delete;
  CommandRecorder &operator=(const CommandRecorder &) = delete;
  const std::vector<std::string> &lines() const { return state().lines; }

 private:
  struct State {
    std::vector<std::string> lines;
    int rc = 0;
    Writer writer = nullptr;
  };
  static State &state() {
    static State s;
    return s;
  }
  static int record(const char *line) {
    state().lines.push_back(line);
    if (state().writer) state().writer(line);
    return state().rc;
  }
};

// The name between the quotes after the last '>' of a command line.
inline std::string redirectTarget(const std::string &line) {
  size_t gt = line.rfind(">\"");
  if (gt == std::string::npos) return "";
  size_t end = line.find('"', gt + 2);
  return line.substr(gt + 2, end - gt - 2);
}

}  // namespace testsupport
