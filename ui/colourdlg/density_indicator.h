#pragma once
// The colour-balance dialog's density indicator: a grid of three rows (low,
// middle and high density) by seven levels (-3 to +3) that fills, in the
// adjusted toner colour, the cells of each row up to the row's level; and
// the spin box of the density, brightness, lightness, contrast and
// saturation values, whose range warning names the box by its feature.
#include <array>
#include <string>

#include "bitmap_ctrl.h"
#include "spin_edit_box.h"

namespace Qvpf {

constexpr int kIndicatorRows = 3;
constexpr int kIndicatorLevels = 7;
constexpr int kIndicatorCells = kIndicatorRows * kIndicatorLevels;

// The layout item of cell `index` (row by row): "BMP_D023_Low_M3" to
// "BMP_D023_High_P3".
std::string IndicatorCellItem(int index);

// What the indicator shows, read from the settings: the fill of each cell,
// row by row (white for an empty one).
struct IndicatorFills {
  std::array<COLORREF, kIndicatorCells> cells{};
};
IndicatorFills ReadIndicatorFills(IDataMgr* data);

class CBitmapCtrl_Indicator : public CBitmapCtrl {
 public:
  CBitmapCtrl_Indicator(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CBitmapCtrl(context, data, dialog, std::move(name)) {}
  ~CBitmapCtrl_Indicator() override;

  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnPaint(CMsgInfo* record) override;

 private:
  void Prepare();
  void DrawCells(const IndicatorFills& fills);

  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  std::array<RECT, kIndicatorCells> cells_{};
  // A cell whose item the dialog lacks has no rectangle and is never drawn.
  std::array<bool, kIndicatorCells> present_{};
  bool prepared_ = false;
};

// The range warning's name of a box: the display name of its feature
// without access keys, cut at its first line break, without leading
// blanks, cut at the first "%s".
std::u16string DensityMessageItemName(const std::u16string& displayName);

class CSpinEditBox_Density : public CSpinEditBox {
 public:
  CSpinEditBox_Density(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CSpinEditBox(context, data, dialog, std::move(name)) {}
  void ShowInvalidMessage() override;
};

}  // namespace Qvpf
