#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "velwin/gdi.h"
#include "velwin/last_error.h"
#include "velwin/sysroot.h"
#include "velwin/window.h"

namespace {

struct DeviceContext {
  HWND window;
};

struct Table {
  std::mutex lock;
  std::map<HDC, DeviceContext> contexts;
  uintptr_t next = 0x4000;  // handles are never reused
};

Table& Contexts() {
  static Table* table = new Table;  // lives as long as the process
  return *table;
}

// The screen's pixels per inch: a whole number from 24 to 1200, else 96.
int ScreenDpi() {
  const std::string text = velwin::GetMachineSetting("display.dpi", "96");
  char* end = nullptr;
  const long dpi = std::strtol(text.c_str(), &end, 10);
  return end != text.c_str() && *end == '\0' && dpi >= 24 && dpi <= 1200 ? static_cast<int>(dpi) : 96;
}

}  // namespace

HDC WINAPI GetDC(HWND hWnd) {
  if (hWnd != nullptr && !IsWindow(hWnd)) return velwin::Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HDC>(nullptr));
  Table& table = Contexts();
  std::lock_guard<std::mutex> guard(table.lock);
  HDC dc = reinterpret_cast<HDC>(table.next++);
  table.contexts[dc] = DeviceContext{hWnd};
  return dc;
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  Table& table = Contexts();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.contexts.find(hDC);
  if (it == table.contexts.end() || it->second.window != hWnd) return 0;
  table.contexts.erase(it);
  return 1;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  {
    Table& table = Contexts();
    std::lock_guard<std::mutex> guard(table.lock);
    if (table.contexts.find(hdc) == table.contexts.end()) return 0;
  }
  return index == LOGPIXELSX || index == LOGPIXELSY ? ScreenDpi() : 0;
}
