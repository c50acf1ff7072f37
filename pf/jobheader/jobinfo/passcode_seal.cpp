/*
 * Swaps the passcode field of a record between clear and encrypted text, in place. CSealedPasscode
 * keeps its own clear copy, seals through SealPasscode and writes the copy back when it is
 * destroyed.
 */
#include "jobheader/jobinfo/passcode_seal.h"

#include <algorithm>
#include <cstring>

#include "description/crypt/string_crypt.h"

namespace Qvpf {
namespace {

// Texts go in as the bytes the record holds, so no code-page conversion
// can change a passcode on the way.
bool PutText(JobInfoRecord& record, const std::string& text) {
  // The extra byte stores the terminating NUL, so "4711" takes five bytes.
  return record.SetBytes(kSecurePrintPasscode, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

void Wipe(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
}

}  // namespace

bool SealPasscode(JobInfoRecord& record) {
  std::string clear = record.GetStringA(kSecurePrintPasscode);
  if (clear.empty()) return true;
  std::string sealed;
  EncryptStringToBase64(sealed, clear);
  Wipe(clear);
  return !sealed.empty() && PutText(record, sealed);
}

bool UnsealPasscode(JobInfoRecord& record) {
  const std::string sealed = record.GetStringA(kSecurePrintPasscode);
  if (sealed.empty()) return true;
  std::string clear;
  DecryptStringFromBase64(clear, sealed);
  // An embedded NUL would cut the stored text short for readers of a C string, so such a result
  // counts as not opened.
  const bool opened = !clear.empty() && clear.find('\0') == std::string::npos && PutText(record, clear);
  if (!opened) PutText(record, "");
  Wipe(clear);
  return opened;
}

CSealedPasscode::CSealedPasscode(JobInfoRecord& record) : record_(record), clear_(record.GetStringA(kSecurePrintPasscode)) {
  if (clear_.empty()) return;
  sealed_ = SealPasscode(record_);
  // After a failed seal the record still holds the clear text, so there is nothing to put back.
  restore_ = sealed_;
}

CSealedPasscode::~CSealedPasscode() {
  if (restore_) PutText(record_, clear_);
  Wipe(clear_);
}

}  // namespace Qvpf
