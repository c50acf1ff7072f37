// The custom size dialogs and their registration with the host factory.
#include "size_dialogs.h"

#include <mutex>

#include "constraint/message/numbered.h"
#include "dsp_creator.h"

namespace Qvpf {
namespace {

int IntOf(IDataMgr* data, const std::string& feature) {
  int value = 0;
  return SUCCEEDED(data->GetOptionInt(feature, &value)) ? value : 0;
}

bool BothCoversAlike(IDataMgr* data) {
  std::string covers;
  return SUCCEEDED(data->GetOption("CoverOptions", &covers)) && covers == "Both";
}

// A special page's size dialog: its own pair ordered, then copied to the
// other cover's pair under "Both".
CustomSize OrderAndShare(IDataMgr* data, HWND owner, const std::string& own, const std::string& other) {
  const CustomSize size = OrderCustomSize(data, owner, "SPCustomPageWidth" + own, "SPCustomPageLength" + own);
  if (BothCoversAlike(data)) {
    data->SetOptionInt("SPCustomPageWidth" + other, size.width);
    data->SetOptionInt("SPCustomPageLength" + other, size.length);
  }
  return size;
}

}  // namespace

CustomSize OrderCustomSize(IDataMgr* data, HWND owner, const std::string& width, const std::string& length) {
  CustomSize size{IntOf(data, width), IntOf(data, length), false};
  if (size.width > size.length) {
    std::u16string strings;
    data->GetDefaultResourceDlls("String", &strings);
    CCstMessage_87(data, strings, owner).Show();
    std::swap(size.width, size.length);
    data->SetOptionInt(width, size.width);
    data->SetOptionInt(length, size.length);
    size.exchanged = true;
  }
  return size;
}

// The number boxes check and write what they show first (Enter in a box is
// OK without leaving it), so that the order is taken from the typed size;
// a refused box keeps the dialog open before anything is exchanged. After
// an exchange the boxes show the exchanged values, which the base OK keeps.
LRESULT CDlgSpecifyPaperSize::OnOK(CMsgInfo* record) {
  if (!ValidateOnApply(record)) return 0;
  if (OrderCustomSize(data_, window_, "CustomPageWidth", "CustomPageLength").exchanged) OnUpdateRequest(record);
  data_->SetOption("PaperSize", "SpecifySize");
  return CDspDlg::OnOK(record);
}

LRESULT CDlgSPSpecifyPaperSize::OnOK(CMsgInfo* record) {
  if (!ValidateOnApply(record)) return 0;
  if (OrderAndShare(data_, window_, "", "2nd").exchanged) OnUpdateRequest(record);
  return CDspDlg::OnOK(record);
}

LRESULT CDlgSPSpecifyPaperSize2nd::OnOK(CMsgInfo* record) {
  if (!ValidateOnApply(record)) return 0;
  if (OrderAndShare(data_, window_, "2nd", "").exchanged) OnUpdateRequest(record);
  return CDspDlg::OnOK(record);
}

void RegisterSizeDialogClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    CDspCreator::RegisterDialog("CDlgSpecifyPaperSize", &CDspCreator::MakeTab<CDlgSpecifyPaperSize>);
    CDspCreator::RegisterDialog("CDlgSPSpecifyPaperSize", &CDspCreator::MakeTab<CDlgSPSpecifyPaperSize>);
    CDspCreator::RegisterDialog("CDlgSPSpecifyPaperSize2nd", &CDspCreator::MakeTab<CDlgSPSpecifyPaperSize2nd>);
  });
}

}  // namespace Qvpf
