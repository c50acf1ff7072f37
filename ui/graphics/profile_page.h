#pragma once
// The colour-profile page: the monitor and input-image profile files the
// user picks, shown in their combo boxes, browsed for with a check of the
// file, and checked again whenever the page becomes active.
#include <string>

#include "button.h"
#include "combo_box.h"
#include "dsp_tab.h"

namespace Qvpf {

// A profile choice and the setting holding its file's path.
struct ProfilePair {
  const char* selection;  // "ProfileMonitor", "ProfileInputImage"
  const char* path;       // "MonitorICCSetting", "InputImageICCSetting"
  const char* fallback;   // the choice left when a stored file is dropped
};

inline constexpr ProfilePair kMonitorProfile{"ProfileMonitor", "MonitorICCSetting", "None"};
inline constexpr ProfilePair kInputImageProfile{"ProfileInputImage", "InputImageICCSetting", "Monitor"};

// The warning for a dropped file: titles and texts by the check's code,
// the file's name (the path after its last backslash, or the whole path
// when it has none) as the insert.
void ShowProfileFileError(IDataMgr* data, HWND owner, const std::u16string& path, int code);

// The name shown for a path: after its last backslash; empty without one.
std::u16string ProfileFileTitle(const std::u16string& path);

// Drops the pair's stored file when its choice is "FileName" and the file
// fails the check: the path emptied, the choice set to the fallback, one
// warning. True when a file was dropped.
bool DropBadProfile(IDataMgr* data, HWND owner, const ProfilePair& pair);

class CDlgProFileSettings : public CDspPropPage {
 public:
  using CDspPropPage::CDspPropPage;
  LRESULT OnSetActive(CMsgInfo* record) override;
};

// Browses for the profile file of its pair (by its layout name) until a
// good file is picked or the user cancels.
class CButton_BrowseProFile : public CButton {
 public:
  using CButton::CButton;
  LRESULT OnCommand(CMsgInfo* record) override;
  std::u16string BuildTitleText() override { return BuildBrowseButtonTitle(); }
  virtual void BrowseProfile();
};

// The profile choices with the picked file's name as the last entry,
// selected while the choice is "FileName".
class CComboBox_ProFile : public CComboBox {
 public:
  CComboBox_ProFile(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CComboBox(context, data, dialog, std::move(name)) {}
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;
  void GetCurrentOptionText(std::u16string* out) override;
  void DrawItemText(DRAWITEMSTRUCT* item) override;

 private:
  std::u16string FileTitle();
  bool FileNameIsCurrent();
};

}  // namespace Qvpf
