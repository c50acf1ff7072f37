// The PSW* interface against Net-SNMP's agent serving two printer profiles:
// the readers' answers beside what Net-SNMP's own tools read of the same
// objects, binding under SNMPv1 and SNMPv3, and the built-in user's pass
// phrases as machine settings.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <set>
#include <map>
#include <memory>
#include <string>

#include "api/default_usm.h"
#include "api/printer_agent.h"
#include "api/psw_api.h"
#include "codec/udp_relay.h"
#include "log/log_manager.h"
#include "log/log_output.h"
#include "session/session.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

using pmc_test::PrinterAgent;

constexpr uint32_t kTimeout = 2000;
constexpr uint32_t kRetries = 1;

struct Handle {
  PSWLibrary* h = nullptr;
  Handle() { EXPECT_EQ(PSWInit(&h), 0); }
  ~Handle() { PSWUnInit(h); }
};

class PswAgentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* profile : {"profile_a.txt", "profile_b.txt"}) {
      auto agent = std::make_unique<PrinterAgent>();
      if (!agent->Start(profile, &why_)) {
        agents_.clear();
        return;
      }
      agents_[profile] = std::move(agent);
    }
  }
  static void TearDownTestSuite() { agents_.clear(); }
  void SetUp() override { ASSERT_EQ(agents_.size(), 2u) << why_; }

  PrinterAgent& Agent(const std::string& profile) { return *agents_.at(profile); }

  std::string Text(PSWLibrary* h, const char* name, uint16_t index = 0) {
    char buffer[256];
    std::memset(buffer, 'x', sizeof buffer);
    const int r = PSWGetOptionValueString(h, name, index, buffer);
    return r == 0 ? std::string(buffer) : "error " + std::to_string(r);
  }
  int32_t Integer(PSWLibrary* h, const char* name, uint16_t index = 0) {
    int32_t value = -12345;
    EXPECT_EQ(PSWGetOptionValueInteger(h, name, index, &value), 0) << name;
    return value;
  }
  bool Boolean(PSWLibrary* h, const char* name) {
    int16_t value = 7;
    EXPECT_EQ(PSWGetOptionValueBoolean(h, name, 0, &value), 0) << name;
    EXPECT_TRUE(value == 0 || value == 1);
    return value == 1;
  }

  velwin::testing::TempRoot root_;
  static inline std::map<std::string, std::unique_ptr<PrinterAgent>> agents_;
  static inline std::string why_;
};

