#pragma once
// The list of saved forms in the custom paper form dialog: a report of the
// shared forms (marked with an icon) and the user's own, with name and
// size; a selection shows that form, no selection a new one.
#include <vector>

#include "description/forms/form_entry.h"
#include "list_view.h"
#include "velwin/imagelist.h"

namespace Qvpf {

class CForm;

class CListView_FormList : public CListView {
 public:
  CListView_FormList(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                     const std::string& page);
  ~CListView_FormList() override;

  bool Initialize(CToolTip* tooltip) override;
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnItemChanged(CMsgInfo* record) override;

  const std::vector<FormEntry>& Forms() const { return forms_; }

 private:
  void SizeColumns();
  void Rebuild();
  void ApplyTabStop();
  int SelectedIndex();

  std::vector<FormEntry> forms_;
  HIMAGELIST images_ = nullptr;
  CForm* formsDb_;
};

// What the size column shows of a form's size text: what stands between its
// last "(" and its last character; the whole text without a "(".
std::u16string FormSizeColumnText(const std::u16string& label);

}  // namespace Qvpf
