/*
 * Receives the driver hooks of the print core and passes them to the render module that belongs to
 * the device context. A hook goes through Forward, which looks the module up from a surface or
 * device handle and answers with a fallback value when none is loaded. The document hooks do more:
 * OEMStartDoc sets up the document information and the createdJob flag, the page hooks read both,
 * and OEMEndDoc drops the information again. OEMEscape offers a call to the plug-in's own
 * dispatcher before the module sees it. HookTable publishes the functions by index.
 */
#include "ddi_hooks.h"

#include <array>

#include "escape_base.h"
#include "escape_stream_data.h"
#include "jobheader/jobinfo/key_material.h"
#include "hybrid_mng.h"
#include "oem_pdev.h"
#include "plugin_trace.h"

namespace Qvpf {
namespace {

// The handler of a device object whose module is loaded, or null.
CRMDllHandler* LoadedHandler(const DEVOBJ* devobj) {
  // Handlers are kept per plug-in device, not per surface. A handler may exist while its module is
  // not loaded, so both are tested before its entries are used.
  CRMDllHandler* handler = CHybridMng::Instance().GetDeviceHandler(PdevOf(devobj));
  return handler && handler->IsLoaded() ? handler : nullptr;
}

CRMDllHandler* LoadedHandler(const SURFOBJ* surface) { return LoadedHandler(DevobjOf(surface)); }
// The font hooks get no surface; the handle they receive is the DEVOBJ pointer under another type,
// so a cast is enough to reach the device.
CRMDllHandler* LoadedHandler(DHPDEV device) { return LoadedHandler(reinterpret_cast<const DEVOBJ*>(device)); }

// Calls the module's entry with the hook's arguments; `none` without a
// loaded module.
template <auto Entry, typename Key, typename... Args>
auto Forward(Key key, decltype((std::declval<RMEntryPoints>().*Entry)(std::declval<Args>()...)) none, Args... args) {
  CRMDllHandler* handler = LoadedHandler(key);
  if (!handler) return none;
  return (handler->Entries().*Entry)(args...);
}

// The target surface picks the module, while source and mask are merely passed along. Without a
// loaded module the answer is FALSE, which tells the engine that the drawing failed.
BOOL APIENTRY OEMBitBlt(SURFOBJ* trg, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* trgRect,
                        POINTL* srcPoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrg, ROP4 rop) {
  return Forward<&RMEntryPoints::IF_OEM_DrvBitBlt>(trg, FALSE, trg, src, mask, clip, xlate, trgRect, srcPoint,
                                                   maskPoint, brush, brushOrg, rop);
}

BOOL APIENTRY OEMCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect,
                          POINTL* srcPoint) {
  return Forward<&RMEntryPoints::IF_OEM_DrvCopyBits>(dst, FALSE, dst, src, clip, xlate, dstRect, srcPoint);
}

BOOL APIENTRY OEMStretchBlt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                            COLORADJUSTMENT* ca, POINTL* htOrg, RECTL* dstRect, RECTL* srcRect, POINTL* maskPoint,
                            ULONG mode) {
  return Forward<&RMEntryPoints::IF_OEM_DrvStretchBlt>(dst, FALSE, dst, src, mask, clip, xlate, ca, htOrg, dstRect,
                                                       srcRect, maskPoint, mode);
}

// Takes the same path as OEMStretchBlt, with the brush and the raster operation added at the end
// of the argument list.
BOOL APIENTRY OEMStretchBltROP(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                               COLORADJUSTMENT* ca, POINTL* htOrg, RECTL* dstRect, RECTL* srcRect,
                               POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush, DWORD rop) {
  return Forward<&RMEntryPoints::IF_OEM_DrvStretchBltROP>(dst, FALSE, dst, src, mask, clip, xlate, ca, htOrg,
                                                          dstRect, srcRect, maskPoint, mode, brush, rop);
}

BOOL APIENTRY OEMStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* brush,
                            POINTL* brushOrg, LINEATTRS* line, MIX mix) {
  return Forward<&RMEntryPoints::IF_OEM_DrvStrokePath>(surface, FALSE, surface, path, clip, xform, brush, brushOrg,
                                                       line, mix);
}

