#include "module/context/pdev.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "module/colour/color_conversion.h"
#include "module/colour/compression/image_compression.h"
#include "module/context/device_caps.h"
#include "module/context/paper_records.h"
#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/entry/common_exports.h"
#include "module/entry/module_locks.h"
#include "module/entry/module_services.h"
#include "module/job/document.h"
#include "module/settings/capabilities.h"
#include "module/settings/setting_access.h"
#include "module/settings/setting_numbers.h"
#include "module/trace/trace_log.h"
#include "velwin/last_error.h"
#include "velwin/memory.h"
#include "velwin/win_error.h"

namespace {

constexpr SIZE_T kInitialHeapSize = 8192;
constexpr int kDeviceModeFax = 2;
constexpr uint32_t kTraceOutputDevmode = 0x10000;
constexpr uint32_t kTraceResetDevmodes = 0x20000;

// A zero-filled record on a private heap of its own; null when either
// cannot be made.
DEVDATA* NewDevData(HDEV hdev, HANDLE printer, void* pdev, const DevDataKind& kind = CoreDevDataKind()) {
  HANDLE heap = HeapCreate(0, kInitialHeapSize, 0);
  if (heap == nullptr) return nullptr;
  void* block = HeapAlloc(heap, HEAP_ZERO_MEMORY, kind.size);
  if (block == nullptr) {
    HeapDestroy(heap);
    return nullptr;
  }
  DEVDATA* devdata = kind.construct(block);
  devdata->heap = heap;
  devdata->hdev = hdev;
  devdata->printer = printer;
  devdata->pdev = pdev;
  return devdata;
}

bool OpenDeviceDataOf(DEVDATA* devdata) {
  ModuleLockScope lock(0);
  devdata->deviceData = OpenDeviceData(devdata->printer);
  return devdata->deviceData != nullptr;
}

// The font substitution pairs, copied onto the private heap.
bool KeepFontSubstitution(DEVDATA* devdata) {
  std::u16string table = GetFontSubstitutionTable(devdata->printer);
  if (table.empty()) {
    ModuleLockScope lock(0);
    table = BuildFontSubstitutionList(&devdata->deviceData->main, &devdata->deviceData->companion);
  }
  if (table.empty()) return false;
  auto* copy = static_cast<WCHAR*>(HeapAlloc(devdata->heap, HEAP_ZERO_MEMORY, (table.size() + 1) * sizeof(WCHAR)));
  if (copy == nullptr) return false;
  std::memcpy(copy, table.data(), table.size() * sizeof(WCHAR));
  devdata->fontSubstitution = copy;
  return true;
}

bool InitDevData(DEVDATA* devdata) {
  devdata->flags = 0;
  devdata->magicStart = devdata->magicEnd = kDevDataMagic;
  ReadColorDeviceKind(devdata);
  FillSettingCache(devdata, 1);
  InitPrivateEscapeState(devdata);
  devdata->scratch = static_cast<uint8_t*>(HeapAlloc(devdata->heap, HEAP_ZERO_MEMORY, kJobScratchSize));
  if (devdata->scratch == nullptr || devdata->deviceData == nullptr) return false;
  devdata->imageScratchFile = CreateImageScratchFile(GetResourceDllHandle());
  if (devdata->imageScratchFile == nullptr) return false;
  if (!InitPaperRecords(devdata)) return false;
  devdata->copies = ReadSettingNumber(devdata, SettingId::kCopies);
  if (!KeepFontSubstitution(devdata)) return false;
  const int32_t dpi = ReadSettingNumber(devdata, SettingId::kResolutionX);
  if (dpi <= 0) return false;  // no device at 0 dots an inch
  devdata->effectiveResolution = dpi * GetScalePercent(devdata) / 100;
  devdata->faxMode = GetDeviceModeKind(devdata) == kDeviceModeFax ? 1 : 0;
  return true;
}

bool ReadMarginInfo(DEVDATA* devdata) {
  auto getMargins = CommonExport<PFN_CWGetInputMarginInfo>(kGetInputMarginInfo);
  return getMargins != nullptr && getMargins(devdata->pdev, &devdata->marginInfo) != 0;
}

// Builds the record as EnablePDEV does up to its capabilities; null, with
// what was made freed, on failure.
DEVDATA* BuildDevData(HDEV hdev, HANDLE printer, void* pdev, bool* marginInfoRead) {
  DEVDATA* devdata = NewDevData(hdev, printer, pdev);
  if (devdata == nullptr) return nullptr;
  *marginInfoRead = ReadMarginInfo(devdata);
  if (!OpenDeviceDataOf(devdata) || !InitDevData(devdata)) {
    FreePdevResources(devdata);
    return nullptr;
  }
  return devdata;
}

DEVDATA* ConstructCoreDevData(void* block) { return new (block) DEVDATA{}; }
void DestroyCoreDevData(DEVDATA* devdata) { devdata->~DEVDATA(); }

}  // namespace

