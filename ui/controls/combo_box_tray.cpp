// The tray list: valid trays from the description's tray sequence, tray
// numbers, the texts of each tray, the column widths, the list text, the
// owner-drawn columns and the tooltip line.
#include "combo_box_tray.h"

#include <algorithm>
#include <climits>

#include "constraint/rule/cst_info.h"
#include "description/paper/paper_helpers.h"
#include "tray_texts.h"
#include "velwin/dialog.h"
#include "velwin/icon.h"
#include "velwin/image.h"
#include "velwin/paint.h"
#include "velwin/resource.h"
#include "velwin/sysinfo.h"

namespace Qvpf {
namespace {

// The two icon ids form a pair: LoadFeedDirectionIcon picks one from the tray's direction and
// exchanges it for the other when the feed setting is "FB".
constexpr WORD kShortEdgeIcon = 22720, kLongEdgeIcon = 22721;

// Options that let the device choose get no place when GetTrayNumber counts the listed options up
// to the bypass.
bool IsAutoBin(const std::string& keyword) { return keyword == "Auto" || keyword == "Auto_Type_Color"; }

// Fourteen pixels at 96 dpi, scaled to the device: 21 at 144 dpi. Without a device context the
// unscaled 14 is used.
int Scaled14(HDC dc) { return dc ? 14 * GetDeviceCaps(dc, LOGPIXELSX) / 96 : 14; }

}  // namespace

CComboBox_InputBinAndPaperInfo::CComboBox_InputBinAndPaperInfo(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                               std::string name, bool autoInformation)
    : CComboBox(context, data, dialog, std::move(name)), autoInformation_(autoInformation) {}

// The caller's tooltip is ignored and the control's own one handed to the base. BuildValidTrays
// has to run before LoadValidTrays, because the second reads back the "ValidTray" option that the
// first writes.
bool CComboBox_InputBinAndPaperInfo::Initialize(CToolTip*) {
  const bool result = CComboBox::Initialize(&ownTip_);
  BuildValidTrays();
  LoadValidTrays();
  return result;
}

// The tooltip window is created once, and only when the control has a window; a later call finds
// it and just attaches it again.
void CComboBox_InputBinAndPaperInfo::AttachToolTip(CToolTip*) {
  if (window_ && !ownTip_.GetWindow()) ownTip_.Create(dialog_, INT_MAX);
  CComboBox::AttachToolTip(&ownTip_);
}

// The rows are painted from trayInfo_ and not only from the list's strings, so the whole control
// is invalidated and painted at once after the base refresh.
LRESULT CComboBox_InputBinAndPaperInfo::Refresh(CMsgInfo* record) {
  const LRESULT result = CCtrlBase::Refresh(record);
  if (window_) {
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
  }
  return result;
}

// The pointer is borrowed from trayInfo_. BuildTrayInfo can erase the entry, so it must not be
// kept across a call to that method.
const CTrayInfo* CComboBox_InputBinAndPaperInfo::TrayInfoOf(const std::string& keyword) const {
  const auto found = trayInfo_.find(keyword);
  return found == trayInfo_.end() ? nullptr : found->second.get();
}

// Writes the tray sequence without the options that constraints hide, closing each keyword with
// "#". For Tray1, Tray2, Tray3 with Tray2 hidden the option becomes "Tray1#Tray3#". The order
// matters, as GetTrayNumber derives a tray's number from its place here.
void CComboBox_InputBinAndPaperInfo::BuildValidTrays() {
  const std::vector<std::string> hidden = OptionsInConstraintState(data_, "InputBin", kCstHide);
  std::vector<std::string> sequence;
  data_->ExpandMacro("@CM_InputBin_ADCSequence", "InputBin", &sequence);
  std::string text;
  for (const std::string& keyword : sequence)
    if (std::find(hidden.begin(), hidden.end(), keyword) == hidden.end()) text += keyword + "#";
  data_->SetOption("ValidTray", text);
}

// When the option can't be read the list stays empty, and GetTrayNumber then answers -1 for every
// position.
void CComboBox_InputBinAndPaperInfo::LoadValidTrays() {
  validTrays_.clear();
  std::string text;
  if (data_->GetOption("ValidTray", &text) != S_OK) return;
  size_t at = 0;
  // Runs of "#" are skipped, so empty pieces yield no tray. "Tray1##Tray2#" gives Tray1 and Tray2,
  // while "Tray1#Tray2" gives Tray1 alone.
  while (at < text.size()) {
    while (at < text.size() && text[at] == '#') ++at;
    const size_t end = text.find('#', at);
    // A last piece without its closing "#" is not a tray.
    if (end == std::string::npos) break;
    validTrays_.push_back(text.substr(at, end - at));
    at = end + 1;
  }
}

// Takes a list position, which doesn't count hidden options, and returns a number from 1, or -1
// when the row is no valid tray. The number is the keyword's place in validTrays_, moved up by one
// from the bypass's place onwards so that the bypass keeps a number of its own.
int CComboBox_InputBinAndPaperInfo::GetTrayNumber(unsigned listPosition) {
  if (!info_ || info_->GetOptionCount() == 0) return -1;
  int bypass = -1, place = 0;
  for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
    const std::string keyword = info_->GetOptionKeyword(i);
    if (IsAutoBin(keyword) || info_->GetOptionState(i) == kDisplayHidden) continue;
    ++place;
    if (keyword == "Bypass") {
      bypass = place;
      break;
    }
  }
  // From here on the option index is needed, since states and keywords are stored for hidden
  // options too.
  const unsigned option = info_->ListIndexToOptionIndex(listPosition);
  if (option >= info_->GetOptionCount() || info_->GetOptionState(option) == kDisplayHidden) return -1;
  const auto found = std::find(validTrays_.begin(), validTrays_.end(), info_->GetOptionKeyword(option));
  if (found == validTrays_.end()) return -1;
  const int p = int(found - validTrays_.begin()) + 1;
  // Without a bypass entry no place is kept free for it.
  if (bypass < 0) return p;
  // With Auto, Tray1, Tray2, Bypass, Tray3 listed, the bypass has place 3. If the valid trays are
  // Tray1, Tray2, Tray3, they get the numbers 1, 2 and 4.
  return p < bypass ? p : p + 1;
}