BOOL APIENTRY OEMFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrg,
                          MIX mix, FLONG options) {
  return Forward<&RMEntryPoints::IF_OEM_DrvFillPath>(surface, FALSE, surface, path, clip, brush, brushOrg, mix,
                                                     options);
}

// Both brushes have the same type, so exchanging stroke and fill would still compile and paint
// with the wrong one. The order here has to stay that of the module's entry.
BOOL APIENTRY OEMStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                                   BRUSHOBJ* stroke, LINEATTRS* line, BRUSHOBJ* fill, POINTL* brushOrg, MIX mix,
                                   FLONG options) {
  return Forward<&RMEntryPoints::IF_OEM_DrvStrokeAndFillPath>(surface, FALSE, surface, path, clip, xform, stroke,
                                                              line, fill, brushOrg, mix, options);
}

// The module's answer passes on: a blend the module could not make is a
// failure the engine must learn of.
BOOL APIENTRY OEMAlphaBlend(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect,
                            RECTL* srcRect, BLENDOBJ* blend) {
  return Forward<&RMEntryPoints::IF_OEM_DrvAlphaBlend>(dst, FALSE, dst, src, clip, xlate, dstRect, srcRect, blend);
}

// The two rectangles share a type as well: destination comes first, then source, and the compiler
// would not notice a swap.
BOOL APIENTRY OEMTransparentBlt(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect,
                                RECTL* srcRect, ULONG transColor, ULONG reserved) {
  return Forward<&RMEntryPoints::IF_OEM_DrvTransparentBlt>(dst, FALSE, dst, src, clip, xlate, dstRect, srcRect,
                                                           transColor, reserved);
}

BOOL APIENTRY OEMTextOut(SURFOBJ* surface, STROBJ* text, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
                         BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, POINTL* org, MIX mix) {
  return Forward<&RMEntryPoints::IF_OEM_DrvTextOut>(surface, FALSE, surface, text, font, clip, extra, opaque, fore,
                                                    opaqueBrush, org, mix);
}

// The module is found through the target surface, the second parameter, since a brush gives no way
// to the device. The brush still goes first in the forwarded arguments.
BOOL APIENTRY OEMRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* xlate,
                              ULONG hatch) {
  return Forward<&RMEntryPoints::IF_OEM_DrvRealizeBrush>(target, FALSE, brush, target, pattern, mask, xlate, hatch);
}

// The fallback is written as ULONG{0} to show the entry's return type; the other font hooks do
// likewise with their own types.
ULONG APIENTRY OEMGetGlyphMode(DHPDEV device, FONTOBJ* font) {
  return Forward<&RMEntryPoints::IF_OEM_DrvGetGlyphMode>(device, ULONG{0}, device, font);
}

// Null is the failure answer of this query, so a missing module looks to the engine like a font
// that could not be described.
PIFIMETRICS APIENTRY OEMQueryFont(DHPDEV device, ULONG_PTR file, ULONG face, ULONG_PTR* id) {
  return Forward<&RMEntryPoints::IF_OEM_DrvQueryFont>(device, PIFIMETRICS{nullptr}, device, file, face, id);
}

LONG APIENTRY OEMQueryFontData(DHPDEV device, FONTOBJ* font, ULONG mode, HGLYPH glyph, GLYPHDATA* data, PVOID buffer,
                               ULONG size) {
  return Forward<&RMEntryPoints::IF_OEM_DrvQueryFontData>(device, LONG{0}, device, font, mode, glyph, data, buffer,
                                                          size);
}

PVOID APIENTRY OEMQueryFontTree(DHPDEV device, ULONG_PTR file, ULONG face, ULONG mode, ULONG_PTR* id) {
  return Forward<&RMEntryPoints::IF_OEM_DrvQueryFontTree>(device, PVOID{nullptr}, device, file, face, mode, id);
}

BOOL APIENTRY OEMQueryAdvanceWidths(DHPDEV device, FONTOBJ* font, ULONG mode, HGLYPH* glyphs, PVOID widths,
                                    ULONG count) {
  return Forward<&RMEntryPoints::IF_OEM_DrvQueryAdvanceWidths>(device, FALSE, device, font, mode, glyphs, widths,
                                                               count);
}

