#pragma once
// The watermark menu: one entry per watermark of the list (no watermark
// first, then the model's and the user's own), and New, Edit and Delete.
// The entries read and change the process-wide watermark list; New and
// Edit open the edit dialog through their "*Action:".
#include <string>

#include "menu_entry.h"
#include "watermark/watermark_list.h"

namespace Qvpf {

// The watermarks as the options of "Watermark": keywords empty, texts the
// names in the list's order, entry 0 the default option's display text
// (no watermark). The current entry is the one named by "wmName".
class CDspInfo_WaterMarkList : public CDspInfo_Select {
 public:
  CDspInfo_WaterMarkList(IDataMgr* data, ICstHandler* handler);

  bool SetFeature(const std::string& feature) override;
  bool UpdateOptionStates() override { return false; }
  bool UpdateCurrentIndex() override;
  bool SelectByListIndex(CCstMessageCreator* creator, unsigned listIndex) override;

  // Rebuilds the entries when the list's names differ from them.
  virtual bool IsListChanged();
  virtual void BuildEntries();

 private:
  CWaterMarkList* list_;  // process-wide, not owned
  std::string value_ = "wmName";
};

class CMenuItems_Watermark : public CMenuItems {
 public:
  CMenuItems_Watermark(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, WORD firstId);
};

// An entry that keeps the process-wide watermark list.
class CMenuAction_WithWatermarks : public CMenuAction {
 public:
  CMenuAction_WithWatermarks(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, WORD firstId)
      : CMenuAction(context, data, dialog, std::move(name), firstId), list_(CWaterMarkList::GetInstance(data)) {}

 protected:
  CWaterMarkList* list_;  // process-wide, not owned
};

// Whether the list has room for one more watermark: then "IsNewWatermark"
// is set for the edit dialog; else message 29 names the user limit.
bool PrepareNewWatermark(IDataMgr* data, CWaterMarkList* list, HWND owner);

// New opens the edit dialog for a new watermark while the list has room.
class CMenuAction_NewWM : public CMenuAction_WithWatermarks {
 public:
  using CMenuAction_WithWatermarks::CMenuAction_WithWatermarks;
  bool OnMenuCommand(WORD id) override;
  UINT ApplyDisplayState() override;
};

class CMenuAction_EditWM : public CMenuAction {
 public:
  using CMenuAction::CMenuAction;
  bool OnMenuCommand(WORD id) override;
};

// Delete asks first; greyed while a predefined watermark is selected.
class CMenuAction_DelWM : public CMenuAction_WithWatermarks {
 public:
  using CMenuAction_WithWatermarks::CMenuAction_WithWatermarks;
  bool OnMenuCommand(WORD id) override;
  UINT ApplyDisplayState() override;
};

}  // namespace Qvpf
