#pragma once
// DIALOGEX statements of resource scripts, compiled into DLGTEMPLATEEX
// resources as Windows lays them out.
//
//   <name> DIALOGEX x, y, cx, cy
//   STYLE <style>                  replaces WS_POPUP | WS_BORDER | WS_SYSMENU
//   EXSTYLE <style>
//   CAPTION "text"                 adds WS_CAPTION
//   FONT <points>, "face"[, weight[, italic[, charset]]]   adds DS_SETFONT
//   BEGIN
//     CONTROL "text", id, "class", style, x, y, cx, cy[, exstyle]
//     LTEXT | RTEXT | CTEXT | PUSHBUTTON | DEFPUSHBUTTON | GROUPBOX |
//     CHECKBOX | AUTOCHECKBOX | RADIOBUTTON | AUTORADIOBUTTON
//                "text", id, x, y, cx, cy[, style[, exstyle]]
//     EDITTEXT | COMBOBOX | LISTBOX  id, x, y, cx, cy[, style[, exstyle]]
//     ICON name, id, x, y[, cx, cy[, style[, exstyle]]]
//   END
// A style is names of the platform's styles and numbers joined by "|";
// "NOT name" takes a style away from the statement's own (every control is
// WS_CHILD | WS_VISIBLE). Ids are numbers, IDOK, IDCANCEL, ... or
// IDC_STATIC (-1). A line that ends with "," or "|" goes on on the next.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velrc {

// The template of one DIALOGEX: lines[0] is its header line, the last its
// END. On a fault, throws Failure and sets *failed_line to the index of
// the line at fault.
std::vector<uint8_t> CompileDialogEx(const std::vector<std::string_view>& lines, size_t* failed_line);

// The style names a script may use, with their values.
const std::map<std::string, uint32_t, std::less<>>& StyleNames();

}  // namespace velrc
