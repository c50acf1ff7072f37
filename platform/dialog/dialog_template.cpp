// Dialog templates (DLGTEMPLATE and DLGTEMPLATEEX) read with every offset
// checked against the template's bytes.
#include <cstring>

#include "velwin/dialog.h"

namespace velwin::dialog {
namespace {

// Decodes the bytes of a dialog template, classic or extended, into a Template. ParseTemplate
// reads the header and then calls Item once per control, both drawing on one Reader whose position
// moves forward through the bytes. The fields have no tags, so they must be read in exactly their
// stored order: one read too many or too few shifts everything after it. A read past the end
// returns false, which ends the parse and can leave the output partly filled.
class Reader {
 public:
  explicit Reader(std::span<const BYTE> bytes) : bytes_(bytes) {}

  bool Word(WORD* v) { return Take(v, sizeof *v); }
  bool Dword(DWORD* v) { return Take(v, sizeof *v); }
  bool Short(short* v) { return Take(v, sizeof *v); }
  bool Byte(BYTE* v) { return Take(v, sizeof *v); }

  // A zero-terminated UTF-16 string.
  bool String(std::u16string* out) {
    out->clear();
    for (;;) {
      WORD c;
      // A string that runs out of bytes before its zero fails.
      if (!Word(&c)) return false;
      if (c == 0) return true;
      out->push_back(char16_t(c));
    }
  }
  // Nothing (0x0000), an ordinal (0xFFFF and a word) or a string.
  bool StringOrOrdinal(std::u16string* text, WORD* ordinal, bool* is_ordinal) {
    *is_ordinal = false;
    WORD first;
    if (!Word(&first)) return false;
    if (first == 0) return true;
    if (first == 0xFFFF) {
      *is_ordinal = true;
      return Word(ordinal);
    }
    // The word just read was the string's first character, so it is put back.
    at_ -= 2;
    return String(text);
  }
  // Items start on a DWORD boundary of the template.
  bool AlignDword() {
    // Offsets count from the start of the bytes, not from a memory address: 6 becomes 8, and 8
    // stays 8.
    const size_t aligned = (at_ + 3) & ~size_t(3);
    if (aligned > bytes_.size()) return false;
    at_ = aligned;
    return true;
  }
  bool Bytes(size_t n, std::vector<BYTE>* out) {
    if (n > bytes_.size() - at_) return false;
    out->assign(bytes_.begin() + ptrdiff_t(at_), bytes_.begin() + ptrdiff_t(at_ + n));
    at_ += n;
    return true;
  }

 private:
  bool Take(void* v, size_t n) {
    // The position never passes the size, so this subtraction cannot wrap, whereas adding a large
    // n to the position could.
    if (n > bytes_.size() - at_) return false;
    std::memcpy(v, bytes_.data() + at_, n);
    at_ += n;
    return true;
  }
  std::span<const BYTE> bytes_;
  size_t at_ = 0;
};

bool Rect(Reader& r, short* x, short* y, short* cx, short* cy) {
  return r.Short(x) && r.Short(y) && r.Short(cx) && r.Short(cy);
}

bool Item(Reader& r, bool extended, ItemTemplate* item) {
  if (!r.AlignDword()) return false;
  if (extended) {
    if (!r.Dword(&item->help_id) || !r.Dword(&item->ex_style) || !r.Dword(&item->style)) return false;
    if (!Rect(r, &item->x, &item->y, &item->cx, &item->cy) || !r.Dword(&item->id)) return false;
  } else {
    WORD id;
    if (!r.Dword(&item->style) || !r.Dword(&item->ex_style)) return false;
    if (!Rect(r, &item->x, &item->y, &item->cx, &item->cy) || !r.Word(&id)) return false;
    // The classic form stores a 16-bit id, widened here.
    item->id = id;
  }
  bool ordinal = false;
  if (!r.StringOrOrdinal(&item->class_name, &item->class_atom, &ordinal)) return false;
  if (!ordinal && item->class_name.empty()) return false;  // a control needs a class
  if (!r.StringOrOrdinal(&item->title, &item->title_ordinal, &item->has_title_ordinal)) return false;
  WORD extra;
  if (!r.Word(&extra)) return false;
  // The count of an extended template's creation data leaves out nothing;
  // a classic one's counts itself, as resource compilers write it.
  size_t size = extra;
  // A classic count of 6 means 4 bytes of data; a count of 0 stays 0.
  if (!extended && size >= 2) size -= 2;
  return r.Bytes(size, &item->data);
}

}  // namespace

bool ParseTemplate(std::span<const BYTE> bytes, Template* out) {
  *out = Template{};
  Reader r(bytes);
  WORD version = 0, signature = 0;
  if (!r.Word(&version) || !r.Word(&signature)) return false;
  out->extended = version == 1 && signature == 0xFFFF;
  WORD count = 0;
  if (out->extended) {
    if (!r.Dword(&out->help_id) || !r.Dword(&out->ex_style) || !r.Dword(&out->style)) return false;
  } else {
    // In the classic form the two words already read are the halves of the style, so a second
    // reader starts over and then replaces the first.
    Reader again(bytes);
    if (!again.Dword(&out->style) || !again.Dword(&out->ex_style)) return false;
    r = again;
  }
  if (!r.Word(&count) || !Rect(r, &out->x, &out->y, &out->cx, &out->cy)) return false;
  bool ordinal = false;
  if (!r.StringOrOrdinal(&out->menu, &out->menu_ordinal, &ordinal)) return false;
  if (!r.StringOrOrdinal(&out->class_name, &out->class_ordinal, &ordinal)) return false;
  if (!r.String(&out->title)) return false;
  // The font fields are present only with this style bit; reading them without it would consume
  // the start of the first item.
  if (out->style & DS_SETFONT) {
    if (!r.Word(&out->point_size)) return false;
    if (out->extended && (!r.Word(&out->weight) || !r.Byte(&out->italic) || !r.Byte(&out->charset))) return false;
    if (!r.String(&out->face)) return false;
  }
  // The count is a 16-bit word, so at most 65535 items are allocated before their bytes are
  // checked.
  out->items.resize(count);
  for (ItemTemplate& item : out->items)
    if (!Item(r, out->extended, &item)) return false;
  return true;
}

}  // namespace velwin::dialog
