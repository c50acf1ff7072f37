// Finishing: staple and punch positions, binding edge, punch holes,
// finishing in mixed-size jobs, coil punch on tab paper, folding, centre
// margin and separator sheets.
#include "ddm/adapters/adapter_factory.h"
#include "ddm/adapters/fixed_ids.h"
#include "ddm/ids/setting_ids.h"
#include "ddm/manager/ddm_manager.h"

namespace Qvpf {
namespace {

using namespace ddm_id;

constexpr LONG kMixedOne = 1542;  // finishing in mixed-size jobs, setting 1
constexpr LONG kMixedTwo = 1799;  // setting 2

struct StapleCode {
  LONG code;
  const char* menu;
  const char* positionFeature;
  const char* position;
};
constexpr StapleCode kStapleCodes[] = {
    {259, "Staple1", "1Staple", "P_TL_L_TR"}, {260, "Staple1", "1Staple", "P_TR_L_BR"},
    {515, "Staple1", "1Staple", "P_BL_L_TL"}, {516, "Staple1", "1Staple", "P_BR_L_BL"},
    {774, "Staple1", "1Staple", "P_TL_L_TL"}, {257, "Staple2", "2Staple", "P_T_L_R"},
    {514, "Staple2", "2Staple", "P_B_L_L"},   {771, "Staple2", "2Staple", "P_L_L_T"},
    {1028, "Staple2", "2Staple", "P_R_L_B"},  {2313, "Staple4", "2Staple", "P_T_L_R"},
    {2570, "Staple4", "2Staple", "P_B_L_L"},  {2827, "Staple4", "2Staple", "P_L_L_T"},
    {3084, "Staple4", "2Staple", "P_R_L_B"},
};

class CDdmAdpt_StapleEdge : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_StapleEdge(CDeviceModelMgrDdm* owner) : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kStapleEdge}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    int mixed = 0;
    if (GetById(context, scope, kMixStaple, &mixed) == S_OK && (mixed == 1 || mixed == 2)) {
      *value = mixed == 1 ? kMixedOne : kMixedTwo;
      return S_OK;
    }
    std::string menu, position;
    if (ReadOption(context, scope, "StapleInMenu", &menu) != S_OK) {
      *value = 0;
      return S_OK;
    }
    if (menu == "Staple1") {
      if (ReadOption(context, scope, "1Staple", &position) != S_OK) return E_FAIL;
      *value = position == "P_TL_L_TL" ? 774 : position == "P_TL_L_TR" ? 259 : position == "P_BL_L_TL" ? 515
               : position == "P_TR_L_BR" ? 260 : 516;
    } else if (menu == "Staple2" || menu == "Staple4") {
      if (ReadOption(context, scope, "2Staple", &position) != S_OK) return E_FAIL;
      const bool four = menu == "Staple4";
      *value = position == "P_L_L_T" ? (four ? 2827 : 771) : position == "P_T_L_R" ? (four ? 2313 : 257)
               : position == "P_B_L_L" ? (four ? 2570 : 514) : (four ? 3084 : 1028);
    } else {
      *value = 0;
    }
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    if (value == 0) return WriteOption(context, scope, "StapleInMenu", "Off");
    if (value == kMixedOne || value == kMixedTwo) return SetById(context, scope, kMixStaple, value == kMixedOne ? 1 : 2);
    for (const StapleCode& code : kStapleCodes) {
      if (code.code != value) continue;
      if (std::string_view(code.menu) != "Staple4") {
        WriteOption(context, scope, "StapleInMenu", code.menu);
        return WriteOption(context, scope, code.positionFeature, code.position);
      }
      const HRESULT mixed = SetById(context, scope, kMixStaple, 0);
      const HRESULT menu = WriteOption(context, scope, "StapleInMenu", code.menu);
      const HRESULT position = WriteOption(context, scope, code.positionFeature, code.position);
      if (FAILED(position)) return position;
      if (FAILED(menu)) return menu;
      if (FAILED(mixed)) return mixed;
      return S_OK;
    }
    return E_FAIL;
  }
  bool GetValueList(WORD, DdmValueList* values) override {
    values->insert(values->end(), {0, 774, 259, 260, 516, 515, 257, 514, 771, 1028});
    if (IsOptionValid("StapleInMenu", "Staple4")) values->insert(values->end(), {2313, 2570, 2827, 3084});
    values->insert(values->end(), {kMixedOne, kMixedTwo});
    return true;
  }
};

