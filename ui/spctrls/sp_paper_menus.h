#pragma once
// The paper menus of the special-pages add dialogs, opened from their
// paper summaries: the options of one paper setting (with a no-change
// item while several pages are edited), the papers the trays report
// written to the special page's own settings, one entry that keeps every
// paper setting unchanged and one for the tray-8 inserter.
#include <string>

#include "menu_entry.h"
#include "menu_paper_in_device.h"

namespace Qvpf {

class CMenu_SPSelectPaper : public CMenu {
 public:
  using CMenu::CMenu;
  ~CMenu_SPSelectPaper() override;
};

// The trays' papers for the first set (front cover, insert, exception) or,
// for "MI_SPPaperInDevice2nd", the second (back cover); a custom-size tray
// paper is compared with and written to that set's own custom size.
class CMenuItems_SPPaperInDevice : public CMenuItems_PaperInDevice {
 public:
  using CMenuItems_PaperInDevice::CMenuItems_PaperInDevice;
  ~CMenuItems_SPPaperInDevice() override;

  void InitFeatureNames() override;
  bool IsCurrentPaper(const TrayPaper& paper) override;
  bool ApplyPaper(const TrayPaper& paper) override;
  void GetCustomSizeFeatures(std::string* width, std::string* length) override;

 private:
  void PointAtSet(bool second);
  bool IsSecondSet() const { return name_ == "MI_SPPaperInDevice2nd"; }
};

// Every paper setting kept as each edited page has it; shown only while
// several pages are edited at once.
class CMenuAction_SPNoChange : public CMenuAction {
 public:
  using CMenuAction::CMenuAction;
  ~CMenuAction_SPNoChange() override;

  bool OnMenuCommand(WORD id) override;
  void BuildText() override;
  std::u16string GetItemText() override;
  UINT ApplyDisplayState() override;

  virtual bool IsAllNoChange();
  virtual void SetAllNoChange();
};

// The special page fed from the tray-8 inserter; picking it switches the
// inserter on through the constraint handler, never off.
class CMenuAction_SPTray8Inserter : public CMenuAction {
 public:
  using CMenuAction::CMenuAction;
  ~CMenuAction_SPTray8Inserter() override;

  bool OnMenuCommand(WORD id) override;
  std::u16string GetItemText() override;
  UINT ApplyDisplayState() override;
};

// The options of one paper setting of a special page, the custom size in
// the "SpecifySize" item; while several pages are edited, "No Change"
// first and a separator after it. A pick switches the tray-8 inserters off
// and, with both covers on one paper, copies the cover's paper to the other.
class CMenuItems_SPPaper : public CMenuItems {
 public:
  using CMenuItems::CMenuItems;
  ~CMenuItems_SPPaper() override;

  void Build() override;
  bool OnMenuCommand(WORD id) override;
  bool HasSeparatorAfter(unsigned option) override;
  unsigned IndexFromCommandId(WORD id) override;

  virtual void BindView();
  virtual bool IsNoChangeMode();
};

}  // namespace Qvpf
