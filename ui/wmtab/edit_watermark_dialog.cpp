/*
 * Edits one watermark directly in the data manager's wm features, so the dialog keeps no copy of
 * the values itself. The constructor notes the starting name, OnInitDialog loads defaults for a
 * new watermark, and OnOK validates, checks the name, neutralises unused values and saves, in that
 * order. IsNewWatermark tells New from Edit throughout and has to be set before the dialog is
 * built. RestoreDefault shares the noted name to decide which values to bring back.
 */
#include "edit_watermark_dialog.h"

#include "constraint/message/message.h"
#include "constraint/message/numbered.h"
#include "constraint/message/numbered_more.h"
#include "description/query/feature_queries.h"
#include "description/query/model_queries.h"
#include "msg_info.h"
#include "velwin/dialog.h"
#include "watermark_dialog_controls.h"

namespace Qvpf {
namespace {

std::u16string TextOf(IDataMgr* data, const char* feature) {
  std::u16string text;
  if (data->GetOptionW(feature, &text) != S_OK) text.clear();
  return text;
}

void FocusItem(HWND window, int item) {
  if (HWND control = GetDlgItem(window, item)) SetFocus(control);
}

}  // namespace

CDlgEditWatermark::CDlgEditWatermark(CSystemUIInfo* context, IDataMgr* data, std::string layoutName,
                                     bool permission)
    : CDspDlg(context, data, std::move(layoutName), permission), list_(CWaterMarkList::GetInstance(data)) {
  // Has to happen before OnInitDialog, which overwrites wmName for a new watermark; CheckName and
  // RestoreDefault later need the name as it was on opening.
  data_->SetOptionW("wmOldName", TextOf(data_, "wmName"));
  data_->SetOption("IsOpenWatermarkDialog", "True");
}

CDlgEditWatermark::~CDlgEditWatermark() { data_->SetOption("IsOpenWatermarkDialog", "False"); }

LRESULT CDlgEditWatermark::OnInitDialog(CMsgInfo* record) {
  if (IsFeatureCurrentOption(data_, "IsNewWatermark", "True")) {
    // The selection is emptied first because the text and name below are written over whatever it
    // leaves in the features.
    list_->Select(data_, std::u16string());
    data_->SetOptionW("wmText", WatermarkString(data_, kTextNewWatermarkText));
    data_->SetOptionW("wmName", WatermarkString(data_, kTextNewWatermarkName));
  }
  InitWatermarkPreviewSettings(data_);
  return CDspDlg::OnInitDialog(record);
}

bool CDlgEditWatermark::CheckName(HWND window, const std::u16string& name) {
  const std::u16string strings = WatermarkStringModule(data_);
  if (list_->IsPredefined(name)) {
    CCstMessage_81(data_, strings, window).Show();
    return false;
  }
  // Fullness is judged by the whole list against Capacity, while the message quotes UserCapacity,
  // the figure that concerns the user.
  const bool full = list_->Count() >= list_->Capacity(data_);
  const auto limit = [&] {
    CCstMessage_29(data_, strings, window, "Watermark", LONG(list_->UserCapacity(data_))).Show();
  };
  const auto confirmOverwrite = [&] {
    if (IsAccepted(CCstMessage_30(data_, strings, window, "Watermark", name).Show())) return true;
    FocusItem(window, kItemWatermarkName);
    return false;
  };
  if (IsFeatureCurrentOption(data_, "IsNewWatermark", "False")) {
    // A rename would add a watermark to a full list.
    if (full && !list_->IsUserDefined(name) && !name.empty()) {
      limit();
      FocusItem(window, kItemWatermarkName);
      return false;
    }
    // An unchanged name overwrites its own entry without a question; only a rename onto another
    // user watermark asks. Editing Mine0 and typing Mine1 asks, typing Mine0 again does not.
    if (name != TextOf(data_, "wmOldName") && list_->IsUserDefined(name) && !confirmOverwrite()) return false;
    return true;
  }
  // For New, capacity comes before the name: a full list refuses even a name that is already a
  // user watermark.
  if (full) {
    limit();
    return false;
  }
  return !list_->IsUserDefined(name) || confirmOverwrite();
}

void CDlgEditWatermark::NormaliseForType() {
  std::string type;
  data_->GetOption("wmType", &type);
  if (type == "Text") {
    data_->SetOptionW("wmBitmap", u"");
    data_->SetOptionInt("wmScale", 100);
    data_->SetOption("wmTimeFormat", "DateAndTime");
  } else if (type == "TimeStamp") {
    // The time format is left alone here, since this is the type that uses it; the other two
    // branches reset it.
    data_->SetOptionW("wmText", WatermarkString(data_, kTextNewWatermarkText));
    data_->SetOptionW("wmBitmap", u"");
    data_->SetOptionInt("wmScale", 100);
  } else if (type == "Bitmap") {
    data_->SetOptionW("wmText", WatermarkString(data_, kTextNewWatermarkText));
    data_->SetOption("wmBorder", "Off");
    data_->SetOptionInt("wmAngle", 0);
    data_->SetOption("wmTimeFormat", "DateAndTime");
    data_->SetOptionInt("wmColor", 0);
    // The font's default is a built record, asked for by an empty value.
    data_->SetOption("wmLogfont", "");
  }
}

LRESULT CDlgEditWatermark::OnOK(CMsgInfo* record) {
  HWND window = record ? record->window : window_;
  // Each failed check returns 0 without EndDialog, so the dialog stays open for a correction.
  if (!ValidateOnApply(record)) return 0;
  const std::u16string name = TextOf(data_, "wmName");
  if (!CheckName(window, name)) return 0;
  if (IsFeatureCurrentOption(data_, "wmType", "Bitmap") && TextOf(data_, "wmBitmap").empty()) {
    CCstMessage_80(data_, WatermarkStringModule(data_), window).Show();
    FocusItem(window, kItemWatermarkBitmap);
    return 0;
  }
  // Runs after the last check, so a refused OK leaves the typed values alone, and before SaveAs,
  // so the neutral values are the ones saved.
  NormaliseForType();
  list_->SaveAs(data_, name);
  CCstMessageCreator creator(data_, WatermarkStringModule(data_), window);
  data_->ApplyOptionWith("Watermark", "None", data_->GetCstHandler(), &creator);
  // A bitmap watermark is never transparent in PostScript.
  if (IsFeatureCurrentOption(data_, "PDLKind", "PS") && IsFeatureCurrentOption(data_, "WatermarkOptions", "Transparency") &&
      IsFeatureCurrentOption(data_, "wmType", "Bitmap"))
    data_->SetOption("WatermarkOptions", "Background");
  data_->SetOption("IsOpenWatermarkDialog", "False");
  InitWatermarkPreviewSettings(data_);
  return EndDialog(window, IDOK);
}

int CButton_DefaultWatermark::RestoreDefault() {
  const std::u16string name = TextOf(data_, "wmName");
  const std::u16string old = TextOf(data_, "wmOldName");
  // The noted name decides, not the typed one: with Draft opened for editing and "Mine" typed,
  // Draft's own values return.
  if (list_->IsPredefined(old) && IsFeatureCurrentOption(data_, "IsNewWatermark", "False")) {
    list_->Select(data_, old);
  } else {
    list_->Select(data_, std::u16string());
    data_->SetOptionW("wmText", WatermarkString(data_, kTextNewWatermarkText));
  }
  // Written after Select, which would otherwise leave its own name in place of the typed one.
  data_->SetOptionW("wmName", name);
  std::string option;
  if (data_->GetOption("PaperSize", &option) == S_OK) data_->SetOption("wmPreviewPaperSize", option);
  if (data_->GetOption("Orientation", &option) == S_OK) data_->SetOption("wmPreviewOrientation", option);
  return 1;
}

}  // namespace Qvpf
