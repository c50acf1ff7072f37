// The Unidrv plug-in configuration file: an INI file among the driver's
// files whose [OEMFiles] section names the rendering plug-in
// (OEMDriverFile1) and the user interface plug-in (OEMConfigFile1).
#include <array>

#include "coredriver/unidrv_core.h"
#include "velwin/ini.h"

namespace velwin::coredriver {

std::u16string RenderPlugInOf(const std::u16string& iniFile) {
  std::array<WCHAR, MAX_PATH> name{};
  const DWORD n = GetPrivateProfileStringW(u"OEMFiles", u"OEMDriverFile1", u"", name.data(),
                                           static_cast<DWORD>(name.size()), iniFile.c_str());
  // A name that filled the buffer was cut: no such module is loaded.
  if (n == 0 || n >= name.size() - 1) return {};
  return std::u16string(name.data(), n);
}

}  // namespace velwin::coredriver
