// The configuration reader over any text, then the writer: changed settings are saved and the
// file read again. What was saved reads back the same: every key word setting and the
// configuration's own entries have the values they had before the save, as long as the text
// was read at all (through, or up to where the reading stopped). A text with a NUL byte keeps it: the save brings back
// nothing that the reader did not see. Input: a control byte, two bytes of text length (little
// endian), the configuration text, then changes: a kind byte and a value text each, ended by a
// NUL byte.
#include <unistd.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "config/config_file.h"
#include "config/program_switches.h"
#include "config/settings_store.h"
#include "fuzz_support.h"
#include "base/app_log.h"
#include "text/neighbours.h"

namespace {

const std::string &configPath() {
  static const std::string path = "/tmp/bview-fuzz-config-" + std::to_string(getpid()) + ".txt";
  return path;
}

void freshConfiguration() {
  configFile.~ConfigFile();
  new (&configFile) ConfigFile();
  // What the store holds afterwards comes from the text alone.
  for (SettingItem &it : SettingsTable)
    if (it.type == SettingType::Text && it.valueText)
      snprintf(it.valueText, static_cast<size_t>(it.capacity) + 1, "%s", it.caption);
  settingsStore.init();
  masterMode = viewBorders = 1;
  configFile.setPath(configPath().c_str());
}

const int32_t kFontIds[kFontSlots] = {SET_MAINFONT, SET_MAINFONT2, SET_BOOKFONT, SET_BOOKFONT2,
                                      SET_MENUFONT};
const int32_t kFontLists[kFontSlots] = {SET_MAINFONT_LIST, SET_MAINFONT2_LIST, SET_BOOKFONT_LIST,
                                        SET_BOOKFONT2_LIST, SET_MENUFONT_LIST};

int32_t fontSlotOfId(int32_t id) {
  for (int32_t slot = 0; slot < kFontSlots; slot++)
    if (kFontIds[slot] == id) return slot;
  return -1;
}

// Everything a save writes, as text.
std::string snapshot() {
  std::string out;
  for (const SettingItem &it : SettingsTable) {
    if (!it.key[0]) continue;
    out += it.key;
    out += '=';
    int32_t slot = fontSlotOfId(it.id);
    if (it.type == SettingType::Text) out += settingsStore.getString(it.id);
    else out += std::to_string(settingsStore.getFlag(it.id));
    if (slot >= 0)
      for (int32_t i = 0; i < 8; i++) out += "," + std::to_string(settingsStore.getListItem(kFontLists[slot], i));
    out += '\n';
  }
  const ClipSettings &clip = configFile.clip;
  out += std::string("area=") + configFile.areaText + "\nspace=" + configFile.spaceText + "\n";
  for (int view = 0; view < 3; view++)
    out += std::string("find=") + clip.defaultFindText[view] + "\npath=" + clip.defaultPathText[view] + "\n";
  out += std::string("separator=") + clip.separatorLine + "\naddsep=" + std::to_string(clip.addSeparator) +
         "\nwordshowdelay=" + std::to_string(configFile.wordShowDelay) + "\nframe=" +
         std::to_string(masterMode) + std::to_string(viewBorders) + "\n";
  return out;
}

// A value as a line can carry it: no line breaks or NUL bytes, no white space at its ends (the
// reader drops it), no '=' in front (refused there), at most size characters.
std::string lineValue(const std::string &text, size_t size) {
  std::string v;
  for (char c : text)
    if (c != '\r' && c != '\n' && c != '\0') v += c;
  size_t a = v.find_first_not_of(" \t=");
  if (a == std::string::npos) return "";
  v = v.substr(a);
  if (v.size() > size) v.resize(size);
  a = v.find_last_not_of(" \t");
  return a == std::string::npos ? "" : v.substr(0, a + 1);
}

int32_t numberOf(const std::string &text) {
  uint32_t n = 2166136261u;
  for (char c : text) n = (n ^ static_cast<unsigned char>(c)) * 16777619u;
  return static_cast<int32_t>(n);
}

// Applies one change as the setup dialog, the toggles or the clipboard dialog would.
void applyChange(uint8_t kind, const std::string &text, bool *areaOrSpace) {
  static std::vector<SettingItem *> keyed;
  if (keyed.empty())
    for (SettingItem &it : SettingsTable)
      // One click search and one click edit exclude each other; the dialog keeps them apart.
      if (it.key[0] && it.id != SET_ONECLICKSEARCH && it.id != SET_ONECLICKEDIT) keyed.push_back(&it);
  if (kind < 200) {
    SettingItem *it = keyed[kind % keyed.size()];
    int32_t slot = fontSlotOfId(it->id);
    if (slot >= 0) {
      std::string name = lineValue(text, 190);
      for (char &c : name)
        if (c == ',') c = '.';
      if (name == "default") name += "x";
      settingsStore.setFontName(slot, lineValue(name, 190).c_str());
      for (int32_t i = 0; i < 8; i++)
        settingsStore.setListItem(kFontLists[slot], i, numberOf(text + std::to_string(i)) % 1000);
    } else if (it->type == SettingType::Text) {
      settingsStore.setString(it->id, lineValue(text, static_cast<size_t>(it->capacity)).c_str());
    } else if (it->type == SettingType::Check) {
      settingsStore.setFlag(it->id, numberOf(text) & 1);
    } else if (it->type == SettingType::Number) {
      settingsStore.setFlag(it->id, numberOf(text));
    }
    configFile.touch(it->id);
    return;
  }
  ClipSettings &clip = configFile.clip;
  std::string value = lineValue(text, 189);
  switch (kind % 8) {
    case 0:
    case 1: {
      // Area and space both changed write the area as a remark: one of them per run.
      if (*areaOrSpace) return;
      *areaOrSpace = true;
      value = lineValue(value, 36);
      if (value.find(':') == std::string::npos || value == "default") value += ":1";
      char *target = kind % 8 == 0 ? configFile.areaText : configFile.spaceText;
      snprintf(target, 50, "%s", value.c_str());
      configFile.touch(kind % 8 == 0 ? CONF_AREA : CONF_SPACE);
      return;
    }
    case 2:
    case 3: {
      int view = (numberOf(text) & 0x7fff) % 3;
      int32_t id = (kind % 8 == 2 ? CONF_VIEW1CLIPFIND : CONF_VIEW1CLIPPATH) + 2 * view;
      snprintf(kind % 8 == 2 ? clip.defaultFindText[view] : clip.defaultPathText[view], kClipTextSize, "%s",
               value.c_str());
      configFile.touch(id);
      return;
    }
    case 4:
      snprintf(clip.separatorLine, kClipTextSize, "%s", value.c_str());
      configFile.touch(CONF_SEPARATORLINE);
      return;
    case 5:
      clip.addSeparator = numberOf(text) & 1;
      configFile.touch(CONF_CLIPADDSEP);
      return;
    case 6: {
      // What the reader keeps: 0, or 100 to 10000.
      int32_t n = (numberOf(text) & 0x7fffffff) % 10000;
      configFile.wordShowDelay = n < 100 ? 0 : n;
      configFile.touch(CONF_WORDSHOWDELAY);
      return;
    }
    default: {
      // The frame modes the file can name: master (with borders), isolated, overscan.
      int mode = (numberOf(text) & 0x7fff) % 3;
      masterMode = mode == 0;
      viewBorders = mode != 2;
      configFile.touch(CONF_FRAMEMODE);
      return;
    }
  }
}

std::string fileText(const std::string &path) {
  std::string out;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  fclose(f);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::quiet();
  static const bool ready = [] {
    messageHook = fuzz::dropMessage;
    return settingsStore.allocate() == 0;
  }();
  FUZZ_CHECK(ready);
  if (size < 3 || size > 70000) return 0;
  traceMode = data[0] & 1;
  size_t length = static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8;
  if (length > size - 3) length = size - 3;
  const std::string text(reinterpret_cast<const char *>(data) + 3, length);
  const std::string path = configPath();
  remove(path.c_str());

  freshConfiguration();
  int first = configFile.loadFromText(text.c_str(), static_cast<int64_t>(text.size()), path.c_str());
  FUZZ_CHECK(first == 0 || first == 1 || first == 9);
  FUZZ_CHECK((first == 0) == (configFile.loadError[0] == '\0'));
  const bool nul = memchr(text.data(), '\0', text.size()) != nullptr;
  if (nul) FUZZ_CHECK(first == 1);
  configFile.clearTouched();

  std::vector<std::string> changes = fuzz::split(data + 3 + length, size - 3 - length, 40);
  bool areaOrSpace = false;
  for (const std::string &change : changes)
    if (!change.empty()) applyChange(static_cast<uint8_t>(change[0]), change.substr(1), &areaOrSpace);
  const std::string before = snapshot();

  FUZZ_CHECK(configFile.save() == 0);
  const std::string saved = fileText(path);

  freshConfiguration();
  int second = configFile.load();
  if (nul) {
    // The byte is still there, and the reader still stops in front of its line.
    FUZZ_CHECK(memchr(saved.data(), '\0', saved.size()) != nullptr);
    FUZZ_CHECK(second == 1);
  }
  // A text whose reading stopped saves the changes where they are read back: the lines the
  // load did not read never win over them.
  if (first == 1 && snapshot() != before) {
    fprintf(stderr, "text <%s>\nsaved <%s>\nsecond load %d: %s\n", text.c_str(), saved.c_str(), second,
            configFile.loadError);
    fprintf(stderr, "before:\n%s\nafter:\n%s\n", before.c_str(), snapshot().c_str());
    FUZZ_CHECK(snapshot() == before);
  }
  if (first == 0) {
    if (second != 0 || snapshot() != before) {
      fprintf(stderr, "text <%s>\nsaved <%s>\nsecond load %d: %s\n", text.c_str(), saved.c_str(), second,
              configFile.loadError);
      fprintf(stderr, "before:\n%s\nafter:\n%s\n", before.c_str(), snapshot().c_str());
    }
    FUZZ_CHECK(second == 0);
    FUZZ_CHECK(snapshot() == before);
  }
  remove(path.c_str());
  remove((path + ".new").c_str());
  return 0;
}
