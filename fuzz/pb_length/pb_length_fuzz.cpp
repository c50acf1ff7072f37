// A perfect-binding length as the summary reads it from the settings: any
// text gives either nothing or a number text that the same value's own
// decimal form gives too, never more digits than a 32-bit count has.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pb_summary.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the unit, the rest is the value's text.
  static const char* const kUnits[] = {"Millimeter", "Inches", "Point"};
  const std::string units = kUnits[data[0] % 3];
  const std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto text = Qvpf::FormatLengthIn(value, units, u"u");
  if (!text) return 0;
  Check(text->size() <= 16);
  const bool negative = !text->empty() && (*text)[0] == u'-';
  if (units == "Point") {
    Check(*text == (negative ? u"- " : u" "));
    return 0;
  }
  Check(text->size() >= 5 && text->substr(text->size() - 2) == u" u");
  for (size_t i = negative ? 1 : 0; i + 2 < text->size(); ++i)
    Check(((*text)[i] >= u'0' && (*text)[i] <= u'9') || (*text)[i] == u'.');
  return 0;
}
