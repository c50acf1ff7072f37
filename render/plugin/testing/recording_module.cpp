// A render module for tests: it exports the 27 entry points a render
// module has, binds the plug-in's 42 callbacks as the real modules do, and
// appends one line per call to the file named by VEL_TEST_RECORDING.
// VEL_TEST_MODULE holds words that change its answers:
//   setupfail        IF_SetupCommonDLL answers 0
//   fail=NAME        the entry NAME (without "IF_OEM_") answers failure
//   surface=W,H,X,Y  IF_OEM_GetSurfaceSize answers these sizes
// Its document entries write the job header from CwrapperMakeJCL, "PAGE\n"
// per page and the job footer into the printer's job.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "exports/common_exports.h"
#include "rm_entry_points.h"
#include "velwin/export.h"
#include "velwin/gdi.h"
#include "velwin/module.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"
#include "velwin/testing/recording_env.h"

namespace {

constexpr DWORD kDevDataMagic = 0x58504C44;  // "DLPX"

struct DevData {
  DWORD magic = kDevDataMagic;
  void* object = nullptr;
  HANDLE printer = nullptr;
  bool headerSent = false;
  DWORD magicEnd = kDevDataMagic;
};

#ifndef VEL_RECMODULE_LACKS_SURFACE_SIZE
#define VEL_RECMODULE_NAME "velrecmodule"
#else
#define VEL_RECMODULE_NAME "velrecmodule_partial"
#endif

// The callbacks this module uses, bound by name from the plug-in.
decltype(&Get_DEVDATA) g_getDevData = nullptr;
decltype(&CwrapperMakeJCL) g_makeJcl = nullptr;
decltype(&CwrapperDeleteJCL) g_deleteJcl = nullptr;
decltype(&CwrapperGetOptionString) g_getOptionString = nullptr;

bool Has(const std::string& word) { return velwin::testing::HasOption("VEL_TEST_MODULE", word); }
bool Fails(const char* call) { return velwin::testing::OptionFails("VEL_TEST_MODULE", call); }
void Record(const std::string& line) { velwin::testing::AppendRecording("RM " + line); }

DevData* Checked(PVOID p) {
  auto* d = static_cast<DevData*>(p);
  return d && d->magic == kDevDataMagic && d->magicEnd == kDevDataMagic ? d : nullptr;
}

// The module's device context as the plug-in keeps it for the surface.
DevData* Of(SURFOBJ* pso) { return pso && g_getDevData ? Checked(g_getDevData(pso->dhpdev)) : nullptr; }
DevData* Of(DHPDEV device) { return g_getDevData ? Checked(g_getDevData(device)) : nullptr; }

std::string Found(DevData* d) { return d ? "devdata" : "no-devdata"; }

BOOL Drawing(const char* name, SURFOBJ* pso) {
  Record(std::string(name) + " " + Found(Of(pso)));
  return Fails(name) ? FALSE : TRUE;
}

bool Write(DevData* d, const void* bytes, DWORD size) {
  DWORD written = 0;
  return d && WritePrinter(d->printer, const_cast<void*>(bytes), size, &written) && written == size;
}

// The job header or footer from the plug-in, into the job.
bool SendJcl(DevData* d, int kind) {
  BYTE* text = nullptr;
  DWORD length = 0;
  const JclHeaderExtra extra{0, -1};
  if (!g_makeJcl || !g_makeJcl(d->object, &text, &length, kind, &extra)) {
    Record(std::string("jcl kind=") + std::to_string(kind) + " refused");
    return false;
  }
  const bool ok = Write(d, text, length);
  Record(std::string("jcl kind=") + std::to_string(kind) + " bytes=" + std::to_string(length));
  g_deleteJcl(text);
  return ok;
}

template <typename F>
bool Bind(HMODULE module, const char* name, F* slot) {
  *slot = velwin::ProcAs<F>(GetProcAddress(module, name));
  return *slot != nullptr;
}

const char* const kCallbacks[] = {
    "Get_DEVDATA", "CWGetInputPaperID", "CWGetInputPaperOptionName", "CWGetInputMarginInfo", "CWGetOutputPaperID",
    "CWGetPaperIDfromSize", "CWGetOutputPaperOptionName", "CWGetDefaultPaperSize", "CWGetPaperMarginInfo",
    "CWGetPaperFormName", "CWGetPaperDimensionSize", "CWGetPaperImageableArea", "CWGetOutputPaperDimensionSize",
    "CwrapperGetOptionValue", "CwrapperGetOptionString", "CwrapperGetOptionAttributeString",
    "CwrapperGetGlobalAttribute", "CwrapperGetFeatureAttribute", "CwrapperGetFormatFeatureDisplayName",
    "CwrapperGetOptionDisplayName", "CwrapperIsExistTargetInMacro", "CwrapperGetCurUserRegSubKey",
    "CwrapperGetValue", "CwrapperGetString", "CwrapperSetValue", "CwrapperMakeJCL", "CwrapperDeleteJCL",
    "CwrapperGetStringResourceFile", "CwrapperGetDefaultFormFolder", "CwrapperTransferSvFaxCoverSheet",
    "CwrapperGetTMBInfoSize", "CwrapperFillTMBInfo", "CwrapperMakeCSDX", "CwrapperCreateFontNameConvTable",
    "CwrapperCreateFontNameConvTableFromCache", "CwrapperGetFontNameConvItem", "CwrapperDestroyFontNameConvTable",
    "CwrapperIsPreConfigColorMode", "CwrapperSetValueToJobInfo", "CwrapperEncryptString",
    "CwrapperGetOptionMaxLength", "CwrapperGetJobTypeFromJobInfo"};
static_assert(std::size(kCallbacks) == 42);

}  // namespace

