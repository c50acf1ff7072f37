#pragma once
// The special-pages list of the special-pages tab and dialog: a report
// view of three columns over list model 0, which holds every element; the
// view only mirrors the model's rows and selection.
#include <string>

#include "list_view.h"
#include "sp_element.h"
#include "velwin/commctrl.h"

namespace Qvpf {

class CSP_ListViewDisplayInfo;

class CListView_SP_Summary : public CListView {
 public:
  CListView_SP_Summary(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page);
  ~CListView_SP_Summary() override;

  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnGetToolTipText(CMsgInfo* record) override;
  LRESULT OnClick(CMsgInfo* record) override;
  LRESULT OnDblClk(CMsgInfo* record) override;
  LRESULT OnListKeyDown(CMsgInfo* record) override;

  virtual LRESULT OnSubclassMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void SubclassWindow();
  virtual LRESULT CallOriginalWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // The tooltip of the row under a list point (relative to the list
  // window's top-left corner): 1 and no text off the rows.
  LRESULT ToolTipAt(POINT point, NMTTDISPINFOW* info);

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  CSP_ListViewDisplayInfo* Model();
  void SetupColumns();
  void Fill();
  void UpdateRows();
  void UpdateTabRows();
  void SetRow(int index, const CSPElement& element, bool insert);
  void PostRefresh(CMsgInfo* record);

  WNDPROC previous_ = nullptr;
  std::u16string tipText_;
  bool keyboardSelection_ = false;
  DisplayState previousState_ = 0;
};

}  // namespace Qvpf
