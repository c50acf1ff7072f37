// Trays and paper: what each tray slot holds (size, feed direction, type,
// width, length, colour), the tray composition, the installed memory and the
// forms registered with the driver.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ddm/adapters/adapter_factory.h"
#include "ddm/adapters/fixed_ids.h"
#include "ddm/ids/setting_ids.h"
#include "ddm/manager/ddm_manager.h"
#include "description/forms/form.h"
#include "description/text/string_convert.h"

namespace Qvpf {
namespace {

using namespace ddm_id;

// Tray paper codes.
constexpr LONG kNoTray = 0;
constexpr LONG kUndefinedPaper = 273;
constexpr LONG kCustomSize = 275;

enum TrayKind { kSize = 1, kDirection, kType, kWidth, kLength, kColor };

// First IDs of each kind: slots 1-15, then slots 16-20.
struct KindIds {
  TrayKind kind;
  WORD first;
  WORD extra;
  const char* prefix;
};
constexpr KindIds kKinds[] = {
    {kSize, 6145, 6220, "PaperSize_Tray"},       {kDirection, 6160, 6235, "PaperDirection_Tray"},
    {kType, 6175, 6250, "PaperType_Tray"},       {kWidth, 6190, 6265, "PaperWidth_Tray"},
    {kLength, 6205, 6280, "PaperLength_Tray"},   {kColor, 6295, 6310, "PaperColor_Tray"},
};

struct Slot {
  TrayKind kind = kSize;
  int slot = 0;          // 1 to 20
  std::string feature;   // empty for slots without a feature
  WORD id = 0;           // the ID after the feeder exchange
};

bool LookUpSlot(WORD id, Slot* out) {
  for (const KindIds& k : kKinds) {
    int slot = 0;
    if (id >= k.first && id < k.first + 15) slot = id - k.first + 1;
    else if (id >= k.extra && id < k.extra + 5) slot = id - k.extra + 16;
    if (slot == 0) continue;
    out->kind = k.kind;
    out->slot = slot;
    out->feature.clear();
    if (slot <= 7) out->feature = std::string(k.prefix) + std::to_string(slot);
    else if (slot == 11) out->feature = std::string(k.prefix) + "8";
    return true;
  }
  return false;
}

// The feeder's trays take the place of tray slot 7 (and 11): the pairs of
// slots exchanged under each "HCFTray" option.
WORD ExchangeSlot(const std::string& feeder, WORD id) {
  struct Pair {
    int a;
    int b;
  };
  std::vector<Pair> pairs;
  if (feeder == "HCF1A3") pairs = {{16, 7}};
  else if (feeder == "HCF2") pairs = {{17, 7}};
  else if (feeder == "HCF2A3") pairs = {{18, 7}, {19, 11}};
  auto idOf = [](const KindIds& k, int slot) { return static_cast<WORD>(slot <= 15 ? k.first + slot - 1 : k.extra + slot - 16); };
  for (const Pair& p : pairs)
    for (const KindIds& k : kKinds) {
      if (id == idOf(k, p.a)) return idOf(k, p.b);
      if (id == idOf(k, p.b)) return idOf(k, p.a);
    }
  return id;
}

std::vector<WORD> TrayIds() {
  std::vector<WORD> ids;
  for (const KindIds& k : kKinds)
    for (int i = 0; i < 15; ++i) ids.push_back(static_cast<WORD>(k.first + i));
  for (const KindIds& k : kKinds)
    for (int i = 0; i < 5; ++i) ids.push_back(static_cast<WORD>(k.extra + i));
  return ids;
}

class CDdmAdpt_PaperInDevice : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_PaperInDevice(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, TrayIds()) {}

  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD id, int* value) override {
    std::string composition;
    const bool fourTrayHc = ReadOption(context, scope, "TrayComposition", &composition) == S_OK && composition == "4TrayHC";
    std::vector<std::string> feeders;
    Options("HCFTray", &feeders);
    int feederClass = 0;
    if (!feeders.empty()) {
      feederClass = 1;
      for (const auto& f : feeders)
        if (f == "HCF2" || f == "HCF2A3") feederClass = 2;
    }
    Slot slot;
    if (!Resolve(context, scope, id, !feeders.empty(), &slot)) return E_FAIL;
    const WORD exchanged = slot.id;
    if (slot.feature.empty()) {
      *value = 0;
      return S_OK;
    }
    std::string option;
    switch (slot.kind) {
      case kSize: {
        if (((exchanged == 6147 || exchanged == 6148) && fourTrayHc) ||
            ((exchanged == 6149 || exchanged == 6150) && !fourTrayHc)) {
          *value = kUndefinedPaper;
          return S_OK;
        }
        if (ReadOption(context, scope, slot.feature.c_str(), &option) != S_OK) return S_OK;
        *value = SizeCode(option, exchanged, feederClass);
        return S_OK;
      }
      case kDirection: {
        const HRESULT hr = ReadOption(context, scope, slot.feature.c_str(), &option);
        if (hr != S_OK) return hr;
        const bool reversed = Reversed();
        *value = option == "SEF" ? (reversed ? 1 : 2) : option == "LEF" ? (reversed ? 2 : 1) : 0;
        return S_OK;
      }
      case kType:
      case kColor: {
        const char* list = slot.kind == kType ? "PaperType" : "PaperColor";
        const HRESULT hr = ReadOption(context, scope, slot.feature.c_str(), &option);
        if (hr == S_OK && !option.empty() && IsOptionValid(list, option)) {
          DWORD v = 0;
          if (!MapValue(list, option, &v)) return E_FAIL;
          *value = static_cast<int>(v);
          return S_OK;
        }
        *value = slot.kind == kType ? 28 : 0;
        return hr;
      }
      case kWidth:
      case kLength: {
        const HRESULT hr = ReadOption(context, scope, slot.feature.c_str(), &option);
        if (hr != S_OK) return hr;
        *value = static_cast<int>(std::strtol(option.c_str(), nullptr, 10) / 100);
        const bool trays34 = exchanged == 6192 || exchanged == 6193 || exchanged == 6207 || exchanged == 6208;
        const bool trays56 = exchanged == 6194 || exchanged == 6195 || exchanged == 6209 || exchanged == 6210;
        if ((trays34 && fourTrayHc) || (trays56 && !fourTrayHc)) *value = 0;
        return S_OK;
      }
    }
    return E_FAIL;
  }

  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    std::vector<std::string> feeders;
    Options("HCFTray", &feeders);
    Slot slot;
    if (!Resolve(context, scope, id, !feeders.empty(), &slot)) return E_FAIL;
    if (slot.feature.empty()) return S_OK;
    const char* feature = slot.feature.c_str();
    switch (slot.kind) {
      case kSize: return WriteSize(context, scope, slot, value);
      case kDirection: {
        const bool reversed = Reversed();
        const char* option = value == 2 ? (reversed ? "LEF" : "SEF") : value == 1 ? (reversed ? "SEF" : "LEF") : "*Undefined";
        return WriteOption(context, scope, feature, option);
      }
      case kType:
      case kColor: {
        if (slot.kind == kType && value == 28) return WriteOption(context, scope, feature, "*Undefined");
        std::string option;
        if (FindMapped(slot.kind == kType ? "PaperType" : "PaperColor", value, &option) ||
            (slot.kind == kType && FindMapped("BypassPaperType", value, &option)))
          return WriteOption(context, scope, feature, option);
        return E_FAIL;
      }
      case kWidth:
      case kLength: {
        const HRESULT hr = WriteOption(context, scope, feature, std::to_string(static_cast<LONGLONG>(value) * 100));
        const WORD sizeId = static_cast<WORD>(slot.kind == kWidth ? id - 45 : id - 60);
        int size = 0;
        if (GetById(context, scope, sizeId, &size) == S_OK && size == kCustomSize)
          SetById(context, scope, sizeId, kCustomSize);
        return hr;
      }
    }
    return E_FAIL;
  }

  bool GetValueList(WORD, DdmValueList*) override { return true; }

 private:
  bool Resolve(DEVMODEW* context, DWORD scope, WORD id, bool feederListed, Slot* out) {
    WORD exchanged = id;
    if (feederListed) {
      std::string feeder;
      if (ReadOption(context, scope, "HCFTray", &feeder) == S_OK) exchanged = ExchangeSlot(feeder, id);
    }
    if (!LookUpSlot(exchanged, out)) return false;
    out->id = exchanged;
    return true;
  }

  bool Reversed() {
    std::string direction;
    return ReadCurrent("pfsst_FeedDirection", &direction) == S_OK && direction == "FB";
  }

  bool FindMapped(const char* feature, int value, std::string* out) {
    std::vector<std::string> options;
    Options(feature, &options);
    for (const auto& option : options) {
      DWORD v = 0;
      if (MapValue(feature, option, &v) && static_cast<int>(v) == value) {
        *out = option;
        return true;
      }
    }
    return false;
  }

  std::vector<FormEntry> Forms() {
    std::vector<FormEntry> entries;
    if (CForm* forms = CForm::GetInstance(owner_)) forms->GetForms(&entries, 3, false);
    return entries;
  }

  int SizeCode(const std::string& option, WORD id, int feederClass) {
    if (IsOptionValid("OutputPaperSize", option)) {
      DWORD v = 0;
      if (MapValue("OutputPaperSize", option, &v)) return static_cast<int>(v);
      const std::vector<FormEntry> forms = Forms();
      for (size_t i = 0; i < forms.size(); ++i) {
        if (forms[i].keyword != option || forms[i].kind != 1) continue;
        if (i <= 4) return static_cast<int>(262 + i);
        if (i <= 19) return static_cast<int>(282 + i);
        return kCustomSize;
      }
      return kCustomSize;
    }
    if (option.rfind("*Size:", 0) == 0) return kCustomSize;
    if (feederClass == 2) return id < 6152 || id == 6155 ? kUndefinedPaper : kNoTray;
    if (feederClass == 1) return id < 6152 ? kUndefinedPaper : kNoTray;
    return id <= 6150 ? kUndefinedPaper : kNoTray;
  }

  HRESULT WriteSize(DEVMODEW* context, DWORD scope, const Slot& slot, int value) {
    const char* feature = slot.feature.c_str();
    if (value == kCustomSize) {
      const WORD sizeId = static_cast<WORD>(slot.id);
      int width = 0, length = 0;
      GetById(context, scope, static_cast<WORD>(sizeId + 45), &width);
      GetById(context, scope, static_cast<WORD>(sizeId + 60), &length);
      for (const FormEntry& form : Forms()) {
        const LONG w = static_cast<LONG>(form.width / 100), l = static_cast<LONG>(form.length / 100);
        const bool same = std::labs(w - width) <= 100 && std::labs(l - length) <= 100;
        const bool turned = std::labs(w - length) <= 100 && std::labs(l - width) <= 100;
        if (same || turned) return WriteOption(context, scope, feature, form.keyword);
      }
      // "*Size:%ld,%ld" in at most 31 characters.
      std::string text = "*Size:" + std::to_string(static_cast<long>(width) * 100) + "," +
                         std::to_string(static_cast<long>(length) * 100);
      if (text.size() > 31) text.resize(31);
      return WriteOption(context, scope, feature, text);
    }
    if ((value >= 262 && value <= 266) || (value >= 287 && value <= 301)) {
      const size_t position = static_cast<size_t>(value <= 266 ? value - 262 : value - 282);
      const std::vector<FormEntry> forms = Forms();
      if (position >= forms.size()) return S_OK;
      return WriteOption(context, scope, feature, forms[position].keyword);
    }
    if (value == kUndefinedPaper) return WriteOption(context, scope, feature, "*Undefined");
    if (value == kNoTray) return S_OK;
    std::vector<std::string> outputs;
    Options("OutputPaperSize", &outputs);
    for (const auto& output : outputs) {
      DWORD v = 0;
      if (output != "SameAsPaperSize" && MapValue("OutputPaperSize", output, &v) && static_cast<int>(v) == value)
        return WriteOption(context, scope, feature, output);
    }
    return E_FAIL;
  }
};

