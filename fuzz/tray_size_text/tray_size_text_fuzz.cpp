// What a device reports as a tray's paper: any custom size text parses or
// is refused without harm, an accepted size formats within its buffer in
// both units and reads back in millimetres, and cutting a bracketed part
// only ever removes characters.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tray_texts.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// Bytes: the two bracket characters, then the text (one byte a character,
// used both as the size text and as a name).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const char16_t open = data[0], close = data[1];
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

  long width = -1, length = -1;
  if (Qvpf::ParseCustomSizeText(text, &width, &length)) {
    Check(width >= 0 && length >= 0 && width <= 999999999 && length <= 999999999);
    const std::string metric = Qvpf::FormatCustomSize(width, length, false);
    const std::string inches = Qvpf::FormatCustomSize(width, length, true);
    Check(metric.size() < 64 && inches.size() < 64 && inches.back() == '"');
    Check(metric == std::to_string(width / 1000) + "x" + std::to_string(length / 1000) + "mm");
  }

  const std::u16string name(text.begin(), text.end());
  const std::u16string cut = Qvpf::CutBracketedPart(name, open, close);
  Check(cut.size() <= name.size());
  if (cut != name) {
    // A head of the name and a tail of it, nothing new.
    size_t head = 0;
    while (head < cut.size() && cut[head] == name[head]) ++head;
    Check(name.compare(name.size() - (cut.size() - head), cut.size() - head, cut, head, cut.size() - head) == 0);
  }
  return 0;
}
