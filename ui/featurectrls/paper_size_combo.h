#pragma once
// The paper-size combo boxes: a custom size chosen opens its dialog (which
// writes the size) instead of being written at once, and its entry shows the
// custom width and length. The DQZ combos of the basic tab check the poster
// after every choice.
#include <memory>
#include <string>

#include "combo_box.h"
#include "poster_handler.h"

namespace Qvpf {

class CDspInfo_PaperSize : public CDspInfo_Select {
 public:
  using CDspInfo_Select::CDspInfo_Select;
  // "SpecifySize" shows its pattern filled with the custom width and
  // length in millimetres.
  std::u16string GetOptionDisplayName(unsigned index) override;

 private:
  std::u16string customText_;
};

// The commit of both paper-size combos: 1 when a custom size opened its
// dialog, 0 when the ordinary commit is to run.
LRESULT CommitCustomPaperSize(CCtrlBase* control, CMsgInfo* record);

class CComboBox_PaperSize : public CComboBox {
 public:
  CComboBox_PaperSize(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string& page);
  bool Initialize(CToolTip* tooltip) override;
  LRESULT CommitSelection(CMsgInfo* record) override;
};

class CComboBox_PaperSizeDQZ : public CComboBox {
 public:
  CComboBox_PaperSizeDQZ(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                         const std::string& page);
  ~CComboBox_PaperSizeDQZ() override;
  bool Initialize(CToolTip* tooltip) override;
  LRESULT CommitSelection(CMsgInfo* record) override;

 private:
  std::unique_ptr<CCstHandler_Poster> handler_;
};

}  // namespace Qvpf
