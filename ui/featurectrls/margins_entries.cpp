// The margins entry list and the entry's paper-size list with its handler.
#include "margins_entries.h"

#include <algorithm>

#include "constraint/rule/cst_info.h"
#include "tray_texts.h"
#include "velwin/paint.h"
#include "velwin/sysparams.h"

namespace Qvpf {
namespace {

constexpr UINT kOtherSizeText = 35407;
constexpr int kEntries = 6;

std::string EntryPaperFeature(int n) { return "MarginsEntry" + std::to_string(n) + "_PaperSize"; }

std::string CurrentOption(IDataMgr* data, const std::string& feature) {
  std::string value;
  if (FAILED(data->GetOption(feature, &value))) value.clear();
  return value;
}

}  // namespace

std::vector<std::u16string> CListBox_MarginsEntry::EntryTexts() {
  std::vector<std::u16string> texts;
  if (!info_) return texts;
  for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
    if (info_->GetOptionState(i) == kDisplayHidden) continue;
    const std::string option = info_->GetOptionKeyword(i);
    std::u16string text;
    if (option == "MarginsEntry_OtherSize") {
      std::u16string strings;
      data_->GetDefaultResourceDlls("String", &strings);
      data_->LoadString(strings, kOtherSizeText, &text);
    } else {
      const std::string paper = CurrentOption(data_, option);
      if (paper != "NotDefined")
        GetSizeBaseName(data_, paper, &text);
      else
        data_->GetOptionDisplayName("MarginsEntry_OtherSize", "NotDefined", &text);
    }
    texts.push_back(text);
  }
  return texts;
}

void CListBox_MarginsEntry::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  if (!info_) return;
  if (flags & kChangeRebound) UpdateTitle();
  const std::vector<std::u16string> texts = EntryTexts();
  bool same = texts.size() == shown_.size();
  for (unsigned i = 0; same && i < texts.size(); ++i) same = shown_[i] == texts[i];
  if (!same) textsChanged_ = true;
  if ((flags & (kChangeRebound | kChangeOptionStates)) || textsChanged_) {
    SendMessageW(window_, LB_RESETCONTENT, 0, 0);
    shown_.clear();
    for (unsigned i = 0; i < texts.size(); ++i) {
      SendMessageW(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i].c_str()));
      shown_[i] = texts[i];
    }
    if (window_ && (GetWindowLongW(window_, GWL_STYLE) & LBS_OWNERDRAWFIXED)) {
      HDC dc = GetDC(window_);
      ApplyItemHeights(dc);
      ReleaseDC(window_, dc);
    }
  }
  if (flags || indexChanged || textsChanged_) UpdateValue();
  textsChanged_ = false;
}

void CListBox_MarginsEntry::DrawItemText(DRAWITEMSTRUCT* item) {
  const auto found = shown_.find(item->itemID);
  if (found == shown_.end()) return;
  SetBkMode(item->hDC, TRANSPARENT);
  RECT r = item->rcItem;
  r.left = GetSystemMetrics(SM_CXSMICON) + 1;
  DrawTextW(item->hDC, found->second.c_str(), int(found->second.size()), &r, DT_SINGLELINE | DT_VCENTER);
}

LRESULT CListBox_MarginsEntry::Refresh(CMsgInfo* record) {
  const LRESULT answer = CListBox::Refresh(record);
  // An entry's text changes with its paper while its row stays: redraw.
  if (window_) InvalidateRect(window_, nullptr, TRUE);
  return answer;
}

bool CCstHandler_PrintMarginsPaperSize::Differs(const std::string& feature, const std::string& option) {
  return option != CurrentOption(data_, feature);
}

bool CCstHandler_PrintMarginsPaperSize::GetOptionsInfo(int r1, int r2, const std::string& feature,
                                                       CCstOptionsInfo* info) {
  if (!CCstHandler_Override::GetOptionsInfo(r1, r2, feature, info)) return false;
  for (int n = 1; n <= kEntries; ++n) {
    const std::string other = EntryPaperFeature(n);
    if (other == feature) continue;
    const std::string paper = CurrentOption(data_, other);
    if (!paper.empty() && paper != "NotDefined") info->Add(paper, kCstHide, "");
  }
  return true;
}

bool CCstHandler_PrintMarginsPaperSize::Explain(int r1, int r2, const std::string& feature, const std::string& option,
                                                CWhyCstInfo* why, bool reset) {
  if (!CCstHandler_Override::Explain(r1, r2, feature, option, why, reset)) return false;
  if (why && Differs(feature, option)) {
    // A refusal of the rules stays a refusal.
    why->SetResultCode(std::max(why->GetResultCode(), int(kCstSilentChange)));
    why->AddCause(feature, option, 0);
  }
  return true;
}

bool CCstHandler_PrintMarginsPaperSize::ChangeOption(int r1, int r2, const std::string& feature,
                                                     const std::string& option, CFinalSolutionsInfo* final) {
  if (!CCstHandler_Override::ChangeOption(r1, r2, feature, option, final)) return false;
  // An entry given its first paper keeps the margins typed for it; only a
  // change from one size to another starts them afresh.
  const std::string current = CurrentOption(data_, feature);
  if (!final || !Differs(feature, option) || current.empty() || current == "NotDefined") return true;
  const std::string prefix = feature.substr(0, 13);
  for (const char* side : {"_Left", "_Right", "_Top", "_Bottom"}) {
    std::vector<std::string> defaults;
    if (SUCCEEDED(data_->GetFeatureAttribute(prefix + side, "DefaultOption", &defaults)) && !defaults.empty())
      final->SetSolution(prefix + side, defaults[0]);
  }
  return true;
}

CComboBox_MarginsPaperSize::CComboBox_MarginsPaperSize(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                       const std::string& name, const std::string&)
    : CComboBox(context, data, dialog, name) {}

// The display info that holds the handler goes first.
CComboBox_MarginsPaperSize::~CComboBox_MarginsPaperSize() { info_.reset(); }

bool CComboBox_MarginsPaperSize::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  if (!CComboBox::Initialize(tooltip)) return false;
  handler_ = std::make_unique<CCstHandler_PrintMarginsPaperSize>(data_->GetCstHandler(), data_);
  std::string feature;
  if (!data_->GetFeature(name_, &feature)) feature.clear();
  SetDspInfo(CreateDspInfo(data_, feature, handler_.get()));
  return true;
}

LRESULT CComboBox_MarginsPaperSize::CommitSelection(CMsgInfo* record) {
  if (info_ && info_->GetOptionCount() > 0) {
    const std::string current = info_->GetOptionKeyword(info_->GetCurrentIndex());
    const LRESULT sel = SendDlgItemMessageW(dialog_, itemId_, CB_GETCURSEL, 0, 0);
    if (current != "NotDefined" && sel >= 0) {
      const std::string picked = info_->GetOptionKeyword(info_->ListIndexToOptionIndex(unsigned(sel)));
      CFinalSolutionsInfo solutions;
      if (handler_->ChangeOption(0, 0, info_->GetFeatureName(), picked, &solutions))
        for (const auto& change : solutions.GetSolutions())
          if (change->feature != info_->GetFeatureName()) data_->SetOption(change->feature, change->option);
    }
  }
  return CComboBox::CommitSelection(record);
}

}  // namespace Qvpf
