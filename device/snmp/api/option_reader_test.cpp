// The option reader's conversions, the family rules, the vocabulary before
// a refresh, and the SNMPv3 user object.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/default_usm.h"
#include "api/dev_comm_option.h"
#include "api/find_session.h"
#include "api/option_names.h"
#include "values/value.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

TEST(OptionReader, MediaDimensionsAndLevels) {
  struct Case {
    long unit, feed, cross, size, direction;
  };
  for (const Case& c : {Case{4, 297000, 210000, 25, 3}, Case{4, 210000, 297000, 25, 2}, Case{4, 299000, 208000, 25, 3},
                        Case{4, 104790, 241300, 10017, 2}, Case{4, 1, 1, -9, -9}, Case{3, 297000, 210000, -9, -9},
                        Case{4, -1, 210000, -9, -9}}) {
    long size = -9, direction = -9;
    CPSWDevCommOption::MediaDimensionToMediumSize(c.unit, c.feed, c.cross, &size, &direction);
    EXPECT_EQ(size, c.size) << c.feed << "x" << c.cross;
    EXPECT_EQ(direction, c.direction);
  }
  struct Level {
    long unit, maximum, current, maximum_out, level;
  };
  for (const Level& c : {Level{8, 550, 275, 550, 50}, Level{8, 550, -3, 550, -1}, Level{8, 0, 5, 0, -1},
                         Level{19, 550, 275, -9, -9},
                         // current x 100 overflows 32 bits: computed in 64.
                         Level{8, 2000000000, 1000000000, 2000000000, 50}}) {
    long maximum = -9, level = -9;
    CPSWDevCommOption::ConvertMediumLevel(c.unit, c.maximum, c.current, &maximum, &level);
    EXPECT_EQ(maximum, c.maximum_out);
    EXPECT_EQ(level, c.level) << c.current;
  }
}

TEST(OptionReader, VersionMailboxAndFinisherTexts) {
  int32_t a = -1, b = -1, c = -1;
  EXPECT_TRUE(PSWParseVersion("2.5.13", &a, &b, &c));
  EXPECT_EQ(a * 10000 + b * 100 + c, 20513);
  EXPECT_TRUE(PSWParseVersion("1.2.2147483647", &a, &b, &c));
  for (const char* bad : {"2.5", "2..5", "2.5.x", "-1.2.3", "1.2.2147483648", "99999999999.1.1", "", " 1.2.3"})
    EXPECT_FALSE(PSWParseVersion(bad, &a, &b, &c)) << bad;

  for (const auto& [text, bits] : {std::pair{"03FF", 1023}, {"FFFF", 1023}, {"0001", 1}, {"00a", 160}, {"", 0},
                                   {"zz01", 1}, {"1000", 0}})
    EXPECT_EQ(PSWMailboxBits(text), bits) << text;

  for (const auto& [oid, unit] : {std::pair{"1.3.6.1.2.1.43.30.1.1.9.1.5", 5}, {"1.3.6.1.2.1.43.30.1.1.9.1.20", 20},
                                  {"1.3.6.1.2.1.43.30.1.1.9.12.5", 5}, {"1.3.6.1.2.1.43.30.1.1.9.1.21", 0},
                                  {"1.3.6.1.2.1.43.30.1.1.9.1.5.1", 0}, {"1.3.6.1.2.1.43.30.1.1.9.1", 0},
                                  {"1.3.6.1.2.1.43.30.1.1.8.1.5", 0}, {"1.3.6.1.2.1.43.30.1.1.9.1.0", 0}})
    EXPECT_EQ(PSWFinisherUnitOf(oid), unit) << oid;
}

TEST(OptionReader, FamilyRulesOfDiscoveryAndBinding) {
  struct Case {
    const char* oid;
    bool discovered, bound;
  };
  for (const Case& c : {Case{"1.3.6.1.4.1.18334.1.1", true, false}, Case{"1.3.6.1.4.1.18334.1.1.7", true, true},
                        Case{"1.3.6.1.4.1.18334.1.10", false, false},
                        Case{"1.3.6.1.4.1.297.101.1.2.3.4.5", true, true},
                        Case{"1.3.6.1.4.1.297.93.2.1.2.3.4", true, true},
                        Case{"1.3.6.1.4.1.297.101.1.2.3.4", false, false},
                        Case{"1.3.6.1.4.1.5.297.101.1.1.1.1.1", true, true}, Case{"1.3.6.1.4.1.9.1.1", false, false},
                        Case{"297.101.1.2.3.4.5", false, false}, Case{"", false, false}}) {
    EXPECT_EQ(PSWFindSession::Accepted(kPSWAcceptedPrefixes, c.oid), c.discovered) << c.oid;
    EXPECT_EQ(CPSWUniversalOption::JudgeDeviceType(c.oid) == kPSWSupported, c.bound) << c.oid;
  }
}

