#pragma once
// Runs a script on the next modal dialog as it activates (with a caption set, the next one of
// that caption), from a CBT hook of the test's thread; the script ends the dialog. Hook while a
// test runs, unhook at its end.
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>

namespace modaltest {

inline std::function<void(HWND)> &script() {
  static std::function<void(HWND)> s;
  return s;
}
inline std::string &caption() {
  static std::string c;
  return c;
}
inline HHOOK &hook() {
  static HHOOK h = nullptr;
  return h;
}
inline LRESULT CALLBACK onActivate(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_ACTIVATE && script()) {
    char text[100] = {};
    GetWindowTextA(reinterpret_cast<HWND>(wp), text, sizeof text);
    if (!caption().empty() && caption() != text) return CallNextHookEx(hook(), code, wp, lp);
    std::function<void(HWND)> run = script();
    script() = nullptr;
    run(reinterpret_cast<HWND>(wp));
  }
  return CallNextHookEx(hook(), code, wp, lp);
}
inline void install() { hook() = SetWindowsHookExA(WH_CBT, onActivate, nullptr, GetCurrentThreadId()); }
inline void remove() {
  UnhookWindowsHookEx(hook());
  hook() = nullptr;
  script() = nullptr;
  caption().clear();
}

}  // namespace modaltest
