// Stored watermarks and font substitution tables are written by other
// programs and users: a user watermark's key is read only when every value
// has its type and fits the record, and a stored table reads into pairs
// that store back to the same pairs.
//
// Input: one selector byte. Even: values of one watermark key, each a name
// index byte, a type byte, a length byte and that many data bytes. Odd: the
// bytes of a stored font substitution table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "description/userreg/current_user_reg.h"
#include "fuzz_machine.h"
#include "velwin/registry.h"
#include "watermark/font_substitute.h"
#include "watermark/watermark_userdef.h"

namespace {

const std::u16string kStore = u"Software\\Vel Fuzz\\WaterMark";
constexpr const char16_t* kValueNames[] = {
    u"Order",   u"wmType",   u"wmText",    u"wmBitmap",     u"wmTimeFormat", u"wmLogfont",
    u"wmColor", u"wmAngle",  u"wmDensity", u"wmScale",      u"wmPosition",   u"wmHorizontal",
    u"wmVertical", u"wmRepeatOnWholePage", u"wmBorder"};
constexpr DWORD kTypes[] = {REG_SZ, REG_DWORD, REG_BINARY, REG_MULTI_SZ};

void WatermarkKey(const uint8_t* data, size_t size) {
  RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Vel Fuzz");
  const std::u16string path = kStore + u"\\Mark";
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  size_t at = 0;
  while (size - at >= 3) {
    const char16_t* name = kValueNames[data[at] % std::size(kValueNames)];
    const DWORD type = kTypes[data[at + 1] % std::size(kTypes)];
    const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
    RegSetValueExW(key, name, 0, type, data + at + 3, static_cast<DWORD>(length));
    at += 3 + length;
  }
  RegCloseKey(key);

  Qvpf::StoredWatermark stored;
  if (Qvpf::ReadStoredWatermark(path, &stored)) {
    velfuzz::Check(stored.text.size() <= 64 && stored.bitmap.size() <= 260, "texts fit the record");
    const auto& face = stored.font.lfFaceName;
    velfuzz::Check(std::find(std::begin(face), std::end(face), u'\0') != std::end(face), "face name ends");
  }
  Qvpf::CWaterMarkUserDef store(kStore);
  std::vector<std::u16string> names;
  velfuzz::Check(store.Enumerate(&names) == S_OK && names == std::vector<std::u16string>{u"Mark"},
                 "one key lists as itself whatever its order");
}

void FontTable(const uint8_t* data, size_t size) {
  const std::vector<BYTE> bytes(data, data + size);
  const auto pairs = Qvpf::UnpackFontSubTable(bytes);
  for (const auto& pair : pairs) velfuzz::Check(!pair.first.empty(), "no empty TrueType name");
  velfuzz::Check(Qvpf::UnpackFontSubTable(Qvpf::PackFontSubTable(pairs)) == pairs, "pairs store back unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("watermark-store-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  if (data[0] % 2 == 0) {
    WatermarkKey(data + 1, size - 1);
  } else {
    FontTable(data + 1, size - 1);
  }
  return 0;
}
