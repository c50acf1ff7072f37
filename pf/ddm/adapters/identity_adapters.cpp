// Identity, versions and DEVMODE fields: the driver and structure versions,
// the driver name, the model number, the network address, bidirectional
// communication, fields of the public DEVMODE, and fixed answers for basic
// settings the model does not map.
#include <cstring>
#include <vector>

#include "ddm/adapters/adapter_factory.h"
#include "ddm/adapters/fixed_ids.h"
#include "ddm/ids/setting_ids.h"
#include "ddm/manager/ddm_manager.h"
#include "description/text/string_convert.h"
#include "velwin/spooler.h"

namespace Qvpf {
namespace {

using namespace ddm_id;

// The version the private DEVMODE header carries.
constexpr char kDriverVersionText[] = "6.13.0.4";

// The DEVMODE of the request, else the one the manager holds.
DEVMODEW* DevmodeOf(CDeviceModelMgrDdm* owner, DEVMODEW* context) {
  return context ? context : owner->GetPublicDevmode();
}

// Read-only adapters accept any write and change nothing.
class CReadOnlyAdapter : public CDdmFixedIdsAdapter {
 public:
  using CDdmFixedIdsAdapter::CDdmFixedIdsAdapter;
  HRESULT SetValue(DEVMODEW*, DWORD, WORD, int) override { return S_OK; }
  HRESULT SetStringW(DEVMODEW*, DWORD, WORD, const std::u16string&) override { return S_OK; }
};

class CDdmAdpt_DeviceName : public CReadOnlyAdapter {
 public:
  explicit CDdmAdpt_DeviceName(CDeviceModelMgrDdm* owner) : CReadOnlyAdapter(owner, kDdmText, 64, {kDeviceName}) {}
  HRESULT GetStringW(DEVMODEW* context, DWORD, WORD, std::u16string* text) override {
    const DEVMODEW* dm = DevmodeOf(owner_, context);
    if (!dm) return E_FAIL;
    size_t n = 0;
    while (n < CCHDEVICENAME && dm->dmDeviceName[n]) ++n;
    text->assign(dm->dmDeviceName, n);
    return S_OK;
  }
};

// One 16-bit field of the public DEVMODE, read as the adapter says.
class CDevmodeWordAdapter : public CReadOnlyAdapter {
 public:
  CDevmodeWordAdapter(CDeviceModelMgrDdm* owner, WORD id, WORD DEVMODEW::*field)
      : CReadOnlyAdapter(owner, kDdmInteger, 0, {id}), field_(field) {}
  HRESULT GetValue(DEVMODEW* context, DWORD, WORD, int* value) override {
    const DEVMODEW* dm = DevmodeOf(owner_, context);
    if (!dm) return E_FAIL;
    *value = dm->*field_;
    return S_OK;
  }

