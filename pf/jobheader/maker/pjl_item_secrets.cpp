// The item base's access to the account block, the override fields and the
// job's PIN-encryption material.
#include <algorithm>
#include <array>
#include <vector>

#include "description/crypt/base64.h"
#include "description/crypt/string_crypt.h"
#include "description/log/log.h"
#include "description/text/string_convert.h"
#include "jobheader/maker/pjl_item.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {
namespace {

// An override text: 64 characters and the terminator, at most 130 bytes
// stored.
constexpr DWORD kOverrideBytes = 130;
constexpr DWORD kOverrideChars = 65;

constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Only the record's own layout: "8, 1", the ciphertext length and the
// whole length that agree with the text's size.
bool IsPinRecordBase64(std::u16string_view text) {
  if (text.empty() || text.size() % 4 != 0) return false;
  std::string narrow;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool pad = c == u'=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == u'=');
    if (c > 0x7F || (!pad && kBase64Alphabet.find(static_cast<char>(c)) == std::string_view::npos)) return false;
    narrow += static_cast<char>(c);
  }
  DWORD length = 0;
  DecodeBase64(narrow.data(), static_cast<DWORD>(narrow.size()), nullptr, 0, &length);
  std::vector<BYTE> record(length);
  if (length < 364 || DecodeBase64(narrow.data(), static_cast<DWORD>(narrow.size()), record.data(), length,
                                   &length) != 0)
    return false;
  const auto dword = [&](size_t at) {
    return DWORD{record[at]} | DWORD{record[at + 1]} << 8 | DWORD{record[at + 2]} << 16 |
           DWORD{record[at + 3]} << 24;
  };
  const DWORD cipher = dword(2);
  return record[0] == 8 && record[1] == 1 && cipher <= length && dword(6) == 364 + cipher && length == 364 + cipher;
}

bool AllZero(std::span<const BYTE> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](BYTE b) { return b == 0; });
}

}  // namespace

bool CPjlItem::IsAccountingEnabled() const {
  std::string system;
  return manager_ && manager_->GetOption("AccountingSystem", &system) == S_OK && system != "None";
}

bool CPjlItem::IsChargeAccountSelected() const {
  if (OptionEquals("AccountingSystem", "UseTool")) return false;
  return OptionEquals("AccountIDSelection", "BillingID") || OptionEquals("AccountIDSelection", "UseAll");
}

// The pop-up's entries count only where the pop-up was asked: a job whose
// account came from the credential tool had none, whatever the pop-up
// setting says.
bool CPjlItem::IsAccountPromptUsed() const {
  const auto flags = static_cast<DWORD>(AccountFlags());
  return (flags & kAccountFlagPopup) != 0 && (flags & kAccountFlagFromTool) == 0;
}

LONG CPjlItem::AccountFlags() const {
  std::array<BYTE, kAccountBlockSize> block{};
  if (!job_ || !job_->GetAccountBlock(block.data())) return 0;
  return static_cast<LONG>(DWORD{block[0]} | DWORD{block[1]} << 8 | DWORD{block[2]} << 16 | DWORD{block[3]} << 24);
}

std::u16string CPjlItem::AccountText(AccountBlockPart part) const {
  std::array<BYTE, kAccountBlockSize> block{};
  std::u16string text;
  if (!job_ || !job_->GetAccountBlock(block.data())) return text;
  for (DWORD i = 0; i < part.units; ++i) {
    const DWORD at = part.offset + 2 * i;
    const auto c = static_cast<char16_t>(block[at] | block[at + 1] << 8);
    if (c == 0) break;
    text += c;
  }
  return text;
}

bool CPjlItem::ReadAccountOverride(DWORD field, std::u16string* out, bool pinRecord) const {
  const DWORD size = job_ ? job_->GetFieldSize(field) : 0;
  if (size == 0 || size > kOverrideBytes) return false;
  WCHAR buffer[kOverrideChars] = {};
  if (!job_->GetPasswordField(field, buffer, sizeof buffer)) return false;
  // The gate was open; whether the text fits the buffer is asked apart.
  if (!job_->GetStringW(field, buffer, sizeof buffer)) return false;
  std::u16string text(buffer);
  if (pinRecord && !IsPinRecordBase64(text)) {
    CLog log;
    log << "Job header: override of field " << static_cast<int>(field) << " is not an encrypted record; ignored\n";
    return false;
  }
  *out = std::move(text);
  return true;
}

// The job key ("SECRET") is what the device unwraps from "RSAENCRYPTEDKEY";
// the record carries the nonce, "HASHKEY" and the wrapped key beside the
// ciphertext.
bool CPjlItem::EncryptPin(std::string_view pin, std::string* base64) {
  base64->clear();
  if (!job_) {
    FailHeader("no job information for the key material");
    return false;
  }
  const auto key = job_->GetEncryptionBlockField("SECRET");
  const auto nonce = job_->GetEncryptionBlockField("IV");
  const auto value = job_->GetEncryptionBlockField("HASHKEY");
  const auto wrapped = job_->GetEncryptionBlockField("RSAENCRYPTEDKEY");
  if (AllZero(key) || AllZero(nonce) || AllZero(wrapped)) {
    FailHeader("the job has no key material for its PIN");
    return false;
  }
  EncryptPinRecord(*base64, pin, key.data(), nonce.data(), value.data(), wrapped.data());
  if (base64->empty()) {
    FailHeader("a PIN could not be encrypted");
    return false;
  }
  return true;
}

// A password that cannot be decrypted is sent as no password: the device
// then asks for it or refuses the job, and nothing of the stored text
// leaves the machine.
std::string CPjlItem::DecryptStored(const std::u16string& stored) const {
  std::string plain;
  if (stored.empty()) return plain;
  DecryptStringFromBase64(plain, WStringToUtf8(stored));
  if (plain.empty()) {
    CLog log;
    log << "Job header: a stored password could not be decrypted; it is sent empty\n";
  }
  return plain;
}

void CPjlItem::FailHeader(std::string_view why) {
  failed_ = true;
  CLog log;
  log << "Job header: " << why << "; the job fails\n";
}

}  // namespace Qvpf
