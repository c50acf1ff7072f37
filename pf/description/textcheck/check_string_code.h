#pragma once
// Which characters a typed text may hold: the description says per feature
// or per option which bytes the device accepts in the PJL job header and its
// commands, and how that text is encoded for the device.
#include <string>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

class IDataMgr;
class IDeviceModelMgr;

class CCheckStringCode {
 public:
  // Rules of the feature.
  CCheckStringCode(IDeviceModelMgr* manager, const std::string& feature);
  // Rules of one option of the feature.
  CCheckStringCode(IDeviceModelMgr* manager, const std::string& feature, const std::string& option);
  virtual ~CCheckStringCode() = default;

  bool CheckText(const WCHAR* text, bool singleByteOnly) const;
  // An 8-bit text already in the device code page.
  bool CheckBytes(const char* text) const;

 private:
  void Load();
  void LoadList(const char* keyword, std::vector<BYTE>* list);
  bool CheckUtf8(const WCHAR* text) const;
  bool CheckEncoded(const std::string& bytes, UINT codePage, bool singleByteOnly) const;
  bool InSingleByteRanges(BYTE b) const;
  bool IsForbiddenSingle(BYTE b) const;

  std::vector<BYTE> singleRanges_;
  std::vector<BYTE> forbiddenSingle_;
  std::vector<BYTE> doubleRanges_;
  std::vector<BYTE> unicodeRanges_;
  std::vector<BYTE> forbiddenDouble_;
  IDeviceModelMgr* manager_;
  std::string feature_;
  std::string option_;
};

// The bytes of one keyword's values: comma-separated hexadecimal numbers,
// each giving its low 8 bits; items that are no number add nothing.
void AppendByteList(const std::string& value, std::vector<BYTE>* out);

// The code page of text sent to the device: "*CodePage:" of the current
// "pfsst_FeatureSet" option, else the ANSI code page.
UINT GetDeviceCodePage(IDeviceModelMgr* manager);
// Whether PJL text goes to the device as UTF-8.
bool IsPjlUtf8Supported(IDeviceModelMgr* manager);
bool IsPjlUtf8SupportedDm(IDataMgr* data);

}  // namespace Qvpf
