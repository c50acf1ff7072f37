// The TMB block from its three stores, each of which another program may
// have written: the document-property file (hexadecimal keys and values in
// a profile file), the printer's data and the user's printer key. A block
// that loads has the length stored with it, and saves and loads again to
// the same bytes.
//
// Input: one byte selecting the store (0 the file, 1 printer data, 2 the
// user key), then the file's bytes, or a 4-byte stored length and the
// stored block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "description/driver/printer_data.h"
#include "fuzz_machine.h"
#include "storage/userreg/printer_user_keys.h"
#include "model/testing/table_model_mgr.h"
#include "model/tmb/tmb_info.h"
#include "velwin/paths.h"
#include "velwin/registry.h"

namespace {

constexpr char16_t kDocProp[] = u"C:\\fuzz\\job.ini";
HANDLE g_printer = nullptr;
Qvpf::testing::TableModelMgr* g_manager = nullptr;
std::u16string g_userKey;

void SetUserValue(const char16_t* name, DWORD type, const BYTE* data, DWORD size) {
  HKEY key = nullptr;
  velfuzz::Check(RegCreateKeyExW(HKEY_CURRENT_USER, g_userKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                 nullptr) == ERROR_SUCCESS,
                 "no user key");
  RegSetValueExW(key, name, 0, type, data, size);
  RegCloseKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("tmb-fuzz");
  g_printer = velfuzz::InstallPrinter();
  g_manager = new Qvpf::testing::TableModelMgr;
  g_manager->options["DocPropFileName"] = "C:\\fuzz\\job.ini";
  std::filesystem::create_directories(velwin::HostPath(u"C:\\fuzz"));
  velfuzz::Check(Qvpf::GetPrinterUserKeyPath(g_printer, &g_userKey), "no user key path");
  g_userKey += u"\\TMBInfo";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Qvpf::CTmbInfo;
  if (size < 1 || size > 16384) return 0;
  const int store = data[0] % 3;
  int kind = CTmbInfo::kDocPropFile;
  if (store == 0) {
    std::ofstream(velwin::HostPath(kDocProp), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  } else {
    if (size < 5) return 0;
    const BYTE* stored = data + 5;
    const DWORD storedSize = static_cast<DWORD>(size - 5);
    DWORD length = 0;
    std::memcpy(&length, data + 1, 4);
    // Neither of the other stores may answer for this one.
    std::filesystem::remove(velwin::HostPath(kDocProp));
    if (store == 1) {
      kind = CTmbInfo::kPrinterData;
      Qvpf::SetPrinterDataDword(g_printer, u"TMBInfo", u"TMBInfoSize", length);
      Qvpf::SetPrinterDataBinary(g_printer, u"TMBInfo", u"TMBInfo", stored, storedSize);
    } else {
      kind = CTmbInfo::kUserKey;
      Qvpf::DeletePrinterDataValue(g_printer, u"TMBInfo", u"TMBInfoSize");
      SetUserValue(u"TMBInfoSize", REG_DWORD, data + 1, 4);
      SetUserValue(u"TMBInfo", REG_BINARY, stored, storedSize);
    }
  }
  CTmbInfo tmb(*g_manager);
  if (!tmb.Load(g_printer, kind)) return 0;
  const std::vector<BYTE> block = tmb.GetData();
  velfuzz::Check(block.size() == tmb.GetSize(), "a block unlike its stored length");
  if (block.empty()) return 0;
  CTmbInfo saved(*g_manager);
  saved.SetData(block);
  velfuzz::Check(saved.Save(g_printer, kind == CTmbInfo::kDocPropFile ? kind : CTmbInfo::kPrinterData), "not saved");
  CTmbInfo again(*g_manager);
  velfuzz::Check(again.Load(g_printer, kind == CTmbInfo::kDocPropFile ? kind : CTmbInfo::kPrinterData) &&
                     again.GetData() == block,
                 "a saved block does not load back");
  return 0;
}
