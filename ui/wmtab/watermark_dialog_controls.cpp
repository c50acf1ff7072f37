/*
 * Connects the edit dialog's fields and buttons to the wm features. Text goes through the field's
 * feature info, while the colour, font and bitmap buttons read the current value, open a common
 * dialog and write back only what the user accepted. All three buttons share one command path that
 * runs OpenAction and then asks for a refresh, whether or not something was chosen. Limits for
 * font size and path length come from the feature attributes through FirstInt.
 */
#include "watermark_dialog_controls.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <vector>

#include "constraint/message/numbered_more.h"
#include "file_dialogs.h"
#include "velwin/commdlg.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"
#include "velwin/files.h"
#include "velwin/mul_div.h"
#include "watermark_preview.h"

namespace Qvpf {

std::u16string WatermarkStringModule(IDataMgr* data) {
  std::u16string strings;
  data->GetDefaultResourceDlls("String", &strings);
  return strings;
}

std::u16string WatermarkString(IDataMgr* data, UINT id) {
  std::u16string text;
  if (!data->LoadString(WatermarkStringModule(data), id, &text)) text.clear();
  return text;
}

namespace {

// Reads the leading number of the attribute's first value, so "72 pt" gives 72. A value without
// digits returns false and leaves the output untouched.
bool FirstInt(IDataMgr* data, const char* feature, const char* keyword, int* out) {
  std::vector<std::string> values;
  if (data->GetFeatureAttribute(feature, keyword, &values) != S_OK || values.empty()) return false;
  char* end = nullptr;
  const long value = std::strtol(values.front().c_str(), &end, 10);
  if (end == values.front().c_str()) return false;
  *out = int(value);
  return true;
}

}  // namespace

// The name and text fields.

bool CEditBox_WmName::IsAllowedText(const std::u16string& text) {
  // The empty test is needed because all_of is true for an empty range; an empty text is left for
  // the base class to judge.
  if (!text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) { return std::iswspace(wint_t(c)); }))
    return false;
  return CEditBoxMBCS::IsAllowedText(text);
}

LRESULT CEditBox_WmName::CommitText(CMsgInfo* record) {
  const std::u16string text = GetText();
  // Committing only a changed text avoids a refresh for keystrokes that leave it as it was.
  if (info_ && text != info_->GetText()) {
    info_->SetText(text);
    if (info_->Commit() && record) record->PostRefreshRequest();
  }
  // Clears the edit control's undo record, so Undo cannot bring back a text from before this
  // commit.
  SendMessageW(window_, EM_EMPTYUNDOBUFFER, 0, 0);
  return 1;
}

void CEditBox_WmName::ShowInvalidMessage() {
  CCstMessage_96(data_, WatermarkStringModule(data_), dialog_).ShowWith(GetFeatureName().c_str());
}

// The position buttons.

LRESULT CRadioButtons_WmPosition::OnCommand(CMsgInfo* record) {
  size_t j = 0;
  while (j < buttons_.size() && IsDlgButtonChecked(dialog_, buttons_[j].id) != BST_CHECKED) ++j;
  // Compared before the base class handles the click, while the index is still that of the
  // previous anchor. Clicking the button already chosen therefore keeps the offsets.
  if (info_ && j < buttons_.size() && info_->ListIndexToOptionIndex(unsigned(j)) != info_->GetCurrentIndex()) {
    data_->SetOptionInt("wmHorizontal", 0);
    data_->SetOptionInt("wmVertical", 0);
  }
  return CRadioButtons::OnCommand(record);
}

// The buttons that ask the user.

LRESULT CButton_WmAction::OnCommand(CMsgInfo* record) {
  OpenAction();
  if (record) record->PostRefreshRequest();
  return 1;
}

void CButton_OpenStampColor::OpenAction() {
  int color = 0;
  if (data_->GetOptionInt("wmColor", &color) != S_OK) color = 0;
  COLORREF custom[16];
  std::fill(std::begin(custom), std::end(custom), COLORREF(0xFFFFFF));
  // The current colour fills the first custom slot. The array is local, so custom colours mixed in
  // the dialog are gone at the next opening; a COLORREF of 255 is pure red.
  custom[0] = COLORREF(color);
  CHOOSECOLORW choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = dialog_;
  choose.rgbResult = COLORREF(color);
  choose.lpCustColors = custom;
  choose.Flags = CC_RGBINIT;
  if (ChooseColorW(&choose) == TRUE) data_->SetOptionInt("wmColor", int(choose.rgbResult));
}

