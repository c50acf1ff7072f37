// Key messages to characters, on the US keyboard layout.
#include "message/queue_internal.h"

namespace velwin::window {
namespace {

bool Down(const Queue& q, int vk) { return (q.keys[vk] & 0x80) != 0; }

// The character of a key; 0 when it types none.
WCHAR CharacterOf(const Queue& q, WPARAM vk, LPARAM lparam) {
  const bool shift = Down(q, VK_SHIFT);
  // Ctrl held together with Alt does not count as Ctrl, so such a key still types its plain or
  // shifted character.
  const bool control = Down(q, VK_CONTROL) && !Down(q, VK_MENU);
  const bool caps = (q.keys[0x14 /* VK_CAPITAL */] & 1) != 0;
  if (vk == VK_PACKET) return WCHAR(HIWORD(lparam));
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+C gives 'C' - 'A' + 1 = 3, the control character of that letter.
    if (control) return WCHAR(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other out: with both on, 'Q' types 'q'.
    return WCHAR((shift != caps) ? vk : vk - 'A' + 'a');
  }
  if (control) {
    if (vk == VK_RETURN) return u'\n';
    if (vk == VK_BACK) return 0x7F;
    if (vk == 0xDB) return 0x1B;  // Ctrl+[
    return 0;
  }
  // The string is indexed by the digit, so Shift+2 picks the element at 2, '@'.
  if (vk >= '0' && vk <= '9') return shift ? u")!@#$%^&*("[vk - '0'] : WCHAR(vk);
  if (vk >= 0x60 && vk <= 0x69) return WCHAR(u'0' + (vk - 0x60));  // number pad
  struct Key {
    WPARAM vk;
    WCHAR plain, shifted;
  };
  static constexpr Key kKeys[] = {
      {VK_SPACE, u' ', u' '}, {VK_RETURN, u'\r', u'\r'}, {VK_BACK, 8, 8},         {VK_TAB, u'\t', u'\t'},
      {VK_ESCAPE, 0x1B, 0x1B}, {0xBA, u';', u':'},      {0xBB, u'=', u'+'},        {0xBC, u',', u'<'},
      {0xBD, u'-', u'_'},      {0xBE, u'.', u'>'},      {0xBF, u'/', u'?'},        {0xC0, u'`', u'~'},
      {0xDB, u'[', u'{'},      {0xDC, u'\\', u'|'},     {0xDD, u']', u'}'},        {0xDE, u'\'', u'"'},
      {0x6A, u'*', u'*'},      {0x6B, u'+', u'+'},      {0x6D, u'-', u'-'},        {0x6E, u'.', u'.'},
      {0x6F, u'/', u'/'},
  };
  for (const Key& k : kKeys)
    if (k.vk == vk) return shift ? k.shifted : k.plain;
  return 0;
}

}  // namespace

void TrackKeysLocked(Queue& q, const MSG& msg) {
  auto set = [&](int vk, bool down) {
    // Key codes come straight from wParam; this keeps them inside the key table.
    if (vk <= 0 || vk > 255) return;
    // The low bit flips only when the key goes from up to down, so auto-repeat leaves it alone.
    // From 0, a press gives 0x81, a repeat 0x81, the release 1, and the next press 0x80.
    if (down && !(q.keys[vk] & 0x80)) q.keys[vk] ^= 1;
    q.keys[vk] = BYTE((q.keys[vk] & 1) | (down ? 0x80 : 0));
  };
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: set(int(msg.wParam), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: set(int(msg.wParam), false); break;
    // A double-click message arrives in place of the second button-down, so it has to count as a
    // press too.
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: set(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: case WM_NCLBUTTONUP: set(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK: set(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: case WM_NCRBUTTONUP: set(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: set(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: set(VK_MBUTTON, false); break;
    default: break;
  }
}

}  // namespace velwin::window

using namespace velwin;
using namespace velwin::window;

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg) return FALSE;
  const UINT m = lpMsg->message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP) return FALSE;
  // A released key types nothing, but it is still a key message, hence TRUE.
  if (m == WM_KEYUP || m == WM_SYSKEYUP) return TRUE;
  std::lock_guard lock(GetState().lock);
  Queue& q = OwnQueueLocked();
  const WCHAR c = CharacterOf(q, lpMsg->wParam, lpMsg->lParam);
  if (c) {
    // The character is the next message the thread gets.
    q.posted.push_front(MSG{lpMsg->hwnd, m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, c, lpMsg->lParam, lpMsg->time, lpMsg->pt});
  }
  return TRUE;
}

SHORT WINAPI GetKeyState(int nVirtKey) {
  if (nVirtKey <= 0 || nVirtKey > 255) return 0;
  std::lock_guard lock(GetState().lock);
  const BYTE k = OwnQueueLocked().keys[nVirtKey];
  // A key that is down sets the sign bit, so callers can test for a negative result: 0x81 in the
  // table becomes 0x8001.
  return SHORT(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}
