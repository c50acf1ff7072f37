// Image quality and colour: density levels, colour temperature, gamma,
// colour adjustment mode, gradation, negative image, toner save, raster
// mode, input profile, per-object adjustments and the few-colour answers.
#include <cstdlib>

#include "ddm/adapters/adapter_factory.h"
#include "ddm/adapters/fixed_ids.h"
#include "ddm/ids/setting_ids.h"
#include "ddm/manager/ddm_manager.h"
#include "description/query/feature_queries.h"
#include "description/text/string_convert.h"

namespace Qvpf {
namespace {

using namespace ddm_id;

struct Density {
  WORD id;
  const char* feature;
  int shift;
};
constexpr Density kDensities[] = {
    {392, "LowDensity_Cyan", 0},     {393, "MiddleDensity_Cyan", 8},     {394, "HighDensity_Cyan", 16},
    {395, "LowDensity_Magenta", 0},  {396, "MiddleDensity_Magenta", 8},  {397, "HighDensity_Magenta", 16},
    {398, "LowDensity_Yellow", 0},   {399, "MiddleDensity_Yellow", 8},   {400, "HighDensity_Yellow", 16},
    {401, "LowDensity_Black", 0},    {402, "MiddleDensity_Black", 8},    {403, "HighDensity_Black", 16},
};

const Density* FindDensity(WORD id) {
  for (const Density& d : kDensities)
    if (d.id == id) return &d;
  return nullptr;
}

std::vector<WORD> DensityIds() {
  std::vector<WORD> ids;
  for (const Density& d : kDensities) ids.push_back(d.id);
  return ids;
}

class CDdmAdpt_FixedQuality : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_FixedQuality(CDeviceModelMgrDdm* owner) : CDdmFixedIdsAdapter(owner, kDdmInteger, 0, DensityIds()) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD id, int* value) override {
    const Density* d = FindDensity(id);
    std::string level;
    if (!d || ReadOption(context, scope, d->feature, &level) != S_OK) return E_FAIL;
    const int n = static_cast<int>(ParseUnsignedAuto(level.c_str()));
    const int bit = n >= -3 && n <= 3 && n != 0 ? 1 << (n + 3) : 8;
    *value = bit << d->shift;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    const Density* d = FindDensity(id);
    if (!d) return E_FAIL;
    const char* level = "0";
    switch (static_cast<unsigned>(value) >> d->shift) {
      case 1: level = "-3"; break;
      case 2: level = "-2"; break;
      case 4: level = "-1"; break;
      case 16: level = "1"; break;
      case 32: level = "2"; break;
      case 64: level = "3"; break;
      default: break;
    }
    return WriteOption(context, scope, d->feature, level);
  }
  bool GetValueList(WORD id, DdmValueList* values) override {
    const Density* d = FindDensity(id);
    const int shift = d ? d->shift : 0;
    for (int bit = 1; bit <= 64; bit <<= 1) values->push_back(static_cast<LONG>(bit) << shift);
    return true;
  }
};

// A pick-one feature with a fixed option for each value, named by the
// driver's language: one name for PostScript drivers, one for the others.
struct OptionValue {
  const char* option;
  int value;
};

class CNamedByPdlAdapter : public CDdmFixedIdsAdapter {
 public:
  CNamedByPdlAdapter(CDeviceModelMgrDdm* owner, WORD id, const char* other, const char* ps,
                     std::vector<OptionValue> table)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {id}), other_(other), ps_(ps), table_(std::move(table)) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    const char* feature = Feature();
    std::string option;
    if (!feature || ReadOption(context, scope, feature, &option) != S_OK) return E_FAIL;
    for (const OptionValue& row : table_)
      if (option == row.option) {
        *value = row.value;
        return S_OK;
      }
    return E_FAIL;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    const char* feature = Feature();
    if (!feature) return E_FAIL;
    for (const OptionValue& row : table_)
      if (row.value == value) return WriteOption(context, scope, feature, row.option);
    return E_FAIL;
  }
  bool GetValueList(WORD, DdmValueList* values) override {
    for (const OptionValue& row : table_) values->push_back(row.value);
    return true;
  }

 private:
  const char* Feature() {
    std::string pdl;
    if (ReadCurrent("PDLKind", &pdl) != S_OK) return nullptr;
    return pdl == "PS" ? ps_ : other_;
  }
  const char* other_;
  const char* ps_;
  std::vector<OptionValue> table_;
};

class CDdmAdpt_ColorTemperature : public CNamedByPdlAdapter {
 public:
  explicit CDdmAdpt_ColorTemperature(CDeviceModelMgrDdm* owner)
      : CNamedByPdlAdapter(owner, kColorTemperature, "ProColorTemperature", "RGBColorTemperature",
                           {{"5000K", 0}, {"6500K", 1}, {"9300K", 2}}) {}
};