TEST_F(PswAgentTest, OptionsOfBothProfilesMatchNetSnmpTools) {
  for (const char* profile : {"profile_a.txt", "profile_b.txt"}) {
    SCOPED_TRACE(profile);
    PrinterAgent& agent = Agent(profile);
    agent.UseAsDevice();
    Handle lib;
    ASSERT_EQ(PSWInitDevice(lib.h, "127.0.0.1", 1, kTimeout, kRetries), 0);
    ASSERT_EQ(PSWRefreshOptions(lib.h), 0);

    const auto system = agent.Get({"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0", "1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0",
                                   "1.3.6.1.2.1.25.2.2.0"});
    ASSERT_EQ(system.size(), 5u);
    EXPECT_EQ(Text(lib.h, "SysName"), system[0]);
    EXPECT_EQ(Text(lib.h, "SysLocation"), system[1]);
    EXPECT_EQ(Text(lib.h, "SysDescr"), system[2]);
    EXPECT_EQ(Text(lib.h, "SysObjectID"), system[3]);
    EXPECT_EQ(Integer(lib.h, "MemorySizeInKByte"), std::stoi(system[4]));
    EXPECT_EQ(Integer(lib.h, "MemorySizeInMByte"), std::stoi(system[4]) / 1024);
    EXPECT_EQ(PSWIsSupportedOID(lib.h, system[3].substr(0, 12).c_str()), 1);
    EXPECT_EQ(PSWIsSupportedOID(lib.h, "1.3.6.1.4.1.9"), 0);

    // The input trays: the first 20 rows, with the names cut at 63.
    const auto types = agent.Walk("1.3.6.1.2.1.43.8.2.1.2");
    const auto names = agent.Walk("1.3.6.1.2.1.43.8.2.1.13");
    const auto descriptions = agent.Walk("1.3.6.1.2.1.43.8.2.1.18");
    ASSERT_FALSE(types.empty());
    const size_t kept = std::min<size_t>(types.size(), 20);
    EXPECT_EQ(Integer(lib.h, "NumberOfInputTray"), static_cast<int32_t>(kept));
    for (uint16_t i = 0; i < kept; ++i) {
      EXPECT_EQ(Integer(lib.h, "InputTrayIndex", i), i + 1);
      EXPECT_EQ(Integer(lib.h, "InputTrayType", i), std::stoi(types[i]));
      EXPECT_EQ(Text(lib.h, "InputTrayName", i), names[i].substr(0, 63));
      EXPECT_EQ(Text(lib.h, "InputTrayDescription", i), descriptions[i]);
    }
    int32_t unchanged = 99;
    EXPECT_EQ(PSWGetOptionValueInteger(lib.h, "InputTrayType", static_cast<uint16_t>(kept), &unchanged), -11);
    EXPECT_EQ(unchanged, 99);
    EXPECT_TRUE(Boolean(lib.h, "InTrayMSI"));  // also when the manual feed is past the 20th row

    // The tray records: every column as the tools read it.
    int count = 0;
    ASSERT_EQ(PSWGetNumberOfInputTrayInfo(lib.h, &count), 0);
    ASSERT_EQ(count, static_cast<int>(types.size()));
    const auto levels = agent.Walk("1.3.6.1.2.1.43.8.2.1.10");
    const auto colours = agent.Walk("1.3.6.1.2.1.43.8.2.1.22");
    for (int i = 0; i < count; ++i) {
      PSWInputTrayInfo info;
      ASSERT_EQ(PSWGetInputTrayInfo(lib.h, static_cast<uint32_t>(i), &info), 0);
      EXPECT_EQ(info.prtInputType, std::stoi(types[i]));
      EXPECT_EQ(info.prtInputCurrentLevel, std::stoi(levels[i]));
      EXPECT_EQ(std::string(info.prtInputName), names[i].substr(0, 63));
      EXPECT_EQ(std::string(info.prtInputMediaColor), colours[i]);
    }
    PSWInputTrayInfo info;
    EXPECT_EQ(PSWGetInputTrayInfo(lib.h, static_cast<uint32_t>(count), &info), -11);
    int charset = 0;
    EXPECT_EQ(PSWGetCharSet(lib.h, 1, &charset), 0);
    EXPECT_EQ(charset, 106);
    EXPECT_EQ(PSWGetCharSet(lib.h, 2, &charset), -2);

    const auto proprietary = agent.Walk("1.3.6.1.4.1.297.1.111.1.121.43.8.2.1.2");
    int count_ex = 0;
    ASSERT_EQ(PSWGetNumberOfInputTrayInfoEx(lib.h, &count_ex), 0);
    ASSERT_EQ(count_ex, count);
    for (int i = 0; i < count_ex; ++i) {
      PSWInputTrayInfoEx ex;
      ASSERT_EQ(PSWGetInputTrayInfoEx(lib.h, static_cast<uint32_t>(i), &ex), 0);
      EXPECT_EQ(ex.propMediaSize, static_cast<size_t>(i) < proprietary.size() ? std::stoi(proprietary[i]) : -1);
      for (uint8_t b : ex.reserved) EXPECT_EQ(b, 0);
    }
  }
}

