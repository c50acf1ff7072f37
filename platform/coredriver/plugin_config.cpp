// The Unidrv plug-in configuration file: an INI file among the driver's
// files whose [OEMFiles] section names the rendering plug-in
// (OEMDriverFile1) and the user interface plug-in (OEMConfigFile1).
#include <array>

#include "coredriver/ui/ui_core.h"
#include "coredriver/rendering/unidrv_core.h"
#include "velwin/ini.h"

namespace velwin::coredriver {

namespace {

std::u16string PlugInOf(const std::u16string& iniFile, LPCWSTR key) {
  std::array<WCHAR, MAX_PATH> name{};
  const DWORD n = GetPrivateProfileStringW(u"OEMFiles", key, u"", name.data(), static_cast<DWORD>(name.size()),
                                           iniFile.c_str());
  // A name that filled the buffer was cut: no such module is loaded.
  if (n == 0 || n >= name.size() - 1) return {};
  return std::u16string(name.data(), n);
}

}  // namespace

std::u16string RenderPlugInOf(const std::u16string& iniFile) { return PlugInOf(iniFile, u"OEMDriverFile1"); }
std::u16string UiPlugInOf(const std::u16string& iniFile) { return PlugInOf(iniFile, u"OEMConfigFile1"); }

}  // namespace velwin::coredriver