class CDdmAdpt_GammaCorrection : public CNamedByPdlAdapter {
 public:
  explicit CDdmAdpt_GammaCorrection(CDeviceModelMgrDdm* owner)
      : CNamedByPdlAdapter(owner, kGammaCorrection, "ProGammaCorrection", "RGBGammaCorrection",
                           {{"Lightest", 0}, {"Light", 1}, {"Standard", 2}, {"Dark", 3}, {"Darkest", 4}, {"Off", 5}}) {}
};

class CDdmAdpt_TonerSave : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_TonerSave(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kTonerSave, kTonerSaveLevel}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD id, int* value) override {
    std::string option;
    if (ReadOption(context, scope, "TonerSave", &option) != S_OK) return E_FAIL;
    if (id == kTonerSave) *value = option != "Off" ? 1 : 0;
    else if (id == kTonerSaveLevel)
      *value = option == "Light" ? 1 : option == "Lighter" || option == "On" ? 2 : option == "Lightest" ? 3 : 0;
    else return E_FAIL;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    std::string device;
    ReadCurrent("pfsst_TonerSave", &device);
    int current = 0;
    const HRESULT read = GetById(context, scope, kTonerSave, &current);
    if (id == kTonerSave) {
      if (value == 0) WriteOption(context, scope, "TonerSave", "Off");
      else if (device == "Off") WriteOption(context, scope, "TonerSave", "On");
      else if (read == S_OK && current == 0) WriteOption(context, scope, "TonerSave", "Lighter");
      return S_OK;
    }
    if (id == kTonerSaveLevel) {
      if (device == "On")
        WriteOption(context, scope, "TonerSave", value == 1 ? "Light" : value == 2 ? "Lighter" : value == 3 ? "Lightest" : "Off");
      return S_OK;
    }
    return E_FAIL;
  }
  bool GetValueList(WORD id, DdmValueList* values) override {
    return id == kTonerSave ? Append(values, {0, 1}) : Append(values, {0, 1, 2, 3});
  }
};

class CDdmAdpt_ICMMode : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_ICMMode(CDeviceModelMgrDdm* owner) : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kIcmMode}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string graphics, adjustment;
    if (ReadOption(context, scope, "GraphicsMode", &graphics) != S_OK || graphics.empty()) return E_FAIL;
    if (graphics == "General") *value = 2;
    else if (graphics == "Expert") {
      if (ReadOption(context, scope, "ImageAdjustmentMode", &adjustment) != S_OK || adjustment.empty()) return E_FAIL;
      if (adjustment == "ICMAdjustment") *value = 3;
      else if (adjustment == "CMSAdjustment") *value = 1;
      else if (adjustment == "ComplementaryColorConversion") *value = 4;
    }
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    const char* adjustment = value == 1 ? "CMSAdjustment" : value == 3 ? "ICMAdjustment"
                             : value == 4 ? "ComplementaryColorConversion" : nullptr;
    if (!adjustment) return WriteOption(context, scope, "GraphicsMode", "General");
    WriteOption(context, scope, "GraphicsMode", "Expert");
    return WriteOption(context, scope, "ImageAdjustmentMode", adjustment);
  }
  bool GetValueList(WORD id, DdmValueList* values) override { return id == kIcmMode && Append(values, {1, 2, 3, 4}); }
};

class CDdmAdpt_NegativeImage : public CDdmAdapter {
 public:
  explicit CDdmAdpt_NegativeImage(CDeviceModelMgrDdm* owner) : CDdmAdapter(owner, kDdmPickOne, 0) {}
  void GetIdList(DdmIdList* list) override {
    std::string imager;
    if (ReadCurrent("pfsst_ImagerType", &imager) == S_OK &&
        (imager == "Mono" || imager == "MonoSelvorLM1" || imager == "MonoSelvorLM1V2"))
      list->push_back(kNegativeImage);
  }
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string option;
    if (ReadOption(context, scope, "NegativeImage", &option) != S_OK) return E_FAIL;
    *value = option == "True" ? 1 : 0;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    return WriteOption(context, scope, "NegativeImage", value == 1 ? "True" : "False");
  }
  bool GetValueList(WORD, DdmValueList* values) override {
    values->insert(values->end(), {1, 0});
    return true;
  }
};

class CDdmAdpt_ImageConversion : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_ImageConversion(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kImageConversion}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD id, int* value) override {
    std::string pdl, raster;
    if (id != kImageConversion || ReadCurrent("PDLKind", &pdl) != S_OK) return E_FAIL;
    if (pdl == "RQTM" || pdl == "PCL") {
      *value = pdl == "RQTM" ? 1 : 0;
      return S_OK;
    }
    if (ReadOption(context, scope, "RasterModePrint", &raster) != S_OK) return E_FAIL;
    *value = raster == "On" ? 1 : 0;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    std::string pdl;
    if (id != kImageConversion || (value != 0 && value != 1) || ReadCurrent("PDLKind", &pdl) != S_OK) return E_FAIL;
    // The raster mode is the driver's language: switching it moves the
    // driver between the host-based raster language and PCL.
    if (pdl == "RQTM" || pdl == "PCL") WriteOption(context, scope, "PDLKind", value == 1 ? "RQTM" : "PCL");
    WriteOption(context, scope, "RasterModePrint", value == 1 ? "On" : "Off");
    return S_OK;
  }
};

