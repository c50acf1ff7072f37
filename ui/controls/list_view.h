#pragma once
// The base of the report-style list views (form lists, summaries): how a
// list view takes part in the refresh cycle and answers the list-view
// notifications; the views that fill a list do the rest.
#include <string>

#include "ctrl_base.h"

namespace Qvpf {

class CListView : public CCtrlBase {
 public:
  CListView(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
      : CCtrlBase(context, data, dialog, std::move(name), 3) {}

  LRESULT OnActivate(CMsgInfo* record) override { return Refresh(record); }
  LRESULT OnClick(CMsgInfo*) override { return 1; }
  LRESULT OnDblClk(CMsgInfo*) override { return 1; }
  LRESULT OnItemChanged(CMsgInfo*) override { return 1; }
  // A new binding and a changed display state; option states are not a
  // list view's.
  unsigned GetChangeFlags() override;
};

// Item calls of the report lists: the state bits of `mask` set to `state`,
// and the text of a column.
void SetListItemState(HWND list, int index, UINT state, UINT mask);
void SetListItemText(HWND list, int index, int column, std::u16string text);

}  // namespace Qvpf
