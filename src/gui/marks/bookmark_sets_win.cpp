// Bookmarks leaving the program and coming back: the list on the clipboard, the set files, and
// finding a bookmark's line again in a text that changed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/message_box.h"
#include "base/text_utils.h"
#include "config/bookmark_set_name.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "marks/bookmark_list.h"
#include "marks/bookmark_relocate.h"
#include "marks/bookmark_records.h"
#include "marks/bookmark_stream.h"
#include "gui/marks/bookmarks.h"
#include "search/word_dictionary.h"
#include "base/app_log.h"
#include "text/message_list.h"
#include "text/neighbours.h"
#include "text/small_utils.h"
#include "text/text_store.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

// Turns bookmark slots into clipboard lines and into tagged binary records, and reads both forms
// back, asking the relocation functions where each bookmark now belongs. Reading passes data
// through two shared buffers that must be filled before the call that uses them:
// bookmarkImportLineText for importBookmarkLine, bookmarkPlaceFile for relocateBookmark. A
// bookmark whose place is not found keeps its slot and is marked lost. Slots have to be filled
// from 0 without gaps, since listing and saving stop at the first one not in use. While
// activeBookmarkSet is -1, saveBookmarks does nothing.
char bookmarkPlaceFile[kBookmarkPlaceFileSize] = {};
char bookmarkImportLineText[kBookmarkImportLineSize] = {};

// Eight characters without the closing zero go to the file. Loading checks them as two tags of
// four, so a change here has to be made in loadBookmarkSetFile too.
static const char kSetMagic[] = "BVBKM101";
// Compared before the line end is added: at 9890 characters a line of 9 still fits, giving 9899
// and then 9901 with its line end, after which nothing more is accepted.
constexpr int32_t kListTextLimit = 9900;
// Far bookmark searches ask above this many loaded lines.
constexpr int32_t kFarSearchAskLines = 100000;

// The one reading buffer of the streams, made on first use.
static RecordReader &recordReader() {
  // Being static, the reader lives until the program ends, so the returned reference stays valid
  // between records and between files.
  static std::unique_ptr<RecordReader> reader(new RecordReader());
  return *reader;
}

// A view without a store of its own works on mainText, so searches and line texts must go through
// here and not use either one directly.
static TextStore &storeOf(TextView *view) { return view->store ? *view->store : mainText; }

// Relocation.

static bool askFarSearch(void *context, const char *label) {
  // The context is the view that relocateSettings put into askContext; the cast holds only while
  // both use the same pointer type.
  return static_cast<TextView *>(context)->askFarBookSearch(label);
}

// Built anew for each search, because askFarBookSearch may have changed configFile.farBookSearch
// since the previous one.
static RelocateSettings relocateSettings(TextView *view) {
  RelocateSettings s;
  s.contextRows = view->bookmarkContextRows();
  s.farBookSearch = configFile.farBookSearch;
  s.askThreshold = kFarSearchAskLines;
  s.prefixMode = view->prefixMode;
  s.ask = askFarSearch;
  s.askContext = view;
  return s;
}

// Gives the relocation functions their own working place, so the bookmark changes only when
// takeSpot writes the outcome back.
static SpotPlace spotOf(const ViewPosition &b) {
  SpotPlace spot;
  spot.remark = b.remarkOnly;
  spot.lost = b.lost;
  spot.label = b.clipText;
  spot.lineText = b.lineText;
  spot.topLine = static_cast<int32_t>(b.topLine);
  spot.spotLine = b.spotLine;
  spot.block = b.cachedSpotBlock;
  return spot;
}

// Only the place goes back. The lost flag is left to the callers, which set it from the result of
// the search. A negative top line becomes 0, since the bookmark's field is unsigned and -1 would
// turn into a huge line number.
static void takeSpot(ViewPosition &b, const SpotPlace &spot) {
  b.topLine = static_cast<uint32_t>(spot.topLine < 0 ? 0 : spot.topLine);
  b.spotLine = spot.spotLine;
  b.cachedSpotBlock = spot.block;
}