// Turns the number from GetTrayNumber into the one used in the tray feature names. The caller must
// have ruled out -1 first, because the cast would make it a huge unsigned number.
DWORD CComboBox_InputBinAndPaperInfo::SettingTray(int tray) { return AdjustTrayNumber(data_, DWORD(tray)); }

std::u16string CComboBox_InputBinAndPaperInfo::OhpTypeName() {
  std::u16string name;
  if (!data_->GetFeatureDisplayName("OHPPaperTypeDisplayName", &name)) name.clear();
  return name;
}

// Without a size the whole text is empty, so a feed direction never stands alone in the size
// column.
std::u16string CComboBox_InputBinAndPaperInfo::GetTraySizeText(DWORD tray) {
  std::u16string size, direction;
  if (!GetTrayPaperSizeText(TrayFeatureName("PaperSize_Tray", tray), &size, data_, sharedSizes_) || size.empty())
    return {};
  GetTrayFeedDirectionText(TrayFeatureName("PaperDirection_Tray", tray), &direction, data_);
  return size + u" " + direction;
}

// "OHP" is caught before the general lookup because its name comes from a feature of its own,
// through OhpTypeName.
std::u16string CComboBox_InputBinAndPaperInfo::GetTrayTypeText(DWORD tray) {
  const std::string feature = TrayFeatureName("PaperType_Tray", tray);
  std::string type;
  if (data_->GetOption(feature, &type) == S_OK && type == "OHP") return OhpTypeName();
  std::u16string text;
  GetTrayPaperTypeText(feature, &text, data_);
  return text;
}

std::u16string CComboBox_InputBinAndPaperInfo::GetTrayColorText(DWORD tray) {
  std::u16string text;
  GetTrayPaperColorText(TrayFeatureName("PaperColor_Tray", tray), &text, data_);
  return text;
}

// Only the lookup's result counts here; the text is fetched and dropped. BuildTrayInfo asks this
// first and leaves the colour empty when the answer is no.
bool CComboBox_InputBinAndPaperInfo::HasTrayColor(DWORD tray) {
  std::u16string text;
  return GetTrayPaperColorText(TrayFeatureName("PaperColor_Tray", tray), &text, data_);
}

// An unreadable type and "None" both give an empty text, which leaves the type column of the
// automatic row blank.
std::u16string CComboBox_InputBinAndPaperInfo::GetAutoPaperTypeText() {
  std::string type;
  if (data_->GetOption("PaperType", &type) != S_OK || type == "None") return {};
  if (type == "OHP") return OhpTypeName();
  std::u16string text;
  GetTrayPaperTypeText("PaperType", &text, data_);
  return text;
}

