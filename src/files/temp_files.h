#pragma once
#include <cstdint>
#include <memory>

// The folder for temporary files, taken before the TEMP and TMP variables; "" while none is set.
extern char tempDirOverride[512];

void setTempDir(const char *folder);

// The id of this process.
uint32_t currentProcessId();

// The name of a temporary file "zz-tmp-zmt-NNN<suffix>" in the temporary folder, made on first
// use; the file of that name is removed when the holder goes, unless kept.
class TempFile {
 public:
  // number 0: the process id stands in the name.
  TempFile(const char *suffix, bool keep, uint32_t number);
  ~TempFile();
  TempFile(const TempFile &) = delete;
  TempFile &operator=(const TempFile &) = delete;

  // Null after an error message when no temporary folder is known or the name does not fit.
  const char *name();

  uint8_t removeOnExit = 1;
  uint32_t number = 0;
  const char *suffix = "";

 private:
  std::unique_ptr<char[]> path;
};
