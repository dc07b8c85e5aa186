#pragma once
#include <cstdint>

#include "marks/bookmark_records.h"

// What one bookmark's record stream carries: its position and search state, its file and line
// relative to the file, and the text of its line.
struct BookmarkRecord {
  static constexpr int kParts = 30;
  static constexpr int kPartSize = 300;
  static constexpr int kOverviewCells = 2010;
  static constexpr int kFileNameSize = 4096;

  uint8_t remark = 0;
  uint8_t caseSensitive = 0;
  char findMask[305] = {};
  int32_t partCount = 0;
  char parts[kParts][kPartSize] = {};
  char pathMask[301] = {};
  int32_t selectedFiles = 0;
  int32_t firstSelectedLine = 0;
  char pickedWord[500] = {};
  char label[500] = {};
  int32_t cursorLine = 0;
  uint32_t hitCount = 0;
  uint8_t ignoreContext = 0;
  int32_t overviewSize = 0;
  uint8_t overview[kOverviewCells] = {};
  int32_t tabSize = 3;
  int32_t hOffset = 0;
  int32_t pathCursor = 0;
  int32_t focusMode = 0;
  int32_t focusRow = 0;
  int64_t searchMillis = 0;
  uint8_t hasFile = 0;
  char fileName[kFileNameSize] = {};
  // The spot line relative to its file's header line, or the global line without a file.
  int32_t relativeLine = 0;
  char lineText[500] = {};
  uint8_t used = 0;
  // An absolute place, taken as it is (read only).
  uint8_t hasTopLine = 0;
  int32_t topLine = 0;
  uint8_t hasSpotLine = 0;
  int32_t spotLine = 0;
};

// Writes the records of one bookmark; the caller ends the stream with "bme0".
void writeBookmarkStream(RecordSink &out, const BookmarkRecord &b);

// Reads one stream up to "bme0" into a cleared record with tab size 3 and the given focus mode
// and row as defaults. 0, or 9 on a format error (collected as a bookmark loading error).
int readBookmarkStream(RecordSource &in, RecordReader &reader, int32_t focusMode,
                       int32_t focusRow, BookmarkRecord &b);
