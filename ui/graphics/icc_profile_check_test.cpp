// The profile check over files Little CMS writes: an RGB monitor profile
// passes, a printer or CMYK profile, a short file, a FIFO and a path too
// long for its setting fail with their codes.
#include "icc_profile_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "lcms_test_profile.h"
#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

using Qvpf::testing::LcmsProfile;

class IccCheckTest : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    Build(false,
          "*Feature: MonitorICCSetting\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n"
          "    *DataType: STR(64)\n    *DefaultOption: \"\"\n    *MaxLength: 24\n}\n"
          "*Feature: UnboundICCSetting\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n"
          "    *DataType: STR(64)\n    *DefaultOption: \"\"\n}\n");
    std::filesystem::create_directories(root() / "c" / "p");
  }
  // The file C:\p\NAME with the bytes.
  std::u16string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(root() / "c" / "p" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return u"C:\\p\\" + velwin::ToUtf16(name);
  }
  int Check(const std::u16string& path, const char* feature = "MonitorICCSetting") {
    CCommCheckICCProFile check(feature, path.c_str(), mgr_.get());
    const bool passed = check.Check();
    EXPECT_EQ(passed, check.GetResult() > 0) << velwin::ToUtf8(path);
    return check.GetResult();
  }
};

TEST_F(IccCheckTest, ProfilesByTheirHeader) {
  const auto monitorLab = LcmsProfile(cmsSigDisplayClass, cmsSigLabData);
  std::vector<uint8_t> nicc = monitorLab;
  std::memcpy(nicc.data() + 36, "nicc", 4);
  std::vector<uint8_t> cmyk = monitorLab;
  std::memcpy(cmyk.data() + 16, "CMYK", 4);
  std::memcpy(cmyk.data() + 20, "????", 4);
  std::vector<uint8_t> oddPcs = monitorLab;
  std::memcpy(oddPcs.data() + 20, "Luv ", 4);
  std::vector<uint8_t> unsigned_ = monitorLab;
  std::memcpy(unsigned_.data() + 36, "abcd", 4);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int result;
  } cases[] = {
      {"monitor.icc", monitorLab, kIccValidAcsp},
      {"scanner.icc", LcmsProfile(cmsSigInputClass, cmsSigXYZData), kIccValidAcsp},
      {"nicc.icc", nicc, kIccValidNicc},
      {"printer.icc", LcmsProfile(cmsSigOutputClass, cmsSigLabData), kIccNotRgbDevice},
      // The colour space is refused before the connection space is read.
      {"cmyk.icc", cmyk, kIccNotRgbDevice},
      {"luv.icc", oddPcs, kIccBadConnectionSpace},
      {"unsigned.icc", unsigned_, kIccBadSignature},
      {"short.icc", std::vector<uint8_t>(monitorLab.begin(), monitorLab.begin() + 131), kIccTooShort},
      {"exact.icc", std::vector<uint8_t>(monitorLab.begin(), monitorLab.begin() + 132), kIccValidAcsp},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(Write(c.name, c.bytes)), c.result) << c.name;
}

TEST_F(IccCheckTest, PathsThatCannotBeRead) {
  const auto good = LcmsProfile(cmsSigDisplayClass, cmsSigXYZData);
  // "C:\p\" and 15 more bytes make 20; the bound is 24 UTF-8 bytes.
  EXPECT_EQ(Check(Write("abcdefghijklmno.icc", good)), kIccValidAcsp);
  EXPECT_EQ(Check(Write("abcdefghijklmnop.icc", good)), kIccBadPathLength);
  // Two bytes a character in UTF-8.
  EXPECT_EQ(Check(Write("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.icc", good)), kIccBadPathLength);
  EXPECT_EQ(Check(u""), kIccBadPathLength);
  EXPECT_EQ(Check(Write("unbound.icc", good), "UnboundICCSetting"), kIccBadPathLength);
  EXPECT_EQ(Check(u"C:\\p\\missing.icc"), kIccCannotOpen);
  // A FIFO is refused at once rather than waited on.
  ASSERT_EQ(mkfifo((root() / "c" / "p" / "fifo.icc").c_str(), 0600), 0);
  EXPECT_EQ(Check(u"C:\\p\\fifo.icc"), kIccCannotOpen);
}

}  // namespace
}  // namespace Qvpf
