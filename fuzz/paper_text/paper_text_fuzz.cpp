// Texts of the description that the paper features read as numbers: a
// "*DataType:" value and a GPD pair such as "PAIR(4960, 7016)"; and the
// unit formatting of a measured value, whose text must always end within
// its 64 characters.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "description/paper/paper_helpers.h"
#include "model/paper/feature_paper_size.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 512) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ULONGLONG bytes = Qvpf::GetDataTypeSize(text);
  if (text.rfind("DOUBLE", 0) == 0 && text.find('(') == std::string::npos) Check(bytes == 8);
  Qvpf::CFeature_PaperSize_Uni::ParsePair(text.c_str());

  if (size >= 10) {
    Qvpf::CUnitValue value;
    value.decimal = static_cast<char>(data[0]);
    std::memcpy(&value.metric, data + 1, 4);
    std::memcpy(&value.inch, data + 5, 4);
    value.round = (data[9] & 1) != 0;
    const int decimals = data[9] >> 1 & 7;
    const int unit = data[9] >> 4 & 7;
    char out[64];
    std::memset(out, 'x', sizeof(out));
    try {
      if (Qvpf::FormatValueInUnit(value, out, decimals, unit)) Check(std::memchr(out, '\0', sizeof(out)) != nullptr);
    } catch (const std::invalid_argument&) {
      Check(unit > 3);
    }
  }
  return 0;
}
