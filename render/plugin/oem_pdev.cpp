#include "oem_pdev.h"

#include <cstring>
#include <mutex>

#include "description/system/system_queries.h"
#include "hybrid_mng.h"
#include "plugin_trace.h"
#include "storage/devmode/private_devmode.h"
#include "storage/handler/devmode_handler.h"
#include "storage/modify/modify_devmode.h"
#include "velwin/spooler.h"

namespace Qvpf {
namespace {

std::mutex g_privateDevmodeLock;  // PrivateDevmodeLock

constexpr const char* kHeaderFooterSwitches[] = {"HFUserNameToPrint", "HFUserIDToPrint", "HFDocNameToPrint",
                                                 "HFPageNumberToPrint", "HFDateToPrint", "HFTimeToPrint"};

bool IsRawOnlyPrinter(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_2W)) return false;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(printer, 2, buffer.data(), needed, &needed)) return false;
  return (reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->Attributes & PRINTER_ATTRIBUTE_RAW_ONLY) != 0;
}

// The 32-bit application host spools metafiles when the page gets a
// watermark or a header or footer, so that they are drawn at play-back.
void ApplyMetafileSpooling(SettingsModel& model, HANDLE printer) {
  if (!IsSplwow64Process()) return;
  std::u16string watermark;
  bool decorated = model.GetOptionW("wmName", &watermark) == S_OK && !watermark.empty();
  for (const char* feature : kHeaderFooterSwitches) {
    std::string value;
    decorated = decorated || (model.GetOption(feature, &value) == S_OK && value == "On");
  }
  if (decorated && !IsRawOnlyPrinter(printer)) model.SetOption("MetafileSpool", "True");
}

// Steps shared by EnablePDEV and the surface-size query: the object with
// its private copy and its settings model.
std::unique_ptr<COemPDEVUni> BuildPdev(PDEVOBJ pdevobj, IPrintCoreHelperUni* helper) {
  auto object = std::make_unique<COemPDEVUni>();
  object->printer = pdevobj->hPrinter;
  object->description = DescriptionOf(pdevobj->hPrinter);
  object->StorePrivateDevmode(pdevobj->pOEMDM);
  object->model =
      MakeSettingsModel(pdevobj->pPublicDM, object->privateCopy, object->description, helper, object->printer);
  if (object->model) ExportSettings(*object->model, object->printer, kStoragePrintTime);
  return object;
}

}  // namespace

COemPDEVBase::~COemPDEVBase() {
  jobInfoFile.reset();
  documentInfo.reset();
}

void* COemPDEVBase::GetPrivateDevmode() { return privateCopy.empty() ? nullptr : privateCopy.data(); }

DocumentInfoUni* COemPDEVBase::GetDocumentInfo() { return documentInfo.get(); }

BOOL COemPDEVBase::StorePrivateDevmode(const void* part) {
  std::lock_guard lock(g_privateDevmodeLock);
  if (!part) return FALSE;
  CDevmodeHandler handler(printer, CDevmodeHandler::kOwnerRender);
  const DWORD size = handler.GetPrivateSize(nullptr);
  // The part is the core's copy of ours: its own header says how much of it
  // there is.
  const auto* header = static_cast<const PrivateDevmodeHeader*>(part);
  if (size < sizeof(PrivateDevmodeHeader) || header->size < size) return FALSE;
  const auto* bytes = static_cast<const BYTE*>(part);
  privateCopy.assign(bytes, bytes + size);
  return TRUE;
}

BOOL COemPDEVBase::CopyPrivateDevmode(const void* part) {
  if (!part || privateCopy.empty()) return FALSE;
  CDevmodeHandler handler(printer, CDevmodeHandler::kOwnerRender);
  const DWORD size = handler.GetPrivateSize(nullptr);
  auto matches = [size](const void* p) {
    const auto* h = static_cast<const PrivateDevmodeHeader*>(p);
    return h->size == size && h->signature == kPrivateSignature && h->version == kPrivateVersion;
  };
  if (privateCopy.size() != size || !matches(part) || !matches(privateCopy.data())) return FALSE;
  std::memcpy(privateCopy.data(), part, size);
  return TRUE;
}

