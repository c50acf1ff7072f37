#pragma once
// The layout items of a description: the keywords that mark them, their
// type numbers and nesting levels, and the lookups that find them.
#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "description/dxd/lookup/dxd_access.h"

namespace Qvpf {

struct LayoutTypeRow {
  uint32_t type;
  uint32_t level;
  const char* keyword;
};

// Row 0 is the root that no keyword marks; "*Menu:" and "*Tree:" stand at
// levels 1 and 2 under one type number.
inline constexpr std::array<LayoutTypeRow, 35> LayoutTypeTable = {{
    {0, 0, "Root"},
    {1, 1, "*Tab:"},
    {2, 1, "*Dialog:"},
    {3, 1, "*PropSheet:"},
    {4, 1, "*PropPage:"},
    {26, 1, "*Menu:"},
    {29, 1, "*Tree:"},
    {26, 2, "*Menu:"},
    {27, 2, "*MenuItem:"},
    {28, 2, "*MenuSeparator:"},
    {29, 2, "*Tree:"},
    {30, 2, "*Node:"},
    {15, 2, "*RadioButtons:"},
    {16, 2, "*RadioButtonsWithGroup:"},
    {6, 2, "*StaticTextWithGroup:"},
    {5, 3, "*StaticText:"},
    {7, 3, "*StaticTextTitle:"},
    {8, 3, "*StaticTextDescription:"},
    {9, 3, "*ComboBox:"},
    {10, 3, "*IconicComboBox:"},
    {11, 3, "*ListBox:"},
    {12, 3, "*EditBox:"},
    {13, 3, "*EditComboBox:"},
    {14, 3, "*PushButton:"},
    {17, 3, "*RadioButton:"},
    {18, 3, "*CheckBox:"},
    {19, 3, "*SpinEditBox:"},
    {20, 3, "*Bitmap:"},
    {21, 3, "*ClickBitmap:"},
    {22, 3, "*Icon:"},
    {23, 3, "*ClickIcon:"},
    {24, 3, "*DateTime:"},
    {25, 3, "*Slider:"},
    {31, 3, "*SubNode:"},
    {32, 3, "*StaticControl:"},
}};

class CDXDLayoutAccess : public CDXDAccess {
 public:
  using CDXDAccess::CDXDAccess;

  // Appends the handles of the parent's layout entries of the level (with
  // `deeper`, of every level from it down), row by row in table order;
  // returns how many were appended.
  virtual int FindLayoutNodes(const DxdNodeRef* parent, uint32_t level, std::list<DxdNodeRef>* out, bool deeper);
  // The names of those entries, grouped by table order. With
  // `descriptionOrder`, the values of all the parent's entries in the
  // order the description gives them, kept when they are among those names
  // (an entry of another keyword that carries such a name counts too).
  virtual bool EnumLayoutNames(const DxdNodeRef* parent, uint32_t level, std::vector<std::string>* out, bool deeper,
                               bool descriptionOrder);
};

inline bool SameNode(const DxdNodeRef& a, const DxdNodeRef& b) { return a.node == b.node && a.reserved == b.reserved; }

}  // namespace Qvpf
