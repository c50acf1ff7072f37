// The local back end: a printer on an LPT or USB port answers from the
// printer-information library's status block, its trays from the
// description's tray tables.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>

#include "adc_back_ends.h"
#include "velwin/module.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

constexpr int kTrayGroups = 5;
const char16_t* const kTrayGroupNames[kTrayGroups] = {u"Tray 1", u"Tray 2", u"Tray 3", u"Tray 4", u"Tray 5"};

// The values a local printer answers: a group of the status block and a
// field inside it (empty: a field of the top-level group "STS").
struct LocalStsField {
  const char* name;
  const char16_t* first;
  const char16_t* second;
};
constexpr LocalStsField kLocalStsFields[] = {
    {"HardDisk", u"Option", u"HDD"},          {"RamDisk", u"Option", u"RAM Disk"},
    {"DuplexModule", u"Option", u"Duplex"},   {"MemorySizeInMByte", u"Memory", u""},
    {"FAXUnit", u"Option", u"FAX"},           {"PaperSize8KSetting", u"Option", u"PaperSize"},
};

const LocalStsField* FindStsField(const char* name) {
  if (!name) return nullptr;
  for (const LocalStsField& field : kLocalStsFields)
    if (std::strcmp(field.name, name) == 0) return &field;
  return nullptr;
}

// The leading decimal number of a text, as atoi reads it.
int32_t LeadingNumber(const std::string& text) { return static_cast<int32_t>(std::atoi(text.c_str())); }

bool NumberAttribute(IDataMgr* data, const std::string& feature, const std::string& option, const char* keyword,
                     int32_t* out) {
  std::vector<std::string> values;
  if (data->GetOptionAttribute(feature, option, keyword, &values) != S_OK || values.empty()) return false;
  *out = LeadingNumber(values.front());
  return true;
}

}  // namespace

CADCIFLocal::~CADCIFLocal() { Unload(); }

void CADCIFLocal::Unload() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
  setXmlDir_ = nullptr;
  enumFirst_ = enumNext_ = nullptr;
  setTarget_ = nullptr;
  getPortNumber_ = nullptr;
  getStsData_ = nullptr;
  getDataString_ = nullptr;
}

int CADCIFLocal::SetDllPath(const char* path) {
  if (!path) return 0;
  Unload();
  std::u16string wide = velwin::ToUtf16(path);
  if (wide.size() > 260) wide.resize(260);
  module_ = LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module_) return 0;
  auto bind = [&](auto& slot, const char* name) {
    slot = velwin::ProcAs<std::remove_reference_t<decltype(slot)>>(GetProcAddress(module_, name));
    return slot != nullptr;
  };
  const bool bound = bind(setXmlDir_, "PiISetXMLDir") && bind(enumFirst_, "PiIEnumTargetFirst") &&
                     bind(enumNext_, "PiIEnumTargetNext") && bind(setTarget_, "PiISetTarget") &&
                     bind(getPortNumber_, "PiIGetPortNumber") && bind(getStsData_, "PiIGetSTSData") &&
                     bind(getDataString_, "PiIGetDataString");
  if (!bound) {
    Unload();
    return 0;
  }
  const size_t slash = wide.find_last_of(u"\\/");
  setXmlDir_(slash == std::u16string::npos ? u"" : wide.substr(0, slash + 1).c_str());
  return 1;
}

// One local printer at a time: the handle only says a device is open.
void* CADCIFLocal::OpenDevice(const char*, const char*) { return reinterpret_cast<void*>(1); }

uint32_t CADCIFLocal::CloseDevice(void*) {
  Unload();
  return 0;
}

uint32_t CADCIFLocal::SetAttribute(void*, const char*, const void*) { return 0; }

uint32_t CADCIFLocal::GetValueString(void*, const char*, uint16_t, char* text, uint32_t capacity) {
  if (text && capacity > 0) text[0] = '\0';
  return 0;
}

uint32_t CADCIFLocal::SelectDevice(void*, HWND, const char* port, const char* driver, const char*) {
  if (!module_ || !port) return kADCFailed;
  const std::string head(port, strnlen(port, 7));
  if (head.size() < 3) return kADCFailed;
  // The port's number stands in its last three characters ("USB001": 1).
  const int32_t wanted = LeadingNumber(head.substr(head.size() - 3));
  char16_t name[260] = {};
  if (!enumFirst_(name, static_cast<int32_t>(std::size(name)))) return kADCFailed;
  const std::string driverName = driver ? driver : "";
  do {
    name[std::size(name) - 1] = u'\0';
    setTarget_(name);
    int32_t number = 0;
    getPortNumber_(&number);
    if (number == wanted) {
      char16_t model[33] = {};
      getDataString_(u"MDL", model, static_cast<int32_t>(std::size(model)));
      model[std::size(model) - 1] = u'\0';
      std::string text = velwin::ToUtf8(model);
      if (text.size() > 32) text.resize(32);
      if (driverName.find(text) != std::string::npos) return 0;
    }
  } while (enumNext_(name, static_cast<int32_t>(std::size(name))));
  return kADCFailed;
}

bool CADCIFLocal::StatusValue(const char16_t* group, const char16_t* field, int32_t* out) {
  *out = 0;
  return getStsData_ && getStsData_(group, field, out) != 0;
}

