/*
 * Keeps stored colour-profile paths usable by running one file check at three moments: when the
 * page becomes active, when an option change brings a stored file into use, and when the user
 * browses for a new one. CheckProfile judges the path; a negative code leads to an emptied path or
 * another round of the file dialog, with ShowProfileFileError naming the file. The combo box reads
 * the same settings to show the file's name as its last row.
 */
#include "profile_page.h"

#include <vector>

#include "colour_controls.h"
#include "constraint/message/numbered_more.h"
#include "file_dialogs.h"
#include "icc_profile_check.h"
#include "msg_info.h"
#include "velwin/controls.h"
#include "velwin/files.h"
#include "velwin/paint.h"

namespace Qvpf {
namespace {

std::u16string ReadPath(IDataMgr* data, const char* feature) {
  std::u16string path;
  if (FAILED(data->GetOptionW(feature, &path))) path.clear();
  return path;
}

// The check's code for the path of the setting; 1 when it passes.
int CheckProfile(IDataMgr* data, const char* feature, const std::u16string& path) {
  // A pass is 1 or 2, depending on the signature found in the header, so callers test for a code
  // above zero. The check keeps only a pointer to the path, which has to outlive it.
  CCommCheckICCProFile check(feature, path.c_str(), data->GetDeviceModelMgr());
  check.Check();
  return check.GetResult();
}

const ProfilePair& PairOfButton(const std::string& layoutName) {
  return layoutName == "BTN_C002_InputImage" ? kInputImageProfile : kMonitorProfile;
}

const ProfilePair& PairOfSelection(const std::string& feature) {
  return feature == kInputImageProfile.selection ? kInputImageProfile : kMonitorProfile;
}

std::u16string ColourFolder() {
  WCHAR system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  // On success the length excludes the terminator; a larger value is the size the buffer would
  // have needed, and its content is then not used.
  if (length == 0 || length >= MAX_PATH) return {};
  return std::u16string(system, length) + u"\\Spool\\Drivers\\Color";
}

}  // namespace

// "C:\p\a.icc" gives "a.icc", while a bare "a.icc" gives an empty title, for which the combo box
// lists no file row.
std::u16string ProfileFileTitle(const std::u16string& path) {
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string() : path.substr(slash + 1);
}

void ShowProfileFileError(IDataMgr* data, HWND owner, const std::u16string& path, int code) {
  // A path without a backslash is named whole, so that the user still
  // learns which file was dropped.
  const size_t slash = path.rfind(u'\\');
  const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  // These default texts serve the codes that come from the header itself: too short, bad
  // signature, wrong device or connection space.
  UINT title = 4093, text = 4094;
  if (code == kIccCannotOpen) {
    title = 4087;
    text = 4088;
  } else if (code == kIccBadPathLength) {
    title = 4091;
    text = 4092;
  }
  std::u16string strings;
  if (!data->GetDefaultResourceDlls("String", &strings)) return;
  CCstMessage_10(data, strings, owner, name, MB_ICONWARNING | MB_OK).ShowWith(title, text);
}

bool DropBadProfile(IDataMgr* data, HWND owner, const ProfilePair& pair) {
  const std::u16string path = ReadPath(data, pair.path);
  // A path left over while another choice is current is neither checked nor erased.
  if (path.empty() || !IsFeatureCurrentOption(data, pair.selection, "FileName")) return false;
  const int code = CheckProfile(data, pair.path, path);
  if (code > 0) return false;
  data->SetOption(pair.path, "");
  data->SetOption(pair.selection, pair.fallback);
  ShowProfileFileError(data, owner, path, code);
  return true;
}

int CCstHandler_ProFile::CheckPair(size_t index, const std::string& feature, const std::string& option) {
  const ProfileTrigger& trigger = triggers_[index];
  if (feature != trigger.feature || option != trigger.option) return 0;
  const ProfilePair& pair = index == 0 ? kMonitorProfile : kInputImageProfile;
  // The radio buttons' trigger says nothing about the pair's own choice, so the choice is read
  // here. For the combo boxes the trigger is the choice turning to "FileName", which is not stored
  // yet when Explain asks.
  if (readSelection_ && !IsFeatureCurrentOption(data_, pair.selection, "FileName")) return 0;
  const std::u16string path = ReadPath(data_, pair.path);
  if (path.empty()) return 0;
  const int code = CheckProfile(data_, pair.path, path);
  return code > 0 ? 0 : code;
}

bool CCstHandler_ProFile::Explain(int r1, int r2, const std::string& feature, const std::string& option,
                                  CWhyCstInfo* why, bool reset) {
  if (!CCstHandler_Override::Explain(r1, r2, feature, option, why, reset)) return false;
  // The change then runs through ChangeOption below, which drops the file;
  // a stronger answer of the rules (a refusal, a message) is kept.
  if (why && (CheckPair(0, feature, option) < 0 || CheckPair(1, feature, option) < 0) &&
      why->GetResultCode() < kCstSilentChange)
    why->SetResultCode(kCstSilentChange);
  return true;
}

bool CCstHandler_ProFile::ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                                       CFinalSolutionsInfo* final) {
  if (!CCstHandler_Override::ChangeOption(r1, r2, feature, option, final)) return false;
  // Both pairs are tried: the radio buttons use one trigger for both, so a single change can drop
  // two files and warn twice.
  for (size_t index = 0; index < 2; ++index) {
    const int code = CheckPair(index, feature, option);
    if (code >= 0) continue;
    const ProfilePair& pair = index == 0 ? kMonitorProfile : kInputImageProfile;
    // Copied before the setting is emptied, because the warning still has to name the file.
    const std::u16string path = ReadPath(data_, pair.path);
    data_->SetOption(pair.path, "");
    ShowProfileFileError(data_, dialog_, path, code);
    std::vector<std::string> fallback;
    // The default choice goes into the solutions of the running change, not straight into the
    // data. Without a solutions object or a default, only the path is emptied here.
    if (final && SUCCEEDED(data_->GetFeatureAttribute(pair.selection, "*DefaultOption:", &fallback)) &&
        !fallback.empty())
      final->SetSolution(pair.selection, fallback.front());
  }
  return true;
}