class CDdmAdpt_PunchEdge : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_PunchEdge(CDeviceModelMgrDdm* owner) : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kPunchEdge}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string holes, position;
    if (ReadOption(context, scope, "PunchHoleInMenu", &holes) == S_OK && holes == "None") {
      *value = 0;
      return S_OK;
    }
    int mixed = 0;
    if (GetById(context, scope, kMixPunch, &mixed) == S_OK && mixed == 1) {
      *value = kMixedOne;
      return S_OK;
    }
    if (ReadOption(context, scope, "2Staple", &position) != S_OK) return E_FAIL;
    if (position == "P_L_L_T") *value = 771;
    else if (position == "P_T_L_R") *value = 257;
    else if (position == "P_B_L_L") *value = 514;
    else if (position == "P_R_L_B") *value = 1028;
    else return E_FAIL;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    switch (value) {
      case 0: return WriteOption(context, scope, "PunchHoleInMenu", "None");
      case 257: return WriteOption(context, scope, "2Staple", "P_T_L_R");
      case 514: return WriteOption(context, scope, "2Staple", "P_B_L_L");
      case 771: return WriteOption(context, scope, "2Staple", "P_L_L_T");
      case 1028: return WriteOption(context, scope, "2Staple", "P_R_L_B");
      case kMixedOne: return SetById(context, scope, kMixPunch, 1);
      default: return E_FAIL;
    }
  }
  bool GetValueList(WORD, DdmValueList* values) override { return Append(values, {0, 257, 514, 771, 1028, kMixedOne}); }
};

class CDdmAdpt_MarginEdge : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_MarginEdge(CDeviceModelMgrDdm* owner) : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kMarginEdge}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    int edge = 0;
    if (GetById(context, scope, kBindingEdge, &edge) != S_OK) return E_FAIL;
    static const int kValues[] = {0, 3, 4, 3, 2, 1, 1, 4, 2};
    if (edge < 0 || edge > 8) return E_FAIL;
    *value = kValues[edge];
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    if (value == 0) return SetById(context, scope, kBindingEdge, 0);
    if (value < 1 || value > 4) return E_FAIL;
    int pages = 1, margin = 1, edge = 0;
    if (GetById(context, scope, kNupPages, &pages) != S_OK) pages = 1;
    if (GetById(context, scope, kOrientation, &margin) != S_OK) margin = 1;
    GetById(context, scope, kBindingEdge, &edge);
    const int pageClass = (pages == 1 || pages == 4 || pages == 9 || pages == 16) ? 1
                          : (pages == 2 || pages == 8 || pages == 32)            ? 2
                                                                                  : 0;
    // Position by (setting 7, class): (1,1), (1,2), (2,1), (2,2).
    static const int kPositions[4][4] = {{6, 5, 5, 6}, {8, 4, 4, 8}, {1, 3, 3, 1}, {2, 7, 7, 2}};
    if ((margin != 1 && margin != 2) || pageClass == 0) return E_FAIL;
    const int column = (margin - 1) * 2 + (pageClass - 1);
    return SetById(context, scope, kBindingEdge, kPositions[value - 1][column]);
  }
  bool GetValueList(WORD, DdmValueList* values) override { return Append(values, {0, 1, 2, 3, 4}); }
};

