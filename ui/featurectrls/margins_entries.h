#pragma once
// The print-margins dialog's entry list and the paper-size list of the
// selected entry. The list names each entry by its paper; a paper size
// belongs to one entry only, and giving an entry another size starts its
// margins afresh.
#include <map>
#include <string>
#include <vector>

#include "combo_box.h"
#include "constraint/lock/cst_handler_override.h"
#include "list_box.h"

namespace Qvpf {

class CListBox_MarginsEntry : public CListBox {
 public:
  CListBox_MarginsEntry(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                        const std::string&)
      : CListBox(context, data, dialog, name) {}

  LRESULT Refresh(CMsgInfo* record) override;
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;
  void DrawItemText(DRAWITEMSTRUCT* item) override;

  // The rows the list shows now: one a listed option, in order.
  std::vector<std::u16string> EntryTexts();

 private:
  bool textsChanged_ = false;
  std::map<unsigned, std::u16string> shown_;
};

class CCstHandler_PrintMarginsPaperSize : public CCstHandler_Override {
 public:
  CCstHandler_PrintMarginsPaperSize(ICstHandler* inner, IDataMgr* data) : CCstHandler_Override(inner), data_(data) {}

  bool GetOptionsInfo(int r1, int r2, const std::string& feature, CCstOptionsInfo* info) override;
  bool Explain(int r1, int r2, const std::string& feature, const std::string& option, CWhyCstInfo* why,
               bool reset) override;
  bool ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                    CFinalSolutionsInfo* final) override;

 private:
  bool Differs(const std::string& feature, const std::string& option);

  IDataMgr* data_;  // not owned
};

class CComboBox_MarginsPaperSize : public CComboBox {
 public:
  CComboBox_MarginsPaperSize(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                             const std::string&);
  ~CComboBox_MarginsPaperSize() override;

  bool Initialize(CToolTip* tooltip) override;
  LRESULT CommitSelection(CMsgInfo* record) override;

 private:
  std::unique_ptr<CCstHandler_PrintMarginsPaperSize> handler_;
};

}  // namespace Qvpf
