// The layered mixed-size preview: the state of the settings, the layers it
// picks and the refresh that redraws on a change.
#include "mix_dqz.h"

#include <array>
#include <string_view>
#include <utility>

#include "interface/data_mgr_interface.h"
#include "description/query/feature_queries.h"
#include "mixed_size.h"
#include "velwin/paint.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

// The picture, in picture units, that the control's client shows whole.
constexpr int kPictureWidth = 154;
constexpr int kPictureHeight = 143;

// Several names may share one code where the picture does not tell them apart, so a code cannot be
// turned back into its name.
struct Keyword {
  std::string_view name;
  int code;
};

// The paper sizes the preview knows; the ten with a size class first.
constexpr Keyword kPaperCodes[] = {
    {"Letter", 1}, {"Tabloid", 3}, {"A3", 8}, {"A4", 9}, {"B4", 12}, {"B5", 13}, {"8KAI", 257}, {"16KAI", 258},
    {"8KAI_GCO", 282}, {"16KAI_GCO", 283}, {"Kanban_S", 400}, {"Kanban", 401}, {"Kanban_L", 402}, {"Tag", 403},
    {"Tag_L", 404}, {"A1", 405}, {"A2", 406}, {"A5", 407}, {"A6", 408}, {"ISO_B5", 409}, {"B6", 410},
    {"ISO_B6", 411}, {"DT_S_A3", 412}, {"SRA3", 413}, {"S_A4", 414}, {"A4_Cover", 415}, {"4x6", 416},
    {"5x7", 417}, {"Statement", 418}, {"Executive", 419}, {"8x10", 420}, {"846x124", 421}, {"Folio", 422},
    {"Legal", 423}, {"Letter_Cover", 424}, {"10x11", 425}, {"11x15", 426}, {"12x18", 427}, {"12x19", 428},
    {"126x192", 429}, {"13x18", 430}, {"13x19", 431}, {"Postcard", 432}, {"Postcard_Double", 433},
    {"JEnv_Kaku2", 434}, {"JEnv_Chou3", 435}, {"JEnv_Chou3_YOU", 436}, {"Env_YOU2", 437}, {"Env_YOU3", 438},
    {"Env_YOU4", 439}, {"Env_C4", 440}, {"Env_C5", 441}, {"Env_COM10", 442}, {"Env_DL", 443},
    {"Env_MONARCH", 444}, {"LONG", 445}, {"LONG_A", 446}, {"LONG_Ax3", 447}, {"LONG_Ax4", 448}, {"LONG_B", 449},
    {"LONG_Bx3", 450}, {"LONG_Bx4", 451}, {"SpecifySize", 452}, {"JEnv_Kaku20", 453}, {"JEnv_Kaku6", 454},
    {"JEnv_Chou4", 455}};
constexpr Keyword kOrientationCodes[] = {{"Portrait", 1}, {"Landscape", 2}};
// Staple2 and Staple4 share code 2, which keeps the staple part within 0 to 2, the stride of 3
// that s3 is built on.
constexpr Keyword kStapleCodes[] = {{"Off", 0}, {"Staple1", 1}, {"Staple2", 2}, {"Staple4", 2}};
constexpr Keyword kZFoldCodes[] = {{"Off", 0}, {"On", 1}};
// None and 2Hole share code 0, so the code alone cannot say whether holes are punched;
// Settings::punch carries that.
constexpr Keyword kPunchCodes[] = {{"None", 0}, {"2Hole", 0}, {"3Hole", 2}, {"4Hole", 1}};
// The codes 0 to 3 fill the two lowest bits of s1 unchanged.
constexpr Keyword kRotationCodes[] = {{"Off", 0}, {"Landscape", 1}, {"Portrait", 2}, {"All", 3}};

// Compares exactly, case included. On a miss *code keeps its value, which is how the defaults in
// Settings survive an unknown or unreadable option.
template <size_t N>
bool Lookup(const Keyword (&table)[N], const std::string& value, int* code) {
  for (const Keyword& row : table)
    if (row.name == value) {
      *code = row.code;
      return true;
    }
  return false;
}

std::string Current(IDataMgr* data, const char* feature) {
  std::string value;
  if (!ReadMixOption(data, feature, &value)) value.clear();
  return value;
}

// The defaults stand for each option that Lookup does not find: both sheets portrait, paper code 9
// (A4), no staples, fold, holes or rotation. A paper name outside kPaperCodes is therefore handled
// as A4, while a listed one such as Legal keeps its own code.
struct Settings {
  int orientation = 1;
  int mixOrientation = 1;
  int paper = 9;
  int staple = 0;
  int zfold = 0;
  bool punch = false;
  int punchKind = 0;
  int rotation = 0;
};