const DevDataKind& CoreDevDataKind() {
  static constexpr DevDataKind kCore{sizeof(DEVDATA), ConstructCoreDevData, DestroyCoreDevData, FillDevInfo};
  return kCore;
}

void FreePdevResources(DEVDATA* devdata, const DevDataKind& kind) {
  if (devdata == nullptr) return;
  ReleasePaperRecord(&devdata->documentPaper);
  ReleasePaperRecord(&devdata->outputPaper);
  // A job that ended without its release still has its colour objects.
  FreeColorConversion(static_cast<ColorConversion*>(devdata->colourObjects));
  devdata->colourObjects = nullptr;
  FreeImageScratchFile(static_cast<ImageScratchFile*>(devdata->imageScratchFile));
  devdata->imageScratchFile = nullptr;
  if (devdata->deviceData != nullptr) {
    ModuleLockScope lock(0);
    CloseDeviceData(devdata->deviceData);
    devdata->deviceData = nullptr;
  }
  // The substitution table goes with the heap, after the record itself.
  HANDLE heap = devdata->heap;
  kind.destroy(devdata);
  if (heap != nullptr) HeapDestroy(heap);
}

DEVDATA* EnablePdev(DEVMODEW* devmode, ULONG patternCount, HSURF* patterns, ULONG gdiInfoSize, GDIINFO* gdiInfo,
                    ULONG devInfoSize, DEVINFO* devInfo, HDEV hdev, HANDLE printer, void* pdev,
                    const DevDataKind& kind) {
  if (gdiInfo == nullptr || devInfo == nullptr || hdev == nullptr || printer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DEVDATA* devdata = NewDevData(hdev, printer, pdev, kind);
  if (devdata == nullptr) return nullptr;
  if (devmode != nullptr)
    std::memcpy(devdata->pageSetupSource.data() + kPageSetupFieldMaskOffset, &devmode->dmFields,
                sizeof devmode->dmFields);
  AcquireResourceDll(pdev);
  const bool marginInfoRead = ReadMarginInfo(devdata);
  auto preConfig = CommonExport<PFN_CwrapperIsPreConfigColorMode>(kIsPreConfigColorMode);
  devdata->preConfigColorMode = preConfig != nullptr ? preConfig(printer) : 0;
  if (!OpenDeviceDataOf(devdata) || !InitDevData(devdata) ||
      !FillGdiInfo(devdata, marginInfoRead, gdiInfoSize, gdiInfo) || !kind.fillDevInfo(devdata, devInfoSize, devInfo)) {
    if (devdata->palette != nullptr) EngDeletePalette(static_cast<HPALETTE>(devdata->palette));
    FreePdevResources(devdata, kind);
    ReleaseResourceDll();
    return nullptr;
  }
  if (patterns != nullptr) std::memset(patterns, 0, sizeof(HSURF) * patternCount);
  TraceSettingValues(kTraceOutputDevmode, "<OUTPUT DEVMODE>", devdata);
  DetectDevicePlatform(pdev);
  return devdata;
}

namespace {

// A block of the old context's private heap, which goes with that context:
// the new context keeps a copy on its own heap. Null when it cannot.
void* MoveHeapBlock(HANDLE fromHeap, void* block, HANDLE toHeap) {
  if (block == nullptr) return nullptr;
  const SIZE_T size = HeapSize(fromHeap, 0, block);
  void* copy = size == static_cast<SIZE_T>(-1) || toHeap == nullptr ? nullptr : HeapAlloc(toHeap, 0, size);
  if (copy != nullptr) std::memcpy(copy, block, size);
  HeapFree(fromHeap, 0, block);
  return copy;
}

}  // namespace

BOOL ResetPdev(void* oldPointer, void* newPointer) {
  auto* from = static_cast<DEVDATA*>(oldPointer);
  auto* to = static_cast<DEVDATA*>(newPointer);
  if (!IsValidDevData(from) || !IsValidDevData(to)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const bool documentOpen = (from->flags & kDevDataDocumentOpen) != 0;
  if (documentOpen && from->output.composer != nullptr) to->pageCounters = from->pageCounters;
  if (documentOpen) {
    to->jobId = from->jobId;
    to->jobPage = from->jobPage;
    // The carried objects move: the old context no longer frees them.
    to->output = std::move(from->output);
    to->faxData = MoveHeapBlock(from->heap, std::exchange(from->faxData, nullptr), to->heap);
    to->faxMode = from->faxMode;
    to->faxRequest = from->faxRequest;
    to->savedPageValues = from->savedPageValues;
    to->imageQueue = std::exchange(from->imageQueue, nullptr);
    to->colourObjects = std::exchange(from->colourObjects, nullptr);
    to->jobScratchInt =
        static_cast<int32_t*>(MoveHeapBlock(from->heap, std::exchange(from->jobScratchInt, nullptr), to->heap));
    FreeImageScratchFile(static_cast<ImageScratchFile*>(to->imageScratchFile));
    to->imageScratchFile = std::exchange(from->imageScratchFile, nullptr);
    to->imageWork = std::exchange(from->imageWork, {});
    to->jobIdCopy = from->jobIdCopy;
    to->jobSettings = from->jobSettings;
    to->pageLayout = from->pageLayout;
    to->jobManagement = std::move(from->jobManagement);
    to->jobManagementHandle = from->jobManagementHandle;
    to->jobInformation = std::exchange(from->jobInformation, nullptr);
    to->headerFooter = std::exchange(from->headerFooter, nullptr);
    const uint32_t open = kJobDocumentOpen | kJobOutputBegun;
    if ((to->jobPage.jobFlags & open) == open && to->jobSettings.customPaper == 0) {
      ReleasePaperRecord(&to->outputPaper);
      to->outputPaper = from->outputPaper;
      from->outputPaper.sizeRecord = nullptr;
    }
    to->flags |= kDevDataJobCarriedIn | (from->flags & kCarriedDevDataFlags);
    from->flags |= kDevDataJobMovedAway;
    to->colorDeviceKind = from->colorDeviceKind;
    const bool aborted = (from->jobPage.jobFlags & kJobAborted) || (to->jobPage.jobFlags & kJobAborted);
    if (aborted || (from->flags & kDevDataDocumentFailed)) return FALSE;
    to->jobPage.jobFlags |= kJobPageSettingsChanged;
  }
  to->pageCopy = from->pageCopy;
  // The escapes' state outlives documents.
  to->escape = from->escape;
  to->escapeInteraction = from->escapeInteraction;
  TraceSettingValues(kTraceResetDevmodes, "<OLD DEVMODE>", from);
  TraceSettingValues(kTraceResetDevmodes, "<NEW DEVMODE>", to);
  return TRUE;
}

BOOL DisablePdev(void* pointer) {
  auto* devdata = static_cast<DEVDATA*>(pointer);
  if (IsValidDevData(devdata)) {
    if (!(devdata->flags & kDevDataJobMovedAway)) EndDeviceContextJob(devdata);
    if (devdata->palette != nullptr) EngDeletePalette(static_cast<HPALETTE>(devdata->palette));
    devdata->palette = nullptr;
    FreePdevResources(devdata);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
  }
  ReleaseResourceDll();
  return TRUE;
}

int GetSurfaceSize(HANDLE hdev, HANDLE printer, void* pdev, LONG* printableWidth, LONG* printableHeight,
                   LONG* paperSize) {
  if (hdev == nullptr || printer == nullptr || pdev == nullptr) return 0;
  bool marginInfoRead = false;
  DEVDATA* devdata = BuildDevData(static_cast<HDEV>(hdev), printer, pdev, &marginInfoRead);
  if (devdata == nullptr) return 0;
  PageGeometry g{};
  const int32_t dpi = ReadSettingNumber(devdata, SettingId::kResolutionX);
  const bool ok = ComputePageGeometry(devdata, marginInfoRead, &g);
  FreePdevResources(devdata);
  if (!ok) return 0;
  if (printableWidth != nullptr) *printableWidth = TenthMmToPixels(g.printableWidth, dpi);
  if (printableHeight != nullptr) *printableHeight = TenthMmToPixels(g.printableHeight, dpi);
  if (paperSize != nullptr) {
    paperSize[0] = TenthMmToPixels(g.paperWidth, dpi);
    paperSize[1] = TenthMmToPixels(g.paperHeight, dpi);
  }
  return 1;
}
