#include "account_items.h"

#include "description/text/text_helpers.h"
#include "description/textcheck/check_string_code.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {
namespace {

// A login name: 256 characters and the terminator.
constexpr DWORD kLoginBufferBytes = 514;

// The settings of the account mode: "_User" or "_Admin" (the model's own
// option for the administrator's mode is "Administrator").
const char* AccountSuffix(CDeviceModelMgr* manager) {
  std::string mode;
  if (!manager || manager->GetOption("AccountMode", &mode) != S_OK) return nullptr;
  if (mode == "User") return "_User";
  if (mode == "Admin" || mode == "Administrator") return "_Admin";
  return nullptr;
}

// The user-name line's rule: an empty name or one of blanks only names
// nobody, and its line is left out.
bool IsOwnerName(std::u16string_view name) { return !name.empty() && !IsBlankText(name); }

}  // namespace

void CPjlItem_JobOwnerUser::Make(std::string& out) {
  if (!IsAccountingEnabled()) return;
  std::u16string override;
  if (ReadAccountOverride(kAttrJOAU, &override, false)) {
    if (IsOwnerName(override)) WriteJobAttrWide(out, "JOAU", override);
    return;
  }
  if (!HasCapability("CapSupport_TQA")) {
    MakePlain(out);
    return;
  }
  const LONG flags = AccountFlags();
  if (IsAccountPromptUsed()) {
    WriteJobOwnerUserChecked(out, AccountText(kAccountPromptJobOwnerName), false);
  } else if ((static_cast<DWORD>(flags) & kAccountFlagFromTool) || (flags & kAccountFlagEnterName)) {
    WriteJobOwnerUserChecked(out, AccountText(kAccountJobOwnerName), false);
  } else {
    WCHAR login[kLoginBufferBytes / 2] = {};
    if (job_) job_->GetStringW(kUserName, login, kLoginBufferBytes);
    WriteJobOwnerUserChecked(out, login, true);
  }
}

void CPjlItem_JobOwnerUser::MakePlain(std::string& out) {
  std::u16string value;
  if (const char* suffix = AccountSuffix(manager_)) {
    std::string how;
    manager_->GetOption(std::string("SpecifyJobOwnerName") + suffix, &how);
    if (how == "LoginName") {
      const auto user = RecordText(kUserName).Decode();
      const auto host = RecordText(kHostName).Decode();
      // A name not valid in its own code page cannot be sent.
      if (!user || !host || !IsOwnerName(*user)) return;
      value = u"@" + *user + u"\\" + *host;
    } else if (how == "EnterName") {
      // Setting texts are UTF-8; one that is not stays unread.
      const auto name = ReadOption(std::string("JobOwnerName") + suffix);
      const auto wide = name ? PjlText::Utf8(*name).Decode() : std::nullopt;
      if (!wide || !IsOwnerName(*wide)) return;
      value = u"@" + *wide;
    }
  }
  WriteJobAttrWide(out, "JOAU", value);
}

void CPjlItem_JobOwnerUser::WriteJobOwnerUserChecked(std::string& out, std::u16string name, bool fromLogin) {
  if (!SetMaxLengthFrom(2, "PJLInfo", "JOAU")) return;
  const bool billing = OptionEquals("AccountIDSelection", "BillingID");
  int code = 0;
  const bool ok = CheckText(2, name, &code);
  if (fromLogin) {
    if (!ok || name == u"UnknownUser") return;
    WriteJobAttrWide(out, "JOAU", billing ? u"UnknownUser" : name);
    return;
  }
  if (ok && !billing && CCheckStringCode(manager_, "PJLInfo", "JOAU").CheckText(name.c_str(), false)) {
    Sink(out).WriteJobAttr("JOAU", name, PjlText(u"UnknownUser"));
    return;
  }
  WriteJobAttrWide(out, "JOAU", u"UnknownUser");
}