 private:
  WORD DEVMODEW::*field_;
};

class CDdmAdpt_SpecVersion : public CDevmodeWordAdapter {
 public:
  explicit CDdmAdpt_SpecVersion(CDeviceModelMgrDdm* owner)
      : CDevmodeWordAdapter(owner, kSpecVersion, &DEVMODEW::dmSpecVersion) {}
};

class CDdmAdpt_DMDriverVersion : public CDevmodeWordAdapter {
 public:
  explicit CDdmAdpt_DMDriverVersion(CDeviceModelMgrDdm* owner)
      : CDevmodeWordAdapter(owner, kDmDriverVersion, &DEVMODEW::dmDriverVersion) {}
};

class CDdmAdpt_DMFields : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_DMFields(CDeviceModelMgrDdm* owner) : CDdmFixedIdsAdapter(owner, kDdmInteger, 4, {kDmFields}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD, WORD, int* value) override {
    const DEVMODEW* dm = DevmodeOf(owner_, context);
    if (!dm) return E_FAIL;
    *value = static_cast<int>(dm->dmFields);
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD, WORD, int value) override {
    DEVMODEW* dm = DevmodeOf(owner_, context);
    if (!dm) return E_FAIL;
    dm->dmFields = static_cast<DWORD>(value);
    return S_OK;
  }
};

// The page's orientation as the core keeps it in the public DEVMODE (1
// portrait, 2 landscape): the render modules place pages by it. The core's
// own feature owns the field, so a write by ID is refused, not faked.
class CDdmAdpt_DMOrientation : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_DMOrientation(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 2, {kOrientation}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD, WORD, int* value) override {
    const DEVMODEW* dm = DevmodeOf(owner_, context);
    if (!dm) return E_FAIL;
    // A DEVMODE that names no orientation is the core's portrait.
    *value = (dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE
                                                                                        : DMORIENT_PORTRAIT;
    return S_OK;
  }
  bool GetValueList(WORD, DdmValueList* values) override { return Append(values, {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE}); }
};

class CDdmAdpt_PaperWidthLength : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_PaperWidthLength(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmInteger, 0, {kPaperWidth, kPaperLength}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD, WORD id, int* value) override {
    short* field = Field(DevmodeOf(owner_, context), id);
    if (!field) return E_FAIL;
    // Only the low half of the caller's value is the field's.
    *value = static_cast<int>((static_cast<DWORD>(*value) & 0xFFFF0000u) | static_cast<WORD>(*field));
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD, WORD id, int value) override {
    short* field = Field(DevmodeOf(owner_, context), id);
    if (!field) return E_FAIL;
    *field = static_cast<short>(value & 0xFFFF);
    return S_OK;
  }

 private:
  static short* Field(DEVMODEW* dm, WORD id) {
    if (!dm) return nullptr;
    if (id == kPaperLength) return &dm->dmPaperLength;
    if (id == kPaperWidth) return &dm->dmPaperWidth;
    return nullptr;
  }
};

class CDdmAdpt_ResolutionPQYR : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_ResolutionPQYR(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 2, {kResolutionX, kResolutionY}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD, WORD id, int* value) override {
    short* field = Field(DevmodeOf(owner_, context), id);
    if (!field) return E_FAIL;
    *value = *field;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD, WORD id, int value) override {
    short* field = Field(DevmodeOf(owner_, context), id);
    if (!field) return E_FAIL;
    *field = static_cast<short>(value & 0xFFFF);
    return S_OK;
  }

 private:
  static short* Field(DEVMODEW* dm, WORD id) {
    if (!dm) return nullptr;
    if (id == kResolutionX) return &dm->dmPrintQuality;
    if (id == kResolutionY) return &dm->dmYResolution;
    return nullptr;
  }
};

class CDdmAdpt_PrintQuality : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_PrintQuality(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 2, {kPrintQuality}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD, WORD id, int* value) override {
    const DEVMODEW* dm = DevmodeOf(owner_, context);
    if (id != kPrintQuality || !dm) return E_FAIL;
    *value = static_cast<int>(static_cast<LONGLONG>(dm->dmPrintQuality) * 65536 + dm->dmYResolution);
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD, WORD id, int value) override {
    DEVMODEW* dm = DevmodeOf(owner_, context);
    if (id != kPrintQuality || !dm) return E_FAIL;
    dm->dmPrintQuality = static_cast<short>(value >> 16);
    return S_OK;
  }
};

class CDdmAdpt_FormName : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_FormName(CDeviceModelMgrDdm* owner) : CDdmFixedIdsAdapter(owner, kDdmText, 64, {kFormName}) {}
  HRESULT GetStringW(DEVMODEW* context, DWORD, WORD, std::u16string* text) override {
    const DEVMODEW* dm = DevmodeOf(owner_, context);
    if (!dm) return E_FAIL;
    size_t n = 0;
    while (n < CCHFORMNAME && dm->dmFormName[n]) ++n;
    text->assign(dm->dmFormName, n);
    return S_OK;
  }
  // The field holds 31 characters and the NUL; a longer name is refused
  // rather than cut or written past the field.
  HRESULT SetStringW(DEVMODEW* context, DWORD, WORD, const std::u16string& text) override {
    DEVMODEW* dm = DevmodeOf(owner_, context);
    if (!dm || text.size() >= CCHFORMNAME) return E_FAIL;
    std::memset(dm->dmFormName, 0, sizeof dm->dmFormName);
    std::memcpy(dm->dmFormName, text.data(), text.size() * sizeof(WCHAR));
    return S_OK;
  }
};

