/*
 * Checks what is typed into the wizard's fields and hands the finished value out as text. A page
 * passes its commands to OnCommand, which turns the id into a field index and calls the control's
 * OnUpdate. The octet and IPX controls keep the last accepted text in saved_ and put it back when
 * a change is refused. Typing may leave a value incomplete, so GetText checks it again in full.
 * Attach has to come before Init, because fields are looked up through dialog_.
 */
#include "dialogs/adc_edit_controls.h"

#include <cstdio>
#include <cstring>

#include "velwin/controls.h"
#include "velwin/dialog.h"
#include "velwin/msgbox.h"
#include "velwin/paint.h"
#include "velwin/user.h"
#include "velwin/utf.h"

namespace adc {

namespace {

constexpr size_t kFieldChars = 255;
constexpr size_t kMaskedChars = 32;

void AddStyle(HWND field, DWORD style) {
  SetWindowLongPtrW(field, GWL_STYLE, GetWindowLongPtrW(field, GWL_STYLE) | LONG_PTR(style));
}

// A number 0-255 of at most three digits.
bool Octet(std::u16string_view text, unsigned* value) {
  // Three digits keep v at 999 or less, so the sum cannot overflow. "256" passes the loop and
  // fails only at the last comparison, after the value has been written.
  if (text.empty() || text.size() > 3) return false;
  unsigned v = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + unsigned(c - u'0');
  }
  *value = v;
  return v <= 255;
}

// Empty text counts as hexadecimal, which lets the user clear a field; GetText asks for the exact
// lengths.
bool IsHex(std::u16string_view text) {
  for (char16_t c : text)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'))) return false;
  return true;
}

// Puts the kept text back with the caret where it was, and beeps.
void Restore(HWND field, const std::u16string& kept) {
  DWORD start = 0;
  // Read before the text is replaced, because setting the text moves the caret.
  SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  SetWindowTextW(field, kept.c_str());
  // The refused character had moved the caret one place on. With "25" kept and "6" typed the caret
  // stands at 3 and goes back to 2.
  const DWORD caret = start > 0 ? start - 1 : 0;
  SendMessageW(field, EM_SETSEL, caret, LPARAM(caret));
  MessageBeep(MB_OK);
}

bool CopyOut(const std::string& text, char* buffer, size_t size) {
  if (!buffer || text.size() + 1 > size) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

// A control's fields must have consecutive ids in the template: with first id 3301, the four
// octets are 3301 to 3304.
HWND CUiEditControl::Field(int index) const { return GetDlgItem(dialog_, first_id_ + index); }

void CUiEditControl::EnableFields(bool enable) {
  for (int i = 0; i < FieldCount(); ++i) EnableWindow(Field(i), enable ? TRUE : FALSE);
}

std::u16string CUiEditControl::FieldText(int index) const {
  HWND field = Field(index);
  const int length = GetWindowTextLengthW(field);
  std::u16string text(size_t(length) + 1, u'\0');
  // Cut to the count really copied, so the terminator does not become part of the string.
  text.resize(size_t(GetWindowTextW(field, text.data(), length + 1)));
  return text;
}

void CUiEditControl::OnCommand(int id, int code) {
  // The page may pass in commands of its other controls; with first id 3305 and two fields, 3307
  // is ignored.
  if (code != EN_UPDATE || id < first_id_ || id >= first_id_ + FieldCount()) return;
  OnUpdate(id - first_id_);
}

bool CTcpipControl::Init(const char* text) {
  for (int i = 0; i < 4; ++i) {
    AddStyle(Field(i), ES_NUMBER);
    SendMessageW(Field(i), EM_LIMITTEXT, 3, 0);
    EnableWindow(Field(i), TRUE);
    saved_[i].clear();
  }
  if (text) SetText(text);
  return true;
}

bool CTcpipControl::GetText(char* buffer, size_t size) {
  unsigned v[4];
  for (int i = 0; i < 4; ++i)
    if (!Octet(FieldText(i), &v[i])) return false;
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", v[0], v[1], v[2], v[3]);
  return CopyOut(text, buffer, size);
}

bool CTcpipControl::SetText(const char* text) {
  if (!text) return false;
  const std::u16string wide = velwin::ToUtf16(text);
  std::u16string parts[4];
  int part = 0;
  for (char16_t c : wide) {
    if (c == u'.') {
      // A fourth dot is refused here, before part could index past the array.
      if (++part > 3) return false;
    } else {
      parts[part] += c;
    }
  }
  if (part != 3) return false;
  unsigned v = 0;
  for (const auto& p : parts)
    if (!Octet(p, &v)) return false;
  for (int i = 0; i < 4; ++i) {
    saved_[i] = parts[i];
    SetWindowTextW(Field(i), parts[i].c_str());
  }
  return true;
}

void CTcpipControl::CheckOctet(int field) {
  const std::u16string text = FieldText(field);
  unsigned v = 0;
  // An empty field is accepted while typing, or the user could not clear it to enter another
  // number; GetText refuses it later.
  if (text.empty() || Octet(text, &v)) {
    saved_[field] = text;
    return;
  }
  Restore(Field(field), saved_[field]);
}

bool CInetAddrControl::Init(const char*) {
  SendMessageW(Field(0), EM_LIMITTEXT, kFieldChars, 0);
  EnableWindow(Field(0), TRUE);
  return true;
}

bool CInetAddrControl::GetText(char* buffer, size_t size) {
  const std::u16string text = FieldText(0);
  // A longer address would be cut into another one: refused.
  if (text.empty() || text.size() > kFieldChars) return false;
  // The 255 limit counts UTF-16 units while the buffer counts UTF-8 bytes, so CopyOut has to check
  // the size again.
  return CopyOut(velwin::ToUtf8(text), buffer, size);
}

void CInetAddrControl::CheckText() {
  for (char16_t c : FieldText(0)) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                       c == u'-' || c == u'.' || c == u':' || c == u'_';
    if (plain) continue;
    // The character just typed goes again.
    SendMessageW(Field(0), WM_CHAR, VK_BACK, 0);
    MessageBeep(MB_OK);
    // Stops after one removal, because the loop walks a copy of the text that no longer matches
    // the field.
    return;
  }
}

bool CIpxControl::Init(const char*) {
  const WPARAM limits[2] = {8, 12};
  for (int i = 0; i < 2; ++i) {
    // Typed letters become capitals, so "abcdef01" is read back as "ABCDEF01".
    AddStyle(Field(i), ES_UPPERCASE);
    SendMessageW(Field(i), EM_LIMITTEXT, limits[i], 0);
    EnableWindow(Field(i), TRUE);
    saved_[i].clear();
  }
  return true;
}

bool CIpxControl::GetText(char* buffer, size_t size) {
  const std::u16string network = FieldText(0), node = FieldText(1);
  // Seven network digits are refused, not padded. A full address is 21 characters and needs a
  // 22-byte buffer.
  if (network.size() != 8 || node.size() != 12 || !IsHex(network) || !IsHex(node)) return false;
  return CopyOut(velwin::ToUtf8(network) + ":" + velwin::ToUtf8(node), buffer, size);
}

void CIpxControl::CheckHex(int field) {
  const std::u16string text = FieldText(field);
  if (IsHex(text)) {
    saved_[field] = text;
    return;
  }
  Restore(Field(field), saved_[field]);
}

bool CCommuNamControl::Init(const char* text, bool shown) {
  // Reads at most 32 bytes, so a name that fills its buffer without a terminator is not read
  // beyond it.
  initial_ = text ? std::string(text, strnlen(text, kMaskedChars)) : std::string();
  HWND field = Field(0);
  SendMessageW(field, EM_LIMITTEXT, kMaskedChars, 0);
  // Masked before the name is set, so it does not appear in clear.
  Mask(true);
  if (shown) {
    SetText(initial_.c_str());
  } else {
    ShowWindow(field, SW_HIDE);
    for (int label : kCommunityLabels) ShowWindow(GetDlgItem(dialog_, label), SW_HIDE);
  }
  return true;
}

bool CCommuNamControl::SetText(const char* text) {
  const std::u16string wide = velwin::ToUtf16(text ? text : "");
  return SetWindowTextW(Field(0), wide.c_str()) != FALSE;
}

bool CCommuNamControl::GetWideText(std::u16string* text) const {
  std::u16string value = FieldText(0);
  // The edit limit holds for typing but not for text set by a program, so the length is cut here
  // too.
  if (value.size() > kMaskedChars) value.resize(kMaskedChars);
  if (value.empty()) return false;
  *text = std::move(value);
  return true;
}

bool CCommuNamControl::Validate() {
  const std::u16string text = FieldText(0);
  const size_t looked = std::min<size_t>(text.size(), kMaskedChars + 1);
  for (size_t i = 0; i < looked; ++i) {
    const char16_t c = text[i];
    // Accepts printable ASCII and the half-width katakana block, U+FF61 to U+FF9F.
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F)) continue;
    // The field may have been unmasked when it was emptied, so the mask returns before the given
    // name does. With no given name there is nothing to hide.
    if (!initial_.empty()) Mask(true);
    SetText(initial_.c_str());
    SetFocus(Field(0));
    return false;
  }
  return true;
}

void CCommuNamControl::OnUpdate(int) {
  // An emptied field shows what is typed next.
  if (GetWindowTextLengthW(Field(0)) == 0) Mask(false);
}

void CCommuNamControl::Mask(bool on) {
  HWND field = Field(0);
  // A password character of 0 turns masking off.
  SendMessageW(field, EM_SETPASSWORDCHAR, on ? WPARAM(u'*') : 0, 0);
  InvalidateRect(field, nullptr, TRUE);
}

}  // namespace adc
