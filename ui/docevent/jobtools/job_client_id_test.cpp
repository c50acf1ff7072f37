// The job client id against a scripted machine: its machine part, its GUID
// digits, the registry switch and the model's interface version.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "job_client_id.h"
#include "jobheader/jobinfo/job_info_record.h"
#include "model/testing/table_model_mgr.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace {

// Registry calls go to the test's system root; adapters and GUIDs are the
// test's own.
class ScriptedMachine final : public JCID::IEnvDependAPI {
 public:
  std::vector<std::vector<BYTE>> hardware;  // one adapter each
  std::vector<const char*> ipv4;            // first address of each adapter
  bool guidFails = false;
  int overflows = 0;                        // addresses calls that ask for more room
  int addressCalls = 0;

  LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) override {
    return ::RegOpenKeyExW(key, subKey, options, access, result);
  }
  LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                           LPDWORD size) override {
    return ::RegQueryValueExW(key, name, reserved, type, data, size);
  }
  LSTATUS RegCloseKey(HKEY key) override { return ::RegCloseKey(key); }
  ULONG GetAdaptersAddresses(ULONG, ULONG, void*, IP_ADAPTER_ADDRESSES* out, ULONG* size) override {
    ++addressCalls;
    const ULONG needed = static_cast<ULONG>(sizeof(IP_ADAPTER_ADDRESSES) * (hardware.size() + 1));
    if (overflows > 0) {
      --overflows;
      *size += 100;
      return ERROR_BUFFER_OVERFLOW;
    }
    if (hardware.empty()) return ERROR_NO_DATA;
    if (*size < needed) return ERROR_BUFFER_OVERFLOW;
    for (size_t i = 0; i < hardware.size(); ++i) {
      out[i] = IP_ADAPTER_ADDRESSES{};
      std::memcpy(out[i].PhysicalAddress, hardware[i].data(), hardware[i].size());
      out[i].PhysicalAddressLength = static_cast<DWORD>(hardware[i].size());
      out[i].Next = i + 1 < hardware.size() ? &out[i + 1] : nullptr;
    }
    return NO_ERROR;
  }
  ULONG GetAdaptersInfo(IP_ADAPTER_INFO* out, ULONG* size) override {
    const ULONG needed = static_cast<ULONG>(sizeof(IP_ADAPTER_INFO) * ipv4.size());
    if (ipv4.empty()) return ERROR_NO_DATA;
    if (!out || *size < needed) {
      *size = needed;
      return ERROR_BUFFER_OVERFLOW;
    }
    for (size_t i = 0; i < ipv4.size(); ++i) {
      out[i] = IP_ADAPTER_INFO{};
      std::strcpy(out[i].IpAddressList.IpAddress, ipv4[i]);
      out[i].Next = i + 1 < ipv4.size() ? &out[i + 1] : nullptr;
    }
    return NO_ERROR;
  }
  HRESULT CoCreateGuid(GUID* guid) override {
    if (guidFails) return E_FAIL;
    *guid = GUID{0x01234567, 0x89AB, 0xCDEF, {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE}};
    return S_OK;
  }
};

std::string Id(ScriptedMachine& machine, int* result, const char16_t* userPath = nullptr) {
  WCHAR out[kJobClientIdChars] = {};
  *result = GetJobClientId(out, kJobClientIdChars, userPath, machine);
  return velwin::ToUtf8(velwin::WideView(out));
}

constexpr const char* kGuid = "0123456789ABCDEF1032547698BADCFE";