class CDdmAdpt_PunchHoleSetting : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_PunchHoleSetting(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kPunchHoles}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string holes;
    if (ReadOption(context, scope, "PunchHoleInMenu", &holes) != S_OK) return E_FAIL;
    if (holes == "None" || holes == "2Hole") *value = 0;
    else if (holes == "4Hole") *value = 1;
    else if (holes == "3Hole") *value = 2;
    else if (holes == "CoilPunch" || holes == "CoilPunchTab") *value = 3;
    else return E_FAIL;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    const char* option = nullptr;
    if (value == 0) option = "2Hole";
    else if (value == 1) option = "4Hole";
    else if (value == 2) option = "3Hole";
    else if (value == 3) {
      int tab = 0;
      if (GetById(context, scope, kUseTabCoatPaper, &tab) != S_OK) return E_FAIL;
      option = tab != 0 ? "CoilPunchTab" : "CoilPunch";
    } else {
      return E_FAIL;
    }
    WriteOption(context, scope, "PunchHoleInMenu", option);
    return S_OK;
  }
  bool GetValueList(WORD id, DdmValueList* values) override {
    return id == kPunchHoles && Append(values, {0, 2, 1});
  }
};

class CDdmAdpt_MixStaple : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_MixStaple(CDeviceModelMgrDdm* owner) : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kMixStaple}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    *value = 0;
    std::string mixed, menu;
    if (ReadOption(context, scope, "EnableMixSizePrint", &mixed) == S_OK && mixed == "True" &&
        ReadOption(context, scope, "StapleInMenu", &menu) == S_OK)
      *value = menu == "Staple1" ? 1 : menu == "Off" ? 0 : 2;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    WriteOption(context, scope, "StapleInMenu", value == 1 ? "Staple1" : value == 2 ? "Staple2" : "Off");
    return S_OK;
  }
  bool GetValueList(WORD, DdmValueList* values) override { return Append(values, {0, 1, 2}); }
};

class CDdmAdpt_MixPunch : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_MixPunch(CDeviceModelMgrDdm* owner) : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kMixPunch}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string mixed, holes;
    HRESULT hr = ReadOption(context, scope, "EnableMixSizePrint", &mixed);
    if (hr != S_OK) return hr;
    if (mixed != "True") {
      *value = 0;
      return S_OK;
    }
    hr = ReadOption(context, scope, "PunchHoleInMenu", &holes);
    if (hr != S_OK) return hr;
    *value = holes == "None" ? 0 : 1;
    return S_OK;
  }
  // The device decides punching in mixed-size jobs; writes are accepted and
  // change nothing.
  HRESULT SetValue(DEVMODEW*, DWORD, WORD, int) override { return S_OK; }
  bool GetValueList(WORD, DdmValueList* values) override { return Append(values, {0, 1}); }
};

class CDdmAdpt_UseTabCoatPaper : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_UseTabCoatPaper(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmInteger, 0, {kUseTabCoatPaper}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD, int* value) override {
    std::string holes;
    if (ReadOption(context, scope, "PunchHoleInMenu", &holes) != S_OK) return E_FAIL;
    *value = holes == "CoilPunchTab" ? 1 : 0;
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD, int value) override {
    if (value == 1) return WriteOption(context, scope, "PunchHoleInMenu", "CoilPunchTab");
    int current = 0;
    if (GetById(context, scope, kUseTabCoatPaper, &current) != S_OK) return E_FAIL;
    return current == 1 ? WriteOption(context, scope, "PunchHoleInMenu", "CoilPunch") : S_OK;
  }
  bool GetValueList(WORD, DdmValueList* values) override { return Append(values, {0, 1}); }
};

constexpr DdmMultiRow kFoldRows[] = {
    {"Off", {0, 0}},
    {"BiFoldSingleInside", {4, 0}},
    {"BiFoldSingleOutside", {4, 1}},
    {"BiFoldMutiple", {5, 0}},
    {"BiFoldAndStapleMultiple", {5, 0}},
    {"CTriFoldSingleInside", {3, 0}},
    {"CTriFoldSingleOutside", {3, 1}},
    {"ZTriFoldSingleInside", {2, 0}},
    {"ZTriFoldSingleOutside", {2, 1}},
};
constexpr DdmMultiTable kFoldTable{"FoldingType", {kFoldKind, kFoldSide, 0}, kFoldRows, 9};

