#pragma once
// The controls whose choices decide a poster (paper sizes, poster mode,
// page layout): each puts the poster handler in front of the data
// manager's, so every choice ends with the poster check.
#include <memory>

#include "combo_box.h"
#include "poster_handler.h"
#include "radio_buttons.h"

namespace Qvpf {

// Binds the control's feature through a new poster handler, replacing the
// display info and the earlier handler the control kept in slot.
void InstallPosterHandler(CCtrlBase* control, std::unique_ptr<CCstHandler_Poster>* slot);

class CIconicComboBox_PosterMode : public CIconicComboBox {
 public:
  CIconicComboBox_PosterMode(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                             const std::string& page);
  ~CIconicComboBox_PosterMode() override;
  bool Initialize(CToolTip* tooltip) override;

 private:
  std::unique_ptr<CCstHandler_Poster> handler_;
};

class CRadioButtons_PageLayoutDQZ : public CRadioButtons {
 public:
  CRadioButtons_PageLayoutDQZ(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                              const std::string& page);
  ~CRadioButtons_PageLayoutDQZ() override;
  bool Initialize(CToolTip* tooltip) override;

 private:
  std::unique_ptr<CCstHandler_Poster> handler_;
};

}  // namespace Qvpf
