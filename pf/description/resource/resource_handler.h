#pragma once
// The driver's texts and pictures live in resource libraries beside the
// description files; the description names them. The libraries are loaded
// once per process (for their resources only) into one shared table, and
// strings are found by ID in the first library of a list that has them.
#include <map>
#include <string>
#include <string_view>

#include "velwin/win_types.h"

namespace Qvpf {

class CDeviceDescription_PlugIn;
class CDXDAccess;

// The process-wide table of loaded resource libraries, guarded by the
// resource lock.
class CResourceAccess {
 public:
  CResourceAccess() = default;
  CResourceAccess(const CResourceAccess&) = delete;
  CResourceAccess& operator=(const CResourceAccess&) = delete;
  virtual ~CResourceAccess();

  // The module of a library by bare name, loaded from the folder on first
  // use; a library that fails to load is remembered as null.
  HMODULE GetModule(std::u16string_view name);
  void SetFolder(std::u16string_view folder);

 private:
  std::u16string folder_;
  std::map<std::u16string, HMODULE> modules_;
};

class IResourceHandler {
 public:
  virtual ~IResourceHandler() = default;
  // The first library of a ","-separated list that loads and, when id is
  // not 0, holds that resource of the type.
  virtual HMODULE FindModule(std::u16string_view libraries, WORD id, LPCWSTR type, DWORD reserved) = 0;
  virtual void SetModuleFolder(std::u16string_view folder) = 0;
  // String id from the description's default string libraries.
  virtual bool GetString(CDeviceDescription_PlugIn* description, UINT id, std::u16string* out) = 0;
  virtual bool LoadString(std::u16string_view libraries, UINT id, std::u16string* out) = 0;
};

class CResourceHandler : public IResourceHandler {
 public:
  // Makes the shared table on first use and points it at the folder (the
  // description's folder).
  explicit CResourceHandler(std::u16string_view folder);

  HMODULE FindModule(std::u16string_view libraries, WORD id, LPCWSTR type, DWORD reserved) override;
  void SetModuleFolder(std::u16string_view folder) override;
  bool GetString(CDeviceDescription_PlugIn* description, UINT id, std::u16string* out) override;
  bool LoadString(std::u16string_view libraries, UINT id, std::u16string* out) override;

 private:
  CResourceAccess& table_;
  std::u16string stringLibraries_;
};

// The default library list of a kind ("String" from "*DefaultStringDLL:",
// "Layout" from "*DefaultLayoutDLL:"): the "*Name:" of that option of the
// feature RESDLL. Read once per process; false (and tried again next time)
// while the description lacks any step.
bool FindDefaultResourceDlls(CDXDAccess* access, std::string_view kind, std::u16string* out);
// The same through a lookup made for the call.
bool GetResourceDllList(CDeviceDescription_PlugIn* description, std::string_view kind, std::u16string* out);

}  // namespace Qvpf
