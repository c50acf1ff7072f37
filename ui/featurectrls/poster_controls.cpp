#include "poster_controls.h"

namespace Qvpf {

void InstallPosterHandler(CCtrlBase* control, std::unique_ptr<CCstHandler_Poster>* slot) {
  IDataMgr* data = control->GetDataMgr();
  auto handler = std::make_unique<CCstHandler_Poster>(data->GetCstHandler(), data, control->GetWindow());
  std::string feature;
  if (!data->GetFeature(control->GetName(), &feature)) feature.clear();
  // The old display info points at the old handler: it goes first.
  control->SetDspInfo(CreateDspInfo(data, feature, handler.get()));
  *slot = std::move(handler);
}

CIconicComboBox_PosterMode::CIconicComboBox_PosterMode(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                       std::string name, const std::string&)
    : CIconicComboBox(context, data, dialog, std::move(name)) {}

// The display info holds the handler: it dies before it.
CIconicComboBox_PosterMode::~CIconicComboBox_PosterMode() { info_.reset(); }

bool CIconicComboBox_PosterMode::Initialize(CToolTip* tooltip) {
  if (HasDspInfo()) return true;
  if (!CIconicComboBox::Initialize(tooltip)) return false;
  InstallPosterHandler(this, &handler_);
  return true;
}

CRadioButtons_PageLayoutDQZ::CRadioButtons_PageLayoutDQZ(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                         std::string name, const std::string&)
    : CRadioButtons(context, data, dialog, std::move(name), 3) {}

CRadioButtons_PageLayoutDQZ::~CRadioButtons_PageLayoutDQZ() { info_.reset(); }

bool CRadioButtons_PageLayoutDQZ::Initialize(CToolTip* tooltip) {
  if (HasDspInfo()) return true;
  if (!CRadioButtons::Initialize(tooltip)) return false;
  InstallPosterHandler(this, &handler_);
  return true;
}

}  // namespace Qvpf
