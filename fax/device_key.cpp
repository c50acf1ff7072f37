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

}  // namespace

std::vector<uint8_t> FaxDevicePublicKeyBlob() {
  const std::optional<std::vector<uint8_t>> setting = velwin::GetMachineSettingBytes(kFaxDeviceKeySetting, kBlobSize);
  if (!setting) return {};
  const std::vector<uint8_t>& blob = *setting;
  // The fingerprint reads the modulus at its place: only this layout will do.
  uint32_t header[6];
  std::memcpy(header, blob.data(), sizeof header);
  if (std::memcmp(header, kBlobHeader, sizeof header) != 0) return {};
  return blob;
}

}  // namespace fax
