// Help text markup: pictures placed beside their lines and links to other chapters.
#include "gui/paint/help_links.h"

#include <cstring>

#include "render/pictures.h"
#include "render/screen_codes.h"
#include "base/app_log.h"
#include "text/text_store.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"

namespace {

// Appends one piece at *used and keeps the text terminated. One byte is reserved for the
// terminator: with size 10 and 7 used, a piece of 2 fits and one of 3 is refused. A refusal leaves
// out and *used unchanged.
bool appendPiece(char *out, int32_t size, int32_t *used, const char *piece, int32_t length) {
  if (length < 0 || *used + length > size - 1) return false;
  memcpy(out + *used, piece, static_cast<size_t>(length));
  *used += length;
  out[*used] = 0;
  return true;
}

int32_t viewClientWidth(TextView *view) {
  RECT r;
  if (view->window && GetClientRect(view->window, &r)) return r.right - r.left;
  return view->innerWidth;
}

// The picture's place beside its line, unless ten are placed, it is placed already, or it does
// not fit.
void placePicture(TextView *view, int32_t line, int32_t index, const PictureRow &row) {
  if (view->pictureCount >= kMaxPlacedPictures) return;
  for (int32_t i = 0; i < view->pictureCount; i++)
    if (view->placedPictures[i].picture == index) return;
  // The 40 pixels are the gap to the right edge: a 300-pixel picture in an 800-pixel client starts
  // at 460, and in a client of 439 or less it is dropped below.
  int32_t left = viewClientWidth(view) - (row.width + 40);
  // A line scrolled above the top line can give a negative top, which the next test turns away.
  int32_t top = view->textTop + (line - static_cast<int32_t>(view->pos.topLine)) * view->lineHeight;
  if (left <= 99 || top < 0 || top > masterFrame.height) return;
  PlacedPicture &p = view->placedPictures[view->pictureCount++];
  p.picture = index;
  p.left = left;
  p.top = top;
  p.right = left + row.width;
  p.bottom = top + row.height;
}

}  // namespace

bool decorateHelpLinks(TextView *view, int32_t line, const char *text, char *out, int32_t size,
                       char *attrs, int32_t attrWidth, int32_t mouseColumn, int64_t *target) {
  if (!text || !out || size <= 4) return false;
  const char *marker = strstr(text, "{pic:");
  const char *close = marker ? strchr(marker + 5, '}') : nullptr;
  // A name of at most 90 characters leaves room for the terminator in name. An unclosed or longer
  // marker is no picture, and the text is searched for a link instead.
  if (close && close - (marker + 5) < 91) {
    int32_t keep = static_cast<int32_t>(marker - text);
    if (keep > size - 1) keep = size - 1;
    memcpy(out, text, static_cast<size_t>(keep));
    out[keep] = 0;
    char name[91];
    size_t n = static_cast<size_t>(close - (marker + 5));
    memcpy(name, marker + 5, n);
    name[n] = 0;
    int32_t found = -1;
    for (int32_t i = 0; pictureTable.rows && pictureTable.rows[i].name; i++)
      if (strcmp(pictureTable.rows[i].name, name) == 0) {
        found = i;
        break;
      }
    // From here on the result is true even without a usable picture, because out already holds the
    // line without its marker.
    if (found < 0) {
      logError(0, "no such pic: %s", name);
      return true;
    }
    const PictureRow &row = pictureTable.rows[found];
    if (!row.data || !row.pixels || row.width <= 0 || row.height <= 0) {
      logError(0, "incomplete pic: %s", name);
      return true;
    }
    if (view) placePicture(view, line, found, row);
    return true;
  }

  const char *open = strstr(text, "<<");
  if (!open || open - text >= size - 4) return false;
  const char *end = strstr(open + 2, ">>");
  if (!end) return false;
  const char *inner = open + 2;
  // A web address has slashes of its own, so its text ends at "/[" and its pattern starts with the
  // bracket. Elsewhere the first slash divides: "Setup/[install" shows "Setup" and searches for
  // "[install".
  bool web = strncmp(inner, "http://", 7) == 0;
  const char *separator = nullptr;
  for (const char *p = inner; p < end; p++)
    if (web ? (p[0] == '/' && p[1] == '[') : p[0] == '/') {
      separator = p;
      break;
    }
  // Without a separator, or with a pattern that is empty or over 89 characters, the whole inner
  // text is both shown and searched for.
  const char *display = inner;
  int32_t displayLength = static_cast<int32_t>(end - inner);
  const char *pattern = inner;
  int32_t patternLength = displayLength;
  if (separator) {
    int32_t n = static_cast<int32_t>(end - (separator + 1));
    if (n >= 1 && n <= 89) {
      displayLength = static_cast<int32_t>(separator - inner);
      pattern = separator + 1;
      patternLength = n;
    }
  }
  if (patternLength > 89) patternLength = 89;
  char target89[90];
  memcpy(target89, pattern, static_cast<size_t>(patternLength));
  target89[patternLength] = 0;

  int32_t used = 0;
  out[0] = 0;
  const char *rest = end + 2;
  if (!appendPiece(out, size, &used, text, static_cast<int32_t>(open - text)) ||
      !appendPiece(out, size, &used, display, displayLength) ||
      !appendPiece(out, size, &used, rest, static_cast<int32_t>(strlen(rest))))
    return false;

  // The text before the link is copied unchanged, so the link starts at the same column in out as
  // in text.
  int32_t column = static_cast<int32_t>(open - text);
  int32_t offset = view ? view->pos.hOffset : 0;
  if (target) {
    if (web) {
      *target = 1;
    } else if (view) {
      // The mouse column counts from the view's left edge. With offset 10 and mouse column 5,
      // character 15 is meant, which hits a link of 6 characters at column 12. A miss leaves
      // *target alone and still codes the attributes.
      int32_t at = mouseColumn + offset;
      if (at >= column && at < column + displayLength) {
        int32_t next = line + 1;
        if (next < 0 || next >= view->lineCount()) return false;
        TextBlock *block = view->blockForLine(next);
        if (!block) return false;
        bool hit = false;
        for (int32_t i = 0; i < block->lineCount; i++)
          if (matchHelpTarget(block->line(i), target89)) {
            *target = block->firstLine + i;
            hit = true;
            break;
          }
        if (!hit) return false;
      }
    }
  }
  if (attrs) {
    // The code tells patterns that start with a bracket from the others. Characters shifted out on
    // the left are skipped, and the last two cells of attrs stay untouched.
    char code = target89[0] == '[' ? 'L' : 'l';
    for (int32_t i = column - offset; i < column - offset + displayLength; i++)
      if (i >= 0 && i < attrWidth - 2) attrs[i] = code;
  }
  return true;
}
