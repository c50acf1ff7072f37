#pragma once
// The separator sheets' page numbers in the covers-and-separators dialog:
// one text box over twenty number settings ("SeparatorLocation01" to
// "20", ascending, 0 for an unused slot). The typed text stays in the
// view while the dialog is open and reaches the settings only when it
// passes the check, on leaving the box or at OK.
#include <array>
#include <string>

#include "dsp_info.h"
#include "edit_box_text.h"

namespace Qvpf {

class CEditBox_SeparatorLocations;

// "SeparatorLocationNN", NN from 1 to 20.
std::string SeparatorLocationName(int slot);

// The stored numbers joined by ","; unreadable and 0 items left out.
std::u16string FormatSeparatorLocations(IDataMgr* data);

// Message 68 for codes 1 to 3, 70 for code 4, nothing for others.
void ShowSeparatorLocationsError(IDataMgr* data, HWND owner, int code);

class CDspInfo_SeparatorLocations : public CDspInfo_Text {
 public:
  CDspInfo_SeparatorLocations(IDataMgr* data, CEditBox_SeparatorLocations* owner);

  // Keeps a text being edited; takes the stored text into an empty view
  // (true). While nothing is stored the view is emptied first.
  bool UpdateCurrentIndex() override;
  // A valid text goes into the twenty settings sorted, the rest 0s; an
  // invalid one writes nothing (false).
  bool Commit() override;
  CEditBox_SeparatorLocations* GetOwner() const { return owner_; }

 private:
  std::array<std::string, 20> items_;
  CEditBox_SeparatorLocations* owner_;
};

class CEditBox_SeparatorLocations : public CEditBoxSBCS {
 public:
  CEditBox_SeparatorLocations(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                              std::string /*page*/)
      : CEditBoxSBCS(context, data, dialog, std::move(name)) {}

  bool Initialize(CToolTip* tooltip) override;
  bool Validate() override;
  LRESULT CommitValue(CMsgInfo* record) override;

 private:
  // Code 0: the view stores the text. Else the stored text comes back into
  // the box and the view, the warning of the code shows and the box takes
  // the focus again.
  bool CheckAndStore(const std::u16string& text);
};

}  // namespace Qvpf
