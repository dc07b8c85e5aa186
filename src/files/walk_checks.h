#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What a folder walk checks beyond the masks: names it cannot open, folders reached again
// through a link, files gone since their folder was listed. The walk and its read-ahead each
// keep their own checks and come to the same answers, as both see the same folders in the same
// order.

// A listed name that cannot be opened: a character that the code page has no form for (the
// listing shows '?' in its place) or one that Windows names cannot hold. The reason, or null
// when the name is fine.
const char *unopenableNameReason(const char *baseName);

// The trees a walk has entered, by their resolved paths: the root's, and the target of every link
// it followed. A link whose target lies in one of them, or holds one, is not followed: every file
// is loaded once, and a link to a parent folder does not walk the tree again and again. Only links
// cost a call to the system; the path of a plain folder is its parent's with its name.
class LinkedFolders {
 public:
  // A new walk: no trees known.
  void clear();
  // Entering a folder: the root of a walk (no folder entered), or a folder inside the folder
  // entered last; link tells whether the listing marked it as a link. False when the folder is
  // reached again and is to be skipped; otherwise leave must follow.
  bool enter(const char *name, bool link);
  void leave();

 private:
  struct Level {
    std::string path;  // resolved
    size_t tree;       // index in trees_
  };
  std::vector<std::string> trees_;
  std::vector<Level> levels_;
};

// Files deleted between their folder's listing and their reading. Once an open in a folder
// failed, the folder is listed again, and every later file of it that the new listing lacks is
// known to be gone without an open of its own: under Wine each failed open searches the whole
// folder for the name.
class VanishedFiles {
 public:
  void clear();
  // After an open of the file failed: true when its folder (listed again the first time) no
  // longer holds it.
  bool confirmGone(const char *file);
  // Without an open: true when its folder was listed again and the file was not in it.
  bool knownGone(const char *file) const;

 private:
  std::map<std::string, std::vector<std::string>> relisted_;  // folder, sorted names
};

// What a load left out, by kind, for the lines that end it; the viewer clears them before each
// load.
struct LoadOmissions {
  std::atomic<int32_t> archives{0};         // archives not opened as archive walking was off
  std::atomic<int32_t> folders{0};          // folders that could not be listed
  std::atomic<int32_t> names{0};            // names that cannot be opened
  std::atomic<int32_t> vanished{0};         // files gone between listing and reading
  const char *nameReason = nullptr;         // the reason of the first such name
  void reset();
};
extern LoadOmissions loadOmissions;