// Looks the bookmark up from bookmarkPlaceFile and a line relative to that file, so the caller has
// to fill the buffer first. Returns 0 when the place was found; other results are bits that an
// import collects.
int TextView::relocateBookmark(ViewPosition *b, int32_t relativeLine) {
  // A block remembered from an earlier text must not reach the search, as the place is to be found
  // from the file name alone.
  b->cachedSpotBlock = nullptr;
  SpotPlace spot = spotOf(*b);
  int result = relocateSpot(storeOf(this), spot, relocateSettings(this), bookmarkPlaceFile,
                            relativeLine);
  takeSpot(*b, spot);
  return result;
}

// Unlike relocateBookmark this keeps the cached block and passes it on as the starting point,
// which is why relocateAfterReload calls it only when there is one.
int TextView::relocateBookmarkNearby(const char *tag, ViewPosition *b, int byLine, int withinFile,
                                     int report) {
  SpotPlace spot = spotOf(*b);
  int result = relocateSpotNearby(storeOf(this), spot, relocateSettings(this), tag, byLine != 0,
                                  withinFile != 0, report != 0);
  takeSpot(*b, spot);
  return result;
}

int TextView::relocateBookmarkGlobally(const char *tag, ViewPosition *b, int byLine, int report) {
  SpotPlace spot = spotOf(*b);
  int result = relocateSpotGlobally(storeOf(this), spot, relocateSettings(this), tag, byLine != 0,
                                    report != 0);
  takeSpot(*b, spot);
  return result;
}

// Asks once and stores the answer in configFile.farBookSearch: 2 for allowed, 0 for off. The
// question in relocateAfterReload is put only while the value is 1, so either answer ends the
// asking there. The label is cut to 100 characters to keep the message box small.
bool TextView::askFarBookSearch(const char *label) {
  char text[1000];
  snprintf(text, sizeof text,
           "The following bookmark was not found\nwithin its original file:\n\n\"%.100s\"\n\n"
           "Search it accross all loaded files?",
           label ? label : "");
  // The answer holds for the rest of the run.
  if (showMessageBox(text, "BView: Allow global bookmark search?", MB_YESNO | MB_TOPMOST,
                     window) == ANSWER_YES) {
    configFile.farBookSearch = 2;
    logMessage("farbooksearch allowed");
    return true;
  }
  configFile.farBookSearch = 0;
  logMessage("farbooksearch off");
  return false;
}

// Tries the narrowest search first and widens it step by step: near the old block by line text,
// near it by label, then through all loaded text. Each success returns at once, and only the last
// attempt asks for a report, so that a bookmark found by a later step causes no message about the
// earlier ones.
void TextView::relocateAfterReload(ViewPosition *slot) {
  // Taken before the first search, because takeSpot overwrites the cached block even when the
  // search fails.
  const bool block = slot->cachedSpotBlock != nullptr;
  if (block && slot->lineText[0] && relocateBookmarkNearby("reload", slot, 1, 1, 0) == 0) return;
  if (configFile.farBookSearch != 0) {
    if (block && relocateBookmarkNearby("reload", slot, 0, 1, 0) == 0) return;
    // With the setting at 1, a text of 100000 lines is still searched without a question, one of
    // 100001 lines is not. A "no" returns here and leaves the lost flag as it was.
    if (configFile.farBookSearch == 1 && storeOf(this).lineCount() > kFarSearchAskLines &&
        !askFarBookSearch(slot->clipText))
      return;
    if (relocateBookmarkGlobally("reload", slot, slot->lineText[0] != 0, 1) != 0) slot->lost = 1;
  } else if (block) {
    // Far searching is off, so this is the last attempt and its failure marks the bookmark lost.
    if (relocateBookmarkNearby("reload", slot, 0, 1, 1) != 0) slot->lost = 1;
  }
}

// The list on the clipboard.

int32_t TextView::commonPathLength() { return ::commonPathLength(storeOf(this), prefixMode); }

