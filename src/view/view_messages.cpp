#include "view/view_messages.h"

#include "view/gui_seams.h"
#include "view/text_view.h"

uint8_t shiftDown = 0;
uint8_t ctrlDown = 0;
uint8_t altDown = 0;
uint8_t leftButtonDown = 0;
uint8_t rightButtonDown = 0;
uint8_t middleButtonDown = 0;

// The least a view needs until its full message handler exists: painting, sizing, its end and
// its timers.
LRESULT TextView::onMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      paint(hwnd, textLeft, textTop);
      return 0;
    case WM_SIZE:
      if (!moving) {
        RECT r;
        GetWindowRect(hwnd, &r);
        POINT origin{r.left, r.top};
        HWND parent = GetParent(hwnd);
        if (parent) ScreenToClient(parent, &origin);
        setWindowRect(origin.x, origin.y, r.right - r.left, r.bottom - r.top);
      }
      fillScreen();
      redraw();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_TIMER:
      onTimer(wp);
      return 0;
    case WM_CHAR:
      // Typed characters go to the masks.
      noteKeystroke(static_cast<int32_t>(wp));
      typeSearchKey(static_cast<int32_t>(wp));
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}