std::u16string CComboBox_InputBinAndPaperInfo::GetAutoPaperColorText() {
  std::string color;
  std::u16string text;
  if (data_->GetOption("PaperColor", &color) != S_OK || !data_->GetOptionDisplayName("PaperColor", color, &text))
    text.clear();
  return text;
}

// The type is read from "BypassPaperType", except for one named control under "PS", where the
// current bin decides between "PaperType" and "OHPPaperType". The text is empty if an option can't
// be read or the display name is missing or "unknown".
std::u16string CComboBox_InputBinAndPaperInfo::GetBypassPaperTypeText() {
  std::string pdl;
  if (data_->GetOption("PDLKind", &pdl) != S_OK) return {};
  std::string source = "BypassPaperType";
  if (name_ == "CMB_D009_OHPPaperTray" && pdl == "PS") {
    std::string bin;
    if (data_->GetOption("InputBin", &bin) != S_OK) return {};
    source = bin == "Bypass" ? "PaperType" : "OHPPaperType";
  }
  std::string option;
  std::u16string text;
  if (data_->GetOption(source, &option) != S_OK) return {};
  if (option == "OHP")
    text = OhpTypeName();
  else if (!data_->GetOptionDisplayName(source, option, &text) || text == u"unknown")
    return {};
  StripBracketedText(&text, kTextTypeBrackets, data_);
  return text;
}

// Collects the texts of each listed option into trayInfo_, records in infoChanged_ whether any
// differ from the last round, and takes each column's width from its widest text. Drawing, the
// list strings and the tooltip all rely on these results, so this has to run before them.
void CComboBox_InputBinAndPaperInfo::BuildTrayInfo() {
  infoChanged_ = false;
  int names = 0, sizes = 0, types = 0, colors = 0;
  if (!info_) return;
  unsigned listed = 0;
  for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
    if (info_->GetOptionState(i) == kDisplayHidden) continue;
    // Counted before any later skip, so that it stays in step with the rows. With Auto, a hidden
    // Tray1 and Tray2, Tray2 has option index 2 but position 1, and GetTrayNumber expects the
    // position.
    const unsigned position = listed++;
    const std::string keyword = info_->GetOptionKeyword(i);
    const int nameWidth = MeasureTextWidth(info_->GetOptionDisplayName(i));
    std::u16string size, type, color;
    if (keyword == "Auto") {
      if (autoInformation_) {
        type = GetAutoPaperTypeText();
        color = GetAutoPaperColorText();
      }
    } else if (keyword == "Bypass") {
      type = GetBypassPaperTypeText();
    } else if (keyword != "Interposer") {
      const int tray = GetTrayNumber(position);
      if (tray < 0) {
        // A tray that has lost its number also loses its texts; the flag makes ApplyChangeFlags
        // fill the list again without them.
        if (trayInfo_.erase(keyword)) infoChanged_ = true;
        continue;
      }
      const DWORD n = SettingTray(tray);
      size = GetTraySizeText(n);
      type = GetTrayTypeText(n);
      if (HasTrayColor(n)) color = GetTrayColorText(n);
    }
    names = std::max(names, nameWidth);
    sizes = std::max(sizes, MeasureTextWidth(size));
    types = std::max(types, MeasureTextWidth(type));
    colors = std::max(colors, MeasureTextWidth(color));
    std::unique_ptr<CTrayInfo>& held = trayInfo_[keyword];
    if (!held) held = std::make_unique<CTrayInfo>();
    // Compared before the new texts are stored, as the old ones would otherwise be gone. A new
    // entry starts empty, so it counts as a change only if it has some text.
    if (held->size != size || held->type != type || held->color != color) infoChanged_ = true;
    held->size = size;
    held->type = type;
    held->color = color;
  }
  const int gap = DialogUnitsX(8);
  nameColumn_ = names + gap;
  sizeColumn_ = sizes + gap;
  typeColumn_ = types + gap;
  colorColumn_ = colors + gap;
  HDC dc = window_ ? GetDC(window_) : nullptr;
  // This must add up to the same sum as the last column edge in ColumnsOf, where it serves as x4.
  // With a 16 pixel icon, columns of 60, 50, 40 and 30 and 96 dpi it is 16 + 180 + 14 + 4 = 214.
  totalWidth_ = GetSystemMetrics(SM_CXSMICON) + sizeColumn_ + nameColumn_ + typeColumn_ + colorColumn_ +
                Scaled14(dc) + 4;
  if (dc) ReleaseDC(window_, dc);
}

