// The per-file step of a load, over a file of any bytes under one of the names a load meets
// (walked as a named file, as the command line names one): its first bytes decide. A text file
// gives one section: a header, its name, its lines (split at LF, CRs dropped, a line that looks
// like a header quoted) and the empty end line; an empty one only that line; a binary one (a NUL
// byte where the detection looks, no UTF-16 mark) at most one of its readable words only, quoted
// as text lines are; a snapshot file none; an archive sections only for entries inside it.
// Every line handed on is one line and ends.
// Input: a control byte (bits 0-2: the name's extension), then the file's bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/progress.h"
#include "base/text_match.h"
#include "base/tool_settings.h"
#include "base/user_break.h"
#include "files/archive_stream.h"
#include "files/binary_text.h"
#include "files/coi_cache.h"
#include "files/command_chain.h"
#include "files/file_set_parms.h"
#include "files/snapshot_loader.h"
#include "files/tree_walk.h"
#include "fuzz_support.h"

namespace {

std::vector<std::string> lines;
bool allEnded = true;

int sink(const char *text, int length, int addLineEnd) {
  std::string t = length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string(text);
  bool lf = !t.empty() && t.back() == '\n';
  // One call is one line: ended once, by its LF or by the flag.
  if (lf == (addLineEnd != 0) || t.find('\n') < t.size() - 1) allEnded = false;
  if (lf) t.pop_back();
  lines.push_back(t);
  return 0;
}

const std::string &folder() {
  static const std::string path = [] {
    std::string p = "/tmp/bview-fuzz-dispatch-" + std::to_string(getpid());
    mkdir(p.c_str(), 0700);
    return p;
  }();
  return path;
}

bool beginsWith(const std::string &s, const char *head) { return s.compare(0, strlen(head), head) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::startCodePage();
  fuzz::quiet();
  if (size < 1) return 0;
  static const char *const extensions[] = {".txt", "", ".gz", ".tgz", ".tar", ".log", ".bvdb", ".tar.gz"};
  const std::string extension = extensions[data[0] & 7];
  const bool archive = extension.find(".gz") != std::string::npos || extension == ".tgz" || extension == ".tar";
  // A small archive can unpack to much: archives stay small.
  if (size > (archive ? 12288u : 65536u)) return 0;
  const std::string content(reinterpret_cast<const char *>(data) + 1, size - 1);
  const std::string path = folder() + "/in" + extension;
  FILE *f = fopen(path.c_str(), "wb");
  FUZZ_CHECK(f && fwrite(content.data(), 1, content.size(), f) == content.size());
  fclose(f);

  toolSettings = ToolSettings();
  // As the program starts: the accent letters count as letters.
  accentThreshold = 192;
  setArchiveSupport(1);
  setArchiveContents(1, 1);
  memLimit = 16 << 20;
  setTarMemLimit(1 << 20);
  resetFileSet();
  freeFlatParmTokens();
  linePrefix = ":file:";
  singleFileLoadFlag = 0;
  snapLoadFlag = 0;
  userBreak = 0;
  walkAbort = 0;
  resetScanCounter();
  clearSnapfileTargets();
  coiCache.clear();
  lines.clear();
  allEnded = true;
  snapLineSink = sink;
  int rc = processFlatDirParms(nullptr, ("\"" + path + "\"").c_str(), 1);
  FUZZ_CHECK(rc == 0);
  int32_t files = 0, folders = 0;
  int64_t bytes = 0;
  rc = runWalkAllTrees(CMD_SNAPSHOT, &files, &folders, &bytes);
  snapLineSink = nullptr;
  resetFileSet();
  freeFlatParmTokens();
  coiCache.clear();
  commandChain.release();
  remove(path.c_str());

  FUZZ_CHECK(allEnded);
  // Sections: a header line, then the name of the file or of an entry inside it.
  for (size_t i = 0; i < lines.size(); i++) {
    if (!beginsWith(lines[i], ":file:")) continue;
    FUZZ_CHECK(i + 1 < lines.size() && beginsWith(lines[i + 1], path.c_str()));
  }
  if (archive) return 0;

  const std::string head = content.substr(0, 4096);
  const bool wide = content.size() >= 2 && ((data[1] == 0xFF && data[2] == 0xFE) || (data[1] == 0xFE && data[2] == 0xFF));
  // A snapshot header with something behind it.
  const bool snapshot = (content.size() > 14 && beginsWith(content, ":snapfile zmt,")) ||
                        (content.size() > 13 && beginsWith(content, ":cluster zmt,"));
  const bool nul = head.find('\0') != std::string::npos;
  if (wide || extension == ".bvdb") return 0;
  if (snapshot) {
    FUZZ_CHECK(lines.empty());
    return 0;
  }
  // A file named on its own shows its header and name even when it holds no line, and adds no
  // line to anything else.
  auto onlyItsHeader = [&] {
    return lines.size() == 3 && beginsWith(lines[0], ":file:") && lines[1] == path && lines[2].empty();
  };
  if (content.empty()) {
    FUZZ_CHECK(onlyItsHeader());
    return 0;
  }
  if (nul) {
    // A file named on its own is read even when binary: as its readable words only.
    if (lines.empty()) return 0;
    FUZZ_CHECK(lines.size() >= 3 && beginsWith(lines[0], ":file:") && lines[1] == path && lines.back().empty());
    for (size_t i = 2; i + 1 < lines.size(); i++)
      for (char c : lines[i]) FUZZ_CHECK(c == ' ' || isPrintOrAccent(static_cast<uint8_t>(c)));
    return 0;
  }
  // The text, line by line, as the reader gives it.
  std::vector<std::string> want;
  size_t at = 0;
  while (at < content.size()) {
    size_t end = content.find('\n', at);
    std::string l = content.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? content.size() : end + 1;
    std::string kept;
    for (char c : l)
      if (c != '\r') kept += c == '\0' || c == '\x1a' ? '.' : c;
    // Long lines are split into pieces: not followed here.
    if (kept.size() >= 4000) return 0;
    // A last line of nothing but CRs is no line.
    if (end == std::string::npos && kept.empty()) break;
    want.push_back(kept);
  }
  if (want.empty()) {
    FUZZ_CHECK(onlyItsHeader());
    return 0;
  }
  FUZZ_CHECK(lines.size() == want.size() + 3);
  FUZZ_CHECK(beginsWith(lines[0], ":file:") && lines[1] == path && lines.back().empty());
  for (size_t i = 0; i < want.size(); i++) {
    const std::string &got = lines[i + 2];
    FUZZ_CHECK(got == want[i] || (!want[i].empty() && want[i][0] == ':' && got == "'" + want[i]));
  }
  (void)rc;
  return 0;
}
