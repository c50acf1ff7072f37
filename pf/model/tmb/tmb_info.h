#pragma once
// The TMB block: bytes the driver keeps per printer for the device's
// job-management programs. Never interpreted here; loaded and saved byte
// for byte with its length in printer data, the user's printer key or the
// document-property file.
#include <string>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

class IDeviceModelMgr;

class CTmbInfo {
 public:
  enum Kind : int { kPrinterData = 1, kUserKey = 2, kDocPropFile = 3, kDocPropFileReadOnly = 4 };

  explicit CTmbInfo(IDeviceModelMgr& manager);
  virtual ~CTmbInfo() = default;

  virtual bool Load(HANDLE store, int kind);
  virtual bool Save(HANDLE store, int kind);
  virtual std::vector<BYTE>& GetData() { return data_; }
  virtual void SetData(const std::vector<BYTE>& data);

  DWORD GetSize() const { return size_; }
  bool IsValid() const { return valid_ != 0; }

 private:
  bool LoadPrinterData();
  bool LoadUserKey();
  bool LoadDocPropFile();
  bool SaveDocPropFile();
  std::u16string DocPropFilePath();

  HANDLE store_ = nullptr;
  IDeviceModelMgr& manager_;
  std::vector<BYTE> data_;
  DWORD size_ = 0;
  BYTE valid_ = 0;
  std::u16string section_ = u"TMBInfo";
  std::u16string dataName_ = u"TMBInfo";
  std::u16string sizeName_ = u"TMBInfoSize";
};

}  // namespace Qvpf
