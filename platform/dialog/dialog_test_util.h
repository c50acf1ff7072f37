/*
 * Builds dialog templates in memory. A DialogLayout and its ItemLayouts describe the dialog, and
 * WriteTemplate walks them once, in the order the format fixes, appending through a
 * TemplateWriter. The extended flag picks the layout: the two differ in field order, in the width
 * of an item's id and in what the data count includes.
 */
#pragma once
// Dialog templates written as resource compilers write them.
#include <string>
#include <vector>

#include "velwin/dialog.h"
#include "velwin/gdi.h"

namespace velwin::testing {

struct ItemLayout {
  DWORD style = WS_VISIBLE;
  short x = 0, y = 0, cx = 10, cy = 10;
  DWORD id = 0;
  std::u16string cls;  // empty: atom
  WORD atom = 0x0082;
  std::u16string title;
  std::vector<BYTE> data;
};

struct DialogLayout {
  bool extended = false;
  DWORD style = WS_POPUP | WS_CAPTION | DS_SETFONT | DS_MODALFRAME;
  DWORD ex_style = 0;
  short x = 0, y = 0, cx = 200, cy = 100;
  std::u16string cls;
  std::u16string title = u"Dialog";
  WORD point = 8;
  std::u16string face = u"MS Shell Dlg";
  std::vector<ItemLayout> items;
};

class TemplateWriter {
 public:
  std::vector<BYTE> bytes;
  void Word(WORD v) { Raw(&v, 2); }
  void Dword(DWORD v) { Raw(&v, 4); }
  void Short(short v) { Raw(&v, 2); }
  void Byte(BYTE v) { bytes.push_back(v); }
  // An empty string is just the zero word.
  void String(const std::u16string& s) {
    for (char16_t c : s) Word(WORD(c));
    Word(0);
  }
  // Counts from the start of the template: 54 bytes grow to 56, while 56 stay as they are.
  void Align() {
    while (bytes.size() % 4) bytes.push_back(0);
  }
  void Raw(const void* p, size_t n) {
    const auto* b = static_cast<const BYTE*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
};

inline std::vector<BYTE> WriteTemplate(const DialogLayout& t) {
  TemplateWriter w;
  if (t.extended) {
    // These two words mark the extended form; its styles also come in the reverse of the classic
    // order.
    w.Word(1);
    w.Word(0xFFFF);
    w.Dword(0);  // help id
    w.Dword(t.ex_style);
    w.Dword(t.style);
  } else {
    w.Dword(t.style);
    w.Dword(t.ex_style);
  }
  w.Word(WORD(t.items.size()));
  w.Short(t.x), w.Short(t.y), w.Short(t.cx), w.Short(t.cy);
  w.Word(0);  // no menu
  if (t.cls.empty())
    w.Word(0);
  else
    w.String(t.cls);
  w.String(t.title);
  if (t.style & DS_SETFONT) {
    w.Word(t.point);
    if (t.extended) {
      w.Word(FW_NORMAL);
      w.Byte(0);
      w.Byte(DEFAULT_CHARSET);
    }
    w.String(t.face);
  }
  for (const ItemLayout& item : t.items) {
    w.Align();
    if (t.extended) {
      w.Dword(0);
      w.Dword(0);
      w.Dword(item.style);
    } else {
      w.Dword(item.style);
      w.Dword(0);
    }
    w.Short(item.x), w.Short(item.y), w.Short(item.cx), w.Short(item.cy);
    if (t.extended)
      w.Dword(item.id);
    else
      w.Word(WORD(item.id));
    if (item.cls.empty()) {
      w.Word(0xFFFF);
      w.Word(item.atom);
    } else {
      w.String(item.cls);
    }
    w.String(item.title);
    if (item.data.empty()) {
      w.Word(0);
    } else {
      // The classic count includes its own word, the extended one does not: 4 data bytes give 6 or
      // 4.
      w.Word(WORD(item.data.size() + (t.extended ? 0 : 2)));
      w.Raw(item.data.data(), item.data.size());
    }
  }
  return w.bytes;
}

}  // namespace velwin::testing
