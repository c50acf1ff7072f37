// Feature values in a devmode's value area from outside: every value of a
// layout with every data type is read as text, bytes and numbers, and texts
// from the input are written. Nothing is read outside the area, and a write
// changes only the bytes the value's layout entry places.
//
// Input: one byte of flags (bit 0: write back the text that was read), the
// value area (as many bytes as the layout covers, the rest zero), then the
// text written to every value (up to its end or a zero byte).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_machine.h"
#include "storage/devmode/feature_layout.h"
#include "storage/devmode/feature_on_devmode.h"

namespace {

const char kDescription[] =
    "*Feature: Tray\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*InputType: PickOne\n*DMOrder: 1\n"
    "*Option: Upper\n*Option: Lower\n{\n*Value: 7\n}\n*Option: Big\n{\n*Value: 99999999999\n}\n}\n"
    "*Feature: Sign\n{\n*OEMDataType: OEMDM_MUST\n*DataType: SHORT\n*InputType: PickOne\n*DMOrder: 2\n"
    "*Option: Minus\n{\n*Value: -1\n}\n*Option: Plus\n}\n"
    "*Feature: Letter\n{\n*OEMDataType: OEMDM_MUST\n*DataType: CHAR\n*DMOrder: 3\n*Option: None\n}\n"
    "*Feature: Label\n{\n*OEMDataType: OEMDM_MUST\n*DataType: CHAR(6)\n*DMOrder: 4\n*Option: None\n}\n"
    "*Feature: Count\n{\n*OEMDataType: OEMDM_MUST\n*DataType: LONG\n*DMOrder: 5\n*Option: One\n}\n"
    "*Feature: Scale\n{\n*OEMDataType: OEMDM_MUST\n*DataType: FLOAT\n*DMOrder: 6\n*Option: One\n}\n"
    "*Feature: Ratio\n{\n*OEMDataType: OEMDM_MUST\n*DataType: DOUBLE\n*DMOrder: 7\n*Option: One\n}\n"
    "*Feature: Switch\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BOOL\n*DMOrder: 8\n*Option: On\n}\n"
    "*Feature: Flag\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BIT\n*DMOrder: 9\n*Option: On\n}\n"
    "*Feature: Bytes\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE(5)\n*DMOrder: 10\n*Option: Zero\n}\n"
    "*Feature: Short\n{\n*OEMDataType: OEMDM_MUST\n*DataType: WORD\n*DMOrder: 11\n*Option: Zero\n}\n"
    "*Feature: Long\n{\n*OEMDataType: OEMDM_MUST\n*DataType: DWORD\n*DMOrder: 12\n*Option: Zero\n}\n"
    "*Feature: Name\n{\n*OEMDataType: OEMDM_MUST\n*DataType: STR(8)\n*DMOrder: 13\n*Option: None\n}\n"
    "*Feature: Secret\n{\n*OEMDataType: OEMDM_MUST\n*DataType: STR(12)\n*Security: Encrypt\n*DMOrder: 14\n"
    "*Option: None\n}\n"
    "*Feature: Words\n{\n*OEMDataType: OEMDM_MUST\n*DataType: WORD(3)\n*DMOrder: 15\n*Option: Zero\n}\n";

std::unique_ptr<Qvpf::CDeviceDescription_PlugIn_bin> g_description;
std::vector<Qvpf::FeatureLayoutEntry> g_layout;
DWORD g_areaSize = 0;

std::unique_ptr<Qvpf::CFeatureOnDevmode> Accessor(const Qvpf::FeatureLayoutEntry& entry) {
  if (entry.type & Qvpf::kLayoutPickOne)
    return std::make_unique<Qvpf::CFeatureOnDevmode_pickOne>(g_description.get(), entry);
  return std::make_unique<Qvpf::CFeatureOnDevmode_any>(g_description.get(), entry);
}

// Runs a write on a copy of the area; only the entry's bytes may change.
template <typename F>
void Write(const std::vector<uint8_t>& area, const Qvpf::FeatureLayoutEntry& entry, F&& write) {
  std::vector<uint8_t> copy = area;
  write(copy.data());
  const size_t from = entry.offset, to = from + size_t{entry.width} * entry.count;
  for (size_t i = 0; i < copy.size(); ++i)
    if (i < from || i >= to) velfuzz::Check(copy[i] == area[i], "a write outside its value");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("feature-values-fuzz");
  std::atexit([] { g_description.reset(); });
  g_description = velfuzz::CompileDescription(kDescription);
  velfuzz::Check(g_description != nullptr, "description refused");
  velfuzz::Check(Qvpf::BuildLayout(g_description.get(), Qvpf::kClassDevmode, nullptr, nullptr, false, &g_layout),
                 "no layout");
  g_areaSize = Qvpf::GetLayoutSize(g_layout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const bool writeBack = data[0] & 1;
  // Exactly the area's bytes, so that the sanitizers watch its end.
  std::vector<uint8_t> area(g_areaSize);
  const size_t taken = std::min<size_t>(g_areaSize, size - 1);
  if (taken) std::memcpy(area.data(), data + 1, taken);
  const std::string text(reinterpret_cast<const char*>(data + 1 + taken), size - 1 - taken);
  const std::u16string wide(text.begin(), text.end());

  for (const Qvpf::FeatureLayoutEntry& entry : g_layout) {
    auto value = Accessor(entry);
    const char* read = nullptr;
    std::string readText;
    if (value->GetText(area.data(), &read) && read) readText = read;
    WCHAR buffer[32];
    value->GetString(area.data(), buffer, sizeof buffer);
    BYTE bytes[16];
    value->GetBytes(area.data(), bytes, sizeof bytes);
    double real = 0;
    value->GetReal(area.data(), &real);
    DWORD number = 0;
    value->GetUnsigned(area.data(), &number);
    LONG sign = 0;
    value->GetSigned(area.data(), &sign);

    Write(area, entry, [&](BYTE* a) { value->SetText(a, text.c_str()); });
    Write(area, entry, [&](BYTE* a) {
      value->SetString(a, wide.c_str(), static_cast<DWORD>((wide.size() + 1) * sizeof(WCHAR)));
    });
    Write(area, entry, [&](BYTE* a) { value->SetBytes(a, data, static_cast<DWORD>(size)); });
    Write(area, entry, [&](BYTE* a) { value->SetReal(a, real * -2.5); });
    Write(area, entry, [&](BYTE* a) { value->SetUnsigned(a, ~number); });
    Write(area, entry, [&](BYTE* a) { value->SetSigned(a, sign ^ 0x7FFF); });
    if (writeBack && read) {
      // A text just read writes back to a value that keeps reading as one
      // text: a field full to its end reads longer than a write (which
      // keeps room for the terminator) makes it, but only once.
      std::vector<uint8_t> copy = area;
      const char* again = nullptr;
      if (value->SetText(copy.data(), readText.c_str()) && value->GetText(copy.data(), &again) && again) {
        const std::string written = again;
        const char* third = nullptr;
        const bool same = value->SetText(copy.data(), written.c_str()) && value->GetText(copy.data(), &third) &&
                          third && written == third;
        if (!same)
          std::fprintf(stderr, "node %u type %u: \"%s\" reads back as \"%s\"\n", entry.node, entry.type,
                       written.c_str(), third ? third : "(nothing)");
        velfuzz::Check(same, "a value does not read back as written");
      }
    }
  }
  return 0;
}
