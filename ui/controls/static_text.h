#pragma once
// Static texts that show a feature's name (with the title string), the
// description of its current option or the unit in use, and plain static
// controls that only follow the feature's display state.
#include <string>

#include "ctrl_base.h"

namespace Qvpf {

class CStaticText : public CCtrlBase {
 public:
  CStaticText(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page,
              UINT titleStringId)
      : CCtrlBase(context, data, dialog, std::move(name), titleStringId), page_(std::move(page)) {}

  LRESULT OnActivate(CMsgInfo* record) override { return Refresh(record); }
  LRESULT Refresh(CMsgInfo* record) override;
  // The text is its own title.
  int GetTitleItemId() override { return itemId_; }
  void UpdateTitleFont() override {}
  virtual HWND GetTextWindow() { return window_; }

  const std::string& PageLayoutName() const { return page_; }

 private:
  std::string page_;
};

class CStaticTextWithGroup : public CStaticText {
 public:
  using CStaticText::CStaticText;
  void UpdateTitleFont() override { CCtrlBase::UpdateTitleFont(); }
};

class CStaticTextTitle : public CStaticText {
 public:
  using CStaticText::CStaticText;
  void UpdateTitleFont() override { CCtrlBase::UpdateTitleFont(); }
};

// The "*Description:" of the feature's current option.
class CStaticTextDescription : public CStaticText {
 public:
  using CStaticText::CStaticText;
  unsigned GetChangeFlags() override;
  std::u16string BuildTitleText() override { return titleText_; }
};

// The name of the unit "Units" has.
class CStaticText_Units : public CStaticText {
 public:
  using CStaticText::CStaticText;
  LRESULT Refresh(CMsgInfo* record) override;
};

class CStaticControl : public CCtrlBase {
 public:
  CStaticControl(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, UINT titleStringId)
      : CCtrlBase(context, data, dialog, std::move(name), titleStringId) {}
  LRESULT OnActivate(CMsgInfo* record) override { return Refresh(record); }
  LRESULT Refresh(CMsgInfo* record) override;
  virtual HWND GetTextWindow() { return nullptr; }
};

}  // namespace Qvpf