// Returns a static buffer that the next call overwrites, so the text must be used or copied before
// another bookmark is formatted. The common path length is passed in, which lets a whole list be
// built with a single computation of it.
const char *bookmarkLineText(TextView *view, ViewPosition *b, int32_t common) {
  static char line[kBookmarkImportLineSize];
  if (b->remarkOnly) {
    formatBookmarkLine(line, sizeof line, b->clipText, true, 0, "");
    return line;
  }
  // The label the bar shows: a bookmark made without one is listed with its line's text.
  char label[sizeof b->clipText];
  bookmarkShownLabel(b, label, static_cast<int32_t>(sizeof label));
  int32_t header = 0;
  const char *name = view->bookmarkFileName(b, &header);
  if (!name) {
    // A text without file headers is named by the bookmarks path and counted globally.
    formatBookmarkLine(line, sizeof line, label, false, static_cast<long>(b->spotLine),
                       settingsStore.bookmarksPath());
    return line;
  }
  long number = static_cast<long>(b->spotLine) - header;
  if (!view->nameOnPrefixLine) --number;
  const int32_t length = static_cast<int32_t>(strlen(name));
  formatBookmarkLine(line, sizeof line, label, false, number,
                     length > common ? name + common : name);
  return line;
}

// The text buffer must hold kBookmarkListSize characters. Returns the length without the closing
// zero.
int32_t bookmarkListText(TextView *view, char *text) {
  const int32_t common = view->commonPathLength();
  int32_t length = snprintf(text, kBookmarkListSize, "%s%s\r\n", kBookmarkListHeader,
                            kBookmarkListVersion);
  for (int32_t i = 0; i <= kLastBookmark && bookmarkSlots[i].inUse; ++i) {
    const char *line = bookmarkLineText(view, &bookmarkSlots[i], common);
    const int32_t lineLength = static_cast<int32_t>(strlen(line));
    // The first line that does not fit ends the list.
    if (length + lineLength >= kListTextLimit) break;
    length += snprintf(text + length, static_cast<size_t>(kBookmarkListSize - length), "%s\r\n",
                       line);
  }
  return length;
}

int TextView::copyBookmarkList() {
  std::unique_ptr<char[]> text(new (std::nothrow) char[kBookmarkListSize]);
  if (!text) return reportOutOfMemory(__LINE__, kBookmarkListSize) + 9;
  bookmarkListText(this, text.get());
  clipRecord.copyText(text.get());
  holdStatus(3000);
  showStatus("#Bookmark list copied to clipboard.", 1, 0);
  return 0;
}

// Parses bookmarkImportLineText into the slot, which is reset first. A line that cannot be parsed
// returns before inUse is set, and importBookmarkList takes that as the sign to use the slot
// again. A line that parses but has no matching place still occupies its slot, marked lost.
int TextView::importBookmarkLine(int32_t slot) {
  ViewPosition &b = bookmarkSlots[slot];
  b = ViewPosition();
  std::unique_ptr<BookmarkLine> parsed(new BookmarkLine());
  int result = parseBookmarkLine(bookmarkImportLineText, *parsed);
  if (result) return result;
  // Has to come before relocateBookmark, which takes the file name from this buffer.
  copyBounded(bookmarkPlaceFile, parsed->fileName, sizeof bookmarkPlaceFile);
  // A listed 4 becomes 5 again if the view counts that way, undoing the step in bookmarkLineText.
  long number = parsed->line;
  // Counted from the header line again.
  if (prefixMode && !nameOnPrefixLine) ++number;
  copyBounded(b.clipText, parsed->label, sizeof b.clipText);
  b.tabSize = pos.tabSize;
  b.focusMode = pos.focusMode;
  b.focusRow = pos.focusRow;
  b.lineInBlock = static_cast<int32_t>(number);
  b.remarkOnly = parsed->remark;
  // A remark has no place in the text, so it is never searched for and cannot become lost.
  if (!parsed->remark) result = relocateBookmark(&b, static_cast<int32_t>(number));
  b.inUse = 1;
  b.lost = result != 0;
  return result;
}

