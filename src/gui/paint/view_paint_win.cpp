// The view paint: everything is drawn into a back buffer as large as the desktop and reaches the
// window in one block transfer, so the view never flickers.
#include "gui/paint/view_paint.h"

#include <cstring>
#include <vector>

#include "config/config_file.h"
#include "gui/paint/fonts.h"
#include "config/settings_store.h"
#include "render/draw_cache.h"
#include "render/image.h"
#include "gui/paint/buttons.h"
#include "gui/paint/paint_helpers.h"
#include "render/pictures.h"
#include "base/app_log.h"
#include "text/neighbours.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"

DesktopSizeFn desktopSizeHook = nullptr;
CacheBitmapFn cacheBitmapHook = nullptr;

void desktopSize(int32_t *width, int32_t *height) {
  if (desktopSizeHook) {
    desktopSizeHook(width, height);
    return;
  }
  RECT r = {};
  GetWindowRect(GetDesktopWindow(), &r);
  *width = r.right - r.left;
  *height = r.bottom - r.top;
}

HBITMAP createCacheBitmap(HDC dc, int32_t width, int32_t height) {
  if (cacheBitmapHook) return cacheBitmapHook(dc, width, height);
  return CreateCompatibleBitmap(dc, width, height);
}

// Puts a bitmap into a memory device context, remembering the context's own first bitmap so
// that it can go back in before the context is deleted.
static HGDIOBJ selectKeepingFirst(HDC dc, HGDIOBJ object, HGDIOBJ *first) {
  HGDIOBJ previous = SelectObject(dc, object);
  if (!*first && previous && previous != HGDI_ERROR) *first = previous;
  return previous;
}

static void deleteContext(HDC *dc, HGDIOBJ *first) {
  if (!*dc) return;
  if (*first) SelectObject(*dc, *first);
  DeleteDC(*dc);
  *dc = nullptr;
  *first = nullptr;
}

void TextView::releasePaintObjects() {
  deleteContext(&backDc, &backDcFirst);
  deleteContext(&cacheDc, &cacheDcFirst);
  deleteContext(&pictureDc, &pictureDcFirst);
  if (backBitmap) DeleteObject(backBitmap);
  if (cacheBitmap) DeleteObject(cacheBitmap);
  backBitmap = cacheBitmap = nullptr;
  backBitmapWidth = backBitmapHeight = cacheBitmapWidth = cacheBitmapHeight = 0;
}

// Which picture the shared picture bitmap holds, so that a picture drawn slice by slice is put
// into it once.
static const void *pictureInBitmap = nullptr;
static void *pictureBitmapFilled = nullptr;

// The picture's packed B, G, R rows, padded to the 4-byte stride a device-independent bitmap
// has, go into the picture bitmap top-down.
static bool putPicture(HDC dc, const PictureRow &picture) {
  if (pictureInBitmap == picture.pixels && pictureBitmapFilled == pictureBitmap.bitmap) return true;
  int32_t rows = picture.height < 600 ? picture.height : 600;
  int32_t packed = picture.width * 3;
  int32_t stride = (packed + 3) & ~3;
  std::vector<uint8_t> padded(static_cast<size_t>(stride) * rows);
  for (int32_t r = 0; r < rows; ++r)
    memcpy(padded.data() + static_cast<size_t>(r) * stride,
           picture.pixels + static_cast<size_t>(r) * packed, packed);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -rows;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  if (SetDIBits(dc, static_cast<HBITMAP>(pictureBitmap.bitmap), 0, rows, padded.data(), &info,
                DIB_RGB_COLORS) == 0)
    return false;
  pictureInBitmap = picture.pixels;
  pictureBitmapFilled = pictureBitmap.bitmap;
  return true;
}

