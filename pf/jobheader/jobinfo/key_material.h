#pragma once
// The key material of one job header: a fresh job key, salt and nonce, the
// salt's HMAC under the job key, and the job key wrapped for the device with
// RSA-OAEP (SHA-256) under the device's public key.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "jobheader/jobinfo/job_info_record.h"

namespace Qvpf {

struct JobKeyMaterial {
  std::array<BYTE, 32> secret{};
  std::array<BYTE, 32> salt{};
  std::array<BYTE, 12> iv{};
  std::array<BYTE, 32> hashKey{};
  std::array<BYTE, 256> rsaEncryptedKey{};
};

// The machine setting that holds the device's public key blob in
// hexadecimal (283 bytes: "RSA1" header, exponent, modulus).
inline constexpr char kDevicePublicKeySetting[] = "crypt.device.public_key";

// The last error a job header leaves when no device key is set or the
// setting holds no key blob (the system's "key does not exist").
inline constexpr DWORD kNoDeviceKeyError = 0x8009000D;

// The device's key blob from its setting; empty when unset or malformed.
std::vector<BYTE> DevicePublicKey();
// Error 99 (as the platform calls report it) on any failure.
std::optional<JobKeyMaterial> CreateJobKeyMaterial(const std::vector<BYTE>& devicePublicKey, DWORD* error = nullptr);
// Stores a fresh set in the record; on failure the record's key material is
// wiped, so that no earlier job's key can go out with this header.
bool StoreJobKeyMaterial(JobInfoRecord& record);

}  // namespace Qvpf
