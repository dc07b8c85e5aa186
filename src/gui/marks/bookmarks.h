#pragma once
#include <cstdint>

#include "config/program_switches.h"  // activeBookmarkSet
#include "marks/clip_record.h"

class TextView;
struct ViewPosition;

// The bookmark slots (0..99 addressable, the list contiguous from 0) and the current bookmark,
// -1 none.
constexpr int kBookmarkSlots = 102;
constexpr int32_t kLastBookmark = 99;
// New bookmarks go only into the first 95 slots; an imported list may fill all 100.
constexpr int32_t kLastNewBookmark = 94;
ViewPosition *bookmarkSlot(int32_t index);
extern int32_t currentBookmark;
extern int32_t bookmarkDropView;
extern uint8_t bookmarksHidden;
// The open set changed since it was saved or loaded.
extern uint8_t bookmarksDirty;
// The hint about CONTROL+Q comes with the first jump of the run.
extern uint8_t firstJumpHint;

// Bookmark modes of addBookmark and storeBookmark.
enum : int { BOOKMARK_PLAIN = 0, BOOKMARK_REMARK = 1, BOOKMARK_DIALOG_REMARK = 2 };

// Adds a bookmark of the view's position at the line (mode: plain, remark from the find mask, or
// a remark the remark dialog edited in place); 0 added, 1 not.
int addBookmark(TextView *view, int32_t line, int mode);
void storeBookmark(TextView *view, int32_t slot, int32_t line, int mode);
void deleteBookmark(TextView *view, int32_t slot, int noRedraw);
// 0, or 1 when the slot is out of range or unused.
int selectBookmark(TextView *view, int32_t slot);
void swapBookmarks(TextView *view, int32_t a, int32_t b);
// Empties all 102 slots.
void clearBookmarkSlots();

void resetBookmarks();
bool hasBookmarksToSave(TextView *view, int sinceSave);
// After the setup dialog: a changed history size empties every view's history.
void clearAllHistories();

// The file of the bookmark being placed (from a stream or an imported line), and the list line
// being imported.
constexpr int kBookmarkPlaceFileSize = 4096;
constexpr int kBookmarkImportLineSize = 5000;
extern char bookmarkPlaceFile[kBookmarkPlaceFileSize];
extern char bookmarkImportLineText[kBookmarkImportLineSize];
// The label a bookmark shows in the bar and in the copied list: the label given; a bookmark made
// without one (no remark) shows its line's text, from its first character that is no blank,
// TABs and line ends as blanks, without trailing blanks.
void bookmarkShownLabel(const ViewPosition *bookmark, char *out, int32_t size);
// The list line of a bookmark, its file named without the common folder part; in a shared buffer.
const char *bookmarkLineText(TextView *view, ViewPosition *bookmark, int32_t commonLength);
// The whole list as it goes to the clipboard, into a buffer of kBookmarkListSize; its length.
constexpr int32_t kBookmarkListSize = 10000;
int32_t bookmarkListText(TextView *view, char *text);