// Replaces the current bookmarks by those in the text. Results of the single lines are combined
// bit by bit, so the return value tells which kinds of trouble occurred but not on which lines.
int TextView::importBookmarkList(const char *text) {
  clearCollectedMessages();
  clearBookmarkSlots();
  currentBookmark = -1;
  if (!strchr(text, '\n')) {
    collectMessage("%swrong format, missing line end", kBookmarkImportError);
    return 9;
  }
  int result = 0;
  int32_t slot = 0;
  // The first line is the list's heading and is skipped. Every further line needs a line feed to
  // be seen; text after the last one is ignored.
  const char *p = strchr(text, '\n') + 1;
  for (const char *lf; slot <= kLastBookmark && (lf = strchr(p, '\n')) != nullptr; p = lf + 1) {
    // Without its line feed and the character before it.
    size_t length = static_cast<size_t>(lf - p);
    // For "abc\r\n" the distance to the line feed is 4 and 3 characters are kept. An empty line
    // has distance 0 and must stay 0, as the unsigned subtraction would wrap around.
    length = length > 0 ? length - 1 : 0;
    if (length > sizeof bookmarkImportLineText - 1) length = sizeof bookmarkImportLineText - 1;
    memcpy(bookmarkImportLineText, p, length);
    bookmarkImportLineText[length] = '\0';
    result |= importBookmarkLine(slot);
    // Leaves slot unchanged while p still moves on, so a rejected line makes no gap between the
    // bookmarks.
    if (!bookmarkSlots[slot].inUse) continue;
    if (traceMode) {
      logMessage("imported bookmark #%ld:", static_cast<long>(slot));
      logMessage("\"%s\"", bookmarkSlots[slot].clipText);
    }
    ++slot;
  }
  bookmarksDirty = 1;
  return result;
}

void TextView::showBookmarkImportSummary(int result) {
  // Imported bookmarks need a set to belong to, as saveBookmarks returns early while the number is
  // -1.
  if (activeBookmarkSet == -1) activeBookmarkSet = 1;
  if (result) {
    // Several bits can be set after an import, but one cause is shown, the first that matches in
    // this order. With just 32 and 16 set, the message says "wrong line format".
    const char *what = (result & RELOCATE_NO_BLOCK)     ? "internal error"
                       : (result & RELOCATE_NOT_FOUND)  ? "content mismatch"
                       : (result & 32)                  ? "wrong line format"
                       : (result & RELOCATE_FILE_MISSING) ? "filename(s) mismatch"
                       : (result & 16)                  ? "line(s) too short"
                                                        : "";
    showStatusf("%s during import, some bookmarks lost. setup for details.", what);
  } else {
    showStatus("bookmarks imported.", 1, 0);
  }
  holdStatus(3000);
}

// Record streams and set files.

