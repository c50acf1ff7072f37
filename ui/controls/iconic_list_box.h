#pragma once
// An owner-drawn option list with an icon beside every option: the icon
// named by the option's "*Icon:", else the list's own; icon, row height and
// text place are set at 96 dots per inch and scaled to the screen.
#include <string>
#include <utility>

#include "list_box.h"

namespace Qvpf {

// In pixels at 96 dots per inch.
struct IconicListLayout {
  WORD defaultIcon;
  int iconSize;
  int itemHeight;
  int textX;
  int iconX;
};

class CIconicListBox : public CListBox {
 public:
  CIconicListBox(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, IconicListLayout layout)
      : CListBox(context, data, dialog, std::move(name)), layout_(layout) {}

  // The option's icon takes the place of the state icon.
  void DrawStateIcon(DRAWITEMSTRUCT* item) override;
  void DrawItemText(DRAWITEMSTRUCT* item) override;
  void ApplyItemHeights(HDC dc) override;

  // The icon id of the option at `index`.
  virtual WORD IconId(unsigned index);
  const IconicListLayout& Layout() const { return layout_; }

 private:
  IconicListLayout layout_;
};

// The image tab's dual-colour hue and image type lists.
class CListBox_DualColorHue : public CIconicListBox {
 public:
  CListBox_DualColorHue(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CIconicListBox(context, data, dialog, std::move(name), {28242, 32, 34, 53, 12}) {}
};

class CListBox_ImageType : public CIconicListBox {
 public:
  CListBox_ImageType(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CIconicListBox(context, data, dialog, std::move(name), {22142, 36, 38, 57, 18}) {}
};

}  // namespace Qvpf
