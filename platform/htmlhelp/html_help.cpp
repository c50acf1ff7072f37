// The HTML Help stand-in: help windows by file and window type, and the
// journal of what was asked.
#include <map>
#include <mutex>
#include <utility>

#include "velwin/files.h"
#include "velwin/htmlhelp.h"
#include "velwin/last_error.h"
#include "velwin/user.h"
#include "velwin/utf.h"

namespace velwin::htmlhelp {
namespace {

// Answers help requests by splitting the file string into file, topic and type, then finding,
// making or retitling a plain window for that file and type. Call drives it: Split parses, Find
// and Show work on the window map, and Write appends to the journal, which Journal copies and
// TakeJournal empties. The map and the journal share one mutex, held for single steps on them and
// released before windows are created or destroyed.
std::mutex g_lock;
// Allocated on first use and never deleted, so no destructor takes it from callers that still run
// at process exit.
std::vector<Request>& Requests() {
  static auto* requests = new std::vector<Request>;
  return *requests;
}
using Key = std::pair<std::u16string, std::u16string>;  // folded file, folded type
std::map<Key, HWND>& Windows() {
  static auto* windows = new std::map<Key, HWND>;
  return *windows;
}

void Write(Request r) {
  std::lock_guard lock(g_lock);
  Requests().push_back(std::move(r));
}

bool EnsureClass() {
  // Registration runs once and its result is kept; a class that already exists counts as success.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"HH Parent";
    wc.style = CS_GLOBALCLASS;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

HWND Find(const Key& key) {
  std::lock_guard lock(g_lock);
  auto it = Windows().find(key);
  if (it == Windows().end()) return nullptr;
  // A window can be destroyed without HH_CLOSE_ALL; dropping its stale entry lets Show make a new
  // one.
  if (!IsWindow(it->second)) {
    Windows().erase(it);
    return nullptr;
  }
  return it->second;
}

// The window of a file and type, made or reused, showing the topic.
HWND Show(const Key& key, const std::u16string& topic) {
  HWND w = Find(key);
  if (!w) {
    if (!EnsureClass()) return nullptr;
    w = CreateWindowExW(0, u"HH Parent", topic.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                        nullptr, nullptr, nullptr);
    if (!w) return nullptr;
    std::lock_guard lock(g_lock);
    Windows()[key] = w;
  } else {
    SetWindowTextW(w, topic.c_str());
  }
  return w;
}

// "file::topic>type": its three parts.
void Split(std::u16string text, std::u16string* file, std::u16string* topic, std::u16string* type) {
  // The type is cut off first, or it would stay on the topic: "a.chm::/p.htm>other" gives "other",
  // then "/p.htm", then "a.chm".
  if (const size_t gt = text.rfind(u'>'); gt != std::u16string::npos) {
    *type = text.substr(gt + 1);
    text.resize(gt);
  }
  if (const size_t colons = text.find(u"::"); colons != std::u16string::npos) {
    *topic = text.substr(colons + 2);
    text.resize(colons);
  }
  *file = text;
}

}  // namespace

HWND Call(HWND, LPCWSTR file, UINT command, DWORD_PTR data) {
  Request r;
  std::u16string type;
  if (file) Split(file, &r.file, &r.topic, &type);
  switch (command) {
    case HH_DISPLAY_TOPIC:
      r.command = "topic";
      // A topic in the file string wins over the one in data.
      if (r.topic.empty() && data) r.topic = reinterpret_cast<LPCWSTR>(data);
      break;
    case HH_HELP_CONTEXT:
      r.command = "context";
      r.topic = ToUtf16(std::to_string(data));
      break;
    case HH_GET_WIN_HANDLE:
      r.command = "window";
      if (data) type = reinterpret_cast<LPCWSTR>(data);
      break;
    case HH_CLOSE_ALL: {
      r.command = "close all";
      std::map<Key, HWND> all;
      {
        std::lock_guard lock(g_lock);
        // Swapped out under the lock and destroyed after it: DestroyWindow runs window procedures,
        // which must be free to call back in here.
        all.swap(Windows());
      }
      for (const auto& [key, w] : all)
        if (IsWindow(w)) DestroyWindow(w);
      Write(std::move(r));
      return nullptr;
    }
    default:
      // Returns before Write, so an unsupported command leaves no journal entry.
      return Fail(ERROR_NOT_SUPPORTED, static_cast<HWND>(nullptr));
  }
  r.type = type.empty() ? u"main" : type;
  // Folding touches just the key; the journal keeps the caller's spelling.
  const Key key{FoldCase(r.file), FoldCase(r.type)};
  HWND answer = nullptr;
  if (command == HH_GET_WIN_HANDLE) {
    answer = Find(key);
  } else if (r.file.empty() || GetFileAttributesW(r.file.c_str()) == INVALID_FILE_ATTRIBUTES) {
    SetLastError(ERROR_FILE_NOT_FOUND);
  } else {
    answer = Show(key, r.topic);
  }
  r.served = answer != nullptr;
  // Kept across Write so that the caller sees the error of the request itself.
  const DWORD error = GetLastError();
  Write(std::move(r));
  SetLastError(error);
  return answer;
}

std::vector<Request> Journal() {
  std::lock_guard lock(g_lock);
  return Requests();
}

std::vector<Request> TakeJournal() {
  std::lock_guard lock(g_lock);
  return std::exchange(Requests(), {});
}

}  // namespace velwin::htmlhelp