TEST_F(PswAgentTest, ProfileAOptionValues) {
  Agent("profile_a.txt").UseAsDevice();
  Handle lib;
  ASSERT_EQ(PSWInitDevice(lib.h, "127.0.0.1", 1, kTimeout, kRetries), 0);
  ASSERT_EQ(PSWRefreshOptions(lib.h), 0);
  struct IntCase {
    const char* name;
    uint16_t index;
    int32_t value;
  };
  for (const IntCase& c : {IntCase{"InputTrayMediaSize", 0, 25}, {"InputTrayMediaDirection", 0, 3},
                           {"InputTrayMediaSize", 1, 1}, {"InputTrayMediaDirection", 1, 2},
                           {"InputTrayMaxCapacityInSheets", 0, 550}, {"InputTrayCurrentLevelInPercent", 0, 50},
                           {"InputTrayCurrentLevelInPercent", 1, -1}, {"InputTrayMaxCapacityInSheets", 2, -1},
                           {"InputTrayMediaSize", 2, 10003}, {"InputTrayMediaDirection", 2, 2},
                           {"PrinterRomVersionMajor", 0, 2}, {"PrinterRomVersionMinor", 0, 5},
                           {"PrinterRomVersionRevision", 0, 13}, {"FAXSIPStatus", 0, 3}, {"FinisherType", 0, 9},
                           {"UserPromptSetting", 0, 3}, {"MonochromeFreemodeSetting", 0, 1},
                           {"MonopolyMailboxBin", 0, 1023}, {"FinisherBookletImpression", 0, 2},
                           {"TrimmingShiftValueThickPaper", 0, 5}, {"CardifExtPDIInfo4", 0, 4},
                           {"SoftwareKeyStatus_Tembari", 0, 1}, {"AddressDataMaxVolume", 0, 500}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Integer(lib.h, c.name, c.index), c.value);
  }
  for (const char* yes : {"Scanner", "Copier", "FAXUnit", "HardDisk", "RamDisk", "DuplexModule", "OffsetCatch",
                          "OutTrayMailBox", "FAXLineSwitchKit", "InTrayExistHCF", "InTrayExistHCFPF36",
                          "InTrayExistHCFPF36Long", "InTrayExistTTM", "Finisher", "OutTrayOffsetCatch",
                          "FinisherStacker", "AvailableStaple", "FinisherPunchHole2", "AvailablePunchHole4",
                          "AvailablePunch", "FinisherBooklet", "TrimmerSquareFold", "GBCPuncher", "OutTrayICP"})
    EXPECT_TRUE(Boolean(lib.h, yes)) << yes;
  // Unit 3 is present but not available; unit 8 is available, 7 too: a
  // booklet; "21" is no unit.
  for (const char* no : {"AvailablePunchHole2", "OutTrayCenter2", "InTrayExistHCF2", "FinisherPinlessStapler",
                         "FinCreaser"})
    EXPECT_FALSE(Boolean(lib.h, no)) << no;
  EXPECT_TRUE(Boolean(lib.h, "AvailableBooklet"));
  EXPECT_EQ(Text(lib.h, "QVPropMibVersion"), "1.07");
  EXPECT_EQ(Text(lib.h, "PrinterRomVersion"), "2.5.13");

  // Vocabularies are separate and exact.
  int16_t flag = 0;
  int32_t number = 0;
  uint32_t unsigned_number = 0;
  EXPECT_EQ(PSWGetOptionValueBoolean(lib.h, "scanner", 0, &flag), -5);
  EXPECT_EQ(PSWGetOptionValueInteger(lib.h, "SysName", 0, &number), -5);
  EXPECT_EQ(PSWGetOptionValueUInteger(lib.h, "MemorySizeInKByte", 0, &unsigned_number), -5);
  EXPECT_EQ(PSWGetOptionValueInteger(lib.h, nullptr, 0, &number), -2);
}

