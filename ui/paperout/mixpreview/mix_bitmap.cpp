// The single-picture previews of mixed paper sizes.
#include "mix_bitmap.h"

#include <array>
#include <mutex>
#include <string_view>

#include "interface/data_mgr_interface.h"
#include "description/query/feature_queries.h"
#include "mix_tables.h"
#include "mixed_size.h"
#include "velwin/dialog.h"
#include "velwin/gdi.h"
#include "velwin/paint.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

// One row says what an option adds to the picture code: its value shifted left by bit. The fields
// do not overlap, so adding them is the same as joining bits. "StapleInMenu" at "Staple2" adds 2
// << 8 = 0x200 and "PaperSize" at "A3" adds 1 << 11 = 0x800. A new value has to fit below the next
// field's bit.
struct CodeField {
  std::string_view feature;
  std::string_view option;
  uint32_t value;
  int bit;
};

// Searched in this order; an option without a row has no picture.
constexpr CodeField kCodeFields[] = {
    {"PunchHoleInMenu", "None", 0, 0},        {"PunchHoleInMenu", "2Hole", 1, 0},
    {"PunchHoleInMenu", "3Hole", 1, 0},       {"PunchHoleInMenu", "4Hole", 1, 0},
    {"ZFoldHalfSheet", "Off", 0, 2},          {"ZFoldHalfSheet", "On", 1, 2},
    {"ZFoldHalfSheetOrientation", "LeftBind", 0, 3}, {"ZFoldHalfSheetOrientation", "RightBind", 1, 3},
    {"MixPageOrientation", "Portrait", 0, 4}, {"MixPageOrientation", "Landscape", 1, 4},
    {"Orientation", "Portrait", 0, 5},        {"Orientation", "Landscape", 1, 5},
    {"ImageRotation", "Off", 0, 6},           {"ImageRotation", "Portrait", 1, 6},
    {"ImageRotation", "Landscape", 2, 6},     {"ImageRotation", "All", 3, 6},
    {"StapleInMenu", "Off", 0, 8},            {"StapleInMenu", "Staple1", 1, 8},
    {"StapleInMenu", "Staple2", 2, 8},        {"StapleInMenu", "Staple4", 2, 8},
    {"PaperSize", "A4", 1, 10},               {"PaperSize", "B5", 1, 10},
    {"PaperSize", "Letter", 1, 10},           {"PaperSize", "16KAI", 1, 10},
    {"PaperSize", "16KAI_GCO", 1, 10},        {"PaperSize", "A3", 1, 11},
    {"PaperSize", "B4", 1, 11},               {"PaperSize", "Tabloid", 1, 11},
    {"PaperSize", "8KAI", 1, 11},             {"PaperSize", "8KAI_GCO", 1, 11},
};

// The position in this list is also the index into LastValues::values, so the order here and the
// order of the starting values must change together.
constexpr std::array<std::string_view, 8> kCodeFeatures = {
    "PunchHoleInMenu", "ZFoldHalfSheet", "ZFoldHalfSheetOrientation", "MixPageOrientation",
    "Orientation",     "ImageRotation",  "StapleInMenu",              "PaperSize"};

// The values last read, shared by every preview of the process: a feature
// that cannot be read keeps the value read before. Sheets of two printers
// may paint on two threads, so they are read and written under the lock.
struct LastValues {
  std::mutex lock;
  // Each starting value has a code row, so a code exists even before any feature has been read:
  // only A4 adds to it, giving 1 << 10 = 0x400.
  std::array<std::string, 8> values{"None", "Off", "LeftBind", "Portrait", "Portrait", "Off", "Off", "A4"};
};

LastValues& Last() {
  static LastValues last;
  return last;
}

// An orientation that cannot be read counts as landscape.
bool IsPortrait(IDataMgr* data) {
  std::string value;
  return ReadMixOption(data, "Orientation", &value) && value == "Portrait";
}

// The flag is only ever cleared, so one flag can gather the outcome of several reads; the caller
// has to start it at true.
std::string Option(IDataMgr* data, const char* feature, bool* ok) {
  std::string value;
  if (!ReadMixOption(data, feature, &value)) *ok = false;
  return value;
}

// The code of the last values; false when an option has no code row.
bool MixPictureCodeOf(uint32_t* code) {
  std::array<std::string, 8> values;
  {
    // The values are copied so that the table search runs without holding the lock.
    std::lock_guard hold(Last().lock);
    values = Last().values;
  }
  *code = 0;
  for (size_t i = 0; i < kCodeFeatures.size(); ++i) {
    const CodeField* found = nullptr;
    for (const CodeField& field : kCodeFields)
      if (field.feature == kCodeFeatures[i] && field.option == values[i]) {
        found = &field;
        break;
      }
    // The code may already hold part of the sum at this point, so it is meaningful only when the
    // function returns true.
    if (!found) return false;
    *code += found->value << found->bit;
  }
  return true;
}

}  // namespace

CBitmapCtrl_MixBitmap::CBitmapCtrl_MixBitmap(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                             const std::string&)
    : CBitmapCtrl(context, data, dialog, std::move(name)) {
  InitBitmapTable();
}

CBitmapCtrl_MixBitmap::~CBitmapCtrl_MixBitmap() {
  pictures_.clear();
  // GDI does not delete a bitmap while it is selected into a device context, so the old one is put
  // back first, then the bitmap and the context are deleted.
  if (captureDc_ && captureOld_) SelectObject(captureDc_, captureOld_);
  if (captureBitmap_) DeleteObject(captureBitmap_);
  if (captureDc_) DeleteDC(captureDc_);
}

