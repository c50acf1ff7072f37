#pragma once
// The common property sheet's standard tree-view page: a plug-in's option
// items (OPTITEM records with their OPTTYPE and OPTPARAM values) shown as a
// tree, the chosen item's value control in place on its row, and the
// plug-in's callback told of every change.
#include "velwin/compstui.h"
#include "velwin/prsht.h"

namespace velwin::coredriver {

// Control ids of the page's windows.
inline constexpr int kTreePageTree = 1000;
inline constexpr int kTreePageList = 1002;   // a drop-down list of the values
inline constexpr int kTreePageEdit = 1003;   // a number, with its up-down
inline constexpr int kTreePageUpDown = 1004;
inline constexpr int kTreePageRange = 1005;
inline constexpr int kTreePagePush = 1006;
inline constexpr int kTreePageExtCheck = 1007;
inline constexpr int kTreePageExtPush = 1008;
inline constexpr int kTreePageText = 1009;       // a text, limited to its buffer
inline constexpr int kTreePageCheck = 1010;      // the value of a check-box item
inline constexpr int kTreePageValueIcon = 1011;  // the icon of an edit or check box
// The n states of an item: state i's radio button and its icon.
inline constexpr int kTreePageStates = 1100;
inline constexpr int kTreePageStateIcons = 1200;
inline constexpr int kTreePageMaxStates = 64;

// A page over the caller's records, which must outlive the sheet (the
// caller changes them in its callback and the page shows what it finds).
// Null with the last error set: ERROR_INVALID_PARAMETER for records of the
// wrong size or without items, an edit box without its buffer or its size,
// or more than kTreePageMaxStates states; ERROR_NOT_SUPPORTED for a page
// template other than DP_STD_TREEVIEWPAGE.
HPROPSHEETPAGE CreateTreePage(const COMPROPSHEETUI* ui);

}  // namespace velwin::coredriver