BOOL COemPDEVBase::TakeOverFrom(COemPDEVBase* old) {
  if (!old || !old->documentInfo) return TRUE;
  documentInfo = std::move(old->documentInfo);
  if (old->privateCopy.empty()) return TRUE;
  CopyPrivateDevmode(old->privateCopy.data());
  TakeOverConstraintHandler(old);
  return RebindAndExchange(old);
}

COemPDEVUni::~COemPDEVUni() {
  model.reset();
  savedOutputColour.clear();
}

BOOL COemPDEVUni::TakeOverConstraintHandler(COemPDEVBase* old) {
  auto* previous = dynamic_cast<COemPDEVUni*>(old);
  if (!previous || !previous->model || !model) return FALSE;
  return previous->model->MoveConstraintHandlerTo(model.get()) ? TRUE : FALSE;
}

BOOL COemPDEVUni::RebindAndExchange(COemPDEVBase* old) {
  std::lock_guard lock(g_privateDevmodeLock);
  if (!model || model->Rebind(0) != S_OK) return FALSE;
  ExportSettings(*model, printer, kStoragePrintTime);
  if (documentInfo) {
    const JobInfoAuxBuffer& pairs = documentInfo->Block(kSettingsPairsBlock);
    if (pairs.length > 0) {
      // Applied again on this model; the kept copy stays as it is.
      std::vector<BYTE> copy(pairs.bytes.begin(), pairs.bytes.begin() + pairs.length);
      documentInfo->ApplySettingsPairs(model.get(), static_cast<DWORD>(copy.size()), copy.data());
    }
  }
  documentState = old->documentState;
  createdJob = old->createdJob;
  return TRUE;
}

COemPDEVUni* PdevOf(const DEVOBJ* devobj) { return devobj ? static_cast<COemPDEVUni*>(devobj->pdevOEM) : nullptr; }

DEVOBJ* DevobjOf(const SURFOBJ* surface) {
  return surface ? reinterpret_cast<DEVOBJ*>(surface->dhpdev) : nullptr;
}

COemPDEVUni* EnablePDEVWorker(PDEVOBJ pdevobj, PWSTR printerName, ULONG patternCount, HSURF* patterns,
                              ULONG gdiInfoSize, GDIINFO* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo,
                              DRVENABLEDATA*, IPrintCoreHelperUni* helper, PDEVAdjustmentCache* cache) {
  if (!pdevobj) return nullptr;
  std::unique_ptr<COemPDEVUni> object = BuildPdev(pdevobj, helper);
  SettingsModel* model = object->model.get();
  TraceDevmode(kTracePdev, "<COemUni3::EnablePDEV> in", pdevobj->pPublicDM, model);
  if (model) ApplyMetafileSpooling(*model, object->printer);

  // A document running on the printer handle keeps its module.
  CHybridMng& hybrid = CHybridMng::Instance();
  CRMDllHandler* handler = hybrid.GetPrinterHandler(object->printer);
  if (handler) {
    if (model) model->SetOption("PDLKind", handler->PdlName());
  } else {
    handler = ChooseRenderModule(model);
  }
  // Why the module did not load, kept across the devmode work below.
  const DWORD loadError = handler ? ERROR_SUCCESS : GetLastError();
  object->handler = handler;
  hybrid.SetDeviceHandler(object.get(), handler);
  if (model) {
    CModifyDevmode(model).WritePublicFields();
    std::string value;
    if (model->GetOption("ApplicationSpecifyDmColor", &value) == S_OK && value == "On" &&
        model->GetOption("OutputColor", &value) == S_OK)
      object->savedOutputColour = value;
  }
  if (!handler) {
    hybrid.RemoveDevice(object.get());
    SetLastError(loadError ? loadError : ERROR_INVALID_DATA);
    return nullptr;
  }
  if (handler->IsLoaded())
    object->devData = handler->Entries().IF_OEM_DrvEnablePDEV(
        pdevobj->pPublicDM, nullptr, patternCount, patterns, gdiInfoSize, gdiInfo, devInfoSize, devInfo,
        static_cast<HDEV>(pdevobj->hEngine), printerName, object->printer, object.get());
  TraceDevmode(kTracePdev, "<COemUni3::EnablePDEV> out", pdevobj->pPublicDM, model);
  if (cache && cache->valid) *cache = PDEVAdjustmentCache{};
  return object.release();
}