int TextView::writeBookmarkRecord(RecordSink &out, ViewPosition *b, int32_t common) {
  std::unique_ptr<BookmarkRecord> r(new BookmarkRecord());
  r->remark = b->remarkOnly;
  r->caseSensitive = b->caseSensitive;
  copyBounded(r->findMask, b->findMask, sizeof r->findMask);
  const uint32_t parts = b->findExpr.termCount;
  // Search terms beyond the record's room are dropped, and the loop below relies on this limit.
  r->partCount = static_cast<int32_t>(parts > BookmarkRecord::kParts ? BookmarkRecord::kParts : parts);
  for (int32_t i = 0; i < r->partCount; ++i)
    copyBounded(r->parts[i], b->findExpr.terms[i], BookmarkRecord::kPartSize);
  copyBounded(r->pathMask, b->pathMask, sizeof r->pathMask);
  r->selectedFiles = b->selectedFiles;
  r->firstSelectedLine = b->firstSelectedLine;
  copyBounded(r->pickedWord, b->pickedWord, sizeof r->pickedWord);
  copyBounded(r->label, b->clipText, sizeof r->label);
  r->cursorLine = b->cursorLine;
  r->hitCount = b->hitCount;
  r->ignoreContext = b->ignoreContext;
  r->overviewSize = b->overviewSize;
  memcpy(r->overview, b->overviewMarks, sizeof r->overview);
  r->tabSize = b->tabSize;
  r->hOffset = b->hOffset;
  r->pathCursor = b->pathCursor;
  r->focusMode = b->focusMode;
  r->focusRow = b->focusRow;
  r->searchMillis = b->searchMillis;
  int32_t header = 0;
  const char *name = bookmarkFileName(b, &header);
  if (name) {
    const int32_t length = static_cast<int32_t>(strlen(name));
    r->hasFile = 1;
    copyBounded(r->fileName, length > common ? name + common : name, sizeof r->fileName);
    r->relativeLine = b->spotLine - header < 0 ? 0 : b->spotLine - header;
  } else {
    r->relativeLine = b->spotLine;
  }
  // Also fills the slot itself, so after a save the bookmark has a line text that
  // relocateAfterReload can search by.
  if (!b->lineText[0]) copyBounded(b->lineText, storeOf(this).line(b->spotLine), sizeof b->lineText);
  copyBounded(r->lineText, b->lineText, sizeof r->lineText);
  r->used = b->inUse;
  writeBookmarkStream(out, *r);
  return 0;
}

// Returns 0 when the bookmark was placed, 1 when it was read but its place was not found, and 9
// when the stream could not be read. The defaults supply only focus mode and focus row to the
// stream reader.
int TextView::readBookmarkRecord(RecordSource &in, int32_t slot, ViewPosition *defaults) {
  std::unique_ptr<BookmarkRecord> r(new BookmarkRecord());
  ViewPosition &b = bookmarkSlots[slot];
  // Reset before reading, so a record that fails leaves neither old data nor a used slot behind.
  b = ViewPosition();
  if (readBookmarkStream(in, recordReader(), defaults->focusMode, defaults->focusRow, *r) != 0)
    return 9;
  b.remarkOnly = r->remark;
  b.caseSensitive = r->caseSensitive;
  copyBounded(b.findMask, r->findMask, sizeof b.findMask);
  copyBounded(b.findExpr.maskText, r->findMask, sizeof b.findExpr.maskText);
  b.findExpr.termCount = static_cast<uint32_t>(r->partCount);
  for (int32_t i = 0; i < r->partCount; ++i)
    copyBounded(b.findExpr.terms[i], r->parts[i], kTermSize);
  copyBounded(b.pathMask, r->pathMask, sizeof b.pathMask);
  copyBounded(b.pathExpr.maskText, r->pathMask, sizeof b.pathExpr.maskText);
  b.selectedFiles = r->selectedFiles;
  b.firstSelectedLine = r->firstSelectedLine;
  copyBounded(b.pickedWord, r->pickedWord, sizeof b.pickedWord);
  copyBounded(b.clipText, r->label, sizeof b.clipText);
  b.cursorLine = r->cursorLine;
  b.hitCount = r->hitCount;
  b.ignoreContext = r->ignoreContext;
  b.overviewSize = r->overviewSize;
  memcpy(b.overviewMarks, r->overview, sizeof b.overviewMarks);
  b.tabSize = r->tabSize;
  b.hOffset = r->hOffset;
  b.pathCursor = r->pathCursor;
  b.focusMode = r->focusMode;
  b.focusRow = r->focusRow;
  b.searchMillis = r->searchMillis;
  copyBounded(b.lineText, r->lineText, sizeof b.lineText);
  b.inUse = 1;
  // Such a record skips relocation altogether, and neither the file name nor the relative line is
  // used.
  if (r->hasTopLine) {
    // An absolute place is taken as it is.
    b.topLine = static_cast<uint32_t>(r->topLine < 0 ? 0 : r->topLine);
    if (r->hasSpotLine) b.spotLine = r->spotLine;
    return 0;
  }
  // Copied even when empty, so that the name from the previous record cannot be used for this one.
  copyBounded(bookmarkPlaceFile, r->fileName, sizeof bookmarkPlaceFile);
  if (traceMode && !b.remarkOnly && !bookmarkPlaceFile[0]) {
    logMessage("loading BM without subfile name:");
    logMessage("\"%s\"", b.clipText);
  }
  b.lineInBlock = r->relativeLine;
  // Needs bookmarkPlaceFile from above. Remarks count as placed without a search.
  const int placed = b.remarkOnly ? 0 : relocateBookmark(&b, r->relativeLine);
  if (placed) {
    b.lost = 1;
    if (bookmarkPlaceFile[0])
      collectMessageQuiet("bookmark failed to load:\n\"%s\"\n%s", b.clipText, bookmarkPlaceFile);
    else
      collectMessageQuiet("bookmark failed to load:\n\"%s\"", b.clipText);
    return 1;
  }
  b.lost = 0;
  return 0;
}

