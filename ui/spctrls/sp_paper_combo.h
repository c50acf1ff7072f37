#pragma once
// The paper combo boxes of the special-pages dialogs and their views: the
// custom size shown in the "SpecifySize" entry, and, while several inserts
// or exceptions are edited at once, a first "no change" entry kept in the
// feature's companion item (the feature's name followed by "NoChange").
// A paper choice under "CoverOptions" "Both" is copied to the other cover.
#include <string>

#include "combo_box.h"
#include "dsp_info.h"

namespace Qvpf {

// An option list whose "SpecifySize" entry shows the special page's custom
// size (whole millimetres, width first) in its display name's two "%s".
class CDspInfo_SPPaper : public CDspInfo_Select {
 public:
  explicit CDspInfo_SPPaper(IDataMgr* data) : CDspInfo_Select(data, nullptr) {}
  std::u16string GetOptionDisplayName(unsigned index) override;

 protected:
  std::u16string customText_;
};

// The same list with the "NoChange" entry first.
class CDspInfo_NoChange : public CDspInfo_Select {
 public:
  explicit CDspInfo_NoChange(IDataMgr* data) : CDspInfo_Select(data, nullptr) {}
  bool SetFeature(const std::string& feature) override;
  bool UpdateCurrentIndex() override;
  bool Commit() override;
  bool SelectByListIndex(CCstMessageCreator* creator, unsigned listIndex) override;
  std::u16string GetOptionDisplayName(unsigned index) override;
  virtual std::string GetNoChangeFeature() { return companion_; }

 protected:
  std::string companion_;
  std::u16string customText_;
};

class CComboBox_NoChange : public CComboBox {
 public:
  CComboBox_NoChange(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string /*page*/)
      : CComboBox(context, data, dialog, std::move(name)) {}
  bool Initialize(CToolTip* tooltip) override;
  LRESULT CommitSelection(CMsgInfo* record) override;
  // A new custom size renames its entry: the list is built again.
  unsigned GetChangeFlags() override;
  // Several inserts or several exceptions are edited at once.
  virtual bool IsNoChangeMode();

 private:
  std::u16string customText_;
};

// The string of the "no change" entries and summaries.
inline constexpr UINT kSPNoChangeText = 54210;

// Several inserts or several exceptions are edited at once.
bool IsSPMultipleEdit(IDataMgr* data);

// A setting's current option; empty when it cannot be read.
std::string SPSettingOf(IDataMgr* data, const std::string& feature);

// The display name of a paper size option, "SpecifySize" filled with the
// custom size of its set (the "2nd" items for a feature of the second set).
std::u16string SPPaperOptionText(IDataMgr* data, const std::string& feature, const std::string& keyword,
                                 const std::u16string& displayName);

// Copies the paper of one cover to the other's settings, as they stand,
// without the constraint handler: size, type, colour, then (withInserter)
// the tray-8 inserter, then the advanced paper selection item.
void CopyCoverPaper(IDataMgr* data, bool toSecond, bool withInserter);

}  // namespace Qvpf
