// Our own drawings of the sheet's heading icons, on the standard icons'
// 32-unit grid.
#include "icon/sheet_icons.h"

#include <cairo.h>

#include <string>

#include "icon/icon_table.h"
#include "icon/standard_icons.h"
#include "velwin/last_error.h"

namespace velwin::icon {
namespace {

constexpr int kHeadingIcon = 64066;  // a heading without values: a sheet of settings
constexpr int kFolderIcon = 64077;   // a heading of the tree tab: a folder

void FillBox(cairo_t* cr, double x, double y, double w, double h, unsigned rgb) {
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
  cairo_fill(cr);
}

void DrawSheetIcon(cairo_t* cr, int id) {
  constexpr unsigned kEdge = 0x505050, kPaper = 0xFFFFFF, kLine = 0x1C5FC8, kFolder = 0xE8B830, kFolderDark = 0xB88A10;
  if (id == kHeadingIcon) {
    FillBox(cr, 6, 2, 20, 28, kEdge);
    FillBox(cr, 8, 4, 16, 24, kPaper);
    for (int row = 0; row < 4; ++row) FillBox(cr, 10, 8 + row * 5, 12, 2, kLine);
    return;
  }
  FillBox(cr, 2, 6, 12, 4, kFolderDark);  // the tab
  FillBox(cr, 2, 9, 28, 19, kFolderDark);
  FillBox(cr, 4, 11, 24, 15, kFolder);
}

}  // namespace

bool SheetIcon(int id, int width, int height, Picture* out) {
  if (id != kHeadingIcon && id != kFolderIcon) return false;
  return DrawnIcon(width, height, [id](cairo_t* cr) { DrawSheetIcon(cr, id); }, out);
}

HICON SheetIconHandle(int id, int width, int height) {
  const std::string key = "sheet-icon:" + std::to_string(id) + ":" + std::to_string(width) + "x" + std::to_string(height);
  auto& state = gdi::Gdi();
  {
    std::lock_guard guard(state.lock);
    if (HANDLE h = FindSharedLocked(state, key)) return static_cast<HICON>(h);
  }
  gdi::IconData data;
  if (!SheetIcon(id, width, height, &data.picture)) return Fail(ERROR_RESOURCE_NAME_NOT_FOUND, static_cast<HICON>(nullptr));
  data.shared = true;
  std::lock_guard guard(state.lock);
  // Another thread may have drawn it meanwhile: one handle is kept.
  if (HANDLE h = FindSharedLocked(state, key)) return static_cast<HICON>(h);
  HICON made = AddIconLocked(state, std::move(data));
  AddSharedLocked(state, key, made);
  return made;
}

}  // namespace velwin::icon