TEST(OptionReader, VocabularyBeforeAnyRefresh) {
  CPSWUniversalOption reader;
  for (std::string_view n : kPSWTextOptions) {
    const char* text = nullptr;
    EXPECT_EQ(reader.get_option(std::string(n).c_str(), &text, 0), 0) << n;
  }
  for (std::string_view n : kPSWIntegerOptions) {
    long value = -1;
    EXPECT_EQ(reader.get_option(std::string(n).c_str(), &value, 0), 0) << n;
    EXPECT_EQ(value, n == "MonochromeFreemodeSetting" ? 2 : 0) << n;
  }
  for (std::string_view n : kPSWBooleanOptions) {
    bool value = true;
    EXPECT_EQ(reader.get_option(std::string(n).c_str(), &value, 0), 0) << n;
    EXPECT_FALSE(value) << n;
  }
  for (std::string_view n : kPSWIntegerTrayOptions) {
    long value = 5;
    EXPECT_EQ(reader.get_option(std::string(n).c_str(), &value, 0), -11) << n;
    EXPECT_EQ(value, 5);
  }
  for (std::string_view n : kPSWTextTrayOptions) {
    const char* text = nullptr;
    EXPECT_EQ(reader.get_option(std::string(n).c_str(), &text, 0), -11) << n;
  }
  unsigned long u = 0;
  EXPECT_EQ(reader.get_option("MemorySizeInKByte", &u, 0), -5);
  long value = 0;
  EXPECT_EQ(reader.get_option("SysName", &value, 0), -5);
  EXPECT_EQ(reader.get_option(static_cast<const char*>(nullptr), &value, 0), -2);
  EXPECT_TRUE(reader.is_supported_OID(nullptr));
}

// Rows of integer values as a walk would give them, released with the test.
class IntegerRows {
 public:
  void Add(std::string oid, std::initializer_list<int32_t> values) {
    CPSWDevCommOption::Row row;
    for (int32_t v : values) {
      int out = 0;
      IPmsValue* value = PmcCreateValueWithNumber(v, kPmsInteger, &out);
      owned_.emplace_back(value);
      row.values.push_back(value);
      row.oids.push_back(oid);
    }
    rows_.push_back(std::move(row));
  }
  const std::vector<CPSWDevCommOption::Row>& rows() const { return rows_; }

 private:
  struct Release {
    void operator()(IPmsValue* v) const { v->Release(); }
  };
  std::vector<std::unique_ptr<IPmsValue, Release>> owned_;
  std::vector<CPSWDevCommOption::Row> rows_;
};

bool Flag(CPSWDevCommOption& reader, const char* name) {
  bool value = false;
  EXPECT_EQ(reader.get_option(name, &value, 0), 0) << name;
  return value;
}

TEST(OptionReader, FinisherUnitsAndTablesAsStored) {
  CPSWUniversalOption reader;
  IntegerRows finisher;
  // unit, status: 8 available with only unit 8's booklet maker; 13 present.
  for (auto [unit, status] : {std::pair{"8", 0}, {"7", 4}, {"12", 8}, {"13", 3}, {"21", 0}})
    finisher.Add(std::string("1.3.6.1.2.1.43.30.1.1.9.1.") + unit, {status});
  reader.StoreFinisherUnits(finisher.rows());
  EXPECT_TRUE(Flag(reader, "FinisherBooklet"));
  EXPECT_TRUE(Flag(reader, "FinisherBookletStapler"));
  EXPECT_FALSE(Flag(reader, "AvailableBooklet"));  // the stapler is not available
  EXPECT_TRUE(Flag(reader, "AvailablePunch"));
  EXPECT_TRUE(Flag(reader, "AvailablePunchHole3"));
  EXPECT_TRUE(Flag(reader, "FinisherPunch"));
  EXPECT_TRUE(Flag(reader, "TrimmerSquareFold"));
  EXPECT_FALSE(Flag(reader, "FinisherPinlessStapler"));

  IntegerRows devices;
  for (int i = 0; i < 110; ++i) devices.Add("1.3.6.1.2.1.25.3.2.1.1." + std::to_string(i), {i + 10, i + 10 == 105 ? 2 : 1});
  reader.StoreDevices(devices.rows());
  ASSERT_EQ(reader.devices().size(), kPSWMaxDevices);
  EXPECT_EQ(reader.devices()[99].index, 109);
  EXPECT_TRUE(Flag(reader, "Scanner"));
  EXPECT_TRUE(Flag(reader, "OutTrayMailBox"));  // index 105 running
  EXPECT_FALSE(Flag(reader, "OutTraySide"));    // index 113 is past the hundred kept

  // A copy carries the tables and flags with it.
  CPSWUniversalOption copy(reader);
  reader.initialize_data();
  EXPECT_EQ(reader.devices().size(), 0u);
  EXPECT_FALSE(Flag(reader, "FinisherBooklet"));
  EXPECT_EQ(copy.devices().size(), kPSWMaxDevices);
  EXPECT_TRUE(Flag(copy, "FinisherBooklet"));
}

