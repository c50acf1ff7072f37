// A capability answer as read back from the stores, which anyone with
// access to the user's registry or the printer's data can write: "Result",
// "Data" and the time stamps, forged. An answer is taken only when its data
// is exactly its count times the element size, and nothing is written
// outside the caller's buffer of that size.
//
// Input: result (4 bytes), element kind (1 byte), stamp length (1 byte),
// the stamp, then the data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "description/driver/printer_data.h"
#include "description/userreg/current_user_reg.h"
#include "devcaps/devcaps_cache.h"
#include "fuzz_machine.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/registry.h"

namespace {

HANDLE g_printer = nullptr;
std::u16string g_base;
constexpr DWORD kElementSizes[] = {0, 2, 8, 48, 128};
constexpr BYTE kGuard = 0xEE;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("devcaps-store-fuzz");
  g_printer = velfuzz::InstallSamplePrinter();
  velfuzz::Check(Qvpf::GetPrinterUserKeyPath(g_printer, &g_base), "no per-user key path");
  HKEY key = nullptr;
  velfuzz::Check(RegCreateKeyExW(HKEY_CURRENT_USER, g_base.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                 nullptr) == ERROR_SUCCESS,
                 "per-user key not made");
  RegCloseKey(key);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6 || size > 70000) return 0;
  DWORD result = 0;
  std::memcpy(&result, data, 4);
  const DWORD element = kElementSizes[data[4] % std::size(kElementSizes)];
  const size_t stampSize = std::min<size_t>(data[5], size - 6);
  const BYTE* stamp = data + 6;
  const BYTE* stored = stamp + stampSize;
  const auto storedSize = static_cast<DWORD>(size - 6 - stampSize);

  const std::u16string name = u"DC_FUZZ";
  const std::u16string userPath = g_base + u"\\DriverSettings\\Capabilities\\" + name;
  const std::u16string printerPath = u"DriverSettings\\Capabilities\\" + name;
  Qvpf::CCurrentUserRegAccess user(userPath);
  // An empty value is not written: clear the last input's values first, so
  // that what the cache reads is this input's.
  for (const char16_t* value : {u"Data", u"Result", u"UpdateTime"}) {
    user.DeleteValue(value);
    Qvpf::DeletePrinterDataValue(g_printer, printerPath, value);
  }
  Qvpf::DeletePrinterDataValue(g_printer, u"DriverSettings\\Capabilities", u"FormDBTime");
  user.SetBinary(u"Data", stored, storedSize);
  user.SetDword(u"Result", result);
  user.SetBinary(u"UpdateTime", stamp, static_cast<DWORD>(stampSize));
  Qvpf::SetPrinterDataBinary(g_printer, printerPath, u"Data", stored, storedSize);
  Qvpf::SetPrinterDataDword(g_printer, printerPath, u"Result", result);
  Qvpf::SetPrinterDataBinary(g_printer, printerPath, u"UpdateTime", stamp, static_cast<DWORD>(stampSize));
  Qvpf::SetPrinterDataBinary(g_printer, u"DriverSettings\\Capabilities", u"FormDBTime", stamp,
                             static_cast<DWORD>(stampSize));

  Qvpf::CDevCapsCache cache(g_printer, true);
  // The caller's buffer holds what the answer itself would write, and a guard.
  const size_t answerBytes = result <= Qvpf::CDevCapsCache::kMaxEntries ? size_t{result} * element : 0;
  std::vector<BYTE> output(answerBytes + 64, kGuard);
  DWORD read = 0;
  for (bool printer : {false, true}) {
    std::fill(output.begin(), output.end(), kGuard);
    const bool taken = printer ? cache.ReadPrinterEntry(name, output.data(), element, &read)
                               : cache.ReadUserEntry(name, output.data(), element, &read);
    for (size_t i = answerBytes; i < output.size(); ++i) velfuzz::Check(output[i] == kGuard, "written past the answer");
    if (!taken) continue;
    velfuzz::Check(read == result, "another count");
    if (element != 0) {
      velfuzz::Check(storedSize == answerBytes, "data of another length taken");
      velfuzz::Check(storedSize == 0 || std::memcmp(output.data(), stored, storedSize) == 0, "data changed");
    }
  }
  cache.IsUserEntryFresh(name);
  cache.IsUserLongEntryValid(g_base, name, (data[4] & 0x80) != 0);
  cache.IsFormDbUnchanged();
  cache.StampUserEntryFromPrinter(name);
  cache.WriteUserFormDbTime();
  return 0;
}
