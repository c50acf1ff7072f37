#include "booklet_controls.h"

#include <stdexcept>

namespace Qvpf {
namespace {

constexpr const char* kBookletOptions[] = {"On", "OnFold", "OnFoldAndStaple"};

void Hide(CCstOptionsInfo* info, const char* option) { info->Add(option, kCstHide, ""); }

// The feature of a layout item; empty when the layout has no such item.
std::string LayoutFeature(IDataMgr* data, const std::string& item) {
  std::string feature;
  try {
    if (!data->GetFeature(item, &feature)) feature.clear();
  } catch (const std::invalid_argument&) {
    feature.clear();
  }
  return feature;
}

}  // namespace

int CCstHandler_Booklet::OptionCode(const std::string& feature, const std::string& option) {
  CCstOptionsInfo options;
  GetInner()->GetOptionsInfo(0, 0, feature, &options);
  for (const auto& entry : options.GetList())
    if (entry.option == option) return entry.code;
  return kCstNormal;
}

bool CCstHandler_Booklet::GetOptionsInfo(int r1, int r2, const std::string& feature, CCstOptionsInfo* info) {
  if (!GetInner()->GetOptionsInfo(r1, r2, feature, info)) return false;
  // A booklet needs the poster/booklet dialog (where the layout has its
  // button) and the booklet page layout; folding needs the finishing.
  const std::string button = LayoutFeature(data_, "BTN_T013_OpenPosterBooklet");
  const bool hideAll = (!button.empty() && IsRefused(GetInner()->GetFeatureAction(button))) ||
                       IsRefused(GetInner()->GetFeatureAction("PageLayout")) || IsRefused(OptionCode("PageLayout", "Booklet"));
  if (hideAll) {
    for (const char* option : kBookletOptions) Hide(info, option);
    return true;
  }
  if (IsRefused(GetInner()->GetFeatureAction("BookletFinishing"))) {
    Hide(info, "OnFold");
    Hide(info, "OnFoldAndStaple");
    return true;
  }
  if (IsRefused(OptionCode("BookletFinishing", "Fold"))) Hide(info, "OnFold");
  if (IsRefused(OptionCode("BookletFinishing", "FoldAndStaple"))) Hide(info, "OnFoldAndStaple");
  return true;
}

void InstallBookletHandler(CCtrlBase* control, std::unique_ptr<CCstHandler_Booklet>* slot) {
  IDataMgr* data = control->GetDataMgr();
  auto handler = std::make_unique<CCstHandler_Booklet>(data->GetCstHandler(), data);
  // The old display info points at the old handler: it goes first.
  control->SetDspInfo(CreateDspInfo(data, "Booklet", handler.get()));
  *slot = std::move(handler);
}

bool CComboBox_Booklet::Initialize(CToolTip* tooltip) {
  const bool kept = CIconicComboBox::Initialize(tooltip);
  InstallBookletHandler(this, &handler_);
  return kept;
}

bool CClickIconCtrl_Booklet::Initialize(CToolTip* tooltip) {
  const bool kept = CClickIconCtrl::Initialize(tooltip);
  InstallBookletHandler(this, &handler_);
  return kept;
}

}  // namespace Qvpf