// Prepares the document before the module starts it: settings are refreshed, the document
// information is renewed, the device key is tried, and only then is the module's entry called. A
// job id of 0 skips the document information, the key test and the printer registration.
BOOL APIENTRY OEMStartDoc(SURFOBJ* surface, LPWSTR docName, DWORD jobId) {
  DEVOBJ* devobj = DevobjOf(surface);
  COemPDEVUni* pdev = PdevOf(devobj);
  CRMDllHandler* handler = CHybridMng::Instance().GetDeviceHandler(pdev);
  if (!handler) return FALSE;
  TraceDevmode(kTraceStartDoc, "<UNI::OEMStartDoc> in", devobj->pPublicDM, pdev->GetSettingsModel());
  if (SettingsModel* model = pdev->GetSettingsModel()) {
    // The refresh comes before the module's cache call and before the job type option is read
    // further down, so both follow it.
    RefreshSettings(*model);
    if (handler->IsLoaded()) handler->Entries().IF_dmm_InitCache(pdev->devData, 1);
  }
  if (jobId != 0) {
    // Destroys the previous document's information before the new one is built; the assignment
    // alone would construct the new object while the old one still lives.
    pdev->documentInfo.reset();
    pdev->documentInfo = std::make_unique<DocumentInfoUni>();
    int created = 0;
    if (SettingsModel* model = pdev->GetSettingsModel();
        model && model->GetOptionInt("DocEventCreateJobType", &created) == S_OK && created == 1)
      pdev->createdJob = 1;
    JobInfoRecord& record = pdev->documentInfo->record;
    // The id is stored as raw bytes, so it is written only where the record declares that field as
    // a DWORD.
    if (record.GetFieldType(kJobId) == kJobInfoDword) record.SetBytes(kJobId, &jobId, sizeof jobId);
    // State 1 moves to 2 and leaves the escape stream alone. Any other state becomes 3, and the
    // stream is processed here unless this is a created job.
    if (pdev->documentState == 1) {
      pdev->documentState = 2;
    } else {
      pdev->documentState = 3;
      if (!pdev->createdJob) CEscapeStreamData().Process(devobj, jobId, surface);
    }
  }
  // Every job this device context prints goes out behind a header with
  // the job's key wrapped for the device: without a key that wraps, the
  // job is refused here, before its first page, not at a drawing call.
  if (jobId != 0 && !pdev->createdJob && !CreateJobKeyMaterial(DevicePublicKey())) {
    // FALSE is also the answer when the handler or its module is missing; the error code tells
    // this refusal apart.
    SetLastError(kNoDeviceKeyError);
    return FALSE;
  }
  const BOOL result = handler->IsLoaded() ? handler->Entries().IF_OEM_DrvStartDoc(surface, docName, jobId) : FALSE;
  // An entry already present for this printer is kept. OEMEndDoc removes it.
  if (jobId != 0 && !CHybridMng::Instance().GetPrinterHandler(devobj->hPrinter))
    CHybridMng::Instance().AddPrinter(devobj->hPrinter, handler);
  TraceDevmode(kTraceStartDoc, "<UNI::OEMStartDoc> out", devobj->pPublicDM, pdev->GetSettingsModel());
  return result;
}

BOOL APIENTRY OEMStartPage(SURFOBJ* surface) {
  DEVOBJ* devobj = DevobjOf(surface);
  COemPDEVUni* pdev = PdevOf(devobj);
  if (pdev) TraceDevmode(kTraceStartPage, "<UNI::OEMStartPage>\tin", devobj->pPublicDM, pdev->GetSettingsModel());
  // Leaves before pageStarted is set, so a created job's pages are reported as successful without
  // being marked or reaching the module.
  if (pdev && pdev->createdJob) return TRUE;
  if (pdev && pdev->documentInfo) pdev->documentInfo->pageStarted = 1;
  return Forward<&RMEntryPoints::IF_OEM_DrvStartPage>(surface, FALSE, surface);
}