TEST(JobClientId, MachinePartAndGuid) {
  int result = 0;
  ScriptedMachine machine;
  machine.hardware = {{1, 2, 3, 4, 5, 6, 7, 8}, {0x00, 0x1B, 0xA9, 0x0C, 0xDE, 0xF0}, {9, 9, 9, 9, 9, 9}};
  EXPECT_EQ(Id(machine, &result), std::string("0001BA90CDEF0.") + kGuid);
  EXPECT_EQ(result, 0);

  // Hardware addresses of other lengths only: the first IPv4 address.
  ScriptedMachine other;
  other.hardware = {{1, 2, 3, 4, 5, 6, 7, 8}};
  other.ipv4 = {"0.0.0.0", "192.168.0.1", "10.0.0.1"};
  EXPECT_EQ(Id(other, &result), std::string("1C0A80001.") + kGuid);
  EXPECT_EQ(result, 0);

  ScriptedMachine none;
  none.ipv4 = {"0.0.0.0", "not an address"};
  Id(none, &result);
  EXPECT_EQ(result, -3);
  ScriptedMachine noGuid;
  noGuid.hardware = {{1, 2, 3, 4, 5, 6}};
  noGuid.guidFails = true;
  Id(noGuid, &result);
  EXPECT_EQ(result, -3);
  EXPECT_EQ(GetJobClientId(nullptr, 0, nullptr, machine), -1);
}

// Asking for more room twice is answered; a third time fails the part.
TEST(JobClientId, AddressListRetriesTwice) {
  int result = 0;
  ScriptedMachine twice;
  twice.hardware = {{1, 2, 3, 4, 5, 6}};
  twice.overflows = 2;
  EXPECT_EQ(Id(twice, &result), std::string("0010203040506.") + kGuid);
  EXPECT_EQ(twice.addressCalls, 3);
  ScriptedMachine thrice;
  thrice.hardware = {{1, 2, 3, 4, 5, 6}};
  thrice.ipv4 = {"10.0.0.1"};
  thrice.overflows = 3;
  EXPECT_EQ(Id(thrice, &result), std::string("10A000001.") + kGuid);
  EXPECT_EQ(thrice.addressCalls, 3);
}

void SetDisabled(HKEY hive, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(hive, u"Software\\Vel\\Model\\JCID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, u"Disabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

using JobClientIdSwitch = velwin::testing::SysRootTest;

TEST_F(JobClientIdSwitch, DisabledUnderEitherHiveSwitchesItOff) {
  int result = 0;
  ScriptedMachine machine;
  machine.hardware = {{1, 2, 3, 4, 5, 6}};
  const char16_t* path = u"Software\\Vel\\Model";
  Id(machine, &result, path);
  EXPECT_EQ(result, 0);
  SetDisabled(HKEY_CURRENT_USER, 0);
  Id(machine, &result, path);
  EXPECT_EQ(result, 0);
  SetDisabled(HKEY_LOCAL_MACHINE, 1);  // the user's 0 does not overrule it
  Id(machine, &result, path);
  EXPECT_EQ(result, -4);
  SetDisabled(HKEY_LOCAL_MACHINE, 0);
  SetDisabled(HKEY_CURRENT_USER, 2);
  Id(machine, &result, path);
  EXPECT_EQ(result, -4);
}

TEST_F(JobClientIdSwitch, OnlyTheFirstInterfaceVersionsGetAnId) {
  ScriptedMachine machine;
  machine.hardware = {{1, 2, 3, 4, 5, 6}};
  struct Case {
    const char* version;
    bool id;
  };
  for (const Case& c : {Case{"0x1FF", true}, Case{"0x100", true}, Case{"256", true}, Case{"0x200", false},
                        Case{"512", false}, Case{"0x300", false}, Case{"0xFF", false}, Case{nullptr, false}}) {
    Qvpf::testing::TableModelMgr model;
    if (c.version) model.options["JobMon_IF_Version"] = c.version;
    Qvpf::JobInfoRecord record;
    record.SetStringA(Qvpf::kJobClientId, "kept");
    SetJobClientIdField(u"Software\\Vel\\Model", &model, record, machine);
    EXPECT_STREQ(record.GetStringA(Qvpf::kJobClientId), c.id ? (std::string("0010203040506.") + kGuid).c_str() : "kept")
        << (c.version ? c.version : "none");
  }
}

}  // namespace
