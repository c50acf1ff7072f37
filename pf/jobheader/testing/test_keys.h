#pragma once
// Key material of a job as the render side makes it, with a test RSA key
// pair standing in for the device's, and the device's side of an
// encrypted-PIN record, both done with OpenSSL apart from our own code.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Qvpf {
class JobInfoRecord;
}

namespace Qvpf::testing {

class TestKeys {
 public:
  TestKeys();
  // The pair of a PEM private-key file instead of a fresh one.
  explicit TestKeys(const std::string& privateKeyPem);
  ~TestKeys();
  TestKeys(const TestKeys&) = delete;
  TestKeys& operator=(const TestKeys&) = delete;

  // Random job key, salt and nonce; the hash key (HMAC-SHA256 of the salt
  // under the job key) and the job key wrapped with RSA-OAEP (SHA-256).
  void Fill(JobInfoRecord& job);
  // The device's 2048-bit public key as the platform's RSA public blob.
  std::vector<unsigned char> PublicBlob() const;

  struct Record {
    std::string pin;
    std::vector<unsigned char> value;  // the record's 32-byte value
  };
  // Reads an encrypted-PIN record in Base64 as the device would: checks its
  // layout, unwraps the job key with the private key and decrypts the PIN;
  // an error text on the first fault.
  std::optional<Record> Open(std::string_view base64, std::string* error = nullptr) const;

  // The device's side of RSA-OAEP (SHA-256): the key wrapped in 256
  // bytes, or nothing when the private key does not open it.
  std::optional<std::vector<unsigned char>> Unwrap(const unsigned char* wrapped) const;

  const std::vector<unsigned char>& JobKey() const { return secret_; }
  const std::vector<unsigned char>& HashKey() const { return hashKey_; }

 private:
  struct Pkey;
  std::unique_ptr<Pkey> key_;
  std::vector<unsigned char> secret_;
  std::vector<unsigned char> hashKey_;
};

}  // namespace Qvpf::testing
