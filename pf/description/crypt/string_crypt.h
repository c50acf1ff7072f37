#pragma once
// Protected strings: passwords, PINs and encrypted settings as Base64 text
// of the fixed-key block, and the encrypted-PIN record of a job. Every
// failure leaves the output empty.
#include <string>
#include <string_view>

#include "velwin/win_types.h"

namespace Qvpf {

std::string& EncryptStringToBase64(std::string& out, std::string_view text);
// Empty for text that is not Base64 or fails authentication.
std::string& DecryptStringFromBase64(std::string& out, std::string_view text);
// key 32 bytes, nonce 12, value 32, wrappedKey 256.
std::string& EncryptPinRecord(std::string& out, std::string_view pin, const BYTE* key, const BYTE* nonce,
                              const BYTE* value, const BYTE* wrappedKey);

}  // namespace Qvpf
