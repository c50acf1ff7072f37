#pragma once
// A feature's options as a group of radio buttons, button j standing for
// option j (text, check mark, state, tooltip and choice); the group's child
// layout items name the buttons.
#include <string>
#include <vector>

#include "ctrl_base.h"

namespace Qvpf {

struct RadioButtonItem {
  HWND window = nullptr;
  int id = 0;
  std::string helpTopic;
};

class CRadioButtons : public CCtrlBase {
 public:
  CRadioButtons(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, UINT titleStringId)
      : CCtrlBase(context, data, dialog, std::move(name), titleStringId) {}

  bool Initialize(CToolTip* tooltip) override;
  void RefreshDisplayState() override;
  bool IsMyId(int id) override;
  bool IsMyWindow(HWND window) override;
  LRESULT OnActivate(CMsgInfo* record) override { return Refresh(record); }
  LRESULT OnCommand(CMsgInfo* record) override;
  LRESULT OnGetToolTipText(CMsgInfo* record) override;
  void UpdateTitle() override;
  void UpdateValue() override;
  void GetHelpTopic(std::string* out, CMsgInfo* record) override;

  const std::vector<RadioButtonItem>& Buttons() const { return buttons_; }

 protected:
  // The buttons from the child layout items; without their help topics.
  void ReadButtons(bool withTopics);
  // Hides and disables the buttons, or the group when a button is missing.
  void HideAll();
  const RadioButtonItem* ButtonOf(HWND window) const;

  std::vector<RadioButtonItem> buttons_;
  std::u16string tipText_;
};

class CRadioButtons_withGroupBox : public CRadioButtons {
 public:
  using CRadioButtons::CRadioButtons;
};

// A units group: the page opens with the default unit.
class CRadioButtons_Units : public CRadioButtons {
 public:
  using CRadioButtons::CRadioButtons;
  bool Initialize(CToolTip* tooltip) override;
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;
};

}  // namespace Qvpf
