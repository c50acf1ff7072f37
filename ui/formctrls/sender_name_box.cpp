#include "sender_name_box.h"

#include "constraint/message/numbered_more.h"
#include "description/text/text_helpers.h"
#include "msg_info.h"
#include "velwin/controls.h"
#include "velwin/text.h"
#include "velwin/utf.h"

namespace Qvpf {

size_t Utf8Length(const std::u16string& text) { return velwin::ToUtf8(text).size(); }

bool CEditBox_SenderName::IsInRange(const std::u16string& text) {
  if (!info_) return false;
  const size_t bytes = Utf8Length(text);
  return bytes >= size_t(std::max(0, info_->GetMinLength())) && bytes <= size_t(std::max(0, info_->GetMaxLength())) &&
         IsAllowedText(text);
}

void CEditBox_SenderName::ShowInvalidMessage() { CCstMessage_X24(data_, StringModule(), dialog_, GetFeatureName()).Show(); }

LRESULT CEditBox_SenderName::CommitText(CMsgInfo*) {
  if (!info_) return 1;
  const std::u16string typed = GetText();
  std::u16string text = typed;
  TruncateToCodePageLength(text, CP_UTF8, size_t(std::max(0, info_->GetMaxLength())));
  if (info_->GetText() != text) info_->SetText(text);
  // The box shows what is kept, even when the kept text did not change.
  if (text != typed) {
    SetWindowTextW(window_, text.c_str());
    const WPARAM end = text.size();
    SendMessageW(window_, EM_SETSEL, end, LPARAM(end));
  }
  info_->Commit();
  return 1;
}

LRESULT CEditBox_SenderName::CommitValue(CMsgInfo* record) {
  if (!info_) return 1;
  const std::u16string text = GetText();
  if (IsInRange(text)) {
    lastAccepted_ = text;
    info_->SetText(text);
    info_->Commit();
    if (record) record->PostRefreshRequest();
  } else if (ShouldReportInvalid(record)) {
    ShowInvalidMessage();
    SetWindowTextW(window_, lastAccepted_.c_str());
    SetFocus(window_);
  }
  return 1;
}

}  // namespace Qvpf
