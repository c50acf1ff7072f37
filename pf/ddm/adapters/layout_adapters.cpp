// Page layout and composition: N-up order, poster and booklet, output and
// perfect-binding paper sizes, paper navigation, mixed page orientation,
// offset stacking, watermark layering, stamp scale, colour and name, and
// the header and default font sizes.
#include <cstdio>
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

// Same as the paper size: no separate output size.
constexpr LONG kSameAsPaper = 267;

constexpr DdmMultiRow kOffsetRows[] = {{"None", {0, 0}},
                                       {"OffsetPerSet", {2, 0}},
                                       {"OffsetPerJob", {1, 0}},
                                       {"OffsetPerPage", {0, 1}},
                                       {"OffsetPerCollate", {0, 2}}};
constexpr DdmMultiTable kOffsetTable{"OffsetStacking", {kOffsetPerJob, kOffsetPerPage, 0}, kOffsetRows, 5};

constexpr DdmMultiRow kWatermarkRows[] = {
    {"Foreground", {0, 0}}, {"Transparency", {1, 0}}, {"Background", {0, 1}}};
constexpr DdmMultiTable kWatermarkTable{
    "WatermarkOptions", {kWatermarkTransparency, kWatermarkBackground, 0}, kWatermarkRows, 3};

class CDdmAdpt_OffsetCatch : public CDdmAdpt_MultiIDs {
 public:
  explicit CDdmAdpt_OffsetCatch(CDeviceModelMgrDdm* owner) : CDdmAdpt_MultiIDs(owner, kOffsetTable) {}
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    const char* option = nullptr;
    if (id == kOffsetPerJob) {
      static const char* const kOptions[] = {"None", "OffsetPerJob", "OffsetPerSet"};
      if (value >= 0 && value <= 2) option = kOptions[value];
    } else if (id == kOffsetPerPage) {
      int perJob = -1;
      static const char* const kOptions[] = {"None", "OffsetPerPage", "OffsetPerCollate"};
      if (GetById(context, scope, kOffsetPerJob, &perJob) == S_OK && perJob == 0 && value >= 0 && value <= 2)
        option = kOptions[value];
    }
    return option ? WriteOption(context, scope, "OffsetStacking", option) : S_OK;
  }
};

class CDdmAdpt_WatermarkOptions : public CDdmAdpt_MultiIDs {
 public:
  explicit CDdmAdpt_WatermarkOptions(CDeviceModelMgrDdm* owner) : CDdmAdpt_MultiIDs(owner, kWatermarkTable) {}
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    int current = 0;
    const HRESULT hr = GetValue(context, scope, id, &current);
    if (hr != S_OK) return hr;
    if (value == 0 && current == 0) return S_OK;
    if (id == kWatermarkBackground && !IsOptionValid("WatermarkOptions", "Background")) return S_OK;
    return CDdmAdpt_MultiIDs::SetValue(context, scope, id, value);
  }
};

class CDdmAdpt_NupType : public CDdmAdapter {
 public:
  explicit CDdmAdpt_NupType(CDeviceModelMgrDdm* owner) : CDdmAdapter(owner, kDdmPickOne, 2) {}
  void GetIdList(DdmIdList* list) override {
    std::string pdl, os;
    if (ReadCurrent("PDLKind", &pdl) != S_OK) return;
    if (pdl != "PS" || (ReadCurrent("OSType", &os) == S_OK && os == "WindowsVista")) list->push_back(kNupType);
  }
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string nup, order;
    if (ReadOption(context, scope, "MultipleUp", &nup) != S_OK || ReadOption(context, scope, "ImageOrder", &order) != S_OK)
      return E_FAIL;
    if (nup == "None") *value = 0;
    else if (nup == "2Up") *value = order == "Converse_Horz" ? 2 : 1;
    else if (order == "Regular_Horz") *value = 3;
    else if (order == "Regular_Vert") *value = 4;
    else if (order == "Converse_Horz") *value = 5;
    else *value = 6;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    static const char* const kOrders[] = {"Regular_Horz",  "Regular_Horz", "Converse_Horz", "Regular_Horz",
                                          "Regular_Vert",  "Converse_Horz", "Converse_Vert"};
    if (value < 0 || value > 6) return E_FAIL;
    WriteOption(context, scope, "ImageOrder", kOrders[value]);
    return S_OK;
  }
  bool GetValueList(WORD, DdmValueList* values) override {
    values->insert(values->end(), {0, 1, 2, 3, 4, 5, 6});
    return true;
  }
};

