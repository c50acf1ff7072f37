// Favourite files come from other computers: any bytes are read as one; the
// name stays within its byte limit, every feature has a value, "Duplex" is
// always there, and a failed read says so.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "favorite_ini_file.h"
#include "fuzz_machine.h"
#include "velwin/paths.h"
#include "velwin/text.h"
#include "velwin/utf.h"

namespace {

std::filesystem::path g_file;
std::u16string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path root = velfuzz::MakeRoot("favorite_ini");
  g_path = u"C:\\fav.ini";
  g_file = velwin::HostPath(g_path);
  std::filesystem::create_directories(g_file.parent_path());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::ofstream(g_file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Qvpf::FavoriteEntry entry;
  constexpr size_t kMaxName = 20;
  // Features of odd length count as enciphered: their values are deciphered.
  const bool read = Qvpf::ReadFavoriteIni(g_path, kMaxName, CP_ACP,
                                          [](const std::string& feature) { return feature.size() % 2 == 1; }, &entry);
  velfuzz::Check(entry.currentName.size() <= kMaxName, "the name passes its limit");
  if (read) velfuzz::Check(entry.features.count("Duplex") == 1, "no Duplex in a read favourite");
  for (const auto& [feature, value] : entry.features) {
    velfuzz::Check(!feature.empty(), "a feature without a name");
    // A font value from the file is used only as a whole record.
    if (const auto font = Qvpf::DecodeFavoriteFont(velwin::ToUtf8(value)))
      velfuzz::Check(std::find(std::begin(font->lfFaceName), std::end(font->lfFaceName), u'\0') !=
                         std::end(font->lfFaceName),
                     "a face name running past its field");
  }
  return 0;
}
