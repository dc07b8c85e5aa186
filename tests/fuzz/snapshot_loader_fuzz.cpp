// The snapshot loader into a text store: a file's bytes (with the wrap setting from the first
// byte) become snapshot lines, which the store takes and numbers. Every line the loader gives is
// at most a piece long, and the store finds each of its lines in the block that holds it.
#include <cstring>

#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/coi.h"
#include "files/coi_cache.h"
#include "files/snapshot_loader.h"
#include "fuzz_support.h"
#include "text/text_store.h"

namespace {

std::vector<std::string> *lines = nullptr;
std::string pending;

int sink(const char *text, int length, int addLineEnd) {
  std::string piece = length > 0 ? std::string(text, static_cast<size_t>(length)) : text;
  pending += piece;
  if (addLineEnd || (!pending.empty() && pending.back() == '\n')) {
    if (!pending.empty() && pending.back() == '\n') pending.pop_back();
    FUZZ_CHECK(pending.size() <= 4096);
    lines->push_back(pending);
    pending.clear();
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  fuzz::startCodePage();
  fuzz::quiet();
  toolSettings = ToolSettings();
  toolSettings.wrapColumns = data[0] & 0x80 ? (data[0] & 0x3F) : 0;
  toolSettings.rewrap = (data[0] & 0x40) ? 1 : 0;
  std::vector<std::string> got;
  lines = &got;
  pending.clear();
  snapLineSink = sink;
  {
    Coi *coi = new Coi("C:\\fuzz\\snap.txt");
    char *content = static_cast<char *>(malloc(size));
    memcpy(content, data + 1, size - 1);
    coi->setContent(content, static_cast<int64_t>(size - 1), 0);
    int rc = snapFile(coi);
    FUZZ_CHECK(rc == 0 || rc == 9);
    delete coi;
  }
  snapLineSink = nullptr;
  if (!pending.empty()) got.push_back(pending);
  TextStore store;
  store.addLine(":snapfile zmt,1.0.7,lprefix=:file:,memory \n", 1);
  for (const std::string &line : got) store.addLine((line + " \n").c_str(), 1);
  FUZZ_CHECK(store.finish() == 0);
  FUZZ_CHECK(store.lineCount() >= static_cast<int32_t>(got.size()));
  for (int32_t i = 0; i < store.lineCount(); i++) {
    FUZZ_CHECK(store.line(i) != nullptr);
    int32_t index = -1;
    TextBlock *block = store.blockForLine(i, nullptr, &index, 1);
    FUZZ_CHECK(index >= 0 && block->firstLine <= i && i < block->endLine);
  }
  coiCache.clear();
  userBreak = 0;
  return 0;
}