class CDdmAdpt_PageComposeType : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_PageComposeType(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kPageComposeType}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string layout;
    if (ReadOption(context, scope, "PageLayout", &layout) != S_OK) return E_FAIL;
    *value = layout == "Booklet" ? 2 : layout == "Poster" ? 1 : 0;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    if (value == 1) {
      std::string pdl;
      if (ReadCurrent("PDLKind", &pdl) != S_OK || pdl == "PS") return E_FAIL;
      WriteOption(context, scope, "BookletLayout", "Off");
      return WriteOption(context, scope, "PageLayout", "Poster");
    }
    if (value == 2) {
      WriteOption(context, scope, "BookletLayout", "On");
      return WriteOption(context, scope, "PageLayout", "Booklet");
    }
    WriteOption(context, scope, "BookletLayout", "Off");
    return WriteOption(context, scope, "PageLayout", "None");
  }
  bool GetValueList(WORD, DdmValueList* values) override {
    values->insert(values->end(), {0, 2});
    std::string pdl;
    if (ReadCurrent("PDLKind", &pdl) == S_OK && pdl == "DQZ") values->push_back(1);
    return true;
  }
};

class CDdmAdpt_OutputPaperSize : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_OutputPaperSize(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kOutputPaperSize}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string pdl, fit, output;
    if (ReadCurrent("PDLKind", &pdl) == S_OK && pdl != "DQZ" && ReadOption(context, scope, "FitToNewPage", &fit) == S_OK &&
        fit == "Off") {
      *value = kSameAsPaper;
      return S_OK;
    }
    if (ReadOption(context, scope, "OutputPaperSize", &output) != S_OK) return E_FAIL;
    DWORD paper = 0;
    *value = output == "SameAsPaperSize" ? kSameAsPaper : PaperValue(output, &paper) ? static_cast<int>(paper) : 0;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    if (value == kSameAsPaper) {
      std::string pdl;
      if (ReadCurrent("PDLKind", &pdl) != S_OK) return E_FAIL;
      return pdl != "DQZ" ? WriteOption(context, scope, "FitToNewPage", "Off")
                          : WriteOption(context, scope, "OutputPaperSize", "SameAsPaperSize");
    }
    HRESULT hr = S_OK;
    std::vector<std::string> papers;
    Options("PaperSize", &papers);
    for (const auto& paper : papers) {
      DWORD v = 0;
      if (!PaperValue(paper, &v) || static_cast<LONG>(v) != value) continue;
      WriteOption(context, scope, "FitToNewPage", "On");
      hr = WriteOption(context, scope, "OutputPaperSize", paper);
      break;
    }
    if (value == 311 || value == 312) {
      WriteOption(context, scope, "FitToNewPage", "On");
      hr = WriteOption(context, scope, "OutputPaperSize", value == 311 ? "LONG_A" : "LONG_B");
    }
    return hr;
  }
  bool GetValueList(WORD, DdmValueList* values) override {
    values->push_back(kSameAsPaper);
    std::vector<std::string> outputs;
    Options("OutputPaperSize", &outputs);
    for (const auto& output : outputs) {
      DWORD v = 0;
      if (output != "SameAsPaperSize" && MapValue("PaperSize", output, &v)) values->push_back(static_cast<LONG>(v));
    }
    return true;
  }
};

class CDdmAdpt_OutputPaperSize_PS : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_OutputPaperSize_PS(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kOutputPaperSize}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    *value = kSameAsPaper;
    std::string booklet, fit, output, platform;
    DWORD v = 0;
    if (ReadOption(context, scope, "BookletFitToNewPage", &booklet) == S_OK && booklet == "On") {
      if (ReadOption(context, scope, "BookletOutputPaperSize", &output) == S_OK &&
          MapValue("BookletOutputPaperSize", output, &v))
        *value = static_cast<int>(v);
    } else if (ReadOption(context, scope, "FitToNewPage", &fit) == S_OK && fit == "On" &&
               ReadOption(context, scope, "OutputPaperSize", &output) == S_OK) {
      if (ReadCurrent("pfsst_DevicePF", &platform) == S_OK && platform == "Selvor" && output == "SameAsPaperSize")
        *value = kSameAsPaper;
      else
        *value = MapValue("PaperSize", output, &v) ? static_cast<int>(v) : 256;
    }
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    std::string booklet;
    const HRESULT read = ReadOption(context, scope, "BookletFitToNewPage", &booklet);
    if (read != S_OK) return read;
    if (value == kSameAsPaper)
      return booklet != "Off" ? WriteOption(context, scope, "BookletFitToNewPage", "Off")
                              : WriteOption(context, scope, "FitToNewPage", "Off");
    const char* feature = booklet != "Off" ? "BookletOutputPaperSize" : "OutputPaperSize";
    std::vector<std::string> options;
    Options(feature, &options);
    HRESULT last = E_FAIL;
    for (const auto& option : options) {
      DWORD v = 0;
      last = MapValue(feature, option, &v) ? S_OK : E_FAIL;
      if (last != S_OK || static_cast<LONG>(v) != value) continue;
      if (booklet != "Off") return WriteOption(context, scope, feature, option);
      WriteOption(context, scope, "FitToNewPage", "On");
      return WriteOption(context, scope, feature, option);
    }
    return last;
  }
  bool GetValueList(WORD, DdmValueList* values) override {
    std::vector<std::string> outputs;
    Options("OutputPaperSize", &outputs);
    for (const auto& output : outputs) {
      DWORD v = 0;
      if (output != "SameAsPaperSize" && MapValue("PaperSize", output, &v)) values->push_back(static_cast<LONG>(v));
    }
    return true;
  }
};

