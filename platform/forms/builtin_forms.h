#pragma once
// The built-in forms: entry i is the form of paper number i + 1 (DMPAPER_*).
#include <span>
#include <string_view>

#include "velwin/win_types.h"

namespace velwin::spooler {

struct BuiltinForm {
  std::u16string_view name;
  LONG width;   // thousandths of a millimetre
  LONG length;
};

std::span<const BuiltinForm> BuiltinForms();

}  // namespace velwin::spooler