Settings ReadSettings(IDataMgr* data) {
  Settings s;
  Lookup(kOrientationCodes, Current(data, "Orientation"), &s.orientation);
  Lookup(kOrientationCodes, Current(data, "MixPageOrientation"), &s.mixOrientation);
  Lookup(kPaperCodes, Current(data, "PaperSize"), &s.paper);
  Lookup(kStapleCodes, Current(data, "StapleInMenu"), &s.staple);
  Lookup(kZFoldCodes, Current(data, "ZFoldHalfSheet"), &s.zfold);
  const std::string punch = Current(data, "PunchHoleInMenu");
  // An unknown keyword leaves punch false. 2Hole gives punch true with kind 0, None gives punch
  // false with the same kind.
  if (Lookup(kPunchCodes, punch, &s.punchKind)) s.punch = punch != "None";
  Lookup(kRotationCodes, Current(data, "ImageRotation"), &s.rotation);
  return s;
}

// The factors that ComputeState packs into indexes. C is the size family (0 for A, 1 for B, 2 for
// Letter and Tabloid, 3 for 8KAI and 16KAI) and G is 0 when the current sheet is the smaller of
// its family. The ranges matter: a value outside its bits would spill into a neighbouring field.
struct Parameters {
  int C = 0, G = 0, P6 = 0, P8 = 0, P10 = 0, R = 0, S = 0, H = 0, Z = 0;
};

Parameters DeriveParameters(const Settings& s) {
  Parameters p;
  switch (s.paper) {
    case 1: case 3: p.C = 2; break;
    case 8: case 9: p.C = 0; break;
    case 12: case 13: p.C = 1; break;
    case 257: case 258: case 282: case 283: p.C = 3; break;
    // Not a family number: ComputeState must test for it before multiplying C into s1.
    default: p.C = kDqzNone;
  }
  // Whatever is not one of the five smaller sizes counts as big, sizes without a family included:
  // Legal gives G = 1.
  p.G = s.paper == 1 || s.paper == 9 || s.paper == 13 || s.paper == 258 || s.paper == 283 ? 0 : 1;
  const int portrait = s.orientation == 1, mixPortrait = s.mixOrientation == 1;
  // P8 is 1 when the smaller sheet is landscape and P10 when the bigger one is; G decides which of
  // the two is the current sheet and which the mixed-in one. P6 describes the current sheet only
  // and changes sense with G: 1 means portrait for a big sheet but landscape for a small one. The
  // index tables are laid out for exactly this.
  if (p.G) {
    p.P6 = portrait;
    p.P10 = !portrait;
    p.P8 = !mixPortrait;
  } else {
    p.P6 = p.P8 = !portrait;
    p.P10 = !mixPortrait;
  }
  p.R = s.rotation;
  p.S = s.staple == 1 ? 1 : s.staple == 2 ? 2 : 0;
  // Renumbers the kinds: 0 no holes, 1 for 2Hole, 2 for 3Hole, 3 for 4Hole.
  p.H = !s.punch ? 0 : s.punchKind == 0 ? 1 : s.punchKind == 2 ? 2 : 3;
  p.Z = s.zfold != 0;
  return p;
}

}  // namespace

// The GCO variants share the letters of the plain sizes, so they also share their keyed pieces.
std::string DqzSizeCode(const std::string& paper) {
  static constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
      {"A3", "A3"}, {"A4", "A4"}, {"B4", "B4"}, {"B5", "B5"}, {"Tabloid", "L11"}, {"Letter", "LT"},
      {"8KAI", "8K"}, {"8KAI_GCO", "8K"}, {"16KAI", "16K"}, {"16KAI_GCO", "16K"}};
  for (const auto& [name, code] : kCodes)
    if (name == paper) return std::string(code);
  return {};
}

CBitmapCtrl_MixBitmap_DQZ::CBitmapCtrl_MixBitmap_DQZ(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                     std::string name, const std::string&)
    : CFinishingBitmap(context, data, dialog, std::move(name)) {
  for (const DqzKeyedRow& row : DqzKeyedPieceTable()) pieces_.emplace(std::string(row.key), row.piece);
}

CBitmapCtrl_MixBitmap_DQZ::~CBitmapCtrl_MixBitmap_DQZ() = default;

void CBitmapCtrl_MixBitmap_DQZ::GetPictureSize(int* width, int* height) {
  *width = kPictureWidth;
  *height = kPictureHeight;
}

