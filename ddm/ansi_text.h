#pragma once
// Texts between the ANSI code page and UTF-16, as the DM-access side
// exchanges them with the spooler, the registry and the module.
#include <string>
#include <string_view>

#include "velwin/text.h"

namespace Qvps::ddm {

inline std::u16string Wide(std::string_view ansi) {
  if (ansi.empty()) return {};
  std::u16string wide(ansi.size(), 0);
  const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(),
                                    static_cast<int>(wide.size()));
  wide.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return wide;
}

inline std::string Ansi(std::u16string_view wide) {
  if (wide.empty()) return {};
  std::string ansi(wide.size() * 4, 0);
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(),
                                    static_cast<int>(ansi.size()), nullptr, nullptr);
  ansi.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return ansi;
}

}  // namespace Qvps::ddm
