// Callbacks for the device-font name table and the string resource
// library's name, both cached in the printer's driver data.
#include <algorithm>
#include <memory>
#include <vector>

#include "common_exports.h"
#include "description/driver/printer_data.h"
#include "description/resource/resource_handler.h"
#include "description/text/string_convert.h"
#include "escape_stream_data.h"
#include "export_support.h"
#include "velwin/export.h"
#include "velwin/spooler.h"
#include "velwin/text.h"

using namespace Qvpf;

namespace {

constexpr size_t kFieldChars = 32;
constexpr char16_t kFontTableValue[] = u"DeviceFontTable";
constexpr char16_t kResourceValue[] = u"ResourseStringdll";

void CopyField(std::u16string_view text, WCHAR (&field)[kFieldChars]) {
  const size_t n = std::min(text.size(), kFieldChars - 1);
  std::copy_n(text.begin(), n, field);
  field[n] = 0;
}

bool Terminated(const WCHAR (&field)[kFieldChars]) {
  return std::find(field, field + kFieldChars, u'\0') != field + kFieldChars;
}

// A cached table holds whole entries, every field ends inside it, and the
// last entry is the terminator; anything else is rebuilt.
bool IsValidFontTable(const BYTE* bytes, DWORD size) {
  if (!bytes || size == 0 || size % sizeof(FontNameConvEntry) != 0) return false;
  const auto* entries = reinterpret_cast<const FontNameConvEntry*>(bytes);
  const size_t count = size / sizeof(FontNameConvEntry);
  for (size_t i = 0; i < count; ++i)
    if (!Terminated(entries[i].displayName) || !Terminated(entries[i].familyName) || !Terminated(entries[i].xfmName))
      return false;
  const FontNameConvEntry& last = entries[count - 1];
  return last.displayName[0] == 0 && last.familyName[0] == 0 && last.xfmName[0] == 0;
}

// A handle on the printer opened by name with full access, for writing its
// driver data; null when it cannot be opened.
struct OpenedPrinter {
  HANDLE handle = nullptr;
  explicit OpenedPrinter(HANDLE printer) {
    PrinterInfoHolder holder{nullptr, printer, 4};
    if (!LoadPrinterInfo(holder)) return;
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(holder.buffer.get());
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!info->pPrinterName || !OpenPrinterW(info->pPrinterName, &handle, &access)) handle = nullptr;
  }
  ~OpenedPrinter() {
    if (handle) ClosePrinter(handle);
  }
};

std::u16string WideOf(const std::string& utf8) { return Utf8ToWString(utf8); }

}  // namespace

VEL_EXPORT_C int CwrapperCreateFontNameConvTableFromCache(void* object, FontNameConvEntry** table) {
  if (!object || !table) return 0;
  DWORD size = 0;
  std::unique_ptr<BYTE[]> bytes = GetPrinterDataBlob(ObjectOf(object)->printer, kFontTableValue, &size);
  if (!IsValidFontTable(bytes.get(), size)) return 0;
  auto* entries = new FontNameConvEntry[size / sizeof(FontNameConvEntry)];
  std::copy_n(bytes.get(), size, reinterpret_cast<BYTE*>(entries));
  *table = entries;
  return 1;
}

VEL_EXPORT_C int CwrapperCreateFontNameConvTable(void* object, FontNameConvEntry** table) {
  if (CwrapperCreateFontNameConvTableFromCache(object, table)) return 1;
  SettingsModel* model = ModelOf(object);
  if (!model || !table) return 0;
  std::vector<std::string> fonts;
  if (model->EnumDeviceFonts(&fonts) != S_OK) return 0;
  std::vector<FontNameConvEntry> entries(fonts.size() + 1, FontNameConvEntry{});
  for (size_t i = 0; i < fonts.size(); ++i) {
    std::vector<std::string> display, family, xfm;
    if (model->GetDeviceFontAttribute(fonts[i], "DisplayName", &display) != S_OK || display.empty() ||
        model->GetDeviceFontAttribute(fonts[i], "*FamilyName:", &family) != S_OK || family.empty() ||
        model->GetDeviceFontAttribute(fonts[i], "*XFMName:", &xfm) != S_OK || xfm.empty())
      return 0;
    CopyField(WideOf(display.front()), entries[i].displayName);
    CopyField(WideOf(family.front()), entries[i].familyName);
    CopyField(WideOf(xfm.front()), entries[i].xfmName);
  }
  auto* out = new FontNameConvEntry[entries.size()];
  std::copy(entries.begin(), entries.end(), out);
  *table = out;
  // The cache serves the next device context; failing to write it fails
  // nothing.
  OpenedPrinter printer(ObjectOf(object)->printer);
  if (printer.handle)
    SetPrinterDataBlob(printer.handle, kFontTableValue, reinterpret_cast<const BYTE*>(out),
                       static_cast<DWORD>(entries.size() * sizeof(FontNameConvEntry)));
  return 1;
}

VEL_EXPORT_C FontNameConvEntry* CwrapperGetFontNameConvItem(FontNameConvEntry* table, const char* name) {
  if (!table || !name) return nullptr;
  WCHAR wide[256] = {};
  int n = MultiByteToWideChar(932, 0, name, -1, wide, 256);
  if (n <= 0) n = MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, 256);
  const std::u16string_view wanted = n > 0 ? std::u16string_view(wide) : std::u16string_view();
  for (FontNameConvEntry* entry = table; entry->xfmName[0] != 0; ++entry)
    if (std::u16string_view(entry->xfmName) == wanted) return entry;
  return nullptr;
}

VEL_EXPORT_C void CwrapperDestroyFontNameConvTable(FontNameConvEntry** table) {
  if (!table || !*table) return;
  delete[] *table;
  *table = nullptr;
}

VEL_EXPORT_C int CwrapperGetStringResourceFile(void* object, WCHAR* buffer) {
  if (!object || !buffer) return 0;
  COemPDEVUni* pdev = ObjectOf(object);
  std::u16string name;
  // Only a bare file name is handed out: the module loads it from the
  // driver's folder.
  if (GetPrinterDataString(pdev->printer, u"", kResourceValue, &name) && !name.empty() && IsPlainFileName(name))
    return CopyTextOut(name, 260, buffer);
  std::u16string list;
  if (!GetResourceDllList(pdev->description, "String", &list)) return 0;
  const size_t comma = list.find_last_of(u',');
  name = comma == std::u16string::npos ? list : list.substr(comma + 1);
  if (!IsPlainFileName(name) || !CopyTextOut(name, 260, buffer)) return 0;
  OpenedPrinter printer(pdev->printer);
  if (printer.handle) SetPrinterDataString(printer.handle, u"", kResourceValue, name);
  return 1;
}
