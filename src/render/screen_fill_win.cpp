// The least of the screen composition and painting: plain rows in the main font, until the
// rendering is built.
#include <cstring>

#include "config/fonts.h"
#include "view/text_view.h"

int TextView::fillScreen() {
  screenBlank = 1;
  int32_t count = lineCount();
  for (int32_t r = 0; r < rows && r < kScreenRows; ++r) {
    int64_t line = static_cast<int64_t>(pos.topLine) + r;
    setRowText(r, line < count ? lineText(static_cast<int32_t>(line)) : "", 0, 0);
    setRowAttrs(r, "", 0);
  }
  return 0;
}

void TextView::composeBottomLines() {}

void TextView::paint(HDC dc, int32_t x0, int32_t y0) {
  RECT r;
  GetClientRect(window, &r);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ old = mainfont ? SelectObject(dc, mainfont) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  int32_t step = lineHeight > 0 ? lineHeight : 16;
  for (int32_t row = 0; row < rows && row < kScreenRows; ++row) {
    const char *text = rowText[row];
    int n = static_cast<int>(strlen(text));
    if (n > 0) TextOutA(dc, x0, y0 + row * step, text, n);
  }
  if (old) SelectObject(dc, old);
}

void TextView::scrollMaskTexts() {}

bool decorateHelpLinks(TextView *, int32_t, const char *, char *, int32_t) { return false; }
