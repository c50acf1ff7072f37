#pragma once
// The plug-in's object of one device context: its own settings model, the
// copy of the private devmode part, the running document and the render
// module's device context. The core keeps it in DEVOBJ::pdevOEM, and the
// render module hands it back as the first argument of every callback.
#include <memory>
#include <string>
#include <vector>

#include "description/file/qv_file.h"
#include "document_info.h"
#include "oem_uni3.h"
#include "settings_model.h"

namespace Qvpf {

class CRMDllHandler;

class COemPDEVBase {
 public:
  COemPDEVBase() = default;
  COemPDEVBase(const COemPDEVBase&) = delete;
  COemPDEVBase& operator=(const COemPDEVBase&) = delete;
  virtual ~COemPDEVBase();

  virtual void* GetPrivateDevmode();
  virtual DocumentInfoUni* GetDocumentInfo();
  virtual BOOL TakeOverFrom(COemPDEVBase* old);
  virtual BOOL StorePrivateDevmode(const void* part);
  virtual SettingsModel* GetSettingsModel() = 0;
  virtual BOOL TakeOverConstraintHandler(COemPDEVBase* old) = 0;
  virtual BOOL CopyPrivateDevmode(const void* part);

  std::unique_ptr<DocumentInfoUni> documentInfo;
  std::unique_ptr<CQvFile> jobInfoFile;
  LONG documentState = 0;
  LONG createdJob = 0;
  HANDLE printer = nullptr;
  std::vector<BYTE> privateCopy;
  CDeviceDescription_PlugIn* description = nullptr;  // not owned

 protected:
  // The settings model's rebinding and exchange under PrivateDevmodeLock.
  virtual BOOL RebindAndExchange(COemPDEVBase* old) = 0;
};

class COemPDEVUni final : public COemPDEVBase {
 public:
  ~COemPDEVUni() override;
  SettingsModel* GetSettingsModel() override { return model.get(); }
  BOOL TakeOverConstraintHandler(COemPDEVBase* old) override;

  std::unique_ptr<SettingsModel> model;
  CRMDllHandler* handler = nullptr;  // not owned
  PVOID devData = nullptr;           // the render module's device context
  std::string savedOutputColour;

 protected:
  BOOL RebindAndExchange(COemPDEVBase* old) override;
};

// The per-device-context object kept in a device object, or null.
COemPDEVUni* PdevOf(const DEVOBJ* devobj);
// The device object behind a surface of the core's device.
DEVOBJ* DevobjOf(const SURFOBJ* surface);

COemPDEVUni* EnablePDEVWorker(PDEVOBJ pdevobj, PWSTR printerName, ULONG patternCount, HSURF* patterns,
                              ULONG gdiInfoSize, GDIINFO* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo,
                              DRVENABLEDATA* ded, IPrintCoreHelperUni* helper, PDEVAdjustmentCache* cache);
BOOL ResetPDEVWorker(PDEVOBJ oldObj, PDEVOBJ newObj);
void DisablePDEVWorker(PDEVOBJ pdevobj);
BOOL SurfaceSizeWorker(PDEVOBJ pdevobj, HANDLE engine, HANDLE printer, IPrintCoreHelperUni* helper,
                       PDEVAdjustmentCache* cache);

}  // namespace Qvpf
