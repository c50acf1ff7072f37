#pragma once
// The adapter driven by the description alone: every feature with a
// "*DdmMap:" setting ID, read and written by the kind its "*InputType:"
// gives.
#include "ddm/manager/ddm_adapter.h"

namespace Qvpf {

class CDdmFeature;

class CDdmAdapter_SimpleMap : public CDdmAdapter {
 public:
  CDdmAdapter_SimpleMap(CDeviceModelMgrDdm* owner, CDdmFeature* features);
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override;
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD id, int* value) override;
  HRESULT SetLogFontW(WORD id, const LOGFONTW* font) override;
  HRESULT SetLogFontA(WORD id, const LOGFONTA* font) override;
  HRESULT GetLogFontW(WORD id, LOGFONTW* font) override;
  HRESULT GetLogFontA(WORD id, LOGFONTA* font) override;
  void GetIdList(DdmIdList* list) override;
  unsigned GetDataType(WORD id, int* type) override;
  bool GetValueList(WORD id, DdmValueList* values) override;
  HRESULT GetStringW(DEVMODEW* context, DWORD scope, WORD id, std::u16string* text) override;
  HRESULT SetStringW(DEVMODEW* context, DWORD scope, WORD id, const std::u16string& text) override;
  bool GetSettingInfo(WORD id, std::string* feature, int* kind, int* byteSize) override;

 private:
  CDdmFeature* features_;  // the manager's
};

// The font record forms both ways: numbers and byte fields copied, the face
// name through the ANSI code page (at most 31 bytes and the NUL).
LOGFONTW LogFontAToW(const LOGFONTA& font);
LOGFONTA LogFontWToA(const LOGFONTW& font);

}  // namespace Qvpf