// Builds the tray texts first, since both the decision to refill the list and the dropped width
// depend on them. The list is also refilled when only a tray's text has changed, though no flag
// says so.
void CComboBox_InputBinAndPaperInfo::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  if (!info_) return;
  BuildTrayInfo();
  if ((flags & (kChangeRebound | kChangeOptionStates)) || infoChanged_) {
    SendMessageW(window_, CB_RESETCONTENT, 0, 0);
    for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
      if (info_->GetOptionState(i) == kDisplayHidden) continue;
      const std::string keyword = info_->GetOptionKeyword(i);
      std::u16string text = DecorateTitleText(info_->GetOptionDisplayName(i));
      if (keyword != "Interposer")
        if (const CTrayInfo* tray = TrayInfoOf(keyword))
          for (const std::u16string* part : {&tray->size, &tray->type, &tray->color})
            if (!part->empty()) text += u" " + *part;
      SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
  }
  // The texts above used the shared names of the previous round.
  CollectSharedTrayPaperSizes(&sharedSizes_, data_);
  if (IsSettingOn("pfsst_UseComboBoxExtension")) {
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    if (window_ && GetComboBoxInfo(window_, &parts)) {
      // The space runs from the left of the text field to the right of the button. With 180 pixels
      // against a total of 214 the list drops down 214 wide; with 214 or more it keeps the
      // control's own width.
      const int inner = parts.rcButton.right - parts.rcItem.left;
      textTooWide_ = inner < totalWidth_;
      droppedWidth_ = textTooWide_ ? totalWidth_ : inner;
    }
  }
  // Emptying the list also drops its selection, so it is set on every call. The option index is
  // converted because the list holds no hidden options.
  SendMessageW(window_, CB_SETCURSEL, info_->CountListedOptions(info_->GetCurrentIndex()), 0);
  CCtrlBase::ApplyChangeFlags(flags, indexChanged);
  UpdateToolTip();
}

// Converts horizontal dialog units to pixels for this dialog's font; if the mapping fails the
// units are returned as they are.
int CComboBox_InputBinAndPaperInfo::DialogUnitsX(int units) {
  RECT r{0, 0, units, 0};
  if (!MapDialogRect(dialog_, &r)) return units;
  return r.right;
}

// With the extension on, the edges follow the measured widths; otherwise they are fixed dialog
// units. In the fixed layout a row without a colour gets x3 equal to x4, so its type text may run
// to the row's right edge.
CComboBox_InputBinAndPaperInfo::Columns CComboBox_InputBinAndPaperInfo::ColumnsOf(const DRAWITEMSTRUCT& item,
                                                                                   bool hasColor) {
  const int icon = GetSystemMetrics(SM_CXSMICON), s14 = Scaled14(item.hDC);
  Columns c{};
  if (IsSettingOn("pfsst_UseComboBoxExtension")) {
    c.icon = icon + nameColumn_ + 4;
    // With a 16 pixel icon, a name column of 60 and 96 dpi, the direction icon starts at 80 and
    // the size text at 94, which leaves 14 pixels for the icon.
    c.x1 = icon + nameColumn_ + s14 + 4;
    c.x2 = c.x1 + sizeColumn_;
    c.x3 = c.x2 + typeColumn_;
    c.x4 = totalWidth_;
  } else {
    c.icon = DialogUnitsX(71);
    c.x1 = c.icon + s14;
    c.x2 = DialogUnitsX(123);
    c.x4 = item.rcItem.right;
    c.x3 = hasColor ? DialogUnitsX(164) : c.x4;
  }
  return c;
}

// Returns null for a direction other than "SEF" or "LEF", or when no layout module holds the icon.
// Otherwise the caller owns the handle and has to destroy it.
HICON CComboBox_InputBinAndPaperInfo::LoadFeedDirectionIcon(const std::string& direction) {
  WORD id = 0;
  if (direction == "SEF")
    id = kShortEdgeIcon;
  else if (direction == "LEF")
    id = kLongEdgeIcon;
  else
    return nullptr;
  std::string feed;
  if (data_->GetOption("pfsst_FeedDirection", &feed) == S_OK && feed == "FB")
    id = id == kShortEdgeIcon ? kLongEdgeIcon : kShortEdgeIcon;
  std::u16string layouts;
  data_->GetDefaultResourceDlls("Layout", &layouts);
  HMODULE module = data_->FindModule(layouts, id, RT_GROUP_ICON, 0);
  if (!module) return nullptr;
  // Zero sizes without the default-size flag load the icon at the resource's own size, and without
  // the shared flag the handle is a private one.
  return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, 0));
}

