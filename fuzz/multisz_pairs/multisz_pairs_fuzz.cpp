// A credential tool's answer read as a key/value list: the first byte picks
// the separator, the rest is the run (closed here so that it ends). Every
// lookup and index must stay inside the object.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "description/multisz/multi_sz.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckInside(const Qvps::CMultiSzA& list, const char* p) {
  if (!p) return;
  Check(p >= list.GetBuffer() && p <= list.GetBuffer() + list.GetUsedSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  const char separator = (data[0] & 1) ? '=' : '\0';
  std::string run(reinterpret_cast<const char*>(data + 1), size - 1);
  run.append(2, '\0');

  Qvps::CMultiSzPairA pairs(separator);
  pairs.Assign(run.c_str());
  for (int i = -1; i <= pairs.GetCount(); ++i) CheckInside(pairs, pairs.GetAt(i));
  for (const char* p = pairs.GetAt(0); p; p = pairs.GetNext()) CheckInside(pairs, p);
  for (const char* key : {"UserID", "Password", "", "a"}) {
    CheckInside(pairs, pairs.FindKey(key));
    CheckInside(pairs, pairs.GetValue(key));
  }

  Qvps::CMultiSzA list;
  list.AddMultiSz(run.c_str());
  Check(list.GetUsedSize() < Qvps::CMultiSzA::kCapacity);
  for (int i = 0; i < list.GetCount(); ++i) CheckInside(list, list.GetAt(i));
  return 0;
}