// An option-index adapter: the value is the position of the option.
class COptionIndexAdapter : public CDdmFixedIdsAdapter {
 public:
  COptionIndexAdapter(CDeviceModelMgrDdm* owner, WORD id, const char* feature)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {id}), feature_(feature) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string current;
    std::vector<std::string> options;
    *value = 0;
    if (ReadOption(context, scope, feature_, &current) != S_OK || !Options(feature_, &options)) return E_FAIL;
    for (size_t i = 0; i < options.size(); ++i)
      if (options[i] == current) {
        *value = static_cast<int>(i);
        return S_OK;
      }
    return E_FAIL;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    std::vector<std::string> options;
    if (!Options(feature_, &options)) return E_FAIL;
    // A position past the list names no option.
    if (value < 0 || static_cast<size_t>(value) >= options.size()) return E_FAIL;
    return WriteOption(context, scope, feature_, options[static_cast<size_t>(value)]);
  }
  bool GetValueList(WORD, DdmValueList* values) override {
    std::vector<std::string> options;
    if (!Options(feature_, &options)) return false;
    for (size_t i = 0; i < options.size(); ++i) values->push_back(static_cast<LONG>(i));
    return true;
  }

 private:
  const char* feature_;
};

class CDdmAdpt_TrayModuleSelect : public COptionIndexAdapter {
 public:
  explicit CDdmAdpt_TrayModuleSelect(CDeviceModelMgrDdm* owner)
      : COptionIndexAdapter(owner, kTrayModuleSelect, "TrayComposition") {}
};