class CDdmAdpt_DriverVersion : public CReadOnlyAdapter {
 public:
  explicit CDdmAdpt_DriverVersion(CDeviceModelMgrDdm* owner)
      : CReadOnlyAdapter(owner, kDdmInteger, 0, {kDriverVersion}) {}
  HRESULT GetValue(DEVMODEW*, DWORD, WORD, int* value) override {
    DWORD parts[3] = {0, 0, 0};
    const char* p = kDriverVersionText;
    for (int i = 0; i < 3 && *p; ++i) {
      parts[i] = static_cast<DWORD>(std::strtoul(p, nullptr, 10));
      p = std::strchr(p, '.');
      if (!p) break;
      ++p;
    }
    *value = static_cast<int>((parts[0] & 0xF) * 4096 + (parts[1] & 0x3F) * 64 + (parts[2] & 0x3F));
    return S_OK;
  }
};

class CDdmAdpt_DMStructVersion : public CReadOnlyAdapter {
 public:
  explicit CDdmAdpt_DMStructVersion(CDeviceModelMgrDdm* owner)
      : CReadOnlyAdapter(owner, kDdmInteger, 0, {kStructVersion, 8204, 1793}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    int version = 0;
    if (GetById(context, scope, kDriverVersion, &version) != S_OK) return E_FAIL;
    *value = version & 0xFFFF;
    return S_OK;
  }
};

class CDdmAdpt_ModelName : public CReadOnlyAdapter {
 public:
  explicit CDdmAdpt_ModelName(CDeviceModelMgrDdm* owner) : CReadOnlyAdapter(owner, kDdmText, 64, {kModelName}) {}
  HRESULT GetStringW(DEVMODEW*, DWORD, WORD, std::u16string* text) override {
    HANDLE printer = owner_->GetPrinter();
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    if (needed == 0) return E_FAIL;
    std::vector<BYTE> buffer(needed);
    if (!GetPrinterW(printer, 2, buffer.data(), needed, &needed)) return E_FAIL;
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    if (!info->pDriverName) return E_FAIL;
    const std::u16string name = info->pDriverName;
    if (name.empty() || name.size() > 32) return E_FAIL;
    *text = name;
    return S_OK;
  }
};

class CDdmAdpt_ModelID : public CReadOnlyAdapter {
 public:
  explicit CDdmAdpt_ModelID(CDeviceModelMgrDdm* owner) : CReadOnlyAdapter(owner, kDdmInteger, 0, {kModelId}) {}
  HRESULT GetValue(DEVMODEW*, DWORD, WORD id, int* value) override {
    DWORD model = 0;
    if (id != kModelId || !ModelNumber(&model)) return E_FAIL;
    *value = static_cast<int>(model);
    return S_OK;
  }
};

class CDdmAdpt_NetworkAddress : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_NetworkAddress(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmText, 84, {kNetworkAddress4, kNetworkAddress6}) {}
  HRESULT GetStringW(DEVMODEW* context, DWORD scope, WORD id, std::u16string* text) override {
    std::string address;
    const HRESULT hr = ReadOption(context, scope, "NetworkAddress", &address);
    if (hr != S_OK) return hr;
    const bool v6 = address.find(':') != std::string::npos;
    *text = (id == kNetworkAddress6) == v6 ? Utf8ToWString(address) : std::u16string();
    return S_OK;
  }
  HRESULT SetStringW(DEVMODEW* context, DWORD scope, WORD, const std::u16string& text) override {
    if (text.empty()) return S_OK;
    return WriteOption(context, scope, "NetworkAddress", WStringToUtf8(text));
  }
};

