// The job's key material, opened as the device opens it: with the private
// half of a test key pair, through OpenSSL.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "description/crypt/string_crypt.h"
#include "jobheader/jobinfo/key_material.h"
#include "jobheader/testing/test_keys.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

std::string Hex(const std::vector<unsigned char>& bytes) {
  std::string out;
  char digits[3];
  for (unsigned char b : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    out += digits;
  }
  return out;
}

std::vector<BYTE> Field(JobInfoRecord& record, const char* name) {
  auto f = record.GetEncryptionBlockField(name);
  return {f.begin(), f.end()};
}

class KeyMaterial : public velwin::testing::SysRootTest {};

TEST_F(KeyMaterial, TheDeviceOpensTheJobKey) {
  testing::TestKeys device;
  ASSERT_TRUE(velwin::SetMachineSetting(kDevicePublicKeySetting, Hex(device.PublicBlob())));
  JobInfoRecord record;
  ASSERT_TRUE(StoreJobKeyMaterial(record));
  // A PIN sealed with this job's key material, read with the private key.
  std::string sealed;
  EncryptPinRecord(sealed, "4711", record.GetEncryptionBlockField("SECRET").data(),
                   record.GetEncryptionBlockField("IV").data(), record.GetEncryptionBlockField("HASHKEY").data(),
                   record.GetEncryptionBlockField("RSAENCRYPTEDKEY").data());
  std::string error;
  const auto opened = device.Open(sealed, &error);
  ASSERT_TRUE(opened) << error;
  EXPECT_EQ(opened->pin, "4711");
  EXPECT_EQ(opened->value, Field(record, "HASHKEY"));

  // Every header gets a fresh set.
  const auto salt = Field(record, "SALT");
  const auto wrapped = Field(record, "RSAENCRYPTEDKEY");
  ASSERT_TRUE(StoreJobKeyMaterial(record));
  EXPECT_NE(Field(record, "SALT"), salt);
  EXPECT_NE(Field(record, "RSAENCRYPTEDKEY"), wrapped);
}

TEST_F(KeyMaterial, NoKeyLeavesNoKey) {
  testing::TestKeys device;
  ASSERT_TRUE(velwin::SetMachineSetting(kDevicePublicKeySetting, Hex(device.PublicBlob())));
  JobInfoRecord record;
  ASSERT_TRUE(StoreJobKeyMaterial(record));
  const std::string kBad[] = {"", "00", Hex(device.PublicBlob()).substr(2) + "zz"};
  for (const std::string& value : kBad) {
    ASSERT_TRUE(velwin::SetMachineSetting(kDevicePublicKeySetting, value));
    EXPECT_FALSE(StoreJobKeyMaterial(record)) << value.size();
    for (const char* name : {"SECRET", "SALT", "IV", "HASHKEY", "RSAENCRYPTEDKEY"})
      EXPECT_EQ(Field(record, name), std::vector<BYTE>(Field(record, name).size(), 0))
          << name << ": the earlier job's key is gone";
  }
  velwin::DeleteMachineSetting(kDevicePublicKeySetting);
  EXPECT_FALSE(StoreJobKeyMaterial(record));
}

}  // namespace
}  // namespace Qvpf
