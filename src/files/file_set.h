#pragma once
#include <cstdint>
#include <memory>

#include "base/row_array.h"

// The mask negation character: '!', or ':' after option -upat.
extern char maskNotChar;

// Callback of FileSet::describe: a kind number and a text line.
using DescribeFn = void (*)(int kind, const char *text);

// What a walk visits: root folders (or archives, or addresses) grouped in layers; every layer has
// its own folder masks and file masks. Column i of the three RootDirs rows describes root i: row
// 0 its text, row 1 its command number (0 none, 1 -copy, 2 -zip), row 2 its layer. Row k of
// DirMasks and FileMasks holds the masks of layer k. Masks are kept in their rewritten form (a
// leading-dot mask ends with a backslash).
class FileSet {
 public:
  FileSet();
  ~FileSet();
  FileSet(const FileSet &) = delete;
  FileSet &operator=(const FileSet &) = delete;

  RowArray RootDirs{"RootDirs"};
  RowArray DirMasks{"DirMasks"};
  RowArray FileMasks{"FileMasks"};

  // Building; 0, or 9 when a row array cannot grow (addFileMask also on an order error).
  int beginLayer(bool withCommand);
  int addRootDir(const char *path, int tline, bool noPad);
  int setRootCommand(int32_t n);
  int addDirMask(const char *mask);
  int addFileMask(const char *mask);
  // Bit 1: "*" for every layer without file masks; bit 2: root "." when there is no root.
  int autocomplete(int flags);
  int checkLayerOrder();
  void selectFirstRows();
  void clear();
  // clear, and the scratch buffer is freed too.
  void release();

  // Reading.
  int32_t rootCount();
  bool hasRoot(int32_t i);
  const char *selectRoot(int32_t i);
  const char *currentRootPath();
  // The current root, or (when it does not exist) null with nullIfNone, else "".
  const char *currentRootOrEmpty(bool nullIfNone);
  int32_t currentRootCommand();
  const char *firstFileMask();
  bool hasRealFileMasks();
  bool hasAnyRoot();
  // Kind 1 the current root, 2 the current layer's folder masks, 3 its file masks ("*" left out);
  // the text lives in the scratch buffer until the next call.
  const char *layerMaskText(int kind);
  void describe(DescribeFn callback);
  void dump();

  RowArray &dirMasks() { return DirMasks; }
  uint32_t currentRoot() const { return currentRootIndex; }
  int32_t currentLayer() const { return currentLayerIndex; }

 private:
  char *scratchBuffer();
  // The mask with a backslash appended when it needs one, in the scratch buffer; else the mask.
  const char *withTrailingBackslash(const char *mask, bool starDotToo);
  void joinMasks(RowArray &masks, int32_t layer, char *out, int outSize, bool skipStar);

  uint32_t currentRootIndex = 0;
  int32_t currentLayerIndex = -1;
  // The row that is current in DirMasks and FileMasks.
  int32_t maskRow = 0;
  // Layers begun since the last clear; rows of the mask arrays beyond it are not layers.
  int32_t layerCount = 0;
  std::unique_ptr<char[]> scratch;
  // Order flags of the newest layer's file masks.
  int32_t allFilesGiven = 0;
  int32_t positiveGiven = 0;
  int32_t negativeGiven = 0;
};

extern FileSet fileSet;

// Mask tests over the current layer of fileSet.
// 0 exclude, 1 include, 2 include because a positive mask without wildcards matched. name is the
// base name (for an archive entry its leaf name); a longer name is cut at its last backslash, or
// else its last ':'.
int matchFileMasks(const char *name);
// 0 exclude, 1 include. The folder text is the whole name, or with wholeName false the part
// before its last backslash. Positive masks count only with checkPositive.
int matchDirMasks(const char *name, bool wholeName, bool checkPositive);
// Set on a thread that asks the mask tests for the walk without being it: they print no trace.
extern thread_local bool maskTraceMuted;

// matchMask flags: 1 a part beginning with a backslash is searched like any other; 2 unused by
// this matcher; 4 the extension rule compares with equalsAsFolder.
enum : int { MASK_PLAIN_BACKSLASH = 1, MASK_FLAG_2 = 2, MASK_AS_FOLDER = 4 };
// One mask against a text that begins and ends with a backslash. anyFound is set when any part
// was found; pos and length give the span from the first to the last found part.
int matchMask(const char *text, const char *mask, bool *anyFound = nullptr, int flags = 3,
              int *pos = nullptr, int *length = nullptr);
bool equalsAsFolder(const char *text, const char *maskPart);