class CDdmAdpt_GradationEnhance : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_GradationEnhance(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kGradationEnhance}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string option;
    if (ReadOption(context, scope, "GradationCorrection", &option) != S_OK) return E_FAIL;
    const bool on = option == "On";
    *value = InGroup(context, scope) ? (on ? 0 : 1) : (on ? 1 : 0);
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    const int onValue = InGroup(context, scope) ? 0 : 1;
    return WriteOption(context, scope, "GradationCorrection", value == onValue ? "On" : "Off");
  }
  bool GetValueList(WORD, DdmValueList* values) override { return Append(values, {0, 1}); }

 private:
  bool InGroup(DEVMODEW* context, DWORD scope) {
    int model = 0;
    GetById(context, scope, kModelId, &model);
    return IsDeviceTypeInGroup(static_cast<WORD>(model & 0xFFF0));
  }
};

constexpr DdmMultiRow kProfileRows[] = {{"None", {0, 0}}, {"Monitor", {1, 1}}, {"FileName", {1, 0}}};
constexpr DdmMultiTable kProfileTable{
    "ProfileInputImage", {kProfileInputImage, kProfileMonitor, 0}, kProfileRows, 3};

class CDdmAdpt_ProfileInputImage : public CDdmAdpt_MultiIDs {
 public:
  explicit CDdmAdpt_ProfileInputImage(CDeviceModelMgrDdm* owner) : CDdmAdpt_MultiIDs(owner, kProfileTable) {}
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    std::string current;
    if (ReadOption(context, scope, "ProfileInputImage", &current) != S_OK) return E_FAIL;
    const char* option = nullptr;
    if (id == kProfileInputImage) {
      if (current == "None") option = value == 1 ? "FileName" : nullptr;
      else option = value == 0 ? "None" : nullptr;
    } else if (id == kProfileMonitor) {
      if (value == 1) option = current == "None" || current == "FileName" ? "Monitor" : nullptr;
      else if (value == 0) option = current != "None" && current != "FileName" ? "FileName" : nullptr;
    }
    return option ? WriteOption(context, scope, "ProfileInputImage", option) : S_OK;
  }
};

class CDdmAdpt_AdjustObject : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_AdjustObject(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kAdjustObject}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    int perObject = 0;
    if (GetById(context, scope, kAdjustPerObject, &perObject) != S_OK) return E_FAIL;
    bool failed = false;
    auto any = [&](std::initializer_list<WORD> ids) {
      bool set = false;
      for (WORD id : ids) {
        int v = 0;
        if (GetById(context, scope, id, &v) != S_OK) failed = true;
        else if (v != 0) set = true;
      }
      return set;
    };
    int result = 0;
    if (perObject == 1) {
      if (any({275, 279, 283})) result |= 1;
      if (any({276, 280, 284})) result |= 2;
      if (any({277, 281, 285})) result |= 4;
    } else {
      result = any({274, 278, 282}) ? 7 : 0;
    }
    if (failed) return E_FAIL;
    *value = result;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW*, DWORD, WORD, int) override { return S_OK; }
  bool GetValueList(WORD, DdmValueList* values) override { return Append(values, {0, 1, 2}); }
};

class CDdmAdpt_FewColorPrint : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_FewColorPrint(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kFewColorPrint, kFewColorPaper}) {}
  HRESULT GetValue(DEVMODEW*, DWORD, WORD id, int* value) override {
    if (id == kFewColorPaper) *value = 516;
    if (id == kFewColorPrint) {
      std::string pdl;
      ReadCurrent("PDLKind", &pdl);
      *value = pdl != "PCL" && pdl != "RQTM" ? 1 : 0;
    }
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW*, DWORD, WORD, int) override { return S_OK; }
};

}  // namespace

namespace ddm_adapters {
Made NewFixedQuality(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_FixedQuality>(o); }
Made NewColorTemperature(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_ColorTemperature>(o); }
Made NewGammaCorrection(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_GammaCorrection>(o); }
Made NewTonerSave(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_TonerSave>(o); }
Made NewIcmMode(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_ICMMode>(o); }
Made NewNegativeImage(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_NegativeImage>(o); }
Made NewImageConversion(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_ImageConversion>(o); }
Made NewGradationEnhance(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_GradationEnhance>(o); }
Made NewProfileInputImage(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_ProfileInputImage>(o); }
Made NewAdjustObject(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_AdjustObject>(o); }
Made NewFewColorPrint(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_FewColorPrint>(o); }
}  // namespace ddm_adapters

}  // namespace Qvpf
