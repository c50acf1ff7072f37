#pragma once
// Secrets kept in a store: the value of an "Encrypt" feature, a device
// portal password. Each is encrypted with the built-in string key under a
// fresh random nonce that travels with it, so that no two stored values
// share a keystream. Values written in the older fixed-nonce form are still
// read.
#include <string>
#include <string_view>

namespace Qvpf {

// Base64 text of "QVS1", the 12-byte nonce, the 16-byte tag and the
// ciphertext; empty on failure (and for empty text).
std::string EncryptStoredSecret(std::string_view text);
// The plain text of either form; empty when the text is neither or fails
// authentication.
std::string DecryptStoredSecret(std::string_view text);

}  // namespace Qvpf
