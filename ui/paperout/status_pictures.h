#pragma once
// The pictures beside the printer buttons: the maker's logo, whose click
// opens the maker's web site, and the link picture, shown while the
// printer's status program reports a live link with the printer.
#include <optional>
#include <string>

#include "bitmap_ctrl.h"

namespace Qvpf {

class CActionBitmap_Corporation : public CActionBitmap {
 public:
  CActionBitmap_Corporation(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                            const std::string& page);
  // The picture, with the control sized to it where it stands.
  LRESULT OnActivate(CMsgInfo* record) override;
  bool OnClickAction(CMsgInfo* record) override;
  DisplayState AdjustStateForPermission(DisplayState state) override { return state; }
  bool UsesToolTip() override { return false; }
};

class CActionBitmap_BidiLink : public CActionBitmap {
 public:
  static constexpr UINT_PTR kPollTimer = 1;
  static constexpr UINT kPollPeriod = 5000;

  CActionBitmap_BidiLink(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                         const std::string& page);
  ~CActionBitmap_BidiLink() override;

  // Polls the status program's link while "BiDirectionalCommunication" was
  // "On" when the page opened.
  bool Initialize(CToolTip* tooltip) override;
  LRESULT OnMessage(CMsgInfo* record) override;
  // Shown and enabled only while the link is up.
  LRESULT Refresh(CMsgInfo* record) override;
  void RefreshDisplayState() override;
  // Starts the status program with its update switch.
  bool OnClickAction(CMsgInfo* record) override;

  int LinkState() const { return linkState_; }

 private:
  struct PollRecord {
    HANDLE printer;
    std::u16string section;
  };
  void ShowLinkState();

  std::optional<PollRecord> poll_;
  int linkState_ = 0;
};

}  // namespace Qvpf
