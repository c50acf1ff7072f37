#pragma once
// The colour-profile page: the monitor and input-image profile files the
// user picks, shown in their combo boxes, browsed for with a check of the
// file, and checked again whenever the page becomes active.
#include <string>

#include "button.h"
#include "combo_box.h"
#include "constraint/lock/cst_handler_override.h"
#include "dsp_tab.h"
#include "radio_buttons.h"
#include "unit_controls.h"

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

// A profile choice's trigger: the change after which the pair's stored file
// is checked.
struct ProfileTrigger {
  const char* feature;
  const char* option;
};

// In front of the constraint handler of a profile control: a change that
// triggers a pair's check goes the way of a silent change, and when the
// pair's file fails, the path is emptied, the user warned and the choice
// returned to its default within the same change.
class CCstHandler_ProFile : public CCstHandler_Override {
 public:
  CCstHandler_ProFile(ICstHandler* inner, IDataMgr* data, HWND dialog, ProfileTrigger monitor,
                      ProfileTrigger inputImage, bool readSelection)
      : CCstHandler_Override(inner), data_(data), dialog_(dialog), triggers_{monitor, inputImage},
        readSelection_(readSelection) {}
  bool Explain(int r1, int r2, const std::string& feature, const std::string& option, CWhyCstInfo* why,
               bool reset) override;
  bool ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                    CFinalSolutionsInfo* final) override;

 private:
  // 0 when the check passes or does not apply, else its negative code.
  int CheckPair(size_t pair, const std::string& feature, const std::string& option);

  IDataMgr* data_;  // not owned
  HWND dialog_;
  ProfileTrigger triggers_[2];
  bool readSelection_;
};

class CCstHandler_ProFile_RadioButtons : public CCstHandler_ProFile {
 public:
  CCstHandler_ProFile_RadioButtons(ICstHandler* inner, IDataMgr* data, HWND dialog)
      : CCstHandler_ProFile(inner, data, dialog, {"ProFileSettings", "ICCFile"}, {"ProFileSettings", "ICCFile"},
                            true) {}
};

class CCstHandler_ProFile_ComboBox : public CCstHandler_ProFile {
 public:
  CCstHandler_ProFile_ComboBox(ICstHandler* inner, IDataMgr* data, HWND dialog)
      : CCstHandler_ProFile(inner, data, dialog, {"ProfileMonitor", "FileName"}, {"ProfileInputImage", "FileName"},
                            false) {}
};

class CRadioButtons_ProFileSettings : public TUnitsControl<CRadioButtons, CCstHandler_ProFile_RadioButtons> {
 public:
  CRadioButtons_ProFileSettings(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name), 3) {}
};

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
class CComboBox_ProFile : public TUnitsControl<CComboBox, CCstHandler_ProFile_ComboBox> {
 public:
  CComboBox_ProFile(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name)) {}
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;
  void GetCurrentOptionText(std::u16string* out) override;
  void DrawItemText(DRAWITEMSTRUCT* item) override;

 private:
  std::u16string FileTitle();
  bool FileNameIsCurrent();
};

}  // namespace Qvpf
