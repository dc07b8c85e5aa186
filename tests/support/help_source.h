#pragma once
// The authored help text as the tests read it, so that a test can hold the help's claims against
// what the program does: a changed key, option or key word then fails a test.
#include <string>
#include <vector>

#include "support/temp_file.h"

namespace testsupport {

inline std::string helpSourceText() {
  return readFileBytes(std::string(BVIEW_FIXTURES) + "/../../src/resources/help/help.txt");
}

// The lines of the section that begins with the heading line "[name]", up to the next heading
// or chapter line; lines for one platform only ("w:", "u:", "b:") are left out.
inline std::vector<std::string> helpSection(const std::string &name) {
  std::vector<std::string> lines;
  const std::string text = helpSourceText();
  bool inside = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.size() >= 2 && line[1] == ':' && std::string("wub").find(line[0]) != std::string::npos)
      continue;
    if (line.size() >= 2 && line[1] == ':' && line[0] == 'x') line = line.substr(2);
    const bool heading = (!line.empty() && line[0] == '[') || line.compare(0, 8, "Chapter ") == 0;
    if (heading) {
      if (inside) break;
      inside = line == "[" + name + "]";
      continue;
    }
    if (inside) lines.push_back(line);
  }
  return lines;
}

// The reference lines of a section: lines indented by exactly one blank whose first word begins
// with '-' (options) or a letter (key words). The part before the first double blank names the
// entries: "-find text", "-h, -help", "bookfont, bookfont2", "view1clipfind ... view3clipfind".
struct HelpEntry {
  std::string word;
  std::string value;  // the placeholder of the option's value, empty for none
  std::string text;   // the whole line
};

inline std::vector<HelpEntry> helpEntries(const std::string &section, bool options) {
  std::vector<HelpEntry> entries;
  for (const std::string &line : helpSection(section)) {
    if (line.size() < 3 || line[0] != ' ' || line[1] == ' ') continue;
    const char first = line[1];
    const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    if (options ? first != '-' : !letter) continue;
    size_t gap = line.find("  ", 1);
    std::string names = line.substr(1, gap == std::string::npos ? std::string::npos : gap - 1);
    size_t at = 0;
    while (at < names.size()) {
      size_t comma = names.find(", ", at);
      std::string item = names.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      at = comma == std::string::npos ? names.size() : comma + 2;
      size_t blank = item.find(' ');
      HelpEntry e;
      e.text = line;
      e.word = item.substr(0, blank);
      std::string rest = blank == std::string::npos ? "" : item.substr(blank + 1);
      if (rest.compare(0, 4, "... ") == 0) {
        HelpEntry last = e;
        last.word = rest.substr(4);
        entries.push_back(last);
      } else {
        e.value = rest;
      }
      entries.push_back(e);
    }
  }
  return entries;
}

}  // namespace testsupport