VEL_EXPORT_C int IF_SetupCommonDLL(HMODULE plugIn) {
  int bound = 0;
  for (const char* name : kCallbacks) bound += GetProcAddress(plugIn, name) ? 1 : 0;
  Record(std::string("IF_SetupCommonDLL ") + VEL_RECMODULE_NAME + " bound=" + std::to_string(bound));
  if (Has("setupfail") || bound != 42) return 0;
  return Bind(plugIn, "Get_DEVDATA", &g_getDevData) && Bind(plugIn, "CwrapperMakeJCL", &g_makeJcl) &&
                 Bind(plugIn, "CwrapperDeleteJCL", &g_deleteJcl) &&
                 Bind(plugIn, "CwrapperGetOptionString", &g_getOptionString)
             ? 1
             : 0;
}

VEL_EXPORT_C PVOID IF_OEM_DrvEnablePDEV(DEVMODEW* devmode, LPWSTR, ULONG patterns, HSURF*, ULONG, GDIINFO*, ULONG,
                                        DEVINFO*, HDEV, LPWSTR printerName, HANDLE printer, void* object) {
  char kind[32] = "";
  if (g_getOptionString) g_getOptionString(object, "PDLKind", sizeof kind, kind);
  Record(std::string("DrvEnablePDEV printer=") + velwin::ToUtf8(printerName ? printerName : u"") +
         " devmode=" + (devmode ? "yes" : "no") + " patterns=" + std::to_string(patterns) + " PDLKind=" + kind);
  if (Fails("DrvEnablePDEV")) return nullptr;
  auto* d = new DevData;
  d->object = object;
  d->printer = printer;
  return d;
}

VEL_EXPORT_C BOOL IF_OEM_DrvResetPDEV(PVOID oldData, PVOID newData) {
  Record(std::string("DrvResetPDEV ") + (Checked(oldData) && Checked(newData) ? "ok" : "bad"));
  return Fails("DrvResetPDEV") ? FALSE : TRUE;
}

VEL_EXPORT_C BOOL IF_OEM_DrvDisablePDEV(PVOID data) {
  DevData* d = Checked(data);
  Record(std::string("DrvDisablePDEV ") + (d ? "ok" : "bad"));
  delete d;
  return TRUE;
}

VEL_EXPORT_C void IF_dmm_InitCache(PVOID data, int prefetch) {
  Record(std::string("dmm_InitCache ") + (Checked(data) ? "ok" : "none") + " prefetch=" + std::to_string(prefetch));
}

#ifndef VEL_RECMODULE_LACKS_SURFACE_SIZE
VEL_EXPORT_C int IF_OEM_GetSurfaceSize(HANDLE, HANDLE, void* object, LONG* width, LONG* height, LONG* paper) {
  const char* given_options = std::getenv("VEL_TEST_MODULE");
  const std::string options = given_options ? std::string(" ") + given_options + " " : std::string();
  const size_t at = options.find(" surface=");
  long w = 0, h = 0, pw = 0, ph = 0;
  const bool given =
      at != std::string::npos && std::sscanf(options.c_str() + at + 9, "%ld,%ld,%ld,%ld", &w, &h, &pw, &ph) == 4;
  Record(std::string("GetSurfaceSize object=") + (object ? "yes" : "no") + (given ? " answered" : " refused"));
  if (!given) return 0;
  *width = w;
  *height = h;
  paper[0] = pw;
  paper[1] = ph;
  return 1;
}
#endif

VEL_EXPORT_C BOOL IF_OEM_DrvStartDoc(SURFOBJ* pso, LPWSTR name, DWORD job) {
  Record("DrvStartDoc " + Found(Of(pso)) + " doc=" + velwin::ToUtf8(name ? name : u"") + " job=" + std::to_string(job));
  return Fails("DrvStartDoc") ? FALSE : TRUE;
}

VEL_EXPORT_C BOOL IF_OEM_DrvStartPage(SURFOBJ* pso) {
  DevData* d = Of(pso);
  Record("DrvStartPage " + Found(d));
  if (!d || Fails("DrvStartPage")) return FALSE;
  if (!d->headerSent) {
    if (!SendJcl(d, 1)) return FALSE;
    d->headerSent = true;
  }
  return TRUE;
}

VEL_EXPORT_C BOOL IF_OEM_DrvSendPage(SURFOBJ* pso) {
  DevData* d = Of(pso);
  Record("DrvSendPage " + Found(d));
  return Write(d, "PAGE\n", 5) ? TRUE : FALSE;
}