class CDdmAdpt_MemorySelect : public COptionIndexAdapter {
 public:
  explicit CDdmAdpt_MemorySelect(CDeviceModelMgrDdm* owner)
      : COptionIndexAdapter(owner, kMemorySelect, "InstalledMemory") {}
};

class CDdmAdpt_TrayModuleSelect_Kisyu : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_TrayModuleSelect_Kisyu(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kTrayModuleSelect}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string composition;
    if (FixedType(context, scope)) *value = 1;
    else *value = ReadOption(context, scope, "TrayComposition", &composition) == S_OK && composition == "4TrayHC" ? 2 : 1;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    const bool hc = !FixedType(context, scope) && value == 2;
    return WriteOption(context, scope, "TrayComposition", hc ? "4TrayHC" : "4Tray");
  }
  bool GetValueList(WORD, DdmValueList* values) override {
    DWORD model = 0;
    ModelNumber(&model);
    const DWORD type = model & 0xFFF0;
    if (type == 0x7C0 || type == 0x860) values->push_back(1);
    else values->insert(values->end(), {1, 2});
    return false;
  }

 private:
  bool FixedType(DEVMODEW* context, DWORD scope) {
    int model = 0;
    GetById(context, scope, kModelId, &model);
    const int type = model & 0xFFF0;
    return type == 0x7C0 || type == 0x860;
  }
};

