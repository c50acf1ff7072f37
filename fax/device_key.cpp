// The devices' RSA-2048 public key as a provider blob ("RSA1", bit length,
// exponent and modulus lengths, two zero prime lengths, then exponent and
// modulus big-endian). The devices hold one key pair for the job headers'
// keys and the fax passwords; its public half is installed on the machine
// as a setting, never built in, so that no key whose private half is known
// elsewhere seals anything.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fax_crypto.h"
#include "velwin/sysroot.h"

namespace fax {

namespace {

constexpr size_t kBlobSize = 24 + 3 + 256;
constexpr uint32_t kBlobHeader[6] = {0x31415352, 2048, 3, 256, 0, 0};  // "RSA1"

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<uint8_t> FaxDevicePublicKeyBlob() {
  const std::optional<std::string> hex = velwin::GetMachineSetting(kFaxDeviceKeySetting);
  if (!hex || hex->size() != 2 * kBlobSize) return {};
  std::vector<uint8_t> blob(kBlobSize);
  for (size_t i = 0; i < blob.size(); ++i) {
    const int high = HexDigit((*hex)[2 * i]), low = HexDigit((*hex)[2 * i + 1]);
    if (high < 0 || low < 0) return {};
    blob[i] = static_cast<uint8_t>(high * 16 + low);
  }
  // The fingerprint reads the modulus at its place: only this layout will do.
  uint32_t header[6];
  std::memcpy(header, blob.data(), sizeof header);
  if (std::memcmp(header, kBlobHeader, sizeof header) != 0) return {};
  return blob;
}

}  // namespace fax
