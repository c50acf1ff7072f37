// The font substitution table: pairs of alias and device font name.
#include <vector>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "velwin/spooler.h"

std::u16string BuildFontSubstitutionList(DeviceDataFile* main, DeviceDataFile* companion) {
  std::u16string list;
  for (uint16_t entry = 1;; ++entry) {
    DeviceDataRecord* record = nullptr;
    const int result = LookupDeviceDataItem(true, main, companion, kDdFontKind, entry, &record);
    if (result == kDdNotFound) break;
    if (result != kDdOk) return {};
    const auto* font = static_cast<const FontRecord*>(record);
    if (!font->name) {
      FreeDeviceDataRecord(&record, kDdFontKind);
      return {};
    }
    for (const auto& alias : font->aliases) {
      // An empty alias would read as the end of the table and hide every
      // pair after it; it could never match a name either.
      if (!alias || alias->empty()) continue;
      list += *alias;
      list += u'\0';
      list += *font->name;
      list += u'\0';
    }
    FreeDeviceDataRecord(&record, kDdFontKind);
    if (entry == 0xFFFF) break;
  }
  list += u'\0';
  return list;
}

std::u16string GetFontSubstitutionTable(HANDLE printer) {
  DWORD type = 0;
  DWORD size = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(printer, const_cast<LPWSTR>(u"FontSubTableSize"), &type, reinterpret_cast<LPBYTE>(&size),
                      sizeof size, &needed) == ERROR_SUCCESS &&
      size != 0 && size % 2 == 0) {
    std::u16string table(size / 2, u'\0');
    if (GetPrinterDataW(printer, const_cast<LPWSTR>(u"FontSubTable"), &type, reinterpret_cast<LPBYTE>(table.data()),
                        size, &needed) == ERROR_SUCCESS &&
        needed == size)
      return table;
  }
  DeviceDataSet* set = OpenDeviceData(printer);
  if (set == nullptr) return {};
  std::u16string list = BuildFontSubstitutionList(&set->main, &set->companion);
  CloseDeviceData(set);
  return list;
}