TEST_F(PswAgentTest, ProfileBKeepsDefaultsOfStepsItDoesNotAnswer) {
  Agent("profile_b.txt").UseAsDevice();
  Handle lib;
  ASSERT_EQ(PSWInitDevice(lib.h, "127.0.0.1", 1, kTimeout, kRetries), 0);
  ASSERT_EQ(PSWRefreshOptions(lib.h), 0);
  EXPECT_EQ(Integer(lib.h, "MonochromeFreemodeSetting"), 2);
  EXPECT_EQ(Integer(lib.h, "MemorySizeInMByte"), 1);
  EXPECT_EQ(Integer(lib.h, "UserPromptSetting"), 2);
  EXPECT_EQ(Integer(lib.h, "PrinterRomVersionMajor"), 0);
  EXPECT_EQ(Text(lib.h, "PrinterRomVersion"), "");
  EXPECT_TRUE(Boolean(lib.h, "OutTrayCenter2"));
  EXPECT_FALSE(Boolean(lib.h, "Finisher"));
  int count = 0;
  ASSERT_EQ(PSWGetNumberOfInputTrayInfoEx(lib.h, &count), 0);
  PSWInputTrayInfoEx ex;
  ASSERT_EQ(PSWGetInputTrayInfoEx(lib.h, 0, &ex), 0);
  EXPECT_EQ(ex.propMediaSize, -1);
}

TEST_F(PswAgentTest, RefreshUnderSnmpV1AndV3) {
  Agent("profile_a.txt").UseAsDevice();
  const auto users = pmc_test::V3Users();
  struct Case {
    const char* what;
    int version;
    PSWUsmParam record;
  };
  PSWUsmParam zero{};
  PSWUsmParam keep_all{};  // every field "keep the default": Driver, authPriv, MD5, DES
  keep_all.securityLevel = keep_all.authProtocol = keep_all.privProtocol = 7;
  PSWUsmParam sha{};
  std::strcpy(sha.userName, users.at(1).name.c_str());
  sha.securityLevel = 2;
  sha.authProtocol = 2;
  sha.privProtocol = 2;
  std::strcpy(sha.authPassphrase, users.at(1).auth_pass.c_str());
  std::strcpy(sha.privPassphrase, users.at(1).priv_pass.c_str());
  for (const Case& c : {Case{"v1 by selector 1", 1, zero}, Case{"v3 built-in user", 2, keep_all},
                        Case{"v3 SHA and AES", 2, sha}}) {
    SCOPED_TRACE(c.what);
    Handle lib;
    ASSERT_EQ(PSWInitDeviceEx(lib.h, "127.0.0.1", 1, c.version, &c.record, kTimeout, kRetries), 0);
    ASSERT_EQ(PSWRefreshOptions(lib.h), 0);
    EXPECT_EQ(Text(lib.h, "SysName"), "corvus-a");
    EXPECT_EQ(Integer(lib.h, "NumberOfInputTray"), 3);
    int count = 0;
    EXPECT_EQ(PSWGetNumberOfInputTrayInfo(lib.h, &count), 0);
    EXPECT_EQ(count, 3);
  }
}

TEST_F(PswAgentTest, BuiltInPassPhrasesComeFromTheMachineOrAsShipped) {
  Agent("profile_a.txt").UseAsDevice();
  PSWUsmParam keep_all{};
  keep_all.securityLevel = keep_all.authProtocol = keep_all.privProtocol = 7;
  {
    // Without the machine's settings the library's shipped pass phrases
    // (those the agent's "Driver" has) are used.
    velwin::DeleteMachineSetting(kPSWAuthPassphraseSetting);
    velwin::DeleteMachineSetting(kPSWPrivPassphraseSetting);
    Handle lib;
    EXPECT_EQ(PSWInitDeviceEx(lib.h, "127.0.0.1", 1, 2, &keep_all, kTimeout, kRetries), 0);
  }
  {
    // A wrong phrase in the setting: the agent refuses the user.
    velwin::SetMachineSetting(kPSWAuthPassphraseSetting, "not-the-phrase");
    Handle lib;
    EXPECT_NE(PSWInitDeviceEx(lib.h, "127.0.0.1", 1, 2, &keep_all, kTimeout, 0), 0);
  }
  Agent("profile_a.txt").UseAsDevice();
  Handle lib;
  EXPECT_EQ(PSWInitDeviceEx(lib.h, "127.0.0.1", 1, 2, &keep_all, kTimeout, kRetries), 0);
}

