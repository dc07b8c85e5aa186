// File-set parameters: any parameter text is parsed or refused, and the file set it made can be
// asked about names and released again.
#include <cstring>

#include "base/process_exit.h"
#include "base/tool_settings.h"
#include "files/file_set.h"
#include "files/file_set_parms.h"
#include "files/general_options.h"
#include "fuzz_support.h"

namespace {

void noExit(int) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  fuzz::quiet();
  exitHook = noExit;
  std::vector<std::string> parts = fuzz::split(data + 1, size - 1, 3);
  static const char *const firsts[] = {nullptr, "-dir", "-file", "-subdir"};
  const char *first = firsts[data[0] % 4];
  toolSettings = ToolSettings();
  int rc = processFlatDirParms(first, parts[0].c_str(), (data[0] >> 2) & 3);
  FUZZ_CHECK(rc >= 0);
  if (rc == 0) {
    matchFileMasks(parts[1].c_str());
    matchDirMasks(parts[2].c_str(), false, true);
    matchDirMasks(parts[2].c_str(), true, false);
  }
  resetFileSet();
  freeFlatParmTokens();
  freeOptionTexts();
  maskNotChar = '!';
  runChar = '$';
  return 0;
}