class UsmTest : public velwin::testing::SysRootTest {};

// The value of a name in the settings file shipped beside the programs.
std::string ShippedValue(const std::string& name) {
  std::ifstream file(std::filesystem::read_symlink("/proc/self/exe").parent_path() / kPSWShippedSettingsFile);
  std::string line;
  while (std::getline(file, line))
    if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
  return {};
}

TEST_F(UsmTest, BuiltInPassPhrasesAreShippedAndTheMachineOverridesThem) {
  const std::string auth = ShippedValue(kPSWAuthPassphraseSetting), priv = ShippedValue(kPSWPrivPassphraseSetting);
  ASSERT_EQ(auth.size(), 20u);
  ASSERT_EQ(priv.size(), 20u);
  PSWDefaultUsm usm;
  usm.Load(2, nullptr, -1);
  EXPECT_EQ(usm.GetAuthPassphrase(), auth);
  EXPECT_EQ(usm.GetPrivPassphrase(), priv);
  ASSERT_TRUE(velwin::SetMachineSetting(kPSWAuthPassphraseSetting, "auth-setting"));
  usm.Load(2, nullptr, -1);
  EXPECT_STREQ(usm.GetAuthPassphrase(), "auth-setting");
  EXPECT_EQ(usm.GetPrivPassphrase(), priv);
}

TEST_F(UsmTest, LoadKeepsDefaultsFieldByField) {
  ASSERT_TRUE(velwin::SetMachineSetting(kPSWAuthPassphraseSetting, "auth-setting"));
  ASSERT_TRUE(velwin::SetMachineSetting(kPSWPrivPassphraseSetting, "priv-setting"));
  PSWDefaultUsm usm;
  PSWUsmParam record{};
  usm.Load(0, &record, -1);
  EXPECT_STREQ(usm.GetSecurityName(), "Driver");
  EXPECT_EQ(usm.GetSecurityLevel(), 0);
  EXPECT_EQ(usm.GetAuthProtocol(), 0);
  EXPECT_STREQ(usm.GetAuthPassphrase(), "auth-setting");
  EXPECT_STREQ(usm.GetPrivPassphrase(), "priv-setting");

  record.securityLevel = record.authProtocol = record.privProtocol = 7;
  usm.Load(9, &record, -1);
  EXPECT_EQ(usm.GetVersion(), -1);
  EXPECT_EQ(usm.GetSecurityLevel(), 2);
  EXPECT_EQ(usm.GetAuthProtocol(), 1);
  EXPECT_EQ(usm.GetPrivProtocol(), 1);

  // Fields the caller did not terminate are read up to their end and cut.
  std::memset(record.userName, 'u', sizeof record.userName);
  std::memset(record.privPassphrase, 'p', sizeof record.privPassphrase);
  std::memset(record.contextName, 'c', sizeof record.contextName);
  usm.Load(2, &record, -1);
  EXPECT_EQ(std::string(usm.GetSecurityName()), std::string(63, 'u'));
  EXPECT_EQ(std::string(usm.GetPrivPassphrase()), std::string(63, 'p'));
  EXPECT_EQ(std::string(usm.GetContextText()), std::string(511, 'c'));
  EXPECT_STREQ(usm.GetAuthPassphrase(), "auth-setting");

  // A reader's copy stays what it was when the handle's user changes.
  PSWUserCopy copy;
  copy.Take(&usm);
  PSWUsmParam other{};
  std::strcpy(other.userName, "someone");
  usm.Load(2, &other, -1);
  EXPECT_EQ(std::string(copy.Fields().user_name), std::string(63, 'u'));

  // Without the machine's setting the shipped pass phrase stands in; a
  // user with an empty pass phrase is refused before anything is sent.
  ASSERT_TRUE(velwin::DeleteMachineSetting(kPSWPrivPassphraseSetting));
  PSWUsmParam zero{};
  zero.securityLevel = 2;
  usm.Load(2, &zero, -1);
  EXPECT_EQ(usm.GetPrivPassphrase(), ShippedValue(kPSWPrivPassphraseSetting));
  copy.Take(&usm);
  EXPECT_EQ(copy.CheckSecrets(), 0);
  ASSERT_TRUE(velwin::SetMachineSetting(kPSWPrivPassphraseSetting, ""));
  usm.Load(2, &zero, -1);
  EXPECT_STREQ(usm.GetPrivPassphrase(), "");
  copy.Take(&usm);
  EXPECT_EQ(copy.CheckSecrets(), -214);
  zero.securityLevel = 1;
  usm.Load(2, &zero, -1);
  copy.Take(&usm);
  EXPECT_EQ(copy.CheckSecrets(), 0);
}

}  // namespace
