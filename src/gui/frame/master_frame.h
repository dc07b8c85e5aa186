/*
 * Declares the single object that owns the tiling area, the frame window handle and the mode
 * shared by the views. Area setters fill the pixel fields, the tiling methods read them, and the
 * window procedure feeds the frame's size back into them.
 */
#pragma once
#include <windows.h>

#include <cstdint>

class TextView;

// The screen area the views are tiled in, the optional frame window that holds them in master
// mode, and the tiling direction.
class MasterFrame {
 public:
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  int32_t x = 20;
  int32_t y = 20;
  int32_t width = 800;
  int32_t height = 600;
  int32_t areaExtra = 20;
  // Nonzero places the views one above the other; shares stay stored for side by side.
  uint8_t stacked = 0;
  // Decides master mode: exactly 1 means that the views live inside frameWindow.
  int32_t hasFrameWindow = 0;
  HWND frameWindow = nullptr;
  // The frame's client area, read at creation and on WM_SIZE; the view sizes in master mode come
  // from it.
  RECT clientRect{};
  RECT workArea{};
  int32_t usableWidth = 760;
  int32_t thirdWidth = 200;
  int32_t halfWidth = 300;
  int32_t dialogHeight = 500;
  int32_t currentView = 0;
  // Set while setFrameMode destroys and recreates the windows, so that this can be told from a
  // real close.
  uint8_t rebuilding = 0;

  int readWorkArea();
  int initWorkArea();
  int setArea(int32_t ax, int32_t ay, int32_t w, int32_t h, int32_t extra, int exact);
  int parseArea(const char *text);
  int parseSpace(const char *text);
  int getSpace(int32_t *top, int32_t *right, int32_t *bottom, int32_t *left);
  int32_t left();
  int32_t top();
  int32_t areaWidth();
  int32_t areaHeight();
  int64_t relX(int64_t value);
  int64_t relY(int64_t value);
  bool isMasterMode() const { return hasFrameWindow == 1; }
  void setTitle(const char *title);
  int createWindow();
  TextView *insertView(int32_t index);
  int closeView(int32_t index);
  void toggleTiling();
  void setFrameMode(int overscan);
  void toggleMinimize();
  void toggleMaximize();
  int distributeViews();
  int placeViews(int move);
  void broadcast(int code, int32_t argument);
  void setCurrentView(int32_t index) { currentView = index; }
  TextView *activeView();
  int updateMenu();
  int onCommand(int32_t id);
  LRESULT windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

 private:
  void takeFrameRect(bool clip);
};

extern MasterFrame masterFrame;
// Border sizes of a view window around its text area: 20 and 40 for bordered top-level views.
extern int32_t viewBorderWidth;
// Both are subtracted from the outer size to get a view's inner size; 0 inside the frame.
extern int32_t viewBorderHeight;
extern int64_t lastMenuSelectTick;

LRESULT CALLBACK masterFrameWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int setrelpos(TextView *view, int64_t x, int64_t y, int64_t w, int64_t h);
void refreshViewTitles();