// Both write attribute lines only: style 2 has none, and nothing is
// encrypted for it.
void CPjlItem_JobOwnerPassword::Make(std::string& out) {
  if (style_ == kPjlStyleSet || !IsAccountingEnabled()) return;
  std::u16string override;
  if (ReadAccountOverride(kAttrJOEP, &override, true)) {
    WriteJobAttrWide(out, "JOEP", override);
    return;
  }
  std::string record;
  if (HasCapability("CapSupport_TQA")) {
    if (OptionEquals("AccountIDSelection", "BillingID")) {
      WriteJobAttrWide(out, "JOEP", u"");
      return;
    }
    const std::string plain =
        DecryptStored(AccountText(IsAccountPromptUsed() ? kAccountPromptJobOwnerPassword : kAccountJobOwnerPassword));
    // No password: the line goes out empty, as the device expects.
    if (!plain.empty() && !EncryptPin(plain, &record)) return;
    WriteJobAttr(out, "JOEP", record);
    return;
  }
  const char* suffix = AccountSuffix(manager_);
  std::string password;
  if (!suffix || manager_->GetOption(std::string("JobOwnerNamePassword") + suffix, &password) != S_OK ||
      password.empty())
    return;
  if (!EncryptPin(password, &record)) return;
  WriteJobAttr(out, HasCapability("CapSupport_ENCRIPTPIN") ? "JOEP" : "JOAP", record);
}

void CPjlItem_DepartmentId::Make(std::string& out) {
  if (GetJobType() == kJobForm || !IsAccountingEnabled() || !HasCapability("CapSupport_TQA")) return;
  std::u16string value;
  if (ReadAccountOverride(kAttrDAID, &value, false)) {
    WriteJobAttrWide(out, "DAID", value);
    return;
  }
  if (OptionEquals("AccountIDSelection", "BillingID")) {
    WriteJobAttrWide(out, "DAID", u"");
    return;
  }
  WriteJobAttrWide(out, "DAID", AccountText(IsAccountPromptUsed() ? kAccountPromptAccountId : kAccountAccountId));
}

void CPjlItem_ChargeAccount::Make(std::string& out) {
  const int type = GetJobType();
  if (style_ == kPjlStyleSet || !IsAccountingEnabled() || !HasCapability("CapSupport_TQA") || !IsChargeAccountSelected() || type == kJobFax ||
      type == kJobForm || !HasCapability("CapSupport_TQA_CHARGE"))
    return;
  const bool prompt = IsAccountPromptUsed();
  const std::u16string id = AccountText(prompt ? kAccountPromptBillingId : kAccountBillingId);
  std::u16string override;
  if (ReadAccountOverride(kAttrACID, &override, false)) {
    WriteJobAttrWide(out, "ACID", override);
  } else if (!id.empty()) {
    WriteJobAttrWide(out, "ACID", id);
  }
  if (ReadAccountOverride(kAttrACEP, &override, true)) {
    WriteJobAttrWide(out, "ACEP", override);
    return;
  }
  if (id.empty()) return;
  std::string record;
  const std::string plain = DecryptStored(AccountText(prompt ? kAccountPromptBillingPassword : kAccountBillingPassword));
  if (!plain.empty() && !EncryptPin(plain, &record)) return;
  WriteJobAttr(out, "ACEP", record);
}

void CPjlItem_SecurePrintUser::Make(std::string& out) {
  const int type = GetJobType();
  if (type != kJobSecure && type != kJobSample && type != kJobPrivateMailBox && type != kJobPublicMailBox) return;
  if (!job_ || job_->GetStringA(kSecurePrintUserId)[0] == '\0') return;
  if (style_ == kPjlStyleShort) {
    Sink(out).WriteJobAttr("ACID", RecordText(kSecurePrintUserId));
  } else {
    Sink(out).WriteSet("USERNAME", RecordText(kSecurePrintUserId), true);
  }
}

}  // namespace Qvpf