void CBitmapCtrl_MixBitmap::InitBitmapTable() {
  for (const MixPictureRow& row : MixPictureTable()) pictures_.emplace(row.code, row.pictureId);
}

int CBitmapCtrl_MixBitmap::GetPlainPictureId() { return IsPortrait(data_) ? kMixPlainPortrait : kMixPlainLandscape; }

int CBitmapCtrl_MixBitmap::GetBitmapId() {
  std::u16string module;
  UINT check = 0;
  // The choice follows the check box as it stands on the dialog, not the stored
  // "EnableMixSizePrint" setting, which the second pattern uses. Without a resource id for the box
  // the plain picture is drawn.
  if (data_->GetResource("CHK_D010_EnableMixSizePrint", "Resource", &module, &check) && check &&
      IsDlgButtonChecked(dialog_, int(check)) == BST_CHECKED)
    return ComposePictureId();
  return GetPlainPictureId();
}

int CBitmapCtrl_MixBitmap::ComposePictureId() {
  {
    // The block ends before MixPictureCodeOf is called because that function takes the same lock,
    // and a std::mutex must not be locked twice by one thread. Each feature is read into a local
    // string, so a failed read cannot disturb the stored value.
    std::lock_guard hold(Last().lock);
    for (size_t i = 0; i < kCodeFeatures.size(); ++i) {
      std::string value;
      if (ReadMixOption(data_, std::string(kCodeFeatures[i]), &value)) Last().values[i] = value;
    }
  }
  if (pictures_.empty()) return GetPlainPictureId();
  uint32_t code = 0;
  // An option without a code row gives the portrait picture whatever the orientation, while a
  // complete code that the table lacks falls back to the plain picture by orientation.
  if (!MixPictureCodeOf(&code)) return kMixPlainPortrait;
  const auto found = pictures_.find(code);
  return found != pictures_.end() ? found->second : GetPlainPictureId();
}

// Copies what the window shows now into a bitmap the control keeps, then stretches that copy to cx
// by cy in the caller's context. The context and bitmap are made on the first call and reused
// until the destructor frees them.
bool CBitmapCtrl_MixBitmap::CaptureBackground(HDC memory, int cx, int cy) {
  RECT client{};
  GetClientRect(window_, &client);
  HDC window = GetDC(window_);
  if (!window) return false;
  if (!captureDc_) {
    captureDc_ = CreateCompatibleDC(window);
    // The bitmap is made compatible with the window's context and not the new memory context,
    // which starts with a monochrome bitmap and would give a monochrome copy.
    captureBitmap_ = CreateCompatibleBitmap(window, client.right, client.bottom);
    if (captureDc_ && captureBitmap_) captureOld_ = SelectObject(captureDc_, captureBitmap_);
  }
  if (captureDc_ && captureBitmap_) {
    BitBlt(captureDc_, 0, 0, client.right, client.bottom, window, 0, 0, SRCCOPY);
    StretchBlt(memory, 0, 0, cx, cy, captureDc_, 0, 0, client.right, client.bottom, SRCCOPY);
  }
  ReleaseDC(window_, window);
  return true;
}

// The second pattern.

int CBitmapCtrl_MixBitmap_Second::GetPlainPictureId() {
  return IsPortrait(data_) ? kSecondPlainPortrait : kSecondPlainLandscape;
}

// Each setting fills its own hex digit. A small paper, portrait, mixed pages landscape, rotation
// "Off", fit "On" and "Pattern1" give 1 + 0x10 + 0x200 + 0x1000 + 0x10000 + 0x100000 = 0x111211.
// The paper class makes the lowest digit 1 or 2, so 0 is free to mean that there is no code.
uint32_t CBitmapCtrl_MixBitmap_Second::ComposePictureCode() {
  bool ok = true;
  const std::string orientation = Option(data_, "Orientation", &ok);
  const std::string mix = Option(data_, "MixPageOrientation", &ok);
  const std::string rotation = Option(data_, "ImageRotation", &ok);
  const std::string fit = Option(data_, "FitToOrientation", &ok);
  const std::string bind = Option(data_, "BindPosition", &ok);
  // One unreadable setting is enough to give up, even the bind position when the fit is "Off" and
  // the code would not use it.
  if (!ok) return 0;
  uint32_t code = 0;
  if (IsCurrentPaperSizeInMacro(data_, "@CM_PaperSize_Small"))
    code = 1;
  else if (IsCurrentPaperSizeInMacro(data_, "@CM_PaperSize_Big"))
    code = 2;
  else
    return 0;
  // In these digits the last alternative takes every other option: any orientation but "Portrait"
  // counts as landscape, and any rotation not named here gives 0x8000.
  code += orientation == "Portrait" ? 0x10 : 0x20;
  code += mix == "Portrait" ? 0x100 : 0x200;
  code += rotation == "Off" ? 0x1000 : rotation == "Portrait" ? 0x2000 : rotation == "Landscape" ? 0x4000 : 0x8000;
  // With the fit "Off" the bind position adds nothing, so both bind patterns share one code.
  if (fit == "Off")
    code += 0x20000;
  else
    code += 0x10000 + (bind == "Pattern1" ? 0x100000 : 0x200000);
  return code;
}

int CBitmapCtrl_MixBitmap_Second::GetBitmapId() {
  if (IsFeatureCurrentOption(data_, "EnableMixSizePrint", "False")) return GetPlainPictureId();
  const uint32_t code = ComposePictureCode();
  if (code == 0) return GetPlainPictureId();
  // The first row with the code wins, and a code without a row falls through to the plain picture.
  for (const MixPictureRow& row : SecondPictureTable())
    if (row.code == code) return row.pictureId;
  return GetPlainPictureId();
}

}  // namespace Qvpf
