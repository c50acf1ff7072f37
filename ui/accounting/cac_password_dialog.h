#pragma once
// The CAC password dialog: OK closes only when the typed password is the
// stored one (compared whole, in constant time); Cancel switches the CAC
// mode and closes as OK does.
#include <string>

#include "dsp_dlg.h"

namespace Qvpf {

class CDlgCACPassword : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnOK(CMsgInfo* record) override;
  LRESULT OnCancel(CMsgInfo* record) override;
};

// Whether two secrets are equal, in a time that depends on their lengths
// only, never on where they first differ.
bool SecretsEqual(const std::u16string& a, const std::u16string& b);

// Overwrites a secret's characters before it goes.
void WipeSecret(std::u16string* secret);

}  // namespace Qvpf
