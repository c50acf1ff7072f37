#pragma once
// One paper form as the forms database and the paper-size features see it.
#include <string>

#include "velwin/win_types.h"

namespace Qvpf {

// An imageable area: the second value is the lower edge and the fourth the
// upper edge of the printable area, both measured from the top of the
// paper. Laid out as the RECT that attribute answers hand out.
struct FormArea {
  LONG left = 0;
  LONG bottom = 0;
  LONG right = 0;
  LONG top = 0;
  bool operator==(const FormArea&) const = default;
};
static_assert(sizeof(FormArea) == 16);

struct FormEntry {
  DWORD id = 0;
  LONG width = 0;   // thousandths of a millimetre
  LONG length = 0;  // thousandths of a millimetre
  FormArea area;
  DWORD kind = 0;
  std::string keyword;
  std::u16string name;
  DWORD flags = 0;
  std::u16string label;

  // Every field but the label, which is only what a list shows.
  bool operator==(const FormEntry& other) const {
    return id == other.id && width == other.width && length == other.length && area == other.area &&
           kind == other.kind && flags == other.flags && keyword == other.keyword && name == other.name;
  }
};

// Kinds of forms: the forms database has common and local forms; the
// paper-size feature adds its fixed sizes and the custom size.
enum : DWORD { kFormFixed = 0, kFormCommon = 1, kFormLocal = 2, kFormCustom = 3 };

// Case-insensitive comparison of ASCII letters only, as _wcsicmp in the C
// locale.
bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b);

}  // namespace Qvpf
