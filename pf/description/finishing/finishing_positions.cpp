/*
 * Turns finishing options worded for the page into one code for the sheet, and picks the paper of
 * a booklet page. For staples and holes the sheet's orientation is worked out first from the page
 * orientation and the N-up layout; it then selects the column of a position table. Fold codes
 * depend on option names alone, without the orientation. Nothing is kept between calls: the
 * options are read from the manager again each time.
 */
#include "description/finishing/finishing_positions.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "description/paper/paper_helpers.h"
#include "interface/device_model_interface.h"

namespace Qvpf {
namespace {

// Clearing on failure drops whatever GetOption may have put in the string, so a failed read
// compares unequal to every named option.
std::string Read(IDeviceModelMgr* manager, const char* feature) {
  std::string option;
  if (manager->GetOption(feature, &option) != S_OK) option.clear();
  return option;
}

// One row of a position table: the option, then the code on a portrait and
// on a landscape sheet. The last row of each table answers any other option.
struct PositionRow {
  std::string_view option;
  BYTE portrait;
  BYTE landscape;
};

template <size_t N>
BYTE ByOption(const PositionRow (&rows)[N], const std::string& option, bool landscape) {
  // The search stops before the last row, so "not found" yields a pointer to that row, which is
  // the default. "P_BR_L_BL" is not in kOneStaple, for example, and gets kStapleBottomRight on a
  // portrait sheet and kStapleBottomLeft on a landscape one. A new row must therefore go above the
  // last.
  const PositionRow* row = std::find_if(rows, rows + N - 1, [&](const PositionRow& r) { return r.option == option; });
  return landscape ? row->landscape : row->portrait;
}

constexpr PositionRow kOneStaple[] = {
    {"P_TL_L_TL", kStapleTopLeft, kStapleTopLeft},    {"P_TL_L_TR", kStapleTopLeft, kStapleTopRight},
    {"P_BL_L_TL", kStapleBottomLeft, kStapleTopLeft}, {"P_TR_L_BR", kStapleTopRight, kStapleBottomRight},
    {"", kStapleBottomRight, kStapleBottomLeft},
};
constexpr PositionRow kTwoStaples[] = {
    {"P_L_L_T", kStapleTwoLeft, kStapleTwoTop},
    {"P_T_L_R", kStapleTwoTop, kStapleTwoRight},
    {"P_B_L_L", kStapleTwoBottom, kStapleTwoLeft},
    {"", kStapleTwoRight, kStapleTwoBottom},
};
constexpr PositionRow kEdgeStaples[] = {
    {"P_L_L_T", kStapleEdgeLeft, kStapleEdgeTop},
    {"P_T_L_R", kStapleEdgeTop, kStapleEdgeRight},
    {"P_B_L_L", kStapleEdgeBottom, kStapleEdgeLeft},
    {"", kStapleEdgeRight, kStapleEdgeBottom},
};
// Holes go along the edge that the two-staple option names.
constexpr PositionRow kPunch[] = {
    {"P_L_L_T", kPunchLeft, kPunchTop},
    {"P_T_L_R", kPunchTop, kPunchRight},
    {"P_B_L_L", kPunchBottom, kPunchLeft},
    {"", kPunchRight, kPunchBottom},
};

bool IsLandscapeSheet(IDeviceModelMgr* manager) { return GetSheetOrientation(manager) != "Portrait"; }

// The pairs (paper, booklet output paper) a device can lay out as they are.
struct PaperPair {
  std::string_view paper;
  std::string_view output;
};
constexpr PaperPair kA3DevicePairs[] = {
    {"A3", "A3"},
    {"A3", "A4"},
    {"A4", "A3"},
    {"A4", "A4"},
    {"A5", "A4"},
    {"A5", "A3"},
    {"B4", "B4"},
    {"B5", "B4"},
    {"Tabloid", "Tabloid"},
    {"Tabloid", "Letter"},
    {"Letter", "Tabloid"},
    {"Letter", "Letter"},
    {"Statement", "Letter"},
    {"Statement", "Tabloid"},
};
constexpr PaperPair kSmallDevicePairs[] = {
    {"A4", "A4"},
    {"A5", "A4"},
    {"Letter", "Letter"},
    {"Statement", "Letter"},
};

template <size_t N>
bool HoldsPair(const PaperPair (&pairs)[N], const std::string& paper, const std::string& output) {
  return std::any_of(std::begin(pairs), std::end(pairs),
                     [&](const PaperPair& p) { return p.paper == paper && p.output == output; });
}
template <size_t N>
bool HoldsPaper(const PaperPair (&pairs)[N], const std::string& paper) {
  return std::any_of(std::begin(pairs), std::end(pairs), [&](const PaperPair& p) { return p.paper == paper; });
}

// A capability that cannot be read leaves the paper as it is.
bool CapabilityIsFalse(IDeviceModelMgr* manager, const char* keyword) {
  std::string value;
  return manager->GetDescriptionString(keyword, &value) == S_OK && value == "False";
}

}  // namespace

bool IsPortraitOrientation(const std::string& option) { return option == "Portrait" || option == "PORTRAIT"; }

std::string GetSheetOrientation(IDeviceModelMgr* manager) {
  const bool portrait = IsPortraitOrientation(Read(manager, "Orientation"));
  const std::string nup = Read(manager, "MultipleUp");
  // These layouts keep the page's shape on the sheet (one page a sheet is
  // "None" or "1Up" by model); the others lay pages side by side and turn it.
  const bool keeps = nup == "None" || nup == "1Up" || nup == "4Up" || nup == "9Up" || nup == "16Up";
  // Equal flags mean portrait: a portrait page that keeps its shape, or a landscape page that is
  // turned. Portrait with "2Up" compares true with false and gives "Landscape". An unreadable
  // layout counts as turning, an unreadable orientation as landscape.
  return portrait == keeps ? "Portrait" : "Landscape";
}

BYTE GetStaplePosition(IDeviceModelMgr* manager) {
  const std::string mixed = Read(manager, "EnableMixSizePrint");
  std::string menu;
  // Read is not used here because a missing menu must differ from an empty one: an empty option
  // would run on to the third staple family at the end.
  if (manager->GetOption("StapleInMenu", &menu) != S_OK) return kStapleNone;
  const std::string folding = Read(manager, "FoldingType");
  const std::string one = Read(manager, "1Staple");
  const std::string two = Read(manager, "2Staple");
  const bool landscape = IsLandscapeSheet(manager);

  // Tested before the menu, so saddle stitch holds even when the menu is "Off".
  if (folding == "BiFoldAndStapleMultiple") return kStapleSaddle;
  if (mixed != "False") {
    if (menu == "Off") return kStapleNone;
    return menu == "Staple1" ? kStapleMixedOne : kStapleMixedTwo;
  }
  if (menu == "Off") return kStapleNone;
  if (menu == "Staple1") return ByOption(kOneStaple, one, landscape);
  if (menu == "Staple2") return ByOption(kTwoStaples, two, landscape);
  // Any other menu option lands here and shares the edge option with "Staple2"; only the codes
  // differ.
  return ByOption(kEdgeStaples, two, landscape);
}

BYTE GetPunchPosition(IDeviceModelMgr* manager) {
  const std::string mixed = Read(manager, "EnableMixSizePrint");
  std::string menu;
  if (manager->GetOption("PunchHoleInMenu", &menu) != S_OK) return kPunchNone;
  const std::string two = Read(manager, "2Staple");
  const bool landscape = IsLandscapeSheet(manager);

  // Mixed sizes need holes to be chosen; with the menu at "None" the next line answers.
  if (mixed == "True" && menu != "None") return kPunchMixed;
  if (menu == "None") return kPunchNone;
  return ByOption(kPunch, two, landscape);
}

BYTE GetFoldingPosition(IDeviceModelMgr* manager) {
  const std::string type = Read(manager, "FoldingType");
  const std::string half = Read(manager, "ZFoldHalfSheet");
  const std::string mixed = Read(manager, "EnableMixSizePrint");

  BYTE code = kFoldNone;
  // Names are compared exactly as spelled here; an unknown or empty type leaves kFoldNone.
  if (type == "BiFoldSingleInside" || type == "BiFoldSingleOutside")
    code = kFoldBiSingle;
  else if (type == "BiFoldMutiple" || type == "BiFoldAndStapleMultiple")
    code = kFoldBiMultiple;
  else if (type == "CTriFoldSingleInside" || type == "CTriFoldSingleOutside")
    code = kFoldC;
  else if (type == "ZTriFoldSingleInside" || type == "ZTriFoldSingleOutside")
    code = kFoldZ;
  // Comes last so that the half-sheet fold overrides the code chosen above.
  if (half == "On") code = mixed == "True" ? kFoldZHalfMixed : kFoldZHalf;
  return code;
}

bool AdjustSignaturePaperSize(IDeviceModelMgr* manager, const std::string& paperFeature,
                              const std::string& outputFeature, std::string* out) {
  const std::string paper = Read(manager, paperFeature.c_str());
  const std::string output = Read(manager, outputFeature.c_str());
  // Only a device that says it is not an A3 device is one.
  const bool a3 = Read(manager, "pfsst_A3Device") != "False";
  const bool fit = Read(manager, "BookletFitToNewPage") != "Off";

  std::string result;
  // A substring test, so "PaperFromTray2" also counts as the tray. Such an output names no size to
  // fit to, and the choice falls to the paper alone.
  if (fit && output.find("PaperFromTray") == std::string::npos) {
    // Paper A4 with output A3 is a pair of the A3 table and stays A4; the small table lacks it, so
    // there the page becomes A3.
    const bool laidOut = a3 ? HoldsPair(kA3DevicePairs, paper, output) : HoldsPair(kSmallDevicePairs, paper, output);
    result = laidOut ? paper : output;
  } else if (a3 ? HoldsPaper(kA3DevicePairs, paper) : HoldsPaper(kSmallDevicePairs, paper)) {
    result = paper;
  } else if (IsLetterPaperCountry()) {
    result = a3 ? "Tabloid" : "Letter";
  } else {
    result = a3 ? "A3" : "A4";
  }

  // Applied to the result of whichever branch ran, so a paper kept from the user's choice can
  // still become A4. This one keyword decides for both "Tabloid" and "Letter"; the next decides
  // for "Statement" only.
  if ((result == "Tabloid" || result == "Letter") && CapabilityIsFalse(manager, "*CapSupport_PSSignatureSizeTabloid:"))
    result = "A4";
  if (result == "Statement" && CapabilityIsFalse(manager, "*CapSupport_PSSignatureSizeLetter:")) result = "A4";
  if (out) *out = result;
  return true;
}

}  // namespace Qvpf