// Membership comes from the two paper size macros, not from kPaperCodes, so a size without a
// family can still be active; its s1 is then none.
bool CBitmapCtrl_MixBitmap_DQZ::IsMixedPrintActive() {
  return IsFeatureCurrentOption(data_, "EnableMixSizePrint", "True") &&
         (IsCurrentPaperSizeInMacro(data_, "@CM_PaperSize_Small") ||
          IsCurrentPaperSizeInMacro(data_, "@CM_PaperSize_Big"));
}

DqzPictureState CBitmapCtrl_MixBitmap_DQZ::ComputeState() {
  const Settings settings = ReadSettings(data_);
  const Parameters p = DeriveParameters(settings);
  DqzPictureState s;
  // Three bits, 0 to 7, for the eight rows of T0 and T2. A3 portrait with a Z-fold gives 4 + 2 + 1
  // = 7.
  s.s0 = int16_t(4 * p.Z + 2 * p.G + p.P6);
  // Bits 0-1 rotation, 2 and 3 the landscape flags, 4 big sheet, 5-6 family, 7 Z-fold: 0 to 255
  // for 256 rows. A3 portrait on portrait with a Z-fold gives 16 + 128 = 144.
  s.s1 = p.C == kDqzNone ? kDqzNone : int16_t(p.R + 4 * p.P10 + 8 * p.P8 + 16 * p.G + 32 * p.C + 128 * p.Z);
  // T5 has a single row, used only for a big landscape sheet with a Z-fold.
  s.s2 = p.Z && p.G && p.P10 ? 0 : kDqzNone;
  // Four groups of three staple codes, 0 to 11. A3 portrait with Staple1 gives 3 + 6 + 1 = 10.
  s.s3 = int16_t(3 * p.P6 + 6 * p.G + p.S);
  s.s4 = int16_t(p.H + 4 * p.P6 + 8 * p.G);
  s.s5 = IsMixedPrintActive() ? 1 : 0;
  // With the fold on, any binding other than LeftBind counts as right.
  s.s6 = settings.zfold == 0 ? 0 : IsFeatureCurrentOption(data_, "ZFoldHalfSheetOrientation", "LeftBind") ? 1 : 2;
  return s;
}

LRESULT CBitmapCtrl_MixBitmap_DQZ::Refresh(CMsgInfo*) {
  GetChangeFlags();
  // The first refresh stores a state before the comparison below, so it asks for a redraw only if
  // the state changes during the calls in between.
  if (!dqzState_) dqzState_ = std::make_unique<DqzPictureState>(ComputeState());
  SubclassWindow();
  UpdateDisplayState(nullptr);
  const DqzPictureState now = ComputeState();
  if (!(now == *dqzState_)) {
    *dqzState_ = now;
    // Without RDW_UPDATENOW the window is only marked here; painting follows with a later
    // WM_PAINT, after the new state is stored.
    if (window_) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_FRAME);
  }
  return 1;
}

bool CBitmapCtrl_MixBitmap_DQZ::FindPiece(const std::string& key, DqzPiece* out) const {
  const auto found = pieces_.find(key);
  if (found == pieces_.end()) return false;
  *out = found->second;
  return true;
}

// Cannot fail: an empty row with picture id 0 is appended too and counts as success.
bool CBitmapCtrl_MixBitmap_DQZ::AddPiece(const DqzPiece& piece) {
  layers_.push_back(BitmapLayer{piece.pictureId, piece.x, piece.y, piece.kind});
  return true;
}

bool CBitmapCtrl_MixBitmap_DQZ::AddIndexedPiece(DqzTable table, int index) {
  const auto rows = DqzIndexTable(table);
  // "None", and any index the table does not hold, adds nothing.
  if (index < 0 || index >= kDqzNone || size_t(index) >= rows.size()) return false;
  return AddPiece(rows[size_t(index)]);
}

// The key is a preference, not a demand: when it has no piece, the index table decides.
bool CBitmapCtrl_MixBitmap_DQZ::AddKeyedOrIndexed(bool keyed, const std::string& key, DqzTable table, int index) {
  DqzPiece piece;
  if (keyed && FindPiece(key, &piece)) return AddPiece(piece);
  return AddIndexedPiece(table, index);
}

// Whatever is not exactly Portrait gives "l".
std::string CBitmapCtrl_MixBitmap_DQZ::OrientationLetter(const char* feature) {
  return Current(data_, feature) == "Portrait" ? "p" : "l";
}

// True when the rotation option covers the orientation held by the given feature: All covers both,
// Landscape only a landscape sheet. The key then gets its "r" ending.
bool CBitmapCtrl_MixBitmap_DQZ::RotationMatches(const char* feature) {
  const std::string rotation = Current(data_, "ImageRotation");
  return rotation == "All" || rotation == Current(data_, feature);
}

