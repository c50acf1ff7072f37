/*
 * Turns text into Base64 of a fixed-key AES-GCM block and back, and a PIN into Base64 of an
 * encrypted record. Each public function clears out, works in local buffers and returns out by
 * reference. An empty string is the only sign of failure, and empty input gives the same result.
 */
#include "description/crypt/string_crypt.h"

#include <vector>

#include "description/crypt/aes_gcm.h"
#include "description/crypt/base64.h"

namespace Qvpf {
namespace {

// Leaves *out alone on failure; the callers have already cleared it, so their result stays empty.
bool ToBase64(const BYTE* data, DWORD length, std::string* out) {
  std::string text(Base64EncodedLength(length), '\0');
  DWORD written = 0;
  if (EncodeBase64(data, length, text.data(), static_cast<DWORD>(text.size()), &written) != 0) return false;
  text.resize(written);
  *out = std::move(text);
  return true;
}

}  // namespace

std::string& EncryptStringToBase64(std::string& out, std::string_view text) {
  // Clearing comes before text is read, so text must not be a view into out. The same holds for
  // the other two functions.
  out.clear();
  if (text.empty() || text.size() > kMaxProtectedLength) return out;
  const auto length = static_cast<DWORD>(text.size());
  std::vector<BYTE> block(length + kGcmTagLength);
  DWORD blockLength = 0;
  if (AesGcmEncryptBuiltinKey(reinterpret_cast<const BYTE*>(text.data()), length, static_cast<DWORD>(block.size()),
                              block.data(), &blockLength) != kCryptOk)
    return out;
  ToBase64(block.data(), blockLength, &out);
  return out;
}

std::string& DecryptStringFromBase64(std::string& out, std::string_view text) {
  out.clear();
  if (text.empty() || text.size() > 0xFFFFFFF0u) return out;
  const auto length = static_cast<DWORD>(text.size());
  DWORD decodedLength = 0;
  // A size query: without a buffer the call fails for any non-empty result, so its return value is
  // ignored. Malformed text leaves the length at 0 and is caught by the next check.
  DecodeBase64(text.data(), length, nullptr, 0, &decodedLength);
  if (decodedLength <= kGcmTagLength) return out;
  std::vector<BYTE> decoded(decodedLength);
  if (DecodeBase64(text.data(), length, decoded.data(), decodedLength, &decodedLength) != 0) return out;
  // The plaintext is as long as the ciphertext: 36 characters decode to 27 bytes, leaving 11 for
  // the text.
  std::vector<BYTE> plain(decodedLength - kGcmTagLength);
  DWORD plainLength = 0;
  if (AesGcmDecryptBuiltinKeyBlock(decoded.data(), decodedLength, static_cast<DWORD>(plain.size()), plain.data(),
                                   &plainLength) != kCryptOk)
    return out;
  // The protected text was a C string: it ends at its first NUL.
  std::string result(reinterpret_cast<const char*>(plain.data()), plainLength);
  // Without a NUL, find returns npos and substr keeps the whole text.
  out = result.substr(0, result.find('\0'));
  return out;
}

std::string& EncryptPinRecord(std::string& out, std::string_view pin, const BYTE* key, const BYTE* nonce,
                              const BYTE* value, const BYTE* wrappedKey) {
  out.clear();
  if (pin.empty() || pin.size() > kMaxProtectedLength || !key || !nonce || !value || !wrappedKey) return out;
  const auto length = static_cast<DWORD>(pin.size());
  // Holds the complete record and one spare byte, which is kept out of the capacity passed on: a
  // 4-digit PIN allocates 369 and offers 368.
  std::vector<BYTE> record(length + kPinRecordHeaderLength + kGcmTagLength + 1);
  DWORD recordLength = 0;
  if (EncryptPinRecordData(value, nonce, key, wrappedKey, reinterpret_cast<const BYTE*>(pin.data()), length,
                           static_cast<DWORD>(record.size() - 1), record.data(), &recordLength) != kCryptOk)
    return out;
  ToBase64(record.data(), recordLength, &out);
  return out;
}

}  // namespace Qvpf