bool CButton_OpenStampFont::GetLogFont(LOGFONTW* font) {
  *font = LOGFONTW{};
  // Read into a local record, so a failed read leaves the caller with a zeroed font instead of a
  // partial one.
  LOGFONTW stored{};
  DWORD size = sizeof stored;
  // Only a whole record counts; its face name ends inside its field.
  if (data_->GetBinaryValue("wmLogfont", reinterpret_cast<BYTE*>(&stored), &size) != S_OK || size != sizeof stored)
    return false;
  stored.lfFaceName[LF_FACESIZE - 1] = 0;
  // Points become pixels at 72 points to the inch: 12 at 96 dpi gives -16. A negative lfHeight
  // asks Windows for a character height rather than a cell height.
  stored.lfHeight = -MulDiv(stored.lfHeight, screen_->logPixelsY, 72);
  stored.lfWidth = -MulDiv(stored.lfWidth, screen_->logPixelsX, 72);
  *font = stored;
  return true;
}

void CButton_OpenStampFont::SetLogFont(const LOGFONTW& chosen) {
  LOGFONTW font = chosen;
  // The inverse of GetLogFont, sign included: -16 pixels at 96 dpi is stored as 12 points.
  font.lfHeight = -MulDiv(font.lfHeight, 72, screen_->logPixelsY);
  font.lfWidth = -MulDiv(font.lfWidth, 72, screen_->logPixelsX);
  font.lfFaceName[LF_FACESIZE - 1] = 0;
  data_->SetBinaryValue("wmLogfont", reinterpret_cast<const BYTE*>(&font), sizeof font);
}

void CButton_OpenStampFont::OpenAction() {
  LOGFONTW font{};
  if (!GetLogFont(&font)) return;
  int color = 0;
  if (data_->GetOptionInt("wmColor", &color) != S_OK) color = 0;
  int most = 0, least = 0;
  // CF_LIMITSIZE needs both bounds, so without a proper range the font dialog is not opened at
  // all.
  if (!FirstInt(data_, "wmLogfont", "*MaxValue:", &most) || !FirstInt(data_, "wmLogfont", "*MinValue:", &least) ||
      least >= most)
    return;
  CHOOSEFONTW choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = dialog_;
  choose.lpLogFont = &font;
  choose.rgbColors = COLORREF(color);
  choose.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE | CF_TTONLY;
  choose.nSizeMin = least;
  choose.nSizeMax = most;
  if (ChooseFontW(&choose) == TRUE) SetLogFont(font);
}

void CButton_OpenSelectBitmap::OpenAction() {
  CCommOpenFileDlg files(dialog_, data_);
  files.AddFilter(WatermarkString(data_, kTextBitmapFilterName), WatermarkString(data_, kTextBitmapFilterPattern));
  WCHAR current[MAX_PATH] = {};
  // GetCurrentDirectoryW returns 0 on failure and the needed size when the buffer is too short;
  // either case falls back to the folder from the string resources.
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
  files.SetFolder(length > 0 && length < MAX_PATH ? std::u16string(current) : WatermarkString(data_, kTextBitmapFolder));
  files.SetFlags(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOREADONLYRETURN |
                 OFN_NONETWORKBUTTON | OFN_LONGNAMES);
  std::u16string folder, name;
  // The guard below is armed before the cancel test, so a cancelled dialog arms it too.
  const bool chosen = files.Show(&folder, &name);
  // The click that closed the file dialog must not start a drag.
  ArmWatermarkPreviewClickGuard();
  if (!chosen || (folder.empty() && name.empty())) return;
  std::u16string path = folder;
  // Adds a separator only where one is missing: "C:\" and "a.bmp" give "C:\a.bmp", not a doubled
  // backslash.
  if (!path.empty() && !name.empty() && path.back() != u'\\' && path.back() != u'/') path += u'\\';
  path += name;
  // A path longer than the feature holds is refused, never cut.
  int most = 0;
  // A negative limit counts as 0 rather than turning into a huge size_t; a missing attribute means
  // no limit.
  if (FirstInt(data_, "wmBitmap", "*MaxLength:", &most) && path.size() > size_t(std::max(0, most))) {
    CCstMessage_96(data_, WatermarkStringModule(data_), dialog_).ShowWith("wmBitmap");
    return;
  }
  data_->SetOptionW("wmBitmap", path);
}

}  // namespace Qvpf
