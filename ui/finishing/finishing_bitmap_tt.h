#pragma once
// The tooltips over the finishing preview's icon column: one tool an icon,
// its text spelling out the settings behind the icon.
#include <cstdint>
#include <memory>
#include <string>

#include "velwin/win_types.h"

namespace Qvpf {

class CFinishingBitmap;
class CToolTip;
class IDataMgr;

class CFinishingBitmapTT {
 public:
  static constexpr int kTools = 6;
  static constexpr int kFirstToolId = 23300;
  // 255 characters and the terminating zero.
  static constexpr size_t kTextUnits = 256;

  struct Slot {
    int32_t valid;
    char16_t text[kTextUnits];
  };
  static_assert(sizeof(Slot) == 516);

  CFinishingBitmapTT(CToolTip* tooltip, IDataMgr* data, CFinishingBitmap* owner);
  virtual ~CFinishingBitmapTT();
  CFinishingBitmapTT(const CFinishingBitmapTT&) = delete;
  CFinishingBitmapTT& operator=(const CFinishingBitmapTT&) = delete;

  bool CreateTools();
  bool UpdateTools(HWND dialog, int controlId);
  void BuildToolTexts();
  // Builds the text of tool i into its slot; false when its builder failed
  // (the slot is then cleared).
  bool BuildTool(int i);

  // The slot of tool i (0 to 5); null before the slots exist.
  const Slot* GetSlot(int i) const { return slots_ && i >= 0 && i < kTools ? &slots_[i] : nullptr; }

 private:
  class Text;
  enum class Built { kFailed, kInvalid, kValid };
  Built Build(int tool, Text* text);
  Built Orientation(Text* text);
  Built Collation(Text* text);
  Built SpecialSheets(Text* text);
  Built Overlays(Text* text);
  Built Finishing(Text* text);
  Built Folding(Text* text);

  CToolTip* tooltip_;
  IDataMgr* data_;
  CFinishingBitmap* owner_;
  std::unique_ptr<Slot[]> slots_;
};

// The text cut to the slot's 255 units, never inside a surrogate pair.
std::u16string CutToolText(const std::u16string& text);

}  // namespace Qvpf