LRESULT CDlgProFileSettings::OnSetActive(CMsgInfo* record) {
  // Runs before the base class activates the page, so that it starts from the corrected settings.
  if (IsFeatureCurrentOption(data_, "ProFileSettings", "ICCFile")) {
    const HWND owner = GetWindow() ? GetParent(GetWindow()) : nullptr;
    for (const ProfilePair* pair : {&kMonitorProfile, &kInputImageProfile})
      DropBadProfile(data_, owner ? owner : GetWindow(), *pair);
  }
  return CDspPropPage::OnSetActive(record);
}

LRESULT CButton_BrowseProFile::OnCommand(CMsgInfo* record) {
  BrowseProfile();
  if (record) record->PostRefreshRequest();
  return 1;
}

void CButton_BrowseProFile::BrowseProfile() {
  const ProfilePair& pair = PairOfButton(GetName());
  CCommOpenFileDlg dialog(window_, data_);
  dialog.SetFlags(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
  for (const auto& [description, pattern] : {std::pair<UINT, UINT>{20375, 20377}, {20376, 20378}}) {
    const std::u16string filter = DescriptionText(data_, pattern);
    dialog.AddFilter(FilterDescription(data_, description, filter), filter);
  }
  dialog.SetFolder(ColourFolder());
  std::u16string title;
  if (!data_->GetFeatureDisplayName("ProFileBrowseTitle", &title)) title.clear();
  dialog.SetTitle(title);
  for (;;) {
    std::u16string folder, name;
    if (!dialog.Show(&folder, &name)) return;
    // An empty path fails the length check with kIccBadPathLength, so a result without a folder or
    // name brings the warning and then the dialog again. The parts are joined as they are; the
    // folder has to end in its backslash.
    const std::u16string path = folder.empty() || name.empty() ? std::u16string() : folder + name;
    const int code = CheckProfile(data_, pair.path, path);
    if (code > 0) {
      // The path is written before the choice turns to "FileName"; in the other order the choice
      // would for a moment refer to the earlier path or to none.
      data_->SetOptionW(pair.path, path);
      data_->SetOption(pair.selection, "FileName");
      return;
    }
    ShowProfileFileError(data_, window_, path, code);
  }
}

std::u16string CComboBox_ProFile::FileTitle() {
  return ProfileFileTitle(ReadPath(data_, PairOfSelection(GetFeatureName()).path));
}

bool CComboBox_ProFile::FileNameIsCurrent() { return IsFeatureCurrentOption(data_, GetFeatureName().c_str(), "FileName"); }

void CComboBox_ProFile::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  if (!info_) return;
  const std::u16string title = FileTitle();
  // Picking another file can leave the option index unchanged, so the selected row is compared
  // with the current title; a difference forces a refill.
  if (FileNameIsCurrent()) {
    const LRESULT selected = SendMessageW(window_, CB_GETCURSEL, 0, 0);
    if (selected >= 0) {
      std::vector<WCHAR> text(size_t(SendMessageW(window_, CB_GETLBTEXTLEN, WPARAM(selected), 0)) + 1);
      SendMessageW(window_, CB_GETLBTEXT, WPARAM(selected), reinterpret_cast<LPARAM>(text.data()));
      if (std::u16string(text.data()) != title) flags |= kChangeRebound;
    }
  }
  if (flags & (kChangeRebound | kChangeOptionStates) || indexChanged) {
    SendMessageW(window_, CB_RESETCONTENT, 0, 0);
    int widest = 0;
    // "FileName" is the last option: its row is the file's name, listed
    // only while there is a file.
    for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
      const std::u16string name = info_->GetOptionDisplayName(i);
      if (info_->GetOptionState(i) == kDisplayHidden || name.empty() || info_->GetOptionKeyword(i) == "FileName")
        continue;
      const std::u16string text = DecorateTitleText(name);
      SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      widest = std::max(widest, MeasureTextWidth(text));
    }
    if (!title.empty()) {
      // Added undecorated, because the comparison above is against the bare title.
      SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
      if (IsSettingOn("pfsst_UseComboBoxExtension")) widest = std::max(widest, MeasureTextWidth(title));
    }
    UpdateDroppedWidth(widest);
  }
  // CountListedOptions turns the option index into a list row, so the rows added above must match
  // the options it counts, in the same order.
  if (flags || indexChanged)
    SendMessageW(window_, CB_SETCURSEL, info_->CountListedOptions(info_->GetCurrentIndex()), 0);
  CCtrlBase::ApplyChangeFlags(flags, indexChanged);
  UpdateToolTip();
}

void CComboBox_ProFile::GetCurrentOptionText(std::u16string* out) {
  if (FileNameIsCurrent()) {
    *out = FileTitle();
    return;
  }
  CComboBox::GetCurrentOptionText(out);
}

void CComboBox_ProFile::DrawItemText(DRAWITEMSTRUCT* item) {
  if (!info_ || info_->GetOptionKeyword(info_->ListIndexToOptionIndex(item->itemID)) != "FileName") {
    CComboBox::DrawItemText(item);
    return;
  }
  SetBkMode(item->hDC, TRANSPARENT);
  const std::u16string text = FileTitle();
  SetTextLeft(item);
  DrawTextW(item->hDC, text.c_str(), int(text.size()), &item->rcItem, DT_SINGLELINE | DT_VCENTER);
}

}  // namespace Qvpf