BOOL APIENTRY OEMSendPage(SURFOBJ* surface) {
  // Has to agree with OEMStartPage: a page the module never started must not be sent to it either.
  if (COemPDEVUni* pdev = PdevOf(DevobjOf(surface)); pdev && pdev->createdJob) return TRUE;
  return Forward<&RMEntryPoints::IF_OEM_DrvSendPage>(surface, FALSE, surface);
}

BOOL APIENTRY OEMEndDoc(SURFOBJ* surface, FLONG flags) {
  DEVOBJ* devobj = DevobjOf(surface);
  COemPDEVUni* pdev = PdevOf(devobj);
  if (devobj) {
    // The printer's entry goes before the handler is looked up, so it is removed even when the
    // hook then returns FALSE for want of a handler.
    CHybridMng::Instance().RemovePrinter(devobj->hPrinter);
    // The module saw none of this job's pages, so it is told to abort the document, not to finish
    // it.
    if (pdev && pdev->createdJob) flags |= ED_ABORTDOC;
  }
  CRMDllHandler* handler = CHybridMng::Instance().GetDeviceHandler(pdev);
  if (!handler) return FALSE;
  const BOOL result = handler->IsLoaded() ? handler->Entries().IF_OEM_DrvEndDoc(surface, flags) : FALSE;
  // The document information lives until the module's end call has returned.
  pdev->documentInfo.reset();
  return result;
}

ULONG APIENTRY OEMEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  CEscapeBase dispatcher;
  // A nonzero answer from the dispatcher is final. Zero counts as not handled, and the module then
  // gets the same arguments unchanged.
  if (const ULONG result = dispatcher.Dispatch(surface, escape, inSize, in, outSize, out); result != 0) return result;
  return Forward<&RMEntryPoints::IF_OEM_DrvEscape>(surface, ULONG{0}, surface, escape, inSize, in, outSize, out);
}

template <typename F>
PFN Fn(F f) {
  return reinterpret_cast<PFN>(f);
}

// The index, not the position, says which call an entry serves. The array size has to follow the
// list: too many entries do not compile, while too few would leave zeroed ones at the end.
const std::array<DRVFN, 21> kHooks = {{
    {INDEX_DrvAlphaBlend, Fn(&OEMAlphaBlend)},
    {INDEX_DrvBitBlt, Fn(&OEMBitBlt)},
    {INDEX_DrvCopyBits, Fn(&OEMCopyBits)},
    {INDEX_DrvFillPath, Fn(&OEMFillPath)},
    {INDEX_DrvGetGlyphMode, Fn(&OEMGetGlyphMode)},
    {INDEX_DrvQueryAdvanceWidths, Fn(&OEMQueryAdvanceWidths)},
    {INDEX_DrvQueryFont, Fn(&OEMQueryFont)},
    {INDEX_DrvQueryFontData, Fn(&OEMQueryFontData)},
    {INDEX_DrvQueryFontTree, Fn(&OEMQueryFontTree)},
    {INDEX_DrvRealizeBrush, Fn(&OEMRealizeBrush)},
    {INDEX_DrvStretchBlt, Fn(&OEMStretchBlt)},
    {INDEX_DrvStretchBltROP, Fn(&OEMStretchBltROP)},
    {INDEX_DrvStrokeAndFillPath, Fn(&OEMStrokeAndFillPath)},
    {INDEX_DrvStrokePath, Fn(&OEMStrokePath)},
    {INDEX_DrvTextOut, Fn(&OEMTextOut)},
    {INDEX_DrvTransparentBlt, Fn(&OEMTransparentBlt)},
    {INDEX_DrvStartDoc, Fn(&OEMStartDoc)},
    {INDEX_DrvEndDoc, Fn(&OEMEndDoc)},
    {INDEX_DrvStartPage, Fn(&OEMStartPage)},
    {INDEX_DrvSendPage, Fn(&OEMSendPage)},
    {INDEX_DrvEscape, Fn(&OEMEscape)},
}};

}  // namespace

// The span only views the static table, so the caller has nothing to free.
std::span<const DRVFN> HookTable() { return kHooks; }

}  // namespace Qvpf
