// The finisher pictures' tables. A feature that cannot be read equals no
// keyword: it differs from "Off" and matches no row.
#include "finisher_pictures.h"

#include <utility>

#include "button.h"
#include "velwin/window_pos.h"

namespace Qvpf {
namespace {

// One keyword and the picture number it selects. The functions here return 0 for "no picture", so
// a row should not use that number.
struct Row {
  const char* option;
  int picture;
};

// A failed read gives an empty string, whatever the call left in value. Callers that only compare
// with keywords can do without the flag; it tells a failed read from an option that is really
// empty.
std::string PictureOption(IDataMgr* data, const char* feature, bool* read = nullptr) {
  std::string value;
  const bool ok = SUCCEEDED(data->GetOption(feature, &value));
  if (!ok) value.clear();
  if (read) *read = ok;
  return value;
}

bool PictureIs(IDataMgr* data, const char* feature, const char* option) {
  return IsFeatureOptionEqual(data, feature, option);
}

template <size_t N>
int Lookup(const Row (&rows)[N], const std::string& option) {
  // The comparison is exact and respects case, and the first matching row wins.
  for (const Row& row : rows)
    if (option == row.option) return row.picture;
  return 0;
}

template <size_t N>
int LookupCurrent(IDataMgr* data, const char* feature, const Row (&rows)[N]) {
  bool read = false;
  const std::string option = PictureOption(data, feature, &read);
  return read ? Lookup(rows, option) : 0;
}

// The edge positions of "2Staple" that the two-staple, four-staple and
// punch pictures share.
constexpr const char* kEdges[] = {"P_L_L_T", "P_T_L_R", "P_B_L_L", "P_R_L_B"};

// The pictures must stand in the order of kEdges. For two staples "P_B_L_L" is index 2 and gives
// 55153. An edge outside the list gives 0.
int EdgePicture(IDataMgr* data, const int (&pictures)[4]) {
  bool read = false;
  const std::string edge = PictureOption(data, "2Staple", &read);
  if (!read) return 0;
  for (size_t i = 0; i < 4; ++i)
    if (edge == kEdges[i]) return pictures[i];
  return 0;
}

// 0 none, 1 left, 2 right.
int BindSide(IDataMgr* data, bool mixedFit) {
  // Mixed sizes fitted to the orientation count as left-bound, whatever the orientation feature
  // says.
  if (mixedFit || PictureIs(data, "ZFoldHalfSheetOrientation", "LeftBind")) return 1;
  if (PictureIs(data, "ZFoldHalfSheetOrientation", "RightBind")) return 2;
  return 0;
}

// Side 0 gives no picture, so callers need not test for a missing binding side.
int BySide(int side, int left, int right) { return side == 1 ? left : side == 2 ? right : 0; }

// The same corner keyword means different pictures on the two sides: "P_TL_L_TL" is 55240 when
// bound left and 55241 when bound right. An unreadable corner is empty and ends at 0.
int ZFoldOneStaplePictureId(IDataMgr* data, int side) {
  const std::string corner = PictureOption(data, "1Staple");
  if (side == 1) {
    if (corner == "P_TL_L_TL" || corner == "P_BL_L_TL") return 55240;
    if (corner == "P_BR_L_BL") return 55243;
  } else if (side == 2) {
    if (corner == "P_TL_L_TL" || corner == "P_TL_L_TR") return 55241;
    if (corner == "P_TR_L_BR") return 55242;
  }
  return 0;
}

}  // namespace

bool IsMixedSizeFitToOrientation(IDataMgr* data) {
  return PictureIs(data, "pfsst_MixSizeSettingPattern", "Second") && PictureIs(data, "FitToOrientation", "On") &&
         PictureIs(data, "EnableMixSizePrint", "True");
}

// "Off" has no row and gives 0, as does an unreadable feature.
int GetFoldingPictureId(IDataMgr* data) {
  static constexpr Row kRows[] = {
      {"BiFoldSingleInside", 55678},   {"BiFoldSingleOutside", 55679},   {"BiFoldMutiple", 55680},
      {"BiFoldAndStapleMultiple", 55681}, {"CTriFoldSingleInside", 55682}, {"CTriFoldSingleOutside", 55683},
      {"ZTriFoldSingleInside", 55684}, {"ZTriFoldSingleOutside", 55685},
  };
  return LookupCurrent(data, "FoldingType", kRows);
}

int GetBookletFoldPictureId(IDataMgr* data) {
  // These two numbers also appear in the folding table, so a change of either picture concerns
  // both features.
  static constexpr Row kRows[] = {{"Fold", 55680}, {"FoldAndStaple", 55681}};
  return LookupCurrent(data, "BookletFinishing", kRows);
}

int GetCollatePictureId(IDataMgr* data) {
  static constexpr Row kRows[] = {{"On", 10022}, {"Off", 10023}};
  return LookupCurrent(data, "Collate", kRows);
}

int GetStaplePictureId(IDataMgr* data) {
  // An unreadable feature leaves this empty, which passes all three tests and returns 0.
  const std::string staple = PictureOption(data, "StapleInMenu");
  if (staple == "Staple1") {
    static constexpr Row kCorners[] = {
        {"P_TL_L_TL", 58014}, {"P_TL_L_TR", 55122}, {"P_BL_L_TL", 55120}, {"P_TR_L_BR", 55123}, {"P_BR_L_BL", 55121},
    };
    return LookupCurrent(data, "1Staple", kCorners);
  }
  if (staple == "Staple2") return EdgePicture(data, {55151, 55152, 55153, 55154});
  // Four staples take their edge from "2Staple" too.
  if (staple == "Staple4") return EdgePicture(data, {58005, 58007, 58004, 58006});
  return 0;
}

int GetZFoldPictureId(IDataMgr* data, bool mixedFit) {
  const int side = BindSide(data, mixedFit);
  bool read = false;
  const std::string staple = PictureOption(data, "StapleInMenu", &read);
  if (!read) return 0;
  // With holes punched there is no picture here; GetZFoldPunchPictureId supplies one for the
  // second control.
  if (staple == "Off") return PictureIs(data, "PunchHoleInMenu", "None") ? BySide(side, 55252, 55239) : 0;
  // With mixed sizes on, the side alone decides; otherwise the corner of the staple counts too.
  if (staple == "Staple1")
    return PictureIs(data, "EnableMixSizePrint", "True") ? BySide(side, 55240, 55241) : ZFoldOneStaplePictureId(data, side);
  if (staple == "Staple2") return BySide(side, 55244, 55245);
  if (staple == "Staple4") return BySide(side, 55246, 55247);
  return 0;
}

int GetPunchPictureId(IDataMgr* data) {
  const std::string holes = PictureOption(data, "HolePunchingSettings");
  // With the feature set "QV", coil punching never selects the first set: "2_4_Holes" at the edge
  // "P_L_L_T" then gives 55193. Without it, and with "CoilPunch" in the punch menu, the same edge
  // gives 55189.
  const bool qv = PictureIs(data, "pfsst_FeatureSet", "QV");
  bool setA = false;
  if (holes == "2_Holes" || holes == "3_Holes" || holes == "2_3_Holes")
    setA = true;
  else if (holes == "None" && !qv && PictureIs(data, "CoilPunch", "True"))
    setA = true;
  else if (holes == "2_4_Holes")
    setA = !qv && (PictureIs(data, "PunchHoleInMenu", "CoilPunch") || PictureIs(data, "PunchHoleInMenu", "CoilPunchTab"));
  else
    return 0;
  // An unreadable punch feature does not equal "None" and goes on to the edge lookup.
  if (PictureIs(data, "PunchHoleInMenu", "None")) return 0;
  return setA ? EdgePicture(data, {55189, 55190, 55191, 55192}) : EdgePicture(data, {55193, 55194, 55195, 55196});
}

int GetZFoldPunchPictureId(IDataMgr* data, bool mixedFit) {
  if (PictureIs(data, "PunchHoleInMenu", "None")) return 0;
  const std::string holes = PictureOption(data, "HolePunchingSettings");
  const int side = BindSide(data, mixedFit);
  if (holes == "2_Holes" || holes == "3_Holes" || holes == "2_3_Holes") return BySide(side, 55248, 55249);
  if (holes == "2_4_Holes") return BySide(side, 55250, 55251);
  return 0;
}

// The order of the tests is the priority: the first feature in use decides, even when its own
// function then returns 0. A "FoldingType" that cannot be read is not "Off", so it ends the search
// there with no picture. The collate picture appears only when nothing else is set, punching
// included.
int GetFinisherPictureA(IDataMgr* data) {
  const bool mixedFit = IsMixedSizeFitToOrientation(data);
  if (!PictureIs(data, "FoldingType", "Off")) return GetFoldingPictureId(data);
  if (PictureIs(data, "ZFoldHalfSheet", "On")) return GetZFoldPictureId(data, mixedFit);
  if (!PictureIs(data, "BookletFinishing", "Off")) return GetBookletFoldPictureId(data);
  if (!PictureIs(data, "StapleInMenu", "Off")) return GetStaplePictureId(data);
  if (PictureIs(data, "PunchHoleInMenu", "None")) return GetCollatePictureId(data);
  return 0;
}

// Only the Z fold changes the choice here; stapling, booklet and other folds leave the punch
// picture as it is.
int GetFinisherPictureB(IDataMgr* data) {
  if (PictureIs(data, "ZFoldHalfSheet", "On")) return GetZFoldPunchPictureId(data, IsMixedSizeFitToOrientation(data));
  if (PictureIs(data, "PunchHoleInMenu", "None")) return 0;
  return GetPunchPictureId(data);
}

// The mixed-size flag is worked out afresh for every choice.
int CBitmapCtrl_FinisherSummaryA::GetBitmapId() { return GetFinisherPictureA(data_); }

int CBitmapCtrl_FinisherSummaryB::GetBitmapId() { return GetFinisherPictureB(data_); }

bool CFinisherSummaryBitmap::NeedsRedraw(unsigned flags, bool moved) {
  const int now = GetBitmapId();
  const bool changed = now != chosen_;
  // The new number is stored on every call, so a change is reported once; after that the base
  // class alone decides.
  chosen_ = now;
  return changed || CBitmapCtrl::NeedsRedraw(flags, moved);
}

bool CFinisherSummaryBitmap::Redraw() {
  RECT rect{};
  GetControlRect(&rect);
  // The area is redrawn through the dialog with its background erased, so nothing of the former
  // picture remains when the new number is 0. RDW_UPDATENOW has the painting done before the call
  // returns.
  return RedrawWindow(dialog_, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW) != FALSE;
}

}  // namespace Qvpf