class CDdmAdpt_CustomPaperSize : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_CustomPaperSize(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmInteger, 0, Range(kCustomPaperWidthFirst, 40)) {}
  HRESULT GetValue(DEVMODEW*, DWORD, WORD id, int* value) override {
    if (id < kCustomPaperWidthFirst || id >= kCustomPaperWidthFirst + 40) return E_FAIL;
    const bool width = id < kCustomPaperLengthFirst;
    const size_t position = width ? id - kCustomPaperWidthFirst : id - kCustomPaperLengthFirst;
    std::vector<FormEntry> forms;
    if (CForm* f = CForm::GetInstance(owner_)) f->GetForms(&forms, 3, false);
    *value = position < forms.size() ? static_cast<int>((width ? forms[position].width : forms[position].length) / 100) : 0;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW*, DWORD, WORD, int) override { return S_OK; }
  static std::vector<WORD> Range(WORD first, int count) {
    std::vector<WORD> ids;
    for (int i = 0; i < count; ++i) ids.push_back(static_cast<WORD>(first + i));
    return ids;
  }
};

class CDdmAdpt_CustomPaperName : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_CustomPaperName(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmText, 64, CDdmAdpt_CustomPaperSize::Range(kCustomPaperNameFirst, 20)) {}
  HRESULT GetStringW(DEVMODEW*, DWORD, WORD id, std::u16string* text) override {
    if (id < kCustomPaperNameFirst || id >= kCustomPaperNameFirst + 20) return E_FAIL;
    const size_t position = id - kCustomPaperNameFirst;
    std::vector<FormEntry> forms;
    if (CForm* f = CForm::GetInstance(owner_)) f->GetForms(&forms, 3, false);
    *text = position < forms.size() ? forms[position].name : std::u16string();
    return S_OK;
  }
  HRESULT SetStringW(DEVMODEW*, DWORD, WORD, const std::u16string&) override { return S_OK; }
};

}  // namespace

namespace ddm_adapters {
Made NewPaperInDevice(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_PaperInDevice>(o); }
Made NewTrayModuleSelect(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_TrayModuleSelect>(o); }
Made NewTrayModuleSelectKisyu(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_TrayModuleSelect_Kisyu>(o); }
Made NewMemorySelect(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_MemorySelect>(o); }
Made NewCustomPaperSize(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_CustomPaperSize>(o); }
Made NewCustomPaperName(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_CustomPaperName>(o); }
}  // namespace ddm_adapters

}  // namespace Qvpf
