// MessageBeep without a sound card: each beep is kept in a journal, and a
// host's observer sees it as it comes, in order with the message boxes.
#include <deque>
#include <mutex>

#include "velwin/msgbox.h"

namespace velwin::msgbox {
namespace {

constexpr size_t kMaxBeeps = 1000;

std::mutex g_beep_lock;
std::deque<UINT> g_beeps;
std::function<void(UINT)> g_observer;

}  // namespace

std::vector<UINT> Beeps() {
  std::lock_guard lock(g_beep_lock);
  return {g_beeps.begin(), g_beeps.end()};
}

void ClearBeeps() {
  std::lock_guard lock(g_beep_lock);
  g_beeps.clear();
}

void SetBeepObserver(std::function<void(UINT type)> observer) {
  std::lock_guard lock(g_beep_lock);
  g_observer = std::move(observer);
}

const char* BeepName(UINT type) {
  switch (type) {
    case 0xFFFFFFFFu: return "simple";
    case MB_OK: return "default";
    case MB_ICONHAND: return "error";
    case MB_ICONQUESTION: return "question";
    case MB_ICONEXCLAMATION: return "warning";
    case MB_ICONASTERISK: return "information";
    default: return "default";
  }
}

}  // namespace velwin::msgbox

BOOL WINAPI MessageBeep(UINT uType) {
  std::function<void(UINT)> observer;
  {
    std::lock_guard lock(velwin::msgbox::g_beep_lock);
    if (velwin::msgbox::g_beeps.size() == velwin::msgbox::kMaxBeeps) velwin::msgbox::g_beeps.pop_front();
    velwin::msgbox::g_beeps.push_back(uType);
    observer = velwin::msgbox::g_observer;
  }
  // Outside the lock: the observer may beep or read the journal itself.
  if (observer) observer(uType);
  return TRUE;
}