// The key is built differently per size class: A3 portrait bound left gives "lpl", A4 portrait
// "lsp".
bool CBitmapCtrl_MixBitmap_DQZ::AddZFoldSheetLayer(const DqzPictureState& state, bool keyed) {
  std::string key = SideLetter(state);
  if (IsCurrentPaperSizeInMacro(data_, "@CM_PaperSize_Big"))
    key += OrientationLetter("Orientation") + "l";
  else
    key += "s" + OrientationLetter("Orientation");
  return AddKeyedOrIndexed(keyed, key, DqzTable::kT0, state.s0);
}

// Keyed by the other size of the pair and both orientations: A3 portrait on portrait, bound left,
// looks for "lA4pp", or "lA4ppr" when the mixed-in sheet's orientation is rotated.
bool CBitmapCtrl_MixBitmap_DQZ::AddPartnerSheetLayer(const DqzPictureState& state, bool keyed) {
  std::string partner;
  GetMixedSizePartner(Current(data_, "PaperSize"), &partner);
  std::string key = SideLetter(state) + DqzSizeCode(partner) + OrientationLetter("Orientation") +
                    OrientationLetter("MixPageOrientation");
  if (RotationMatches("MixPageOrientation")) key += "r";
  return AddKeyedOrIndexed(keyed, key, DqzTable::kT1, state.s1);
}

// Shares index s0 with the Z-fold sheet layer but reads T2. Its keys swap the pattern: A4 portrait
// bound left gives "lpu", A3 portrait "lbp".
bool CBitmapCtrl_MixBitmap_DQZ::AddFoldMarkLayer(const DqzPictureState& state, bool keyed) {
  std::string key = SideLetter(state);
  if (IsCurrentPaperSizeInMacro(data_, "@CM_PaperSize_Small"))
    key += OrientationLetter("Orientation") + "u";
  else
    key += "b" + OrientationLetter("Orientation");
  return AddKeyedOrIndexed(keyed, key, DqzTable::kT2, state.s0);
}

bool CBitmapCtrl_MixBitmap_DQZ::AddCurrentSheetLayer(const DqzPictureState& state, bool keyed) {
  std::string key = SideLetter(state) + DqzSizeCode(Current(data_, "PaperSize")) + OrientationLetter("Orientation");
  if (RotationMatches("Orientation")) key += "r";
  return AddKeyedOrIndexed(keyed, key, DqzTable::kT4, state.s1);
}

// Decides on keys by itself, so unlike the other keyed layers it still uses them when staples or
// holes are on.
bool CBitmapCtrl_MixBitmap_DQZ::AddBigZFoldLayer(const DqzPictureState& state) {
  const bool keyed = state.s6 != 0 && IsCurrentPaperSizeInMacro(data_, "@CM_PaperSize_Big");
  return AddKeyedOrIndexed(keyed, SideLetter(state) + OrientationLetter("Orientation"), DqzTable::kT5, state.s2);
}

bool CBitmapCtrl_MixBitmap_DQZ::ComposeLayers() {
  // The state of the last Refresh is used, so the indexes match what it compared; before any
  // Refresh it is computed on the spot.
  const DqzPictureState state = dqzState_ ? *dqzState_ : ComputeState();
  if (!state.s5) {
    const auto plain = Current(data_, "Orientation") == "Portrait" ? kMixPlainPortrait : kMixPlainLandscape;
    return AddPiece(DqzPiece{plain, 0, 0, 0});
  }
  const bool keyed = state.s6 != 0 && IsFeatureCurrentOption(data_, "StapleInMenu", "Off") &&
                     IsFeatureCurrentOption(data_, "PunchHoleInMenu", "None");
  // Every layer runs, whatever failed before it.
  bool ok = AddZFoldSheetLayer(state, keyed);
  ok &= AddPartnerSheetLayer(state, keyed);
  ok &= AddFoldMarkLayer(state, keyed);
  ok &= AddIndexedPiece(DqzTable::kT3, state.s1);
  ok &= AddCurrentSheetLayer(state, keyed);
  // Without a keyed piece this fails whenever s2 is none, for example for A4 with nothing on. A
  // false result is therefore ordinary and does not mean that the picture is empty.
  ok &= AddBigZFoldLayer(state);
  ok &= AddIndexedPiece(DqzTable::kT6, state.s3);
  ok &= AddIndexedPiece(DqzTable::kT7, state.s4);
  return ok;
}

}  // namespace Qvpf
