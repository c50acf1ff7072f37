/*
 * Compares a typed password with the stored one before OK goes on to the base dialog, and lets
 * Cancel flip the CAC mode. Opening the dialog empties the UI copy of the password first. OnOK
 * wipes both the typed and the stored text before it acts on the result of the comparison.
 */
#include "cac_password_dialog.h"

#include <algorithm>
#include <vector>

#include "constraint/message/numbered.h"
#include "description/query/feature_queries.h"
#include "model/datamgr/data_mgr.h"
#include "msg_info.h"
#include "secure_print_boxes.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"

namespace Qvpf {

bool SecretsEqual(const std::u16string& a, const std::u16string& b) {
  const size_t longer = std::max(a.size(), b.size());
  // The length mismatch is recorded up front because the loop pads the shorter text with zeros:
  // "a" and "a" followed by a null character would otherwise compare equal.
  unsigned difference = a.size() == b.size() ? 0u : 1u;
  for (size_t i = 0; i < longer; ++i) {
    const char16_t x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    difference |= unsigned(x ^ y);
  }
  return difference == 0;
}

void WipeSecret(std::u16string* secret) {
  // Writes through a volatile pointer are kept by the compiler, which could otherwise drop stores
  // to text that is cleared right afterwards.
  volatile char16_t* units = secret->data();
  for (size_t i = 0; i < secret->size(); ++i) units[i] = 0;
  secret->clear();
}

LRESULT CDlgCACPassword::OnInitDialog(CMsgInfo* record) {
  data_->SetOptionW("CACPasswordUI", u"");
  return CDspDlg::OnInitDialog(record);
}

LRESULT CDlgCACPassword::OnOK(CMsgInfo* record) {
  HWND box = LayoutItemWindow(data_, record->window, "EDT_D094_CACPassword", "Resource");
  if (box && IsWindowEnabled(box)) {
    // The whole typed text: a longer one must not match by its first part.
    std::u16string typed(size_t(std::max(0, GetWindowTextLengthW(box))) + 1, u'\0');
    // The size passed includes the terminator, the result does not: "abc" needs a buffer of 4
    // units and is then cut to 3.
    typed.resize(size_t(std::max(0, GetWindowTextW(box, typed.data(), int(typed.size())))));
    std::u16string stored;
    if (FAILED(data_->GetOptionW("CACPassword", &stored))) stored.clear();
    const bool same = SecretsEqual(typed, stored);
    WipeSecret(&typed);
    WipeSecret(&stored);
    if (!same) {
      std::u16string strings;
      data_->GetDefaultResourceDlls("String", &strings);
      CCstMessage_K001(data_, strings, record->window).Show();
      SetFocus(box);
      return 0;
    }
  }
  return CDspDlg::OnOK(record);
}

LRESULT CDlgCACPassword::OnCancel(CMsgInfo* record) {
  data_->SetOption("CACMode", IsFeatureCurrentOption(data_, "CACMode", "True") ? "False" : "True");
  // The switched mode is kept: the dialog ends as by OK.
  return CDspDlg::OnOK(record);
}

}  // namespace Qvpf
