#pragma once
// The settings storage behind the plug-in device model, in its least form:
// nine stores chosen by the feature's storage keywords, values kept in
// memory and started from the description's defaults. The full storage
// (devmode layout, printer data, per-user keys, favourites) replaces this
// class; until then what it cannot do it reports as not done.
#include <array>
#include <map>
#include <string>

#include "description/dxd/lookup/device_description.h"
#include "velwin/devmode.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CPrinterDriverSettings {
 public:
  static constexpr DWORD kStoreCount = 9;
  // Feature states: from a default, loaded, set by a caller, not held.
  enum : DWORD { kStateDefault = 0, kStateLoaded = 1, kStateSet = 2, kStateNone = 3 };

  CPrinterDriverSettings(CDeviceDescription_PlugIn* description, HANDLE printer, void* privateDevmode);
  CPrinterDriverSettings(const CPrinterDriverSettings&) = delete;
  CPrinterDriverSettings& operator=(const CPrinterDriverSettings&) = delete;
  virtual ~CPrinterDriverSettings();

  virtual void AttachDevmode(void* privateDevmode);
  virtual HRESULT GetBinaryValue(const char* keyword, BYTE* buffer, DWORD* count);
  virtual HRESULT GetValue(const DEVMODEW* devmode, DWORD size, const char* keyword, const char** out);
  virtual HRESULT SetBinaryValue(const char* keyword, const BYTE* bytes, DWORD count);
  virtual HRESULT SetValue(DEVMODEW* devmode, DWORD size, const char* keyword, const char* text);
  virtual bool SaveSettings(HANDLE printer, DWORD kind);
  virtual bool LoadSettings(HANDLE printer, DWORD kind);
  virtual DWORD GetFeatureState(DWORD index, const char* keyword);

  // The store index of a feature's storage keywords; kStoreCount when no
  // store takes it.
  static DWORD StoreOf(const std::string& dataType, const std::string& featureType, const std::string& property);

 private:
  struct Value {
    std::string text;
    DWORD state = kStateDefault;
  };
  // A store is usable with a given DEVMODE only when it is not the devmode
  // store: the values of another DEVMODE are not reachable here.
  bool Usable(const DEVMODEW* devmode, DWORD index) const;
  void LoadDefaults(DWORD index);

  CDeviceDescription_PlugIn* description_;  // not owned
  void* devmode_ = nullptr;                 // the bound private part, not owned
  std::array<std::map<std::string, Value>, kStoreCount> stores_;
  std::map<std::string, std::string> defaults_;
};

}  // namespace Qvpf
