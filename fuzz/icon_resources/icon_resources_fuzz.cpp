// Icon files, icon group directories, icon pictures and bitmap resources
// as modules and files hold them: whatever is read lies inside the input.
#include <cstdint>
#include <span>

#include "gdi/dib/dib_file.h"
#include "icon/icon_format.h"

namespace {

// A decoded picture has sides from 1 to kMaxSide and one pixel and one mask element per position.
// The sides are widened before multiplying, so the product cannot overflow an int.
void Check(const velwin::icon::Picture& p) {
  if (p.width < 1 || p.height < 1 || p.width > velwin::icon::kMaxSide || p.height > velwin::icon::kMaxSide ||
      p.pixels.size() != size_t(p.width) * size_t(p.height) || p.mask.size() != p.pixels.size())
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  std::vector<velwin::icon::DirEntry> entries;
  velwin::icon::Picture picture;
  if (velwin::icon::ParseIconFile(input, &entries)) {
    for (const auto& e : entries) {
      // Subtracts instead of adding, so a huge size cannot wrap around: in 100 bytes, an entry at
      // offset 90 may have at most 10. Testing the offset first keeps the difference from going
      // below zero.
      if (e.offset > size || e.size > size - e.offset) __builtin_trap();
      if (velwin::icon::DecodePicture(input.subspan(e.offset, e.size), &picture)) Check(picture);
    }
    // An accepted file must therefore have at least one entry.
    const int chosen = velwin::icon::ChooseEntry(entries, 32, 32);
    if (chosen < 0 || size_t(chosen) >= entries.size()) __builtin_trap();
  }
  if (velwin::icon::ParseGroup(input, &entries) && entries.empty()) __builtin_trap();
  if (velwin::icon::DecodePicture(input, &picture)) {
    Check(picture);
    // The remainder keeps the requested height below kMaxSide.
    Check(velwin::icon::Scaled(picture, 7, 300 % velwin::icon::kMaxSide));
  }
  velwin::gdi::Dib dib;
  if (velwin::gdi::ReadPackedDib(input, &dib) && dib.bits.size() != size_t(dib.stride) * size_t(dib.Rows()))
    __builtin_trap();
  return 0;
}
