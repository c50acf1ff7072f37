#include "module/context/spooler_queries.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "module/entry/common_exports.h"
#include "velwin/last_error.h"
#include "velwin/memory.h"
#include "velwin/spooler.h"
#include "velwin/text.h"
#include "velwin/win_error.h"

namespace {

// A spooler answer of the measure-then-fill kind in a new global block.
template <typename Query>
void* QueryIntoBlock(Query query) {
  DWORD needed = 0;
  query(nullptr, 0, &needed);
  if (needed == 0) return nullptr;
  void* block = GlobalAlloc(GPTR, needed);
  if (block == nullptr) return nullptr;
  if (!query(static_cast<LPBYTE>(block), needed, &needed)) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

WCHAR* NewWideBlock(std::u16string_view text) {
  auto* block = static_cast<WCHAR*>(GlobalAlloc(GPTR, (text.size() + 1) * sizeof(WCHAR)));
  if (block != nullptr) std::memcpy(block, text.data(), text.size() * sizeof(WCHAR));
  return block;
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

uint16_t ToTenths(LONG thousandths) { return static_cast<uint16_t>((thousandths + 50) / 100); }

}  // namespace

void* GetPrinterInfo5(HANDLE printer) {
  return QueryIntoBlock(
      [printer](LPBYTE buffer, DWORD size, DWORD* needed) { return GetPrinterW(printer, 5, buffer, size, needed); });
}

void* GetPrinterDriverInfo(HANDLE printer, DWORD level) {
  return QueryIntoBlock([printer, level](LPBYTE buffer, DWORD size, DWORD* needed) {
    return GetPrinterDriverW(printer, nullptr, level, buffer, size, needed);
  });
}

WCHAR* GetDriverFileFolder(HANDLE printer) {
  auto* info = static_cast<DRIVER_INFO_2W*>(GetPrinterDriverInfo(printer, 2));
  if (info == nullptr) return nullptr;
  WCHAR* folder = nullptr;
  if (info->pDriverPath != nullptr) {
    std::u16string path(info->pDriverPath);
    std::u16string upper(path);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    const std::size_t dll = upper.find(u".DLL");
    if (dll != std::u16string::npos) {
      const std::size_t slash = path.rfind(u'\\', dll);
      if (slash != std::u16string::npos) folder = NewWideBlock(std::u16string_view(path).substr(0, slash + 1));
    }
  }
  GlobalFree(info);
  return folder;
}

WCHAR* GetModuleLibraryPath(DEVDATA* devdata, HANDLE printer, int kind) {
  static constexpr struct {
    int kind;
    const char* attribute;
  } kKinds[] = {{kLibraryQmc, "*RMQmcDLL:"},
                {kLibraryQmcIf, "*RMQmcIFDLL:"},
                {kLibraryMmr, "*RMMMRDLL:"},
                {kLibraryOutput, "*RQOUTDLL:"},
                {kLibraryDecoder, "*RQDECDLL:"}};
  const char* attribute = nullptr;
  for (const auto& row : kKinds)
    if (row.kind == kind) attribute = row.attribute;
  auto getAttribute = CommonExport<PFN_CwrapperGetGlobalAttribute>(kGetGlobalAttribute);
  if (attribute == nullptr || devdata == nullptr || getAttribute == nullptr) return nullptr;
  char name[256] = {};
  if (!getAttribute(devdata->pdev, attribute, sizeof name, name)) return nullptr;
  name[sizeof name - 1] = 0;
  // The description names a file of the driver: a bare name, never a path.
  const std::string_view bare(name);
  if (bare.empty() || bare.find_first_of("\\/:") != std::string_view::npos || bare == "." || bare == "..")
    return nullptr;
  WCHAR wide[256] = {};
  if (MultiByteToWideChar(CP_ACP, 0, name, -1, wide, 256) == 0) return nullptr;
  WCHAR* folder = GetDriverFileFolder(printer);
  if (folder == nullptr) return nullptr;
  std::u16string path(folder);
  GlobalFree(folder);
  path += wide;
  return NewWideBlock(path);
}

int EnumPrinterForms(HANDLE printer, FORM_INFO_1W** forms, DWORD* needed, DWORD* count) {
  if (forms == nullptr || needed == nullptr || count == nullptr) return kFormBadArgument;
  *forms = nullptr;
  *count = 0;
  if (EnumFormsW(printer, 1, nullptr, 0, needed, count)) return kFormSpoolerFailed;
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return kFormSpoolerFailed;
  auto* block = static_cast<FORM_INFO_1W*>(GlobalAlloc(GPTR, *needed));
  if (block == nullptr) return kFormBadArgument;
  if (!EnumFormsW(printer, 1, reinterpret_cast<LPBYTE>(block), *needed, needed, count)) {
    GlobalFree(block);
    return kFormSpoolerFailed;
  }
  *forms = block;
  return kFormOk;
}

int GetFormByName(HANDLE printer, const WCHAR* name, FORM_INFO_1W** form) {
  if (name == nullptr || form == nullptr) return kFormBadArgument;
  *form = nullptr;
  DWORD needed = 0;
  if (GetFormW(printer, name, 1, nullptr, 0, &needed)) return kFormSpoolerFailed;
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return kFormNotFound;
  auto* block = static_cast<FORM_INFO_1W*>(GlobalAlloc(GPTR, needed));
  if (block == nullptr) return kFormBadArgument;
  if (!GetFormW(printer, name, 1, reinterpret_cast<LPBYTE>(block), needed, &needed)) {
    GlobalFree(block);
    return kFormSpoolerFailed;
  }
  *form = block;
  return kFormOk;
}

int GetFormByIndex(HANDLE printer, DWORD index, FORM_INFO_1W** form) {
  if (form == nullptr || index == 0) return kFormBadArgument;
  *form = nullptr;
  FORM_INFO_1W* forms = nullptr;
  DWORD needed = 0, count = 0;
  const int result = EnumPrinterForms(printer, &forms, &needed, &count);
  if (result != kFormOk) return result;
  if (count == 0) {
    GlobalFree(forms);
    return kFormSpoolerFailed;
  }
  if (index > count) {
    GlobalFree(forms);
    return kFormNotFound;
  }
  constexpr std::size_t kNameChars = 32;
  auto* copy = static_cast<FORM_INFO_1W*>(GlobalAlloc(GPTR, sizeof(FORM_INFO_1W) + kNameChars * sizeof(WCHAR)));
  if (copy == nullptr) {
    GlobalFree(forms);
    return kFormBadArgument;
  }
  *copy = forms[index - 1];
  auto* name = reinterpret_cast<WCHAR*>(copy + 1);
  const WCHAR* source = forms[index - 1].pName;
  for (std::size_t i = 0; source != nullptr && i < kNameChars - 1 && source[i] != 0; ++i) name[i] = source[i];
  copy->pName = name;
  GlobalFree(forms);
  *form = copy;
  return kFormOk;
}

int GetFormSize(HANDLE printer, const WCHAR* name, DWORD index, FormSize* size) {
  if (size == nullptr) return kFormBadArgument;
  FORM_INFO_1W* form = nullptr;
  int result = 0;
  if (name != nullptr)
    result = GetFormByName(printer, name, &form);
  else if (index == 0)
    return kFormBadArgument;
  else
    result = GetFormByIndex(printer, index, &form);
  if (result != kFormOk) return result;
  *size = {};
  size->width = ToTenths(form->Size.cx);
  size->height = ToTenths(form->Size.cy);
  size->left = ToTenths(form->ImageableArea.left);
  size->top = ToTenths(form->ImageableArea.top);
  size->right = ToTenths(form->ImageableArea.right);
  size->bottom = ToTenths(form->ImageableArea.bottom);
  for (std::size_t i = 0; form->pName != nullptr && i < 32 && form->pName[i] != 0; ++i) size->name[i] = form->pName[i];
  GlobalFree(form);
  return kFormOk;
}