VEL_EXPORT_C BOOL IF_OEM_DrvEndDoc(SURFOBJ* pso, FLONG flags) {
  DevData* d = Of(pso);
  Record("DrvEndDoc " + Found(d) + " flags=" + std::to_string(flags));
  if (!d || Fails("DrvEndDoc")) return FALSE;
  if ((flags & ED_ABORTDOC) || !d->headerSent) return TRUE;
  d->headerSent = false;
  return SendJcl(d, 0) ? TRUE : FALSE;
}

VEL_EXPORT_C ULONG IF_OEM_DrvEscape(SURFOBJ* pso, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID) {
  std::ostringstream line;
  line << "DrvEscape " << Found(Of(pso)) << " escape=0x" << std::hex << escape << std::dec << " in=" << inSize
       << " out=" << outSize;
  if (in && inSize >= 1) line << " first=" << static_cast<int>(*static_cast<const BYTE*>(in));
  Record(line.str());
  if (Has("escape=-1")) return static_cast<ULONG>(-1);
  return escape == QUERYESCSUPPORT ? 0 : 1;
}

VEL_EXPORT_C BOOL IF_OEM_DrvCopyBits(SURFOBJ* dst, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) {
  return Drawing("DrvCopyBits", dst);
}
VEL_EXPORT_C BOOL IF_OEM_DrvStretchBlt(SURFOBJ* dst, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*,
                                       POINTL*, RECTL*, RECTL*, POINTL*, ULONG) {
  return Drawing("DrvStretchBlt", dst);
}
VEL_EXPORT_C BOOL IF_OEM_DrvBitBlt(SURFOBJ* trg, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*,
                                   BRUSHOBJ*, POINTL*, ROP4) {
  return Drawing("DrvBitBlt", trg);
}
VEL_EXPORT_C BOOL IF_OEM_DrvStretchBltROP(SURFOBJ* dst, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*,
                                          POINTL*, RECTL*, RECTL*, POINTL*, ULONG, BRUSHOBJ*, DWORD) {
  return Drawing("DrvStretchBltROP", dst);
}
VEL_EXPORT_C BOOL IF_OEM_DrvStrokePath(SURFOBJ* pso, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*,
                                       MIX) {
  return Drawing("DrvStrokePath", pso);
}
VEL_EXPORT_C BOOL IF_OEM_DrvFillPath(SURFOBJ* pso, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, FLONG) {
  return Drawing("DrvFillPath", pso);
}
VEL_EXPORT_C BOOL IF_OEM_DrvStrokeAndFillPath(SURFOBJ* pso, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, LINEATTRS*,
                                              BRUSHOBJ*, POINTL*, MIX, FLONG) {
  return Drawing("DrvStrokeAndFillPath", pso);
}
VEL_EXPORT_C BOOL IF_OEM_DrvAlphaBlend(SURFOBJ* dst, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, RECTL*, BLENDOBJ*) {
  return Drawing("DrvAlphaBlend", dst);
}
VEL_EXPORT_C BOOL IF_OEM_DrvTransparentBlt(SURFOBJ* dst, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, RECTL*, ULONG, ULONG) {
  return Drawing("DrvTransparentBlt", dst);
}
VEL_EXPORT_C BOOL IF_OEM_DrvTextOut(SURFOBJ* pso, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*,
                                    POINTL*, MIX) {
  return Drawing("DrvTextOut", pso);
}
VEL_EXPORT_C BOOL IF_OEM_DrvRealizeBrush(BRUSHOBJ*, SURFOBJ* target, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) {
  return Drawing("DrvRealizeBrush", target);
}
VEL_EXPORT_C ULONG IF_OEM_DrvGetGlyphMode(DHPDEV device, FONTOBJ*) {
  Record("DrvGetGlyphMode " + Found(Of(device)));
  return 1;
}
VEL_EXPORT_C PIFIMETRICS IF_OEM_DrvQueryFont(DHPDEV device, ULONG_PTR, ULONG, ULONG_PTR* id) {
  Record("DrvQueryFont " + Found(Of(device)));
  if (id) *id = 0;
  return nullptr;
}
VEL_EXPORT_C LONG IF_OEM_DrvQueryFontData(DHPDEV device, FONTOBJ*, ULONG, HGLYPH, GLYPHDATA*, PVOID, ULONG) {
  Record("DrvQueryFontData " + Found(Of(device)));
  return -1;
}
VEL_EXPORT_C PVOID IF_OEM_DrvQueryFontTree(DHPDEV device, ULONG_PTR, ULONG, ULONG, ULONG_PTR* id) {
  Record("DrvQueryFontTree " + Found(Of(device)));
  if (id) *id = 0;
  return nullptr;
}
VEL_EXPORT_C BOOL IF_OEM_DrvQueryAdvanceWidths(DHPDEV device, FONTOBJ*, ULONG, HGLYPH*, PVOID, ULONG) {
  Record("DrvQueryAdvanceWidths " + Found(Of(device)));
  return FALSE;
}
