#include "jobheader/jobinfo/passcode_seal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "velwin/testing/temp_root.h"

namespace {

using PasscodeSeal = velwin::testing::SysRootTest;

std::vector<BYTE> Stream(const Qvpf::JobInfoRecord& record) {
  std::vector<BYTE> out(record.GetSerializedSize());
  out.resize(record.Serialize(out.data(), static_cast<DWORD>(out.size())));
  return out;
}

bool Holds(const std::vector<BYTE>& bytes, std::string_view text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// A sealed record's stream never holds the clear passcode; read back and
// opened it gives the passcode exactly, in either code page; the scoped
// seal puts the clear text back.
TEST_F(PasscodeSeal, RoundTripThroughTheStream) {
  for (const bool utf8 : {false, true}) {
    for (const char* passcode : {"4711", "0000000000000000", "ab\xC3\xA9z"}) {
      SCOPED_TRACE(std::string(passcode) + (utf8 ? " utf8" : " ansi"));
      Qvpf::JobInfoRecord record;
      record.SetUtf8(utf8);
      ASSERT_TRUE(record.SetBytes(Qvpf::kSecurePrintPasscode, passcode, static_cast<DWORD>(strlen(passcode) + 1)));
      std::vector<BYTE> stream;
      {
        Qvpf::CSealedPasscode seal(record);
        ASSERT_TRUE(seal.Sealed());
        stream = Stream(record);
      }
      EXPECT_STREQ(record.GetStringA(Qvpf::kSecurePrintPasscode), passcode);
      EXPECT_FALSE(Holds(stream, passcode));

      Qvpf::JobInfoRecord read;
      read.SetUtf8(utf8);
      ASSERT_TRUE(Qvpf::ReadJobInfoBlob(read, stream));
      EXPECT_STRNE(read.GetStringA(Qvpf::kSecurePrintPasscode), passcode);
      EXPECT_TRUE(Qvpf::UnsealPasscode(read));
      EXPECT_STREQ(read.GetStringA(Qvpf::kSecurePrintPasscode), passcode);
    }
  }
}

// Nothing to seal stays as it is; a passcode that does not open (clear
// text, altered or foreign) is emptied, never passed on as it came.
TEST_F(PasscodeSeal, UnsetAndUnopenable) {
  Qvpf::JobInfoRecord record;
  {
    Qvpf::CSealedPasscode seal(record);
    EXPECT_TRUE(seal.Sealed());
    EXPECT_FALSE(record.IsFieldSet(Qvpf::kSecurePrintPasscode));
  }
  EXPECT_TRUE(Qvpf::UnsealPasscode(record));

  ASSERT_TRUE(record.SetStringA(Qvpf::kSecurePrintPasscode, "4711"));
  ASSERT_TRUE(Qvpf::SealPasscode(record));
  std::string sealed = record.GetStringA(Qvpf::kSecurePrintPasscode);
  sealed[sealed.size() / 2] = sealed[sealed.size() / 2] == 'A' ? 'B' : 'A';
  for (const std::string& text : {std::string("4711"), sealed, std::string("!!not base64!!")}) {
    ASSERT_TRUE(record.SetStringA(Qvpf::kSecurePrintPasscode, text));
    EXPECT_FALSE(Qvpf::UnsealPasscode(record)) << text;
    EXPECT_STREQ(record.GetStringA(Qvpf::kSecurePrintPasscode), "");
  }
}

// The job-information stream's fuzz seed that carries a sealed passcode
// opens with the machine's own string key, so the fuzzer reaches the
// opening of a passcode that is whole. VEL_UPDATE_REFERENCES writes it anew.
TEST_F(PasscodeSeal, TheFuzzSeedsSealedPasscodeOpens) {
  const std::string seed = std::string(VEL_FUZZ_DIR) + "/job_info_stream/corpus/sealed_passcode";
  if (std::getenv("VEL_UPDATE_REFERENCES")) {
    Qvpf::JobInfoRecord record;
    record.Init();
    ASSERT_TRUE(record.SetStringA(Qvpf::kJobType, "SecurePrint"));
    ASSERT_TRUE(record.SetStringA(Qvpf::kSecurePrintUserId, "user"));
    ASSERT_TRUE(record.SetStringA(Qvpf::kSecurePrintPasscode, "4711"));
    Qvpf::CSealedPasscode seal(record);
    ASSERT_TRUE(seal.Sealed());
    const std::vector<BYTE> stream = Stream(record);
    std::ofstream(seed, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()),
                                                static_cast<std::streamsize>(stream.size()));
  }
  std::ifstream in(seed, std::ios::binary);
  ASSERT_TRUE(in) << seed;
  const std::vector<BYTE> stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(Holds(stream, "4711"));
  Qvpf::JobInfoRecord read;
  read.Init();
  ASSERT_TRUE(Qvpf::ReadJobInfoBlob(read, stream));
  ASSERT_TRUE(Qvpf::UnsealPasscode(read));
  EXPECT_STREQ(read.GetStringA(Qvpf::kSecurePrintPasscode), "4711");
}

}  // namespace