int TextView::paint(HWND hwnd, int32_t x0, int32_t y0) {
  PAINTSTRUCT ps;
  if (isHiddenByMaximize()) {
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  // Icon states for the chrome.
  int32_t mode = viewMode();
  backIconOn = static_cast<uint8_t>(canStepBack() || mode != VIEW_NORMAL);
  forwardIconOn = static_cast<uint8_t>(canStepForward());
  resultIconsOn = static_cast<uint8_t>(pos.findMask[0] != 0);
  filterIconZone = 50 + (mode == VIEW_FILTERED ? 1 : 0) + (autoFilter ? 2 : 0);
  // A shifted view offers the icon that ends the shift, whatever shifted it.
  shiftIconOn = static_cast<uint8_t>(pos.hOffset > 0);

  HDC dc = BeginPaint(hwnd, &ps);
  if (charWidth == 0 || smallLineHeight == 0) measureFonts(dc);
  if (!backDc) backDc = CreateCompatibleDC(dc);
  if (!cacheDc) cacheDc = CreateCompatibleDC(dc);
  if (!iconSheet.hdc || !backDc) {
    logError(0, "device context failure, no drawing");
    EndPaint(hwnd, &ps);
    return 9;
  }
  RECT client = {};
  GetClientRect(hwnd, &client);
  int32_t width = client.right - client.left, height = client.bottom - client.top;
  clientWidth = width;
  clientHeight = height;
  resetHitRects();

  // The bitmaps follow the desktop, not the window: resizing a view never re-creates them, and
  // a smaller desktop keeps the larger ones.
  int32_t deskWidth = 0, deskHeight = 0;
  desktopSize(&deskWidth, &deskHeight);
  if (backBitmap && (backBitmapWidth < deskWidth || backBitmapHeight < deskHeight)) {
    if (backDcFirst) SelectObject(backDc, backDcFirst);
    DeleteObject(backBitmap);
    backBitmap = nullptr;
  }
  if (cacheBitmap && (cacheBitmapWidth < deskWidth || cacheBitmapHeight < deskHeight + 800)) {
    if (cacheDcFirst) SelectObject(cacheDc, cacheDcFirst);
    DeleteObject(cacheBitmap);
    cacheBitmap = nullptr;
    cacheBitmapWidth = cacheBitmapHeight = 0;
    if (drawCache) drawCache->invalidate();
  }
  if (!backBitmap) {
    backBitmap = CreateCompatibleBitmap(dc, deskWidth, deskHeight);
    if (!backBitmap) {
      logError(0, "CreateBM failed (2)");
      EndPaint(hwnd, &ps);
      return 9;
    }
    backBitmapWidth = deskWidth;
    backBitmapHeight = deskHeight;
  }
  if (settingsStore.getFlag(SET_DISPLAYCACHE) && !cacheBitmap) {
    if (!cacheDc) {
      logError(0, "missing display cache context");
      settingsStore.set(SET_DISPLAYCACHE, 0);
    } else {
      HBITMAP made = createCacheBitmap(dc, deskWidth, deskHeight + 800);
      if (!made) {
        logError(0, "cannot create display cache (%d,%d)", static_cast<int>(deskWidth),
                 static_cast<int>(deskHeight + 800));
        settingsStore.set(SET_DISPLAYCACHE, 0);
      } else {
        cacheBitmap = made;
        cacheBitmapWidth = deskWidth;
        cacheBitmapHeight = deskHeight + 800;
        selectKeepingFirst(cacheDc, cacheBitmap, &cacheDcFirst);
      }
    }
    if (drawCache) drawCache->invalidate();
  }
  render.lineHeight = lineHeight;
  render.cacheBitmapHeight = cacheBitmapHeight;

  HGDIOBJ previousBitmap = selectKeepingFirst(backDc, backBitmap, &backDcFirst);
  HDC back = backDc;
  fillRect(back, 0, 0, width, height, 0xFFFFFF);
  topRowRight = 0;
  int32_t lh = lineHeight, cw = charWidth;
  bool assist = settingsStore.getFlag(SET_ASSIST) != 0;

  if (assist) {
    drawAssistBar(back, x0, y0);
  } else {
    fillRect(back, 0, y0, width, y0 + lh - 2, 0xFFFAFA);
    drawLine(back, 0, y0 + lh - 2, width, y0 + lh - 2, 0xFFF0F0);
  }
  // Separates the text rows from the two status rows.
  int32_t separatorY = y0 + (rows - 2) * lh;
  drawLine(back, 0, separatorY, width - x0, separatorY, 0xFFCACA);

  if (lh != 0) {
    const int64_t lines[2] = {positionHighlightLine, resultFocusLine};
    const COLORREF colours[2] = {0xBBFFFF, 0x50FFFF};
    for (int i = 0; i < 2; ++i) {
      if (lines[i] < 0 || lines[i] < static_cast<int64_t>(pos.topLine)) continue;
      int64_t row = lines[i] - pos.topLine;
      if (row >= rows - 2) continue;
      int32_t top = y0 + static_cast<int32_t>(row) * lh;
      fillRect(back, 0, top, width, top + lh, colours[i]);
    }
  }

  // Stacked views continue one bookmark list.
  bookBarFirst = 0;
  if (masterFrame.stacked && !isUnstacked()) {
    TextView *left = lview();
    if (left && bookLineHeight > 0)
      bookBarFirst = left->bookBarFirst + (left->bookBarBottom - left->bookBarTop) / bookLineHeight;
  }

  if (reloadBusy != 0 && cw && lh) drawLoadShow(back);

  // Help pictures, one row-high slice per text row; the rows leave long blank runs
  // transparent, so the pictures show through.
  if (pictureBitmap.bitmap && lh > 0 && pictureCount > 0) {
    bool ready = true;
    if (!pictureDc) pictureDc = CreateCompatibleDC(dc);
    if (!pictureDc) ready = false;
    HGDIOBJ previousPicture = nullptr;
    if (ready) previousPicture = selectKeepingFirst(pictureDc, pictureBitmap.bitmap, &pictureDcFirst);
    for (int32_t r = 0; ready && r < rows - 2; ++r) {
      int32_t rowTop = y0 + r * lh;
      int32_t count = pictureCount < kMaxPlacedPictures ? pictureCount : kMaxPlacedPictures;
      for (int32_t i = 0; i < count; ++i) {
        const PlacedPicture &p = placedPictures[i];
        if (p.top > rowTop || p.bottom <= rowTop + lh) continue;
        if (p.picture < 0 || p.picture >= pictureTable.count) continue;
        const PictureRow &picture = pictureTable.rows[p.picture];
        if (!picture.pixels || picture.width <= 0 || picture.height <= 0) continue;
        if (!putPicture(dc, picture)) continue;
        BitBlt(back, p.left, rowTop, picture.width, lh, pictureDc, 0, rowTop - p.top, SRCCOPY);
      }
    }
    // The picture bitmap is shared by all views and can sit in one context only.
    if (ready && previousPicture) SelectObject(pictureDc, previousPicture);
  }

  drawFrame(back);
  if (showsBookmarkBar()) drawBookmarkBar(back);
  bool scrollBar = hasScrollBar();
  if (scrollBar && !thumbDragging) drawScrollBar(back, height);
  if (isTwoThirdsWide()) drawEventLog(back, y0);
  drawWindowButtons(back);
  drawTopRowButtons(back, y0);
  drawBottomBar(back, y0);
  drawFindLineButtons(back);
  drawEmptyViewButton(back);
  // The bottom lines were composed for the bar the paint before placed; after a resize or in a
  // view of another width it stands elsewhere now, so they follow it before they are drawn.
  if (buttonBarLeft != composedBarLeft) recomposeBottomLines();

  HFONT font = useMainFont2 && mainfont2 ? mainfont2 : mainfont;
  HGDIOBJ previousFont = font ? SelectObject(back, font) : nullptr;
  int32_t wideCount = 0, ordinaryCount = 0;
  if (cw > 0) {
    wideCount = (width - x0 - 8) / cw;
    ordinaryCount = isTwoThirdsWide() ? (width - x0 - 24) / cw : wideCount;
  }
  if (wideCount > 799) wideCount = 799;
  if (ordinaryCount > 799) ordinaryCount = 799;
  int32_t rowCount = rows < 599 ? rows : 599;
  int32_t header = assist ? headerRowCount() : 0;
  bool bookBar = showsBookmarkBar();
  const HitRect &logButton = buttonRects[BTN_EVENT_LOG];
  int32_t shift = 0;
  for (int32_t r = 0; r < rowCount; ++r) {
    if (assist && r < header) continue;
    if (r == rows - 2) shift = 4 + (lastRowShown ? 0 : lh / 2);
    if (r == rows - 1 && !lastRowShown) break;
    const char *text = rowText[r];
    int32_t length = static_cast<int32_t>(strnlen(text, kRowTextMax));
    auto blankAt = [&](int32_t j) { return j < 0 || j >= length || isBlankOrEnd(text[j]); };
    int32_t y = y0 + r * lh + shift;
    bool statusRow = r >= rows - 2;
    int32_t count = (r > 0 && !statusRow) ? ordinaryCount : wideCount;
    int32_t limit = -1;
    if (r == 0 && topRowRight > 0) limit = topRowRight;
    // The status rows end where the bottom bar's buttons begin, so that none lies over them.
    if (statusRow && buttonBarLeft > cw) limit = buttonBarLeft - cw;
    bool besideBar = r > 0 && bookBar && y < bookBarBottom;
    if (besideBar && bookmarkTextMode != 0) limit = bookBarLeft - cw;
    // A row beside the scroll bar or the event log's button ends before it: text under them
    // could not be read.
    if (scrollBar && !statusRow && cw > 0 && besideScrollBar(y)) {
      int32_t k = (barLeft - x0) / cw;
      if (k >= 0 && k < count) count = k;
    }
    if (!statusRow && cw > 0 && logButton.left >= 0 && y < logButton.bottom &&
        y + lh > logButton.top) {
      int32_t k = (logButton.left - x0) / cw;
      if (k >= 0 && k < count) count = k;
    }
    if (besideBar && cw > 0) {
      int32_t k = (bookBarLeft - x0) / cw - 3;
      if (k >= 5 && k < 795) {
        bool trimmed = false;
        while (count > 10 && count > k && blankAt(count - 1)) {
          --count;
          trimmed = true;
        }
        if (trimmed) ++count;
      }
    }
    int kind = 2;
    if (r == 0 || (assist && r == header)) kind = 1;
    if (r == rows - 2) kind = 3;
    if (r == rows - 1) kind = 4;
    drawRow(back, cacheDc, font, static_cast<int32_t>(pos.topLine) + r, x0, y, 0, lh, count, limit,
            text, rowAttrs[r], 1, kind);
  }

  if (scrollBar && thumbDragging) drawScrollBar(back, height);
  drawStatusIcons(back);
  drawInfoBox(back, y0);
  drawPopups(back, x0);
  drawOverlayBoxes(back, x0, y0);

  BitBlt(dc, 0, 0, width, height, back, 0, 0, SRCCOPY);
  if (previousFont) SelectObject(back, previousFont);
  if (previousBitmap) SelectObject(back, previousBitmap);
  EndPaint(hwnd, &ps);
  return 0;
}
