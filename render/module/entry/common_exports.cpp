#include "module/entry/common_exports.h"

#include "velwin/module.h"

const std::array<const char*, kCommonExportCount> kCommonExportNames = {
    "Get_DEVDATA",
    "CWGetInputPaperID",
    "CWGetInputPaperOptionName",
    "CWGetInputMarginInfo",
    "CWGetOutputPaperID",
    "CWGetPaperIDfromSize",
    "CWGetOutputPaperOptionName",
    "CWGetDefaultPaperSize",
    "CWGetPaperMarginInfo",
    "CWGetPaperFormName",
    "CWGetPaperDimensionSize",
    "CWGetPaperImageableArea",
    "CWGetOutputPaperDimensionSize",
    "CwrapperGetOptionValue",
    "CwrapperGetOptionString",
    "CwrapperGetOptionAttributeString",
    "CwrapperGetGlobalAttribute",
    "CwrapperGetFeatureAttribute",
    "CwrapperGetFormatFeatureDisplayName",
    "CwrapperGetOptionDisplayName",
    "CwrapperIsExistTargetInMacro",
    "CwrapperGetCurUserRegSubKey",
    "CwrapperGetValue",
    "CwrapperGetString",
    "CwrapperSetValue",
    "CwrapperMakeJCL",
    "CwrapperDeleteJCL",
    "CwrapperGetStringResourceFile",
    "CwrapperGetDefaultFormFolder",
    "CwrapperTransferSvFaxCoverSheet",
    "CwrapperGetTMBInfoSize",
    "CwrapperFillTMBInfo",
    "CwrapperMakeCSDX",
    "CwrapperCreateFontNameConvTable",
    "CwrapperCreateFontNameConvTableFromCache",
    "CwrapperGetFontNameConvItem",
    "CwrapperDestroyFontNameConvTable",
    "CwrapperIsPreConfigColorMode",
    "CwrapperSetValueToJobInfo",
    "CwrapperEncryptString",
    "CwrapperGetOptionMaxLength",
    "CwrapperGetJobTypeFromJobInfo",
};

namespace {
std::array<FARPROC, kCommonExportCount> g_exports{};
HMODULE g_boundModule = nullptr;
}  // namespace

FARPROC GetCommonExport(std::size_t index) { return index < kCommonExportCount ? g_exports[index] : nullptr; }

int BindCommonDll(HMODULE plugin) {
  if (plugin == nullptr) return 0;
  if (g_boundModule != nullptr) return 1;
  for (std::size_t i = 0; i < kCommonExportCount; ++i) {
    FARPROC proc = GetProcAddress(plugin, kCommonExportNames[i]);
    if (proc == nullptr) return 0;
    g_exports[i] = proc;
  }
  g_boundModule = plugin;
  return 1;
}

HMODULE GetCommonDllBinding() { return g_boundModule; }

void ResetCommonDllBindingForTesting() {
  g_exports = {};
  g_boundModule = nullptr;
}
