// The separators dialogs and their registration with the factories.
#include "separator_dialogs.h"

#include <mutex>

#include "constraint/message/numbered.h"
#include "ctr_creator.h"
#include "dsp_creator.h"
#include "separator_box.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

// The sample's options are "False"/"True", the finishing's reads "On".
bool SeparatorsOn(IDataMgr* data) {
  std::string value;
  // A failed read counts as off.
  return SUCCEEDED(data->GetOption("InsertSeparators", &value)) && (value == "On" || value == "True");
}

}  // namespace

LRESULT CDlgSeparatorsCovers::OnOK(CMsgInfo* record) {
  if (SeparatorsOn(data_)) {
    std::u16string module;
    UINT id = 0;
    data_->GetResource("EDT_D008_SeparatorLocations", "Resource", &module, &id);
    HWND box = id ? GetDlgItem(window_, int(id)) : nullptr;
    // Only the first character is tested, so cutting a longer text at the buffer's end does no
    // harm.
    WCHAR text[256] = {};
    if (box) GetWindowTextW(box, text, 256);
    // The parser accepts an empty text as a cleared list, so the refusal of an empty box while
    // separators are on has to be made here.
    if (text[0] == 0) {
      std::u16string strings;
      data_->GetDefaultResourceDlls("String", &strings);
      CCstMessage_68(data_, strings, window_).Show();
      if (box) SetFocus(box);
      // Returning before the base class's OnOK is what keeps the dialog open.
      return 0;
    }
  }
  return CDspDlg_OpenFlag::OnOK(record);
}

bool CDlgTransparencySeparators::IsToolTipEnabled() {
  std::string pdl;
  // If the option cannot be read, the base class decides, as for other printers.
  if (SUCCEEDED(data_->GetOption("PDLKind", &pdl)) && pdl == "DQZ") return true;
  return CDspDlg_OpenFlag::IsToolTipEnabled();
}

void RegisterSeparatorsClasses() {
  static std::once_flag once;
  // Repeated calls register nothing again, so each test's set-up may call this freely.
  std::call_once(once, [] {
    CCtrCreator::RegisterControl("EDT_D008_SeparatorLocations",
                                 &CCtrCreator::MakeControl<CEditBox_SeparatorLocations>);
    CDspCreator::RegisterDialog("CDlgSeparatorsCovers", &CDspCreator::MakeTab<CDlgSeparatorsCovers>);
    CDspCreator::RegisterDialog("CDlgTransparencySeparators", &CDspCreator::MakeTab<CDlgTransparencySeparators>);
  });
}

}  // namespace Qvpf
