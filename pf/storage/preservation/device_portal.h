#pragma once
// The job-accounting administration settings mirrored in two printer data
// values that programs outside the driver read and write:
// "OEMJobAccountMode" (1 for user mode) and "OEMJobAccountInfo" ("Flags=N"
// and one "key=value" entry per value setting). The two passwords are
// written protected, never in plain text.
#include <map>
#include <string>

#include "velwin/win_types.h"

namespace Qvpf {

class CDevicePortal {
 public:
  virtual ~CDevicePortal() = default;
  virtual bool GetValue(const std::u16string& name, std::u16string* text) const;
  virtual bool SetValue(const std::u16string& name, const std::u16string& text);
  virtual bool SaveToPrinterData(HANDLE printer);
  // Always true; settings missing from the printer data keep their values.
  virtual bool LoadFromPrinterData(HANDLE printer);
  static bool IsPortalSetting(const std::u16string& name);

 private:
  std::map<std::u16string, std::u16string> values_;
};

}  // namespace Qvpf