TEST_F(PswAgentTest, BindingRulesAndRecords) {
  Agent("profile_a.txt").UseAsDevice();
  Handle lib;
  // A community the agent does not know: every try times out.
  ASSERT_EQ(PSWCommandString(lib.h, "CmdSetCommunityGetOption", "wrong"), 0);
  PSWUsmParam records[3] = {};
  EXPECT_NE(PSWInitDeviceGeneric(lib.h, "127.0.0.1", 1, 0, records, 3, 300, 0), 0);
  EXPECT_NE(PSWRefreshOptions(lib.h), -8);  // the new option reader stays attached
  int count = 0;
  EXPECT_EQ(PSWGetNumberOfInputTrayInfo(lib.h, &count), -8);  // no tray reader after a failed binding
  ASSERT_EQ(PSWCommandString(lib.h, "CmdSetCommunityGetOption", "printers"), 0);
  EXPECT_EQ(PSWInitDeviceGeneric(lib.h, "127.0.0.1", 1, 0, nullptr, 0, kTimeout, kRetries), 0);
  EXPECT_EQ(PSWGetNumberOfInputTrayInfo(lib.h, &count), 0);
  EXPECT_EQ(count, 3);
  // Over-long texts are refused; an IPv6 text for IPv4 is a bad argument.
  EXPECT_EQ(PSWCommandString(lib.h, "CmdSetCommunityFind", std::string(256, 'c').c_str()), -2);
  EXPECT_EQ(PSWCommandString(lib.h, "CmdSetCommunityFind ", "public"), -5);
  EXPECT_EQ(PSWInitDevice(lib.h, std::string(64, '1').c_str(), 1, kTimeout, 0), -2);
  EXPECT_EQ(PSWInitDevice(lib.h, "::1", 1, kTimeout, 0), -2);
  EXPECT_EQ(PSWInitDevice(lib.h, "127.0.0.1", 4, kTimeout, 0), -2);
}