// A feature whose options are paper sizes, valued by their paper-size value.
class CPaperFeatureAdapter : public CDdmFixedIdsAdapter {
 public:
  using CDdmFixedIdsAdapter::CDdmFixedIdsAdapter;

 protected:
  HRESULT ReadPaper(DEVMODEW* context, DWORD scope, const char* feature, int* value) {
    std::string option;
    DWORD v = 0;
    if (!*feature || ReadOption(context, scope, feature, &option) != S_OK) return E_FAIL;
    *value = PaperValue(option, &v) ? static_cast<int>(v) : 0;
    return S_OK;
  }
  // The first option of `list` whose paper-size value is v, set on `target`.
  HRESULT WritePaper(DEVMODEW* context, DWORD scope, const char* list, const char* target, int value) {
    std::vector<std::string> options;
    if (owner_->EnumOptions(list, &options, 0) != S_OK) return E_FAIL;
    for (const auto& option : options) {
      DWORD v = 0;
      if (PaperValue(option, &v) && static_cast<LONG>(v) == value) return WriteOption(context, scope, target, option);
    }
    return S_OK;
  }
  void MapValues(const char* feature, DdmValueList* values, bool skipSame) {
    std::vector<std::string> options;
    Options(feature, &options);
    for (const auto& option : options) {
      DWORD v = 0;
      if (skipSame && option == "SameAsPaperSize") continue;
      if (MapValue("PaperSize", option, &v)) values->push_back(static_cast<LONG>(v));
    }
  }
};

class CDdmAdpt_PaperSize_PerfectBinding : public CPaperFeatureAdapter {
 public:
  explicit CDdmAdpt_PaperSize_PerfectBinding(CDeviceModelMgrDdm* owner)
      : CPaperFeatureAdapter(owner, kDdmPickOne, 0, {kFinishingSize, kBodyPaperSize, kCoverPaperSize}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD id, int* value) override {
    return ReadPaper(context, scope, FeatureOf(id), value);
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    const char* feature = FeatureOf(id);
    return WritePaper(context, scope, feature, feature, value);
  }
  bool GetValueList(WORD id, DdmValueList* values) override {
    MapValues(FeatureOf(id), values, false);
    return true;
  }

 private:
  static const char* FeatureOf(WORD id) {
    switch (id) {
      case kBodyPaperSize: return "BodyPaperSize";
      case kFinishingSize: return "FinishingSize";
      case kCoverPaperSize: return "CoverPaperSize";
      default: return "";
    }
  }
};

class CDdmAdpt_FeedmapPaperSize : public CPaperFeatureAdapter {
 public:
  explicit CDdmAdpt_FeedmapPaperSize(CDeviceModelMgrDdm* owner)
      : CPaperFeatureAdapter(owner, kDdmPickOne, 0, {kFeedmapPaperSize}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    return ReadPaper(context, scope, "FeedmapPaperSize", value);
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    if (value == kSameAsPaper) return E_FAIL;
    return WritePaper(context, scope, "PaperSize", "FeedmapPaperSize", value);
  }
  bool GetValueList(WORD, DdmValueList* values) override {
    MapValues("FeedmapPaperSize", values, true);
    return true;
  }
};

