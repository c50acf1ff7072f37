// Dialog templates (DLGTEMPLATE and DLGTEMPLATEEX) as resource files hold
// them: the parser must refuse whatever does not fit in the bytes.
#include <cstdint>
#include <span>

#include "velwin/dialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velwin::dialog::Template t;
  if (velwin::dialog::ParseTemplate(std::span(data, size), &t)) {
    // What was read lies inside the input.
    size_t total = t.title.size() + t.face.size();
    for (const auto& item : t.items) total += item.data.size() + item.title.size();
    if (total > size) __builtin_trap();
  }
  return 0;
}
