/*
 * Redirects the standard output descriptor into a temporary file for the lifetime of an object, so
 * that output written below the C++ streams is caught too. The destructor puts the saved
 * descriptor back and then deletes the file.
 */
#pragma once
// Collects what the code under test prints to standard output while it lives.
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#define BV_DUP _dup
#define BV_DUP2 _dup2
#define BV_CLOSE _close
#define BV_FILENO _fileno
#else
#include <unistd.h>
#define BV_DUP dup
#define BV_DUP2 dup2
#define BV_CLOSE close
#define BV_FILENO fileno
#endif

#include "support/temp_file.h"

namespace testsupport {

class OutputCapture {
 public:
  OutputCapture() : path_(uniqueTempPath("stdout")) {
    // Text buffered earlier must reach the real output before the descriptor is switched.
    fflush(stdout);
    saved_ = BV_DUP(BV_FILENO(stdout));
    file_ = fopen(path_.c_str(), "w+b");
    if (file_) BV_DUP2(BV_FILENO(file_), BV_FILENO(stdout));
  }
  ~OutputCapture() {
    restore();
    remove(path_.c_str());
  }
  OutputCapture(const OutputCapture &) = delete;
  OutputCapture &operator=(const OutputCapture &) = delete;

  // Everything printed so far (CR LF read back as LF).
  std::string text() {
    fflush(stdout);
    std::string out;
    if (!file_) return out;
    fseek(file_, 0, SEEK_SET);
    int c;
    while ((c = fgetc(file_)) != EOF)
      if (c != '\r') out += static_cast<char>(c);
    // Both descriptors share one file position, so reading must leave it at the end, or later
    // output would overwrite what is there.
    fseek(file_, 0, SEEK_END);
    return out;
  }
  bool has(const std::string &part) { return text().find(part) != std::string::npos; }

 private:
  void restore() {
    // A negative value means there is nothing to restore.
    if (saved_ < 0) return;
    fflush(stdout);
    BV_DUP2(saved_, BV_FILENO(stdout));
    BV_CLOSE(saved_);
    saved_ = -1;
    if (file_) fclose(file_);
    file_ = nullptr;
  }
  std::string path_;
  int saved_ = -1;
  FILE *file_ = nullptr;
};

}  // namespace testsupport
