#include "favorite_file_buttons.h"

#include <memory>

#include "constraint/message/numbered.h"
#include "constraint/message/numbered_more.h"
#include "file_dialogs.h"
#include "description/text/string_convert.h"
#include "favorite_import_check.h"
#include "favorite_ini_file.h"
#include "model/datamgr/data_mgr.h"
#include "model/devicemodel/device_model_plugin.h"
#include "model/services/default_file_folder.h"
#include "velwin/dialog.h"

namespace Qvpf {
namespace {

// The folder below the common documents that the favourites' files go to.
constexpr UINT kFavoriteFolderString = 26106;
// A file written for another printer or customization.
constexpr UINT kOtherModelTitle = 64950, kOtherModelText = 64951;
// A file in which no favourite can be read.
constexpr UINT kUnreadableTitle = 64952, kUnreadableText = 64953;
// Values of a file that this printer cannot take.
constexpr UINT kLeftOutTitle = 64954, kLeftOutText = 64955;

std::u16string DisplayName(IDataMgr* data, const char* feature) {
  std::u16string text;
  if (!data->GetFeatureDisplayName(feature, &text)) text.clear();
  return text;
}

template <class Dialog>
void PrepareFileDialog(IDataMgr* data, Dialog* dialog, const char* titleFeature) {
  const std::u16string pattern = DisplayName(data, "FavoriteFileFilter");
  std::u16string description = DisplayName(data, "FavoriteFileType");
  if (const size_t at = description.find(u"%s"); at != std::u16string::npos) description.replace(at, 2, pattern);
  dialog->AddFilter(description, pattern);
  if (IDeviceModelMgr* manager = data->GetDeviceModelMgr())
    dialog->SetFolder(GetDefaultFileFolder(FeatureResourceRef(manager->GetDescription(), kFavoriteFolderString)));
  dialog->SetTitle(DisplayName(data, titleFeature));
}

std::u16string NameText(IDataMgr* data) {
  std::u16string name;
  if (data->GetOptionW("FavoriteNameEdit", &name) != S_OK) name.clear();
  return name;
}

void ShowFileMessage(IDataMgr* data, const std::u16string& strings, HWND owner, const std::u16string& text,
                     UINT title, UINT body) {
  CCstMessage_10(data, strings, owner, text, MB_ICONWARNING | MB_OK).ShowWith(title, body);
}

bool IsSelvor(IDataMgr* data) {
  std::string platform;
  return data->GetOption("pfsst_DevicePF", &platform) == S_OK && platform == "Selvor";
}

void FocusNameEdit(IDataMgr* data, HWND dialog) {
  UINT id = 0;
  std::u16string module;
  if (data->GetResource("EDT_D048_FavoriteNameEdit", "Resource", &module, &id) && id)
    SetFocus(GetDlgItem(dialog, int(id)));
}

}  // namespace

std::u16string FavoriteFileNameOf(const std::u16string& name) {
  static const std::u16string kRemoved = u"\\/:,;*?\"<>|";
  const size_t first = name.find_first_not_of(u" \t");
  if (first == std::u16string::npos) return {};
  const size_t last = name.find_last_not_of(u" \t");
  std::u16string out;
  for (char16_t c : name.substr(first, last - first + 1))
    if (kRemoved.find(c) == std::u16string::npos) out += c;
  return out;
}

LRESULT CButton_OpenFavoriteFileSave::OnCommand(CMsgInfo* record) {
  if (!record || HIWORD(record->wParam) != BN_CLICKED || !cache_ || !cache_->Current()) return 0;
  CCommSaveFileDlg dialog(dialog_, data_);
  dialog.SetFlags(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
  PrepareFileDialog(data_, &dialog, "FavoriteFileSaveTitle");
  const std::u16string name = NameText(data_);
  dialog.SetFileName(FavoriteFileNameOf(name));
  dialog.SetDefaultExtension(u"kzv");
  std::u16string folder, file;
  if (dialog.Show(&folder, &file) && !file.empty()) {
    FavoriteEntry entry;
    if (cache_->GetEntryValues(&entry.features)) {
      entry.comment = cache_->Current()->comment;
      entry.storedName = entry.currentName = name;
      CFavoriteINIFileInfo(folder + file, data_).WriteFavoriteIniFile(entry);
    }
  }
  record->PostRefreshRequest();
  SetFocus(window_);
  return 1;
}

LRESULT CButton_FavoriteFileRead::OnCommand(CMsgInfo* record) {
  if (!record || HIWORD(record->wParam) != BN_CLICKED || !cache_) return 0;
  if (Import(record)) {
    record->PostRefreshRequest();
    SetFocus(window_);
  } else if (IsSelvor(data_)) {
    FocusNameEdit(data_, dialog_);
  }
  return 1;
}

bool CButton_FavoriteFileRead::Import(CMsgInfo* record) {
  CCommOpenFileDlg dialog(dialog_, data_);
  dialog.SetFlags(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
  dialog.SetCreateMissingFolder(true);
  PrepareFileDialog(data_, &dialog, "FavoriteFileReadTitle");
  const std::u16string strings = Strings();
  std::u16string path;
  for (;;) {
    std::u16string folder, file;
    if (!dialog.Show(&folder, &file)) return false;
    path = folder + file;
    if (CFavoriteINIFileInfo(path, data_).IsCompatible()) break;
    ShowFileMessage(data_, strings, dialog_, file, kOtherModelTitle, kOtherModelText);
  }
  CFavoriteINIFileInfo info(path, data_);
  auto entry = std::make_unique<FavoriteEntry>();
  // A file without a readable name is no favourite: adding it would make
  // an entry that can be neither stored nor renamed into one.
  if (!info.ReadFavoriteIniFile(entry.get()) || entry->currentName.empty()) {
    ShowFileMessage(data_, strings, dialog_, path, kUnreadableTitle, kUnreadableText);
    return false;
  }
  // Values this printer does not have or cannot take (a file is anyone's
  // to edit) are left out, and the user is told which.
  const std::vector<std::string> dropped = info.CheckImportedValues(entry.get());
  if (!dropped.empty()) {
    std::u16string names;
    for (const auto& feature : dropped) names += (names.empty() ? u"" : u", ") + Utf8ToWString(feature);
    ShowFileMessage(data_, strings, dialog_, names, kLeftOutTitle, kLeftOutText);
  }
  // The check runs for a taken name too: a favourite joins the list only as
  // this printer may take it.
  const FavoriteImportCheck check = CheckImportedFavorite(data_, entry.get());
  const std::u16string name = entry->currentName;
  if (!check.allowed) {
    CCstMessage_112(data_, strings, dialog_).Show();
  } else if (!check.changes.empty()) {
    MessagePairs pairs;
    for (const auto& change : check.changes) pairs.push_back({change.feature, change.option});
    CCstMessage_61(data_, strings, dialog_, "SelectFavoriteName", name).ShowFor(pairs);
  }
  const bool taken = cache_->Contains(name);
  cache_->AddEntry(std::move(entry));
  if (!taken) return true;
  // The copy is selected; the user gives it a name of its own.
  record->PostRefreshRequest();
  CCstMessage_57(data_, strings, dialog_, "SelectFavoriteName", name).Show();
  if (!IsSelvor(data_)) FocusNameEdit(data_, dialog_);
  return false;
}

}  // namespace Qvpf
