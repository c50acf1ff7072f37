#pragma once
// Whether the driver is a customized driver: from the description when a
// manager or a description access is given, else from the printer's data.
#include "description/dxd/lookup/dxd_access.h"
#include "velwin/win_types.h"

namespace Qvpf {

class IDeviceModelMgr;
class CDMLiteAccess;

class CDriverCustomizeInfo {
 public:
  enum : DWORD { kNotCustomized = 0, kPdctId = 1, kCustomizedDriver = 2 };

  CDriverCustomizeInfo(IDeviceModelMgr* manager, CDXDAccess* access, HANDLE printer)
      : manager_(manager), access_(access), printer_(printer) {}
  // Reads the description's keywords through a lite devmode access.
  CDriverCustomizeInfo(CDMLiteAccess* lite, HANDLE printer) : lite_(lite), printer_(printer) {}
  virtual ~CDriverCustomizeInfo() = default;

  bool GetCustomizedDriverState(bool* determined = nullptr);
  void SaveCustomizedDriverState();
  DWORD Kind() const { return kind_; }

 private:
  bool DetectCustomizedDriver();
  bool ReadKeyword(const char* keyword, std::string* out);

  IDeviceModelMgr* manager_ = nullptr;  // optional, not owned
  CDXDAccess* access_ = nullptr;        // optional, not owned
  CDMLiteAccess* lite_ = nullptr;       // optional, not owned
  HANDLE printer_;
  BYTE determined_ = 0;
  DWORD kind_ = kNotCustomized;
};

}  // namespace Qvpf