BOOL ResetPDEVWorker(PDEVOBJ oldObj, PDEVOBJ newObj) {
  CHybridMng& hybrid = CHybridMng::Instance();
  COemPDEVUni* newPdev = PdevOf(newObj);
  COemPDEVUni* oldPdev = PdevOf(oldObj);
  CRMDllHandler* handler = hybrid.GetDeviceHandler(newPdev);
  if (!handler) return FALSE;
  CRMDllHandler* oldHandler = hybrid.GetDeviceHandler(oldPdev);
  if (oldHandler != handler) return TRUE;
  if (!oldPdev || !newPdev) return TRUE;
  DEVMODEW* oldDm = oldObj->pPublicDM;
  DEVMODEW* newDm = newObj->pPublicDM;
  if (oldDm && newDm && oldDm->dmSize >= sizeof(DEVMODEW) && newDm->dmSize >= sizeof(DEVMODEW)) {
    newDm->dmTTOption = oldDm->dmTTOption;
    newDm->dmICMMethod = oldDm->dmICMMethod;
  }
  if (!handler->IsLoaded() || !handler->Entries().IF_OEM_DrvResetPDEV(oldPdev->devData, newPdev->devData))
    return FALSE;
  if (!newPdev->TakeOverFrom(oldPdev)) return FALSE;
  handler->Entries().IF_dmm_InitCache(newPdev->devData, 0);
  if (newPdev->documentInfo && !newPdev->documentInfo->pageStarted && !newPdev->savedOutputColour.empty() &&
      newPdev->model)
    newPdev->model->SetOption("OutputColor", newPdev->savedOutputColour);
  return TRUE;
}

void DisablePDEVWorker(PDEVOBJ pdevobj) {
  CHybridMng& hybrid = CHybridMng::Instance();
  COemPDEVUni* object = PdevOf(pdevobj);
  CRMDllHandler* handler = hybrid.GetDeviceHandler(object);
  if (!handler) return;
  hybrid.RemoveDevice(object);
  if (handler->IsLoaded()) handler->Entries().IF_OEM_DrvDisablePDEV(object->devData);
  object->devData = nullptr;
  delete object;
}

BOOL SurfaceSizeWorker(PDEVOBJ pdevobj, HANDLE engine, HANDLE printer, IPrintCoreHelperUni* helper,
                       PDEVAdjustmentCache* cache) {
  std::unique_ptr<COemPDEVUni> temporary = BuildPdev(pdevobj, helper);
  TraceDevmode(kTracePdev, "<COemUni3::GetPDEVAdjustment> in", pdevobj->pPublicDM, temporary->model.get());
  CRMDllHandler* handler = CHybridMng::Instance().GetDeviceHandler(PdevOf(pdevobj));
  if (!handler) handler = ChooseRenderModule(temporary->model.get());
  if (!handler || !handler->IsLoaded()) return FALSE;
  LONG width = 0, height = 0, paper[2] = {};
  const int result =
      handler->Entries().IF_OEM_GetSurfaceSize(engine, printer, temporary.get(), &width, &height, paper);
  temporary.reset();
  if (result && cache) *cache = PDEVAdjustmentCache{1, width, height, paper[0], paper[1]};
  return result ? TRUE : FALSE;
}

}  // namespace Qvpf