// The "snmp" module's lines from here on.
class SnmpLines final : public IPmcLogOutput {
 public:
  static SnmpLines& Get() {
    static SnmpLines* lines = [] {
      auto* made = new SnmpLines();
      PmcModuleLogger("snmp")->AddOutput(made);
      return made;
    }();
    return *lines;
  }
  int QueryInterface(const char*, void**) override { return -5; }
  void Destroy(bool) override {}
  void Release() override {}
  const char* KindName() const override { return "capture"; }
  const char* OutputName() const override { return "capture"; }
  int WriteLine(const char* line) override {
    text += line;
    text += '\n';
    return 0;
  }
  size_t Count(const std::string& part) const {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  std::string text;
};

TEST_F(PswAgentTest, ABindingKeepsItsSnmpV3KeysUntilTheDeviceIsUnbound) {
  Agent("profile_a.txt").UseAsDevice();
  SnmpLines& log = SnmpLines::Get();
  const uint32_t mask = PmcModuleLogger("snmp")->GetLevelMask();
  PmcModuleLogger("snmp")->SetLevelMask(mask | kPmcLogInfo);
  PSWUsmParam keep_all{};
  keep_all.securityLevel = keep_all.authProtocol = keep_all.privProtocol = 7;
  const std::string unbind = "[v3 binding] cached keys dropped: unbind.";
  log.text.clear();
  {
    Handle lib;
    ASSERT_EQ(PSWInitDeviceEx(lib.h, "127.0.0.1", 1, 2, &keep_all, kTimeout, kRetries), 0);
    ASSERT_EQ(PSWRefreshOptions(lib.h), 0);
    int count = 0;
    ASSERT_EQ(PSWGetNumberOfInputTrayInfo(lib.h, &count), 0);
    EXPECT_EQ(log.Count("dropped"), 0u) << log.text;  // the option and tray readers share it
    // Binding the device again unbinds it first, before any request of
    // the new binding.
    PmcModuleLogger("snmp")->SetLevelMask(mask | kPmcLogInfo | kPmcLogTrace);
    const size_t before = log.text.size();
    ASSERT_EQ(PSWInitDeviceEx(lib.h, "127.0.0.1", 1, 2, &keep_all, kTimeout, kRetries), 0);
    PmcModuleLogger("snmp")->SetLevelMask(mask | kPmcLogInfo);
    EXPECT_EQ(log.Count(unbind), 1u) << log.text;
    const size_t request = log.text.find("send_sync_internal", before);
    ASSERT_NE(request, std::string::npos) << log.text;
    EXPECT_LT(log.text.find(unbind, before), request) << log.text.substr(before);
    // Binding under SNMPv1 unbinds the SNMPv3 binding; its own unbind has
    // nothing to drop.
    ASSERT_EQ(PSWInitDevice(lib.h, "127.0.0.1", 1, kTimeout, kRetries), 0);
    EXPECT_EQ(log.Count(unbind), 2u) << log.text;
    ASSERT_EQ(PSWInitDeviceEx(lib.h, "127.0.0.1", 1, 2, &keep_all, kTimeout, kRetries), 0);
    EXPECT_EQ(log.Count(unbind), 2u) << log.text;
  }
  EXPECT_EQ(log.Count(unbind), 3u) << log.text;
  // No pass phrase reached the log.
  for (const pmc_test::V3User& u : pmc_test::V3Users()) {
    EXPECT_EQ(log.text.find(u.auth_pass), std::string::npos);
    EXPECT_EQ(log.text.find(u.priv_pass), std::string::npos);
  }
  PmcModuleLogger("snmp")->SetLevelMask(mask);
}


// A user record of the agent's users (0 the built-in MD5/DES user, 1 the
// SHA/AES one), or one of them with one thing wrong.
PSWUsmParam Record(size_t which, const char* wrong = "") {
  const pmc_test::V3User u = pmc_test::V3Users().at(which);
  PSWUsmParam r{};
  std::strcpy(r.userName, u.name.c_str());
  r.securityLevel = 2;
  r.authProtocol = u.auth == "SHA" ? 2 : 1;
  r.privProtocol = u.priv == "AES" ? 2 : 1;
  std::strcpy(r.authPassphrase, u.auth_pass.c_str());
  std::strcpy(r.privPassphrase, u.priv_pass.c_str());
  const std::string what = wrong;
  if (what == "auth phrase") std::strcpy(r.authPassphrase, "not-the-auth-phrase");
  if (what == "priv phrase") std::strcpy(r.privPassphrase, "not-the-priv-phrase");
  if (what == "auth protocol") r.authProtocol = 3 - r.authProtocol;
  if (what == "priv protocol") r.privProtocol = 3 - r.privProtocol;
  return r;
}

// Every binding of a user is checked with its own pass phrases and
// protocols, whatever other bindings of the same user to the same device
// are alive: a wrong one fails as it fails alone, a right one reads.
TEST_F(PswAgentTest, EachSnmpV3BindingIsCheckedWithItsOwnKeys) {
  Agent("profile_a.txt").UseAsDevice();
  constexpr uint32_t kShort = 300;  // a wrong privacy key goes unanswered
  const auto bind = [](const Handle& lib, const PSWUsmParam& r, uint32_t timeout) {
    return PSWInitDeviceEx(lib.h, "127.0.0.1", 1, 2, &r, timeout, 0);
  };
  const auto reads = [this](const Handle& lib) {
    return PSWRefreshOptions(lib.h) == 0 && Text(lib.h, "SysName") == "corvus-a";
  };
  for (size_t user : {size_t{0}, size_t{1}}) {
    const PSWUsmParam good = Record(user);
    for (const char* what : {"auth phrase", "priv phrase", "auth protocol", "priv protocol"}) {
      SCOPED_TRACE(pmc_test::V3Users().at(user).name + ", wrong " + what);
      const PSWUsmParam wrong = Record(user, what);
      int alone = 0;
      {
        Handle lib;
        alone = bind(lib, wrong, kShort);
      }
      ASSERT_TRUE(alone == -214 || alone == -203) << alone;
      {
        // Wrong after good on one handle, then good again.
        Handle lib;
        ASSERT_EQ(bind(lib, good, kTimeout), 0);
        EXPECT_EQ(bind(lib, wrong, kShort), alone);
        EXPECT_EQ(bind(lib, good, kTimeout), 0);
        EXPECT_TRUE(reads(lib));
      }
      {
        // Wrong beside a good binding of another handle, which still reads.
        Handle first, second;
        ASSERT_EQ(bind(first, good, kTimeout), 0);
        EXPECT_EQ(bind(second, wrong, kShort), alone);
        EXPECT_TRUE(reads(first));
      }
      {
        // Good beside a wrong binding made first.
        Handle first, second;
        EXPECT_EQ(bind(first, wrong, kShort), alone);
        EXPECT_EQ(bind(second, good, kTimeout), 0);
        EXPECT_TRUE(reads(second));
      }
    }
  }
}

// Whether a UDP port on this machine is free (no socket is bound to it).
bool PortIsFree(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(INADDR_ANY);
  in.sin_port = htons(port);
  const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0;
  ::close(fd);
  return free;
}

// Under SNMPv1 a bound device's requests (the option read's and the tray
// reader's) leave from one socket; a re-bind to another device closes it
// before the new binding's first request.
TEST_F(PswAgentTest, ABindingKeepsOneSocketUntilTheDeviceIsUnbound) {
  auto a = std::make_unique<pmc_test::UdpRelay>(Agent("profile_a.txt").port());
  Agent("profile_a.txt").UseAsDevice();
  velwin::SetMachineSetting("net.udp_ports", "161=" + std::to_string(a->port()));
  Handle lib;
  ASSERT_EQ(PSWInitDevice(lib.h, "127.0.0.1", 1, kTimeout, kRetries), 0);
  ASSERT_EQ(PSWRefreshOptions(lib.h), 0);
  int count = 0;
  ASSERT_EQ(PSWGetNumberOfInputTrayInfo(lib.h, &count), 0);
  const std::vector<uint16_t> first = a->client_ports();
  ASSERT_GT(first.size(), 20u);
  EXPECT_EQ(std::set<uint16_t>(first.begin(), first.end()).size(), 1u);
  a.reset();

  // The other device's first request looks whether the former socket is
  // still open.
  std::atomic<int> old_port_free{-1};
  const uint16_t old_port = first.front();
  pmc_test::UdpRelay b(Agent("profile_b.txt").port(), [&](bool request, std::span<const uint8_t>) {
    if (request && old_port_free < 0) old_port_free = PortIsFree(old_port) ? 1 : 0;
  });
  velwin::SetMachineSetting("net.udp_ports", "161=" + std::to_string(b.port()));
  ASSERT_EQ(PSWInitDevice(lib.h, "127.0.0.1", 1, kTimeout, kRetries), 0);
  ASSERT_EQ(PSWRefreshOptions(lib.h), 0);
  EXPECT_EQ(Text(lib.h, "SysName"), "mono-b");
  EXPECT_EQ(old_port_free, 1);
  const std::vector<uint16_t> second = b.client_ports();
  ASSERT_GT(second.size(), 20u);
  EXPECT_EQ(std::set<uint16_t>(second.begin(), second.end()).size(), 1u);
  EXPECT_NE(second.front(), old_port);
}

}  // namespace