class CDdmAdpt_FoldingType : public CDdmAdpt_MultiIDs {
 public:
  explicit CDdmAdpt_FoldingType(CDeviceModelMgrDdm* owner) : CDdmAdpt_MultiIDs(owner, kFoldTable) {}
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    if (id == kFoldKind) {
      int side = 0;
      if (GetById(context, scope, kFoldSide, &side) != S_OK) return E_FAIL;
      if (value == 0) return WriteOption(context, scope, "FoldingType", "Off");
      if (value >= 2 && value <= 4) return WriteFold(context, scope, value, side);
      if (value == 5) {
        int staple = 0;
        if (GetById(context, scope, kFoldStapleMultiple, &staple) != S_OK) return E_FAIL;
        return WriteOption(context, scope, "FoldingType", staple == 2 ? "BiFoldAndStapleMultiple" : "BiFoldMutiple");
      }
      return CDdmAdpt_MultiIDs::SetValue(context, scope, id, value);
    }
    if (id == kFoldSide) {
      int kind = 0;
      if (GetById(context, scope, kFoldKind, &kind) != S_OK) return E_FAIL;
      if (kind < 2 || kind > 4) return S_OK;
      return WriteFold(context, scope, kind, value);
    }
    return S_OK;
  }

 private:
  // Each fold kind has an inside row followed by an outside row; a side
  // other than those two is refused rather than read past the kind's rows.
  HRESULT WriteFold(DEVMODEW* context, DWORD scope, int kind, int side) {
    if (side != 0 && side != 1) return E_FAIL;
    for (size_t i = 0; i < kFoldTable.rowCount; ++i)
      if (kFoldRows[i].values[0] == kind) return WriteOption(context, scope, "FoldingType", kFoldRows[i + side].option);
    return E_FAIL;
  }
};

constexpr DdmMultiRow kCenterRows[] = {{"Off", {0, 0}}, {"On", {1, 0}}, {"Auto", {1, 1}}};
constexpr DdmMultiTable kCenterTable{"CenterMargin", {kCenterMargin, kCenterMarginAuto, 0}, kCenterRows, 3};

class CDdmAdpt_CenterMargin : public CDdmAdpt_MultiIDs {
 public:
  explicit CDdmAdpt_CenterMargin(CDeviceModelMgrDdm* owner) : CDdmAdpt_MultiIDs(owner, kCenterTable) {}
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    int current = 0;
    const HRESULT hr = GetValue(context, scope, id, &current);
    if (hr != S_OK) return hr;
    if ((value != 0) == (current != 0)) return S_OK;
    return CDdmAdpt_MultiIDs::SetValue(context, scope, id, value);
  }
};

constexpr DdmMultiRow kSeparatorRows[] = {{"None", {0, 0}}, {"Blank", {1, 0}}, {"Printed", {1, 1}}};
constexpr DdmMultiTable kSeparatorTable{
    "SeparatorOptions", {kSeparatorSheets, kSeparatorPrinted, 0}, kSeparatorRows, 3};

class CDdmAdpt_SeparatorOptions : public CDdmAdpt_MultiIDs {
 public:
  explicit CDdmAdpt_SeparatorOptions(CDeviceModelMgrDdm* owner) : CDdmAdpt_MultiIDs(owner, kSeparatorTable) {}
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    int current = 0;
    const HRESULT hr = GetValue(context, scope, id, &current);
    if (hr != S_OK) return hr;
    if ((value == 0 || value == 1) && value == current) return S_OK;
    return CDdmAdpt_MultiIDs::SetValue(context, scope, id, value);
  }
};

}  // namespace

namespace ddm_adapters {
Made NewStapleEdge(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_StapleEdge>(o); }
Made NewPunchEdge(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_PunchEdge>(o); }
Made NewMarginEdge(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_MarginEdge>(o); }
Made NewPunchHoleSetting(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_PunchHoleSetting>(o); }
Made NewMixStaple(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_MixStaple>(o); }
Made NewMixPunch(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_MixPunch>(o); }
Made NewUseTabCoatPaper(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_UseTabCoatPaper>(o); }
Made NewFoldingType(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_FoldingType>(o); }
Made NewCenterMargin(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_CenterMargin>(o); }
Made NewSeparatorOptions(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_SeparatorOptions>(o); }
}  // namespace ddm_adapters

}  // namespace Qvpf