class CDdmAdpt_MixPageOrientation : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_MixPageOrientation(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kMixPageOrientation}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string option;
    if (ReadOption(context, scope, "MixPageOrientation", &option) != S_OK) return E_FAIL;
    *value = option != "Landscape" ? 1 : InGroup(context, scope) ? 0 : 2;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    const int landscape = InGroup(context, scope) ? 0 : 2;
    return WriteOption(context, scope, "MixPageOrientation", value == landscape ? "Landscape" : "Portrait");
  }
  bool GetValueList(WORD, DdmValueList* values) override {
    DWORD model = 0;
    if (!ModelNumber(&model)) return true;
    if (IsDeviceTypeInGroup(static_cast<WORD>(model & 0xFFF0))) values->insert(values->end(), {0, 1});
    else values->insert(values->end(), {2, 1});
    return true;
  }

 private:
  bool InGroup(DEVMODEW* context, DWORD scope) {
    int model = 0;
    GetById(context, scope, kModelId, &model);
    return IsDeviceTypeInGroup(static_cast<WORD>(model & 0xFFF0));
  }
};

class CDdmAdpt_StampScale : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_StampScale(CDeviceModelMgrDdm* owner) : CDdmFixedIdsAdapter(owner, kDdmInteger, 2, {kStampScale}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string scale;
    if (ReadOption(context, scope, "wmScale", &scale) != S_OK) return E_FAIL;
    *value = static_cast<int>(std::strtol(scale.c_str(), nullptr, 10)) * 10;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    return WriteOption(context, scope, "wmScale", std::to_string(value / 10));
  }
};

class CDdmAdpt_StampColor : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_StampColor(CDeviceModelMgrDdm* owner) : CDdmFixedIdsAdapter(owner, kDdmInteger, 0, {kStampColor}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    return GetById(context, scope, kStampColorValue, value);
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    return SetById(context, scope, kStampColorValue, value);
  }
};

class CDdmAdpt_StampNameList : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_StampNameList(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmText, 64, {kStampNameList}) {}
  HRESULT GetStringW(DEVMODEW* context, DWORD scope, WORD, std::u16string* text) override {
    LPCWSTR name = nullptr;
    const HRESULT hr = owner_->GetStringPtrById(context, scope, kStampName, &name);
    if (hr == S_OK && name) *text = name;
    return hr;
  }
  HRESULT SetStringW(DEVMODEW* context, DWORD scope, WORD, const std::u16string& text) override {
    const std::string narrow = WStringToAnsi(text);
    return owner_->SetStringById(context, scope, kStampName, narrow.c_str(), static_cast<unsigned>(narrow.size()));
  }
};

class CDdmAdpt_HeaderLFHeight : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_HeaderLFHeight(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmInteger, 0, {kHeaderLfHeight}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string size;
    if (ReadOption(context, scope, "HFFontSize", &size) != S_OK) return E_FAIL;
    *value = static_cast<int>(std::strtol(size.c_str(), nullptr, 10));
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    return WriteOption(context, scope, "HFFontSize", std::to_string(value));
  }
};

class CDdmAdpt_DefaultFontSize : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_DefaultFontSize(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmInteger, 0, {kDefaultFontSize}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string size;
    if (ReadOption(context, scope, "FontSetupNotAppFontSize", &size) == S_OK) {
      // The size box keeps the user's decimal separator: "12,5" is 12.5.
      if (const size_t comma = size.find(','); comma != std::string::npos) size[comma] = '.';
      *value = static_cast<int>(std::strtod(size.c_str(), nullptr) * 10.0);
    }
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value / 10.0);
    return WriteOption(context, scope, "FontSetupNotAppFontSize", text);
  }
};

}  // namespace

namespace ddm_adapters {
Made NewOffsetCatch(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_OffsetCatch>(o); }
Made NewWatermarkOptions(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_WatermarkOptions>(o); }
Made NewNupType(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_NupType>(o); }
Made NewPageComposeType(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_PageComposeType>(o); }
Made NewOutputPaperSize(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_OutputPaperSize>(o); }
Made NewOutputPaperSizePs(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_OutputPaperSize_PS>(o); }
Made NewPaperSizePerfectBinding(CDeviceModelMgrDdm* o) {
  return std::make_unique<CDdmAdpt_PaperSize_PerfectBinding>(o);
}
Made NewFeedmapPaperSize(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_FeedmapPaperSize>(o); }
Made NewMixPageOrientation(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_MixPageOrientation>(o); }
Made NewStampScale(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_StampScale>(o); }
Made NewStampColor(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_StampColor>(o); }
Made NewStampNameList(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_StampNameList>(o); }
Made NewHeaderLfHeight(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_HeaderLFHeight>(o); }
Made NewDefaultFontSize(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_DefaultFontSize>(o); }
}  // namespace ddm_adapters

}  // namespace Qvpf