uint32_t CADCIFLocal::StatusNumber(const char* name, int32_t* out) {
  const LocalStsField* field = FindStsField(name);
  if (!field) return kADCFailed;
  int32_t number = 0;
  if (!StatusValue(field->first, field->second, &number)) return kADCFailed;
  // The status block counts memory in units of 32 MB.
  *out = std::strcmp(name, "MemorySizeInMByte") == 0 ? number * 32 : number;
  return 0;
}

uint32_t CADCIFLocal::GetValueBoolean(void*, const char* name, uint16_t, int16_t* out) {
  int32_t number = 0;
  if (!out || StatusNumber(name, &number) != 0) return kADCFailed;
  *out = number != 0 ? 1 : 0;
  return 0;
}

uint32_t CADCIFLocal::GetValueInteger(void*, const char* name, uint16_t, int32_t* out) {
  if (!out || StatusNumber(name, out) != 0) return kADCFailed;
  if (std::strcmp(name, "PaperSize8KSetting") == 0) eightK_ = true;
  return 0;
}

uint32_t CADCIFLocal::GetValueUInteger(void*, const char* name, uint16_t, uint32_t* out) {
  int32_t number = 0;
  if (!out || StatusNumber(name, &number) != 0) return kADCFailed;
  *out = static_cast<uint32_t>(number);
  return 0;
}

void CADCIFLocal::ReadTraySize(int32_t paperSize, int32_t mediaType, TrayEntry* entry) {
  std::vector<std::string> sizes;
  if (data_->EnumOptions("LocalADCTraySize", &sizes, 0) == S_OK) {
    for (const std::string& option : sizes) {
      if (LeadingNumber(option) != paperSize) continue;
      NumberAttribute(data_, "LocalADCTraySize", option, "Feed", &entry->feedSize);
      NumberAttribute(data_, "LocalADCTraySize", option, "Scan", &entry->scanSize);
      break;
    }
  }
  std::string region;
  if (eightK_ && data_->GetOption("SwitchPaperSize", &region) == S_OK) {
    // The 8K and 16K sizes differ between the mainland and Taiwan.
    struct Swap { int32_t feed, scan, toFeed, toScan; };
    static constexpr Swap kMainland[] = {{1940, 2670, 1950, 2700}, {2670, 1940, 2700, 1950}, {2670, 3880, 2700, 3900}};
    static constexpr Swap kTaiwan[] = {{1950, 2700, 1940, 2670}, {2700, 1950, 2670, 1940}, {2700, 3900, 2670, 3880}};
    for (const Swap& swap : region == "Taiwan" ? std::span<const Swap>(kTaiwan) : std::span<const Swap>(kMainland)) {
      if (entry->feedSize == swap.feed && entry->scanSize == swap.scan) {
        entry->feedSize = swap.toFeed;
        entry->scanSize = swap.toScan;
        break;
      }
    }
  }
  entry->mediaName = "Anything";
  std::vector<std::string> types;
  if (data_->EnumOptions("LocalADCTrayType", &types, 0) != S_OK) return;
  for (const std::string& option : types) {
    if (LeadingNumber(option) != mediaType) continue;
    std::vector<std::string> values;
    if (data_->GetOptionAttribute("LocalADCTrayType", option, "TarvelName", &values) == S_OK && !values.empty())
      entry->mediaName = values.front().size() < 64 ? values.front() : std::string();
    break;
  }
}

bool CADCIFLocal::BuildTrayTable(std::vector<TrayEntry>* trays) {
  if (!getStsData_) return false;
  int counted = 0;
  for (const char16_t* group : kTrayGroupNames) {
    int32_t type = 0;
    StatusValue(group, u"TrayType", &type);
    if (type != 0) ++counted;
  }
  trays->assign(1 + counted, TrayEntry{});
  (*trays)[0].type = 5;  // the bypass tray
  // The trays with a type are taken to be the first ones in group order.
  for (int k = 1; k <= counted; ++k) {
    int32_t paperSize = 0, mediaType = 0;
    StatusValue(kTrayGroupNames[k - 1], u"PaperSize", &paperSize);
    StatusValue(kTrayGroupNames[k - 1], u"MediaType", &mediaType);
    TrayEntry& entry = (*trays)[k];
    entry.type = 3;
    ReadTraySize(paperSize, mediaType, &entry);
  }
  return true;
}

uint32_t CADCIFLocal::GetNumberOfInputTrayInfo(void*, int32_t* count) {
  std::vector<TrayEntry> trays;
  if (!count || !BuildTrayTable(&trays)) return kADCFailed;
  *count = static_cast<int32_t>(trays.size());
  return 0;
}

uint32_t CADCIFLocal::GetInputTrayInfo(void*, uint16_t index, ADCInputTrayInfo* out) {
  std::vector<TrayEntry> trays;
  if (!BuildTrayTable(&trays) || index >= trays.size() || !out) return kADCFailed;
  const TrayEntry& entry = trays[index];
  *out = ADCInputTrayInfo{};
  out->type = entry.type;
  out->feedDimensionDeclared = entry.scanSize * 100;
  out->acrossFeedDimensionDeclared = entry.feedSize * 100;
  std::strncpy(out->mediaType, entry.mediaName.c_str(), sizeof out->mediaType - 1);
  return 0;
}

// The status block has no media-size codes: the caller takes the plain trays.
uint32_t CADCIFLocal::GetNumberOfInputTrayInfoEx(void*, int32_t*) { return kADCFailed; }
uint32_t CADCIFLocal::GetInputTrayInfoEx(void*, uint16_t, ADCInputTrayInfoEx*) { return kADCFailed; }

}  // namespace Qvpf
