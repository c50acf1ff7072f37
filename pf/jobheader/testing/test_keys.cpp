#include "jobheader/testing/test_keys.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "jobheader/jobinfo/job_info_record.h"

namespace Qvpf::testing {
namespace {

std::vector<unsigned char> Random(size_t n) {
  std::vector<unsigned char> bytes(n);
  if (RAND_bytes(bytes.data(), static_cast<int>(n)) != 1) throw std::runtime_error("RAND_bytes");
  return bytes;
}

void Store(JobInfoRecord& job, const char* name, const std::vector<unsigned char>& bytes) {
  auto field = job.GetEncryptionBlockField(name);
  if (field.size() != bytes.size()) throw std::runtime_error(std::string("size of ") + name);
  std::copy(bytes.begin(), bytes.end(), field.begin());
}

uint32_t Dword(const std::vector<unsigned char>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

std::optional<TestKeys::Record> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

struct TestKeys::Pkey {
  EVP_PKEY* key = nullptr;
  ~Pkey() { EVP_PKEY_free(key); }
};

TestKeys::TestKeys() : key_(std::make_unique<Pkey>()) {
  key_->key = EVP_RSA_gen(2048);
  if (!key_->key) throw std::runtime_error("EVP_RSA_gen");
}

TestKeys::TestKeys(const std::string& privateKeyPem) : key_(std::make_unique<Pkey>()) {
  FILE* file = std::fopen(privateKeyPem.c_str(), "r");
  if (!file) throw std::runtime_error("cannot open " + privateKeyPem);
  key_->key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  if (!key_->key) throw std::runtime_error("no private key in " + privateKeyPem);
}

TestKeys::~TestKeys() = default;

void TestKeys::Fill(JobInfoRecord& job) {
  secret_ = Random(32);
  const auto salt = Random(32);
  const auto nonce = Random(12);
  hashKey_.assign(32, 0);
  unsigned int macLength = 0;
  HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()), salt.data(), salt.size(), hashKey_.data(),
       &macLength);
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key_->key, nullptr);
  std::vector<unsigned char> wrapped(256);
  size_t wrappedLength = wrapped.size();
  const bool ok = ctx && EVP_PKEY_encrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
                  EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha256()) == 1 &&
                  EVP_PKEY_encrypt(ctx, wrapped.data(), &wrappedLength, secret_.data(), secret_.size()) == 1 &&
                  wrappedLength == 256;
  EVP_PKEY_CTX_free(ctx);
  if (!ok) throw std::runtime_error("RSA-OAEP");
  Store(job, "SECRET", secret_);
  Store(job, "SALT", salt);
  Store(job, "IV", nonce);
  Store(job, "HASHKEY", hashKey_);
  Store(job, "RSAENCRYPTEDKEY", wrapped);
}

std::vector<unsigned char> TestKeys::PublicBlob() const {
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
  EVP_PKEY_get_bn_param(key_->key, OSSL_PKEY_PARAM_RSA_N, &n);
  EVP_PKEY_get_bn_param(key_->key, OSSL_PKEY_PARAM_RSA_E, &e);
  std::vector<unsigned char> blob(24 + 3 + 256);
  const uint32_t header[6] = {0x31415352, 2048, 3, 256, 0, 0};
  std::memcpy(blob.data(), header, sizeof header);
  BN_bn2binpad(e, blob.data() + 24, 3);
  BN_bn2binpad(n, blob.data() + 27, 256);
  BN_free(n);
  BN_free(e);
  return blob;
}

std::optional<std::vector<unsigned char>> TestKeys::Unwrap(const unsigned char* wrapped) const {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key_->key, nullptr);
  std::vector<unsigned char> key(256);
  size_t keyLength = key.size();
  const bool unwrapped = ctx && EVP_PKEY_decrypt_init(ctx) == 1 &&
                         EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
                         EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha256()) == 1 &&
                         EVP_PKEY_decrypt(ctx, key.data(), &keyLength, wrapped, 256) == 1;
  EVP_PKEY_CTX_free(ctx);
  if (!unwrapped) return std::nullopt;
  key.resize(keyLength);
  return key;
}

std::optional<TestKeys::Record> TestKeys::Open(std::string_view base64, std::string* error) const {
  if (base64.empty() || base64.size() % 4 != 0) return Fail(error, "not Base64");
  std::vector<unsigned char> raw(base64.size() / 4 * 3);
  const int decoded = EVP_DecodeBlock(raw.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                                      static_cast<int>(base64.size()));
  if (decoded < 0) return Fail(error, "not Base64");
  size_t length = static_cast<size_t>(decoded);
  if (base64.ends_with("==")) {
    length -= 2;
  } else if (base64.ends_with("=")) {
    length -= 1;
  }
  raw.resize(length);
  if (raw.size() < 364) return Fail(error, "record too short");
  const uint32_t cipher = Dword(raw, 2);
  if (raw[0] != 8 || raw[1] != 1) return Fail(error, "record kind");
  if (Dword(raw, 6) != 364 + cipher || raw.size() != 364 + cipher) return Fail(error, "record lengths");
  if (std::any_of(raw.begin() + 10, raw.begin() + 16, [](unsigned char b) { return b != 0; }))
    return Fail(error, "reserved bytes");

  const auto unwrapped = Unwrap(raw.data() + 80);
  if (!unwrapped || unwrapped->size() != 32) return Fail(error, "wrapped key");
  const std::vector<unsigned char>& key = *unwrapped;

  EVP_CIPHER_CTX* aes = EVP_CIPHER_CTX_new();
  std::string pin(cipher, '\0');
  int outLength = 0;
  int finalLength = 0;
  const bool opened =
      aes && EVP_DecryptInit_ex(aes, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(aes, EVP_CTRL_GCM_SET_IVLEN, 12, nullptr) == 1 &&
      EVP_DecryptInit_ex(aes, nullptr, nullptr, key.data(), raw.data() + 336) == 1 &&
      EVP_DecryptUpdate(aes, reinterpret_cast<unsigned char*>(pin.data()), &outLength, raw.data() + 364,
                        static_cast<int>(cipher)) == 1 &&
      EVP_CIPHER_CTX_ctrl(aes, EVP_CTRL_GCM_SET_TAG, 16, raw.data() + 348) == 1 &&
      EVP_DecryptFinal_ex(aes, reinterpret_cast<unsigned char*>(pin.data()) + outLength, &finalLength) == 1;
  EVP_CIPHER_CTX_free(aes);
  if (!opened) return Fail(error, "ciphertext does not authenticate under the unwrapped key");
  return Record{pin, std::vector<unsigned char>(raw.begin() + 48, raw.begin() + 80)};
}

}  // namespace Qvpf::testing
