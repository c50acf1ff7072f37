// The separator sheets' page numbers ("5,12,30"), as DEVMODEs, favourites
// and the dialog's box bring them: any text ends the check with one of its
// codes, a text it accepts holds at most twenty numbers from 2 to 9999,
// and the numbers joined again parse to the same numbers.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "separator_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// Bytes: UTF-16 units, low byte first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text += char16_t(data[i] | data[i + 1] << 8);
  std::vector<int> values;
  const int code = Qvpf::ParseSeparatorLocations(text, &values);
  Check(code >= Qvpf::kSeparatorTextValid && code <= Qvpf::kSeparatorTextTooMany);
  for (int value : values) Check(value >= Qvpf::kSeparatorLowest && value <= Qvpf::kSeparatorHighest);
  if (code != Qvpf::kSeparatorTextValid) return 0;
  Check(values.size() <= size_t(Qvpf::kSeparatorSlots));
  std::vector<int> again;
  Check(Qvpf::ParseSeparatorLocations(Qvpf::JoinSeparatorLocations(values), &again) == Qvpf::kSeparatorTextValid);
  Check(again == values);
  return 0;
}
