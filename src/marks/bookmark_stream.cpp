/*
 * Turns one bookmark into tagged records and back. The writer leaves out many zero or empty
 * fields, and the reader starts from a cleared record, so a missing record leaves the default
 * standing. The reader first loads the whole stream up to bme0 into the RecordReader and then
 * looks up each tag, so the order of different tags does not matter. It fails only when
 * readRecords rejects the stream or val1 is missing.
 */
#include "marks/bookmark_stream.h"

#include "text/message_list.h"

static const char kLoadError[] = "bookmark loading error: ";

void writeBookmarkStream(RecordSink &out, const BookmarkRecord &b) {
  writeIntRecord(out, "loc1", 1);
  if (b.remark) writeByteRecord(out, "rem1", 1);
  if (b.caseSensitive) writeByteRecord(out, "cas1", 1);
  if (b.findMask[0]) writeTextRecord(out, "msk*", b.findMask);
  const int32_t parts = b.partCount < 0 ? 0 : (b.partCount > b.kParts ? b.kParts : b.partCount);
  if (parts) {
    writeIntRecord(out, "nmp1", parts);
    // Empty parts are written too, because the reader tells parts apart only by their order among
    // the mpr* records.
    for (int32_t i = 0; i < parts; ++i) writeTextRecord(out, "mpr*", b.parts[i]);
  }
  if (b.pathMask[0]) writeTextRecord(out, "fms*", b.pathMask);
  if (b.selectedFiles) writeIntRecord(out, "nmf1", b.selectedFiles);
  if (b.firstSelectedLine) writeIntRecord(out, "ffm1", b.firstSelectedLine);
  if (b.pickedWord[0]) writeTextRecord(out, "sel*", b.pickedWord);
  if (b.label[0]) writeTextRecord(out, "clp*", b.label);
  if (b.cursorLine) writeIntRecord(out, "csl1", b.cursorLine);
  if (b.hitCount) writeUnsignedRecord(out, "nmh1", b.hitCount);
  writeByteRecord(out, "shd1", b.ignoreContext);
  if (!b.ignoreContext && b.hitCount) {
    // Held to the size of the overview array, since hsd* copies this many bytes straight from it.
    const int32_t cells =
        b.overviewSize < 0 ? 0 : (b.overviewSize > b.kOverviewCells ? b.kOverviewCells : b.overviewSize);
    if (cells) {
      writeIntRecord(out, "hss1", cells);
      writeDataRecord(out, "hsd*", b.overview, cells);
    }
  }
  if (b.tabSize) writeIntRecord(out, "tab1", b.tabSize);
  if (b.hOffset) writeIntRecord(out, "xof1", b.hOffset);
  if (b.pathCursor) writeIntRecord(out, "fmp1", b.pathCursor);
  if (b.focusMode) writeIntRecord(out, "tfi1", b.focusMode);
  if (b.focusRow) writeIntRecord(out, "tfx1", b.focusRow);
  // Only the low half of the duration is kept.
  if (b.searchMillis) writeUnsignedRecord(out, "stm1", static_cast<uint32_t>(b.searchMillis));
  // Written for an empty name as well: the reader sets hasFile from the presence of this record.
  if (b.hasFile) writeTextRecord(out, "sfn*", b.fileName);
  writeIntRecord(out, "rsl1", b.relativeLine);
  if (b.lineText[0]) writeTextRecord(out, "ltx*", b.lineText);
  // Goes out even when used is 0, as the reader rejects a stream without it.
  writeByteRecord(out, "val1", b.used);
}

int readBookmarkStream(RecordSource &in, RecordReader &reader, int32_t focusMode,
                       int32_t focusRow, BookmarkRecord &b) {
  // Cleared first so that nothing of an earlier bookmark in b shows through where a record is
  // missing.
  b = BookmarkRecord();
  b.focusMode = focusMode;
  b.focusRow = focusRow;
  if (reader.readRecords(in, "bme0") != 0) {
    collectMessage("%swrong format, missing bme0", kLoadError);
    return 9;
  }
  reader.readByteRecord("rem1", &b.remark);
  reader.readByteRecord("cas1", &b.caseSensitive);
  reader.readTextRecord("msk*", b.findMask, sizeof b.findMask);
  // Set files come from outside: a part count beyond the compiled mask's slots is not taken.
  int32_t parts = 0;
  if (reader.findIntRecord("nmp1", &parts) && parts >= 0 && parts <= b.kParts) b.partCount = parts;
  // partCount is still 0 when the stored count was refused, so no part is read then; otherwise i =
  // 2 takes the third mpr* record.
  for (int32_t i = 0; i < b.partCount; ++i)
    reader.readTextRecord("mpr*", b.parts[i], b.kPartSize, i);
  reader.readTextRecord("fms*", b.pathMask, sizeof b.pathMask);
  reader.findIntRecord("nmf1", &b.selectedFiles);
  reader.findIntRecord("ffm1", &b.firstSelectedLine);
  reader.readTextRecord("sel*", b.pickedWord, sizeof b.pickedWord);
  reader.readTextRecord("clp*", b.label, sizeof b.label);
  reader.findIntRecord("csl1", &b.cursorLine);
  reader.readUnsignedRecord("nmh1", &b.hitCount);
  reader.readByteRecord("shd1", &b.ignoreContext);
  int32_t cells = 0;
  if (reader.findIntRecord("hss1", &cells) && cells >= 0 && cells <= b.kOverviewCells)
    b.overviewSize = cells;
  reader.readDataRecord("hsd*", b.overview, 2000);
  reader.findIntRecord("tab1", &b.tabSize);
  reader.findIntRecord("xof1", &b.hOffset);
  reader.findIntRecord("fmp1", &b.pathCursor);
  reader.findIntRecord("tfi1", &b.focusMode);
  reader.findIntRecord("tfx1", &b.focusRow);
  reader.readWideRecord("stm1", &b.searchMillis);
  b.hasFile = reader.readTextRecord("sfn*", b.fileName, sizeof b.fileName);
  reader.findIntRecord("rsl1", &b.relativeLine);
  reader.readTextRecord("ltx*", b.lineText, sizeof b.lineText);
  b.hasTopLine = reader.findIntRecord("tpl1", &b.topLine);
  b.hasSpotLine = reader.findIntRecord("spl1", &b.spotLine);
  if (!reader.readByteRecord("val1", &b.used)) {
    collectMessage("%swrong format, missing val1", kLoadError);
    // The fields are filled by now, so they are cleared again; this also puts the given focus mode
    // and row back to 0.
    b = BookmarkRecord();
    return 9;
  }
  return 0;
}