// The state icon is drawn for every row, the direction icon only for rows with a tray number. The
// colour argument to ColumnsOf is of no effect here, as it changes x3 alone.
void CComboBox_InputBinAndPaperInfo::DrawItemIcons(DRAWITEMSTRUCT* item) {
  DrawStateIcon(item);
  const int tray = GetTrayNumber(item->itemID);
  if (tray < 0) return;
  std::string direction;
  if (data_->GetOption(TrayFeatureName("PaperDirection_Tray", SettingTray(tray)), &direction) != S_OK) return;
  HICON icon = LoadFeedDirectionIcon(direction);
  if (!icon) return;
  // At its own size: the default icon size would cover the rows around.
  DrawIconEx(item->hDC, ColumnsOf(*item, true).icon, item->rcItem.top, icon, 0, 0, 0, nullptr, DI_NORMAL);
  DestroyIcon(icon);
}

// The edges replace the left and right of a copied rectangle, so the item stays unchanged for the
// next column. The transparent mode keeps the row's background visible behind the text, and a text
// too long for its column ends in an ellipsis.
void CComboBox_InputBinAndPaperInfo::DrawColumnText(DRAWITEMSTRUCT* item, const std::u16string& text, int from,
                                                    int to) {
  SetBkMode(item->hDC, TRANSPARENT);
  RECT r = item->rcItem;
  r.left = from;
  r.right = to;
  DrawTextW(item->hDC, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS);
}

void CComboBox_InputBinAndPaperInfo::DrawItemText(DRAWITEMSTRUCT* item) {
  // Copied before the base draws the name, because SetTextLeft moves the left edge of the
  // rectangle it is given.
  const DRAWITEMSTRUCT whole = *item;
  CComboBox::DrawItemText(item);
  if (!info_) return;
  const std::string keyword = info_->GetOptionKeyword(info_->ListIndexToOptionIndex(whole.itemID));
  const CTrayInfo* tray = TrayInfoOf(keyword);
  if (!tray) return;
  DRAWITEMSTRUCT row = whole;
  const Columns c = ColumnsOf(whole, !tray->color.empty());
  if (keyword == "Auto") {
    if (!autoInformation_) return;
    DrawColumnText(&row, tray->type, c.x2, c.x3);
    DrawColumnText(&row, tray->color, c.x3, c.x4);
  } else if (keyword == "Bypass") {
    // The bypass has no size or colour text, so its type may use the colour column as well.
    DrawColumnText(&row, tray->type, c.x2, c.x4);
  } else if (GetTrayNumber(whole.itemID) >= 0) {
    DrawColumnText(&row, tray->size, c.x1, c.x2);
    DrawColumnText(&row, tray->type, c.x2, c.x3);
    DrawColumnText(&row, tray->color, c.x3, c.x4);
  }
}

void CComboBox_InputBinAndPaperInfo::AppendPaddedText(std::u16string* out, const std::u16string& text,
                                                      int columnWidth) {
  const int blank = MeasureTextWidth(u" ");
  *out += text;
  // Without a measurable blank there is nothing to pad with.
  if (blank <= 0) return;
  // Half a blank is added so that the count rounds to the nearest whole blank. For a column of 60,
  // a text of 37 and a blank of 4, (23 + 2) / 4 gives 6 blanks. A text wider than its column gives
  // zero or less, and nothing is appended.
  const int count = int((columnWidth - MeasureTextWidth(text) + blank * 0.5) / blank);
  if (count > 0) out->append(size_t(count), u' ');
}

// Pads each part to the widths of the last BuildTrayInfo, so the line's parts stand roughly under
// the list's columns. An option without tray texts gives just its padded name.
void CComboBox_InputBinAndPaperInfo::GetCurrentOptionText(std::u16string* out) {
  out->clear();
  if (!info_ || info_->GetOptionCount() == 0) return;
  const unsigned current = info_->GetCurrentIndex();
  AppendPaddedText(out, info_->GetOptionDisplayName(current), nameColumn_);
  const CTrayInfo* tray = TrayInfoOf(info_->GetOptionKeyword(current));
  if (!tray) return;
  AppendPaddedText(out, tray->size, sizeColumn_);
  AppendPaddedText(out, tray->type, typeColumn_);
  AppendPaddedText(out, tray->color, colorColumn_);
}

}  // namespace Qvpf
