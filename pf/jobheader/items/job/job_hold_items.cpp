#include "job_hold_items.h"

#include <cstdio>

#include "model/manager/device_model_mgr.h"

namespace Qvpf {

void CPjlItem_JobHold::Make(std::string& out) {
  switch (GetJobType()) {
    case kJobSecure:
      MakeSecure(out);
      break;
    case kJobSample:
      if (style_ == kPjlStyleShort) {
        WriteJobAttr(out, "ACPR", "PROOF");
      } else {
        WriteSet(out, "HOLD", "PROOF", false);
      }
      break;
    case kJobDelayed:
      MakeDelayed(out);
      break;
    case kJobSaveToMailBox:
      if (style_ != kPjlStyleShort) MakeSaveToMailBox(out);
      break;
    case kJobPrivateMailBox:
      if (style_ != kPjlStyleShort) MakePrivateMailBox(out);
      break;
    case kJobPublicMailBox:
      WriteSet(out, "HOLD", "STORE", false);
      WriteSet(out, "HOLDTYPE", "PUBLIC", false);
      break;
    default:
      break;
  }
}

void CPjlItem_JobHold::WriteKey(std::string& out, std::string_view name, std::string_view secret) {
  std::string record;
  if (EncryptPin(secret, &record)) WriteSet(out, name, record, true);
}

void CPjlItem_JobHold::MakeSecure(std::string& out) {
  const std::string_view passcode = job_ ? job_->GetStringA(kSecurePrintPasscode) : "";
  const bool encrypted = HasCapability("CapSupport_ENCRYPTPIN");
  if (style_ == kPjlStyleShort) {
    // The short commands could carry the passcode only as entered; the job
    // is not sent rather than held without its passcode.
    if (!passcode.empty()) {
      FailHeader("a secure-print passcode cannot be sent in short commands");
      return;
    }
    WriteJobAttr(out, "ACPR", "CONFIDENTIAL");
    return;
  }
  // Held without a passcode, the job would wait at the device for anyone to
  // release it: it is not sent.
  if (passcode.empty()) {
    FailHeader("a secure-print job needs its passcode");
    return;
  }
  WriteSet(out, "HOLD", "STORE", false);
  std::string oem;
  if (manager_ && manager_->GetOption("pfsst_OEM", &oem) == S_OK)
    WriteSet(out, "HOLDTYPE", oem == "Tunmo" ? "SECURE" : "PRIVATE", false);
  WriteKey(out, encrypted ? "HOLDENCRYPTKEY" : "HOLDKEY", passcode);
}

std::optional<std::string> CPjlItem_JobHold::ReleaseTime(int value, const FILETIME& now) {
  const int hour = (value >> 8) & 0xFF;
  const int minute = value & 0xFF;
  if (hour > 23 || minute > 59) return std::nullopt;
  const auto localDate = [](const FILETIME& utc, SYSTEMTIME* local) {
    FILETIME at{};
    return FileTimeToLocalFileTime(&utc, &at) && FileTimeToSystemTime(&at, local);
  };
  SYSTEMTIME local{};
  if (!localDate(now, &local)) return std::nullopt;
  if (local.wHour * 60 + local.wMinute > hour * 60 + minute) {
    constexpr ULONGLONG kDay = 86400ULL * 10000000ULL;
    const ULONGLONG ticks = (ULONGLONG{now.dwHighDateTime} << 32 | now.dwLowDateTime) + kDay;
    const FILETIME tomorrow{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    if (!localDate(tomorrow, &local)) return std::nullopt;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%4d:%02d:%02d:%02d:%02d", int{local.wYear}, int{local.wMonth}, int{local.wDay},
                hour, minute);
  return std::string(text);
}

void CPjlItem_JobHold::MakeDelayed(std::string& out) {
  // No number counts as unreadable, not as midnight.
  const auto value = ReadNumber("DelayedPrintTime");
  if (!value) return;
  // The machine's clock, as for the date and time comments.
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const auto release = ReleaseTime(*value, now);
  // Out of range: no release time, as if the setting could not be read.
  if (!release) return;
  WriteJobAttr(out, "PRTM", *release);
}

void CPjlItem_JobHold::MakeSaveToMailBox(std::string& out) {
  WriteSet(out, "HOLD", "BOXSTORE", false);
  std::string password, number;
  if (manager_ && manager_->GetOption("MailboxPassword", &password) == S_OK && !password.empty() &&
      HasCapability("CapSupport_ENCRYPTPIN")) {
    std::string record;
    if (!EncryptPin(password, &record)) return;
    WriteSet(out, "HOLDTYPE", "PRIVATE", false);
    WriteSet(out, "BOXENCRYPTKEY", record, true);
  }
  if (manager_ && manager_->GetOption("MailboxNumber", &number) == S_OK && !number.empty())
    Sink(out).WriteSetNumberText("BOXNUMBER", number);
}

void CPjlItem_JobHold::MakePrivateMailBox(std::string& out) {
  WriteSet(out, "HOLD", "STORE", false);
  WriteSet(out, "HOLDTYPE", "PRIVATE", false);
  const std::string_view passcode = job_ ? job_->GetStringA(kSecurePrintPasscode) : "";
  if (!passcode.empty()) WriteKey(out, HasCapability("CapSupport_ENCRYPTPIN") ? "HOLDENCRYPTKEY" : "HOLDKEY", passcode);
}

namespace {

// Steps shared by the two manual-duplex items.
bool ManualDuplexWanted(const CPjlItem& item, CDeviceModelMgr* manager, LONG pdl) {
  if (pdl == kPdlPostScript || pdl == kPdlDqz || !manager) return false;
  const int type = item.GetJobType();
  if (type == kJobFax || type == kJobForm) return false;
  std::string value;
  if (manager->GetOption("pfsst_DevicePF", &value) == S_OK && value != "Selvor") return false;
  if (manager->GetOption("pfsst_ManualDuplex", &value) != S_OK || value == "False") return false;
  return true;
}

}  // namespace

void CPjlItem_ManualDuplexSide2::Make(std::string& out) {
  std::string manual;
  if (!ManualDuplexWanted(*this, manager_, pdl_) || manager_->GetOption("ManualDuplex", &manual) != S_OK ||
      manual == "False" || !extra_)
    return;
  WriteSetNumber(out, "TEVSIDE2START", static_cast<int64_t>(extra_->side2Start & 0xFFFF));
}

void CPjlItem_JamRecovery::Make(std::string& out) {
  std::string jam;
  if (!ManualDuplexWanted(*this, manager_, pdl_) || !OptionEquals("ManualDuplex", "True") ||
      manager_->GetOption("JamRecovery", &jam) != S_OK)
    return;
  WriteSet(out, "TEVJAMRECOVERY", jam == "False" ? "AUTO" : "ON", false);
}

}  // namespace Qvpf