// The whole file, or false when it cannot be read.
static bool readWholeFile(const char *path, std::string &bytes) {
  // Binary mode keeps the bytes exactly as saveBookmarkSet wrote them; text mode on Windows would
  // alter line ends inside the records.
  FILE *f = fopen(path, "rb");
  if (!f) return false;
  char chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
  fclose(f);
  return true;
}

// Returns 0 when the records were read, even if some bookmarks are lost, which outLost counts. A
// file that cannot be opened gives 5, and a wrong heading or a broken record gives 6.
// openBookmarkSet depends on this order of values.
int TextView::loadBookmarkSetFile(int32_t set, ViewPosition *defaults, int32_t *outLost) {
  *outLost = 0;
  clearBookmarkSlots();
  currentBookmark = -1;
  std::string bytes;
  // No file yet: an empty set.
  if (!readWholeFile(bookmarkSetFileName(settingsStore.bookmarksPath(), set), bytes)) return 5;
  RecordSource in;
  in.data = reinterpret_cast<const uint8_t *>(bytes.data());
  in.size = bytes.size();
  if (!expectTag(in, "BVBK") || !expectTag(in, "M101")) return 6;
  // The file holds no number of records, so reading goes on until the data ends or the slots are
  // full.
  for (int32_t slot = 0; slot <= kLastBookmark && !in.atEnd(); ++slot) {
    const int result = readBookmarkRecord(in, slot, defaults);
    // A broken stream ends the set; what was read before it stays.
    if (result == 9) return 6;
    if (result == 1) ++*outLost;
  }
  return 0;
}

void TextView::openBookmarkSet(int32_t set) {
  if (!settingsStore.hasBookmarksPath()) {
    logMessage("no path for bookmark file.");
  } else {
    int32_t lost = 0;
    const int result = loadBookmarkSetFile(set, &pos, &lost);
    // Below 5 the file was really read. Result 5 passes the next test as well, because a set
    // without a file is opened as an empty one and is no failure.
    if (result < 5) {
      logMessage(":bookmark path:");
      logMessage("%s", bookmarkSetFileName(settingsStore.bookmarksPath(), set));
    }
    if (result < 6) {
      if (lost)
        showStatusf("bm set %ld open%s setup for details.", static_cast<long>(set),
                    lost > 0 ? ", some bookmarks lost." : "");
      else if (set > 1)
        showStatusf("[info] bookmark set %ld open.", static_cast<long>(set));
    } else {
      showStatus("bookmark loading failed", 1, 0);
    }
  }
  activeBookmarkSet = set;
  bookmarksDirty = 0;
  refresh();
}

