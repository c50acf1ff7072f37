#pragma once
// The "Advanced" tab of the document settings: the tree tab with the
// job-monitor option where that program can start, a header over the
// document options, the features no other tab shows below the detail
// node, the offset dialogs of offset stacking, the applications' input-bin
// rule, the push-button captions and its own buttons below the tree.
#include <memory>
#include <span>
#include <string>

#include "cst_handler_oskel.h"
#include "dsp_tree_tab.h"

namespace Qvpf {

class CDspAdvanced : public CDspTreeTab {
 public:
  CDspAdvanced(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission);
  ~CDspAdvanced() override;

  LONG OnSelChanged(CPSUICBPARAM* param) override;
  LONG OnExtPush(CPSUICBPARAM* param) override;
  LONG OnSetActive(CPSUICBPARAM* param) override;
  LONG OnItemFocus(CPSUICBPARAM* param) override;
  void BuildTree() override;
  OPTTYPE* CreateValueEditor(const std::string& feature) override;
  void InsertFeatureNode(const std::string& layout, bool insertAny) override;
  void OnFirstActivate(HWND page) override;

  const std::u16string& CopiesUnit() const { return copiesUnit_; }
  CCstHandler_Oskel* OskelHandler() const { return oskel_.get(); }

 private:
  // The offset dialog of the option, when it has one.
  static std::string OffsetDialog(const std::string& option);
  void ApplyInputBinRule(HWND dialog);

  std::u16string copiesUnit_;
  std::unique_ptr<CCstHandler_Oskel> oskel_;
  HWND tree_ = nullptr;
};

// The caption of a push-button item of the advanced trees: the display text
// of "ActSetup" for the items of the tree's list of set-up dialogs (the
// document tree's by default), else the item's.
std::u16string PushButtonCaption(IDataMgr* data, const std::string& feature, const std::u16string& itemText,
                                 std::span<const char* const> setupItems = {});

// The push-button rule both advanced trees share: the caption goes to the
// sheet's push button, and every other "Button" child of the sheet's page
// takes the caption subclass. False when the item is no push button.
bool ApplyPushButtonCaption(IDataMgr* data, CButtonSubClass* subclass, CPSUICBPARAM* param,
                            CTreeTabSubClass* own, std::span<const char* const> setupItems = {});

}  // namespace Qvpf