class CDdmAdpt_ConfigEnableBidi : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_ConfigEnableBidi(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kConfigEnableBidi}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string set, option;
    if (ReadCurrent("pfsst_FeatureSet", &set) != S_OK) return E_FAIL;
    if (ReadOption(context, scope, FeatureFor(set), &option) != S_OK) return E_FAIL;
    *value = option == "On" ? 1 : 0;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    if (value != 0 && value != 1) return E_FAIL;
    std::string set;
    ReadCurrent("pfsst_FeatureSet", &set);
    return WriteOption(context, scope, FeatureFor(set), value == 1 ? "On" : "Off");
  }
  bool GetValueList(WORD, DdmValueList* values) override { return Append(values, {0, 1}); }

 private:
  static const char* FeatureFor(const std::string& set) {
    return set == "BV" ? "BiDirectionalCommunication" : "GetTrayInfomation";
  }
};

class CDdmAdpt_RequisiteFeatures : public CReadOnlyAdapter {
 public:
  explicit CDdmAdpt_RequisiteFeatures(CDeviceModelMgrDdm* owner) : CReadOnlyAdapter(owner, kDdmPickOne, 2, {}) {}
  void GetIdList(DdmIdList* list) override {
    static constexpr struct {
      const char* feature;
      WORD id;
    } kPairs[] = {{"ImageQuality", kImageQuality}, {"PrintAsGray", kPrintAsGray}, {"OutputColor", kOutputColor},
                  {"PaperSize", kPaperSize},       {"Margins", kMargins},         {"BarcodeMode", kBarcodeMode}};
    for (const auto& pair : kPairs) {
      std::vector<std::string> map;
      if (owner_->GetFeatureAttribute(pair.feature, "*DdmMap:", &map) != S_OK || map.empty()) list->push_back(pair.id);
    }
  }
  bool HasSupportedIds() {
    DdmIdList ids;
    GetIdList(&ids);
    return !ids.empty();
  }
  HRESULT GetValue(DEVMODEW*, DWORD, WORD id, int* value) override {
    LONG fixed = 0;
    if (Fixed(id, &fixed)) *value = fixed;
    return S_OK;
  }
  bool GetValueList(WORD id, DdmValueList* values) override {
    LONG fixed = 0;
    if (Fixed(id, &fixed)) values->push_back(fixed);
    return true;
  }

 private:
  static bool Fixed(WORD id, LONG* out) {
    switch (id) {
      case kPaperSize: *out = 9; return true;
      case kOutputColor:
      case kImageQuality: *out = 1; return true;
      case kMargins:
      case kPrintAsGray:
      case kBarcodeMode: *out = 0; return true;
      default: return false;
    }
  }
};

}  // namespace

namespace ddm_adapters {
Made NewDeviceName(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_DeviceName>(o); }
Made NewSpecVersion(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_SpecVersion>(o); }
Made NewDmDriverVersion(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_DMDriverVersion>(o); }
Made NewDmFields(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_DMFields>(o); }
Made NewDmOrientation(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_DMOrientation>(o); }
Made NewPaperWidthLength(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_PaperWidthLength>(o); }
Made NewPrintQuality(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_PrintQuality>(o); }
Made NewFormName(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_FormName>(o); }
Made NewResolutionPqyr(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_ResolutionPQYR>(o); }
Made NewDriverVersion(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_DriverVersion>(o); }
Made NewDmStructVersion(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_DMStructVersion>(o); }
Made NewModelName(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_ModelName>(o); }
Made NewModelId(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_ModelID>(o); }
Made NewNetworkAddress(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_NetworkAddress>(o); }
Made NewConfigEnableBidi(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_ConfigEnableBidi>(o); }
Made NewRequisiteFeatures(CDeviceModelMgrDdm* o) {
  auto adapter = std::make_unique<CDdmAdpt_RequisiteFeatures>(o);
  if (!adapter->HasSupportedIds()) return nullptr;
  return adapter;
}
}  // namespace ddm_adapters

}  // namespace Qvpf