// Returns 0 on success and 9 on failure, while callers test for more than 1. The records are first
// collected in memory, then written to a temporary file beside the target and moved over it, so a
// failed write leaves the former set file in place.
int TextView::saveBookmarkSet(int32_t set, int) {
  if (!settingsStore.hasBookmarksPath()) return 9;
  const int32_t common = commonPathLength();
  RecordSink out;
  out.bytes.assign(kSetMagic, 8);
  for (int32_t i = 0; i <= kLastBookmark && bookmarkSlots[i].inUse; ++i) {
    writeBookmarkRecord(out, &bookmarkSlots[i], common);
    writeTag(out, "bme0");
  }
  // The set is replaced only by a file that was written whole.
  const std::string path = bookmarkSetFileName(settingsStore.bookmarksPath(), set);
  const std::string temporary = path + ".tmp";
  FILE *f = fopen(temporary.c_str(), "wb");
  if (!f) return 9;
  const bool written = fwrite(out.bytes.data(), 1, out.bytes.size(), f) == out.bytes.size();
  // Closing writes out what is still buffered, so a full disk may show only here and the result
  // counts as much as that of fwrite.
  const bool closed = fclose(f) == 0;
  if (!written || !closed ||
      !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(temporary.c_str());
    return 9;
  }
  // Cleared only after the move succeeded; after a failure the changes still count as unsaved.
  bookmarksDirty = 0;
  return 0;
}

int TextView::loadBookmarkSet() {
  // Must run before setBookmarksPath below, since the file name is made from the path and the old
  // bookmarks would otherwise be written under the new one.
  if (hasBookmarksToSave(this, 1) && saveBookmarkSet(activeBookmarkSet, 0) > 1)
    logError(0, "cannot write bookmark file");
  const char *chosen = askOpenFile("select a .bvbm file");
  if (!chosen) return 1;
  char name[1014];
  // The chosen name is copied because trimBookmarkSetName shortens it in place.
  copyBounded(name, chosen, sizeof name);
  trimBookmarkSetName(name);
  settingsStore.setBookmarksPath(name);
  activeBookmarkSet = -1;
  openBookmarkSet(1);
  wordDictionary.loadSuggestions(settingsStore.bookmarksPath(), 1);
  return 0;
}

// Empties only the slots in memory. The set file stays as it is until a later save, which the
// dirty flag calls for. Returns 1 when the user declines.
int TextView::clearBookmarkSet() {
  char text[200];
  snprintf(text, sizeof text, "Remove all bookmarks\nfrom bookmark set no. %ld?",
           static_cast<long>(activeBookmarkSet));
  if (showMessageBox(text, "Please confirm:", MB_YESNO, window) != ANSWER_YES) return 1;
  clearBookmarkSlots();
  currentBookmark = -1;
  bookmarksDirty = 1;
  refresh();
  return 0;
}

void TextView::saveBookmarks() {
  if (!settingsStore.hasBookmarksPath() || activeBookmarkSet == -1) return;
  // Holding Shift forces a save even when there is nothing that needs saving.
  if (hasBookmarksToSave(this, 1) || shiftDown) {
    // Read before the save, which resets the flag; afterwards both messages could no longer be
    // told apart.
    const bool changed = bookmarksDirty != 0;
    if (saveBookmarkSet(activeBookmarkSet, 0) > 1)
      logError(0, "cannot write bookmark file");
    else
      showStatus(changed ? "bookmark changes saved." : "bookmarks saved.", 1, 0);
    return;
  }
  // Reached only when no bookmarks were written, as that branch returns, so suggestions are saved
  // by a call that finds the bookmarks unchanged.
  if (wordDictionary.suggestionsChanged()) {
    if (settingsStore.getFlag(SET_SAVESUGGEST)) {
      const int rc = wordDictionary.saveSuggestions(settingsStore.bookmarksPath(), 0);
      if (rc)
        logMessage("[note] failed to save word suggestions (%ld)", static_cast<long>(rc));
      else
        showStatus("word suggestions saved.", 0, 0);
    } else {
      logMessage("savesuggest is off.");
    }
  }
  logMessage("no change in bookmarks.");
  redraw();
}

// Nothing needs preparing before the start set opens.
void TextView::prepareStartBookmarks() {}
