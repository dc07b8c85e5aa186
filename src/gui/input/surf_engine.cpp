// Surf scrolling on a view window: the flight moves the view, then the pointer goes back.
#include <windows.h>

#include "base/clock.h"
#include "config/config_file.h"
#include "config/settings_store.h"
#include "render/surf_flight.h"
#include "gui/frame/app_startup.h"
#include "gui/frame/gui_seams.h"
#include "gui/frame/master_frame.h"
#include "gui/frame/text_view.h"
#include "gui/frame/view_messages.h"

int SurfEngine::step(int32_t x, int32_t y, int32_t previousX, int32_t previousY) {
  TextView *v = owner_;
  if (!v) return 0;
  SurfViewState s;
  s.topLine = v->pos.topLine;
  s.shift = v->pos.hOffset;
  RECT client{};
  if (v->window) GetClientRect(v->window, &client);
  s.clientHeight = client.bottom;
  s.textTop = v->textTop;
  s.lineHeight = v->lineHeight;
  s.nonTextRows = v->nonTextRows;
  s.lineCount = v->lineCount();
  s.shiftHeld = shiftDown;
  s.pressX = v->pressX;
  s.pressY = v->pressY;
  s.pressTick = v->pressTick;
  s.pendingClick = v->pressedButton;
  const int64_t now = currentTick();
  bool warp = false;
  int result = fly(s, x, y, previousX, previousY, now,
                   settingsStore.getFlag(SET_ENABLEHORIZONTALSURF) != 0,
                   configFile.surfSensitivity, &warp);
  v->pos.topLine = static_cast<uint32_t>(s.topLine < 0 ? 0 : s.topLine);
  v->pos.hOffset = s.shift;
  if (s.partnerLines) v->scrollPartner(static_cast<int32_t>(s.partnerLines), 0);
  if (!moved()) return result;
  HCURSOR cursor = state == VERTICAL ? sizeNSCursor : sizeWECursor;
  if (cursor) SetCursor(cursor);
  // The pointer goes back so that the drag never runs out of screen; not right after a menu
  // choice, whose click may still be on its way.
  if (warp && (lastMenuSelectTick == 0 || now - lastMenuSelectTick > 200)) {
    v->mouseX = previousX < 0 ? x : previousX;
    v->mouseY = previousY < 0 ? y : previousY;
    POINT p{v->mouseX, v->mouseY};
    if (v->window && ClientToScreen(v->window, &p)) setCursorPos(p.x, p.y);
  }
  v->pressX = s.pressX;
  v->pressY = s.pressY;
  v->pressTick = s.pressTick;
  v->pressedButton = s.pendingClick;
  v->closePopup(5139, 0);
  return result;
}
