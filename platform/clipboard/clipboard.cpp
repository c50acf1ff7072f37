// The process's clipboard: who has it open, its owner and its blocks.
#include "velwin/clipboard.h"

#include <map>
#include <mutex>

#include "velwin/last_error.h"
#include "velwin/memory.h"
#include "velwin/process.h"
#include "velwin/win_error.h"
#include "velwin/window.h"

namespace {

struct Clipboard {
  std::mutex lock;
  DWORD opener = 0;  // the thread that has it open, 0 when closed
  HWND opened_with = nullptr;
  HWND owner = nullptr;
  bool owned = false;  // emptied by a window: SetClipboardData may put data
  std::map<UINT, HANDLE> blocks;
};

Clipboard& State() {
  static auto* c = new Clipboard;  // blocks handed out may be read at exit
  return *c;
}

bool OpenHere(const Clipboard& c) { return c.opener != 0 && c.opener == GetCurrentThreadId(); }

}  // namespace

BOOL WINAPI OpenClipboard(HWND hWndNewOwner) {
  Clipboard& c = State();
  std::lock_guard guard(c.lock);
  if (hWndNewOwner && !IsWindow(hWndNewOwner)) return velwin::Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  if (c.opener != 0 && c.opener != GetCurrentThreadId()) return velwin::Fail(ERROR_ACCESS_DENIED, FALSE);
  c.opener = GetCurrentThreadId();
  c.opened_with = hWndNewOwner;
  return TRUE;
}

BOOL WINAPI CloseClipboard() {
  Clipboard& c = State();
  std::lock_guard guard(c.lock);
  if (!OpenHere(c)) return velwin::Fail(ERROR_CLIPBOARD_NOT_OPEN, FALSE);
  c.opener = 0;
  c.opened_with = nullptr;
  return TRUE;
}

BOOL WINAPI EmptyClipboard() {
  Clipboard& c = State();
  std::lock_guard guard(c.lock);
  if (!OpenHere(c)) return velwin::Fail(ERROR_CLIPBOARD_NOT_OPEN, FALSE);
  for (auto& [format, block] : c.blocks) GlobalFree(block);
  c.blocks.clear();
  c.owner = c.opened_with;
  c.owned = c.owner != nullptr;
  return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem) {
  Clipboard& c = State();
  std::lock_guard guard(c.lock);
  if (!OpenHere(c) || !c.owned) return velwin::Fail(ERROR_CLIPBOARD_NOT_OPEN, HANDLE(nullptr));
  if (!hMem) return velwin::Fail(ERROR_INVALID_PARAMETER, HANDLE(nullptr));
  auto [it, added] = c.blocks.emplace(uFormat, hMem);
  if (!added && it->second != hMem) {
    GlobalFree(it->second);
    it->second = hMem;
  }
  return hMem;
}

HANDLE WINAPI GetClipboardData(UINT uFormat) {
  Clipboard& c = State();
  std::lock_guard guard(c.lock);
  if (!OpenHere(c)) return velwin::Fail(ERROR_CLIPBOARD_NOT_OPEN, HANDLE(nullptr));
  const auto it = c.blocks.find(uFormat);
  return it == c.blocks.end() ? nullptr : it->second;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = State();
  std::lock_guard guard(c.lock);
  return c.blocks.count(format) ? TRUE : FALSE;
}

HWND WINAPI GetClipboardOwner() {
  Clipboard& c = State();
  std::lock_guard guard(c.lock);
  return c.owner;
}
