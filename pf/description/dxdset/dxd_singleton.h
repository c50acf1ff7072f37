#pragma once
// The one description of the printer model a process holds: the driver's
// description files, the printer's stored customization and the text of the
// pre-configuration file, compiled once and cached on disk under a key of
// all its inputs.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "description/dxd/image/dxd_image.h"
#include "description/dxd/lookup/device_description.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CDxdFileInfo;

class CDXDSingleton {
 public:
  // Results of Compile.
  static constexpr int kCompileStored = 1;
  static constexpr int kCompileFailed = -10;
  static constexpr int kCompileFileNotFound = -36;
  static constexpr int kCompileInvalidProductId = -37;

  // The process's set, made at first use under the description-set lock.
  static CDXDSingleton* GetInstance();

  CDXDSingleton(const CDXDSingleton&) = delete;
  CDXDSingleton& operator=(const CDXDSingleton&) = delete;
  virtual ~CDXDSingleton();

  // Loads on the first call; later calls, for any printer, give the held
  // description. Parser errors pass through as std::invalid_argument and
  // leave nothing held.
  virtual CDeviceDescription_PlugIn_bin* GetDescription(HANDLE printer);
  // Loads again and holds the result; the former description stays alive
  // for those still pointing into it. A failure keeps the former one.
  virtual bool Reload(HANDLE printer);
  // The customization block it counts is that of the printer of the last
  // GetDescription or Reload.
  virtual DWORD ComputeKey(const CDxdFileInfo& files, const std::u16string& preconfigPath);
  // Stores a customization file as the printer's "CustomizeInfo" and gives
  // its customized defaults (feature -> option).
  virtual int Compile(HANDLE printer, LPCWSTR path, std::map<std::string, std::string>* defaults);

  // Needs the lock held; uses the printer of the last call.
  std::unique_ptr<CDeviceDescription_PlugIn_bin> Load();
  // Writes the image to the first cache place that takes it; sets the
  // image's key and cache magic on the way.
  bool WriteCache(DxdImage& image, DWORD key);

  // "Software\" and the description's "*RegSubKey:".
  std::u16string GetUserRegistrySubKey(HANDLE printer);
  static bool CollectCustomizedDefaults(CDeviceDescription_PlugIn_bin* description,
                                        std::map<std::string, std::string>* defaults);
  static bool IsValidProductId(CDeviceDescription_PlugIn_bin* description);

 protected:
  // Tests make sets of their own beside the process's one.
  CDXDSingleton();

 private:
  std::unique_ptr<CDeviceDescription_PlugIn_bin> description_;
  HANDLE printer_ = nullptr;  // not owned
  // Descriptions replaced by Reload, freed with the set.
  std::vector<std::unique_ptr<CDeviceDescription_PlugIn_bin>> replaced_;
};

}  // namespace Qvpf
