#pragma once
// Answers the core drivers' devmode requests for one plug-in object: the
// size of the private part, its defaults (kept in the printer's data and in
// the model's ".dxdm" file so they need not be rebuilt), the conversion of
// an older part, the merge of an application's DEVMODE and what follows it
// (first-use and customized defaults, public fields, DEVMODE emulation).
// Takes no lock: its owner serialises the calls.
#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "storage/devmode/private_devmode.h"
#include "storage/dme/dme_config.h"
#include "storage/preservation/preservation.h"
#include "velwin/coredriver.h"
#include "velwin/devmode.h"

namespace Qvpf {

class CDeviceDescription_PlugIn;
class CDMLiteAccess;
class IDeviceModelMgr;

class CDevmodeHandler {
 public:
  // Owner kinds.
  enum : DWORD { kOwnerRender = 1, kOwnerUi = 2 };
  static constexpr DWORD kCacheSize = 65536;

  // `coreKind` is the core driver that loaded the plug-in (kCoreUnidrv,
  // kCorePostScript), as it published itself.
  CDevmodeHandler(HANDLE printer, DWORD owner, DWORD coreKind = kCoreUnidrv);
  CDevmodeHandler(const CDevmodeHandler&) = delete;
  CDevmodeHandler& operator=(const CDevmodeHandler&) = delete;
  virtual ~CDevmodeHandler();

  virtual DWORD GetPrivateSize(POEMDMPARAM request);
  virtual HRESULT PrepareDefault(POEMDMPARAM request, bool checkMeasurement);
  virtual HRESULT WriteDefaults(POEMDMPARAM request, IDeviceModelMgr* manager);
  virtual HRESULT Convert(POEMDMPARAM request);
  virtual HRESULT Merge(POEMDMPARAM request);
  virtual HRESULT ApplyDevmodeEmulation(POEMDMPARAM request);
  virtual void LoadFromDevmode(DEVMODEW* publicDevmode, void* privatePart, IPrintCoreHelper* helper);
  virtual bool EnsureStoredDefault();
  virtual bool ApplyCustomization(DEVMODEW* publicDevmode, void* privatePart, IPrintCoreHelper* helper);
  virtual bool ApplyCustomizedPrinterSticky(IDeviceModelMgr* manager);
  virtual const BYTE* LoadStoredDefault();

  // Header of a part: size, signature and version, each twice.
  void WriteHeader(void* part);
  // First-use flag, measurement system and, with a manager, the model ID.
  static void WriteHeaderExtras(void* part, IDeviceModelMgr* manager);
  // Carries an older or foreign part into a current one; reads no more than
  // `inBytes` of the input and writes no more than `outBytes` of the output.
  static void UpgradePrivatePart(const void* in, DWORD inBytes, void* out, DWORD outBytes);

  // Writes each feature value of a private part by name, for the log's
  // dumps; `holder` bounds the part as for a conversion.
  void DumpFeatureValues(std::ostream& log, void* part, const DEVMODEW* holder);

  // The process-wide path of the pre-configuration file.
  static std::u16string ConfigPath();
  const DmeTable* Emulation() const { return dme_; }

 private:
  bool BindDescription();
  bool PrepareLayout();
  const BYTE* ReadDefaultFile();
  const BYTE* TakeStoredDefault(const BYTE* data, DWORD read);
  bool StoreDefaultInPrinterData(const BYTE* part);
  bool WriteDefaultFile(const BYTE* part);
  bool WriteFeatureDefaults(DEVMODEW* devmode, IDeviceModelMgr* manager);
  bool IsMeasurementChangeWritable(const PrivateDevmodeHeader& part);
  CDMLiteAccess* PointLite(DEVMODEW* publicDevmode, void* privatePart, IPrintCoreHelper* helper, bool perUser);

  void ApplyPaperFromPublic(POEMDMPARAM request);
  static void MatchPaperToForm(HANDLE printer, const DEVMODEW* in, DEVMODEW* out);
  void ApplyFirstUseDefaults(DEVMODEW* publicDevmode, const PrivatePart& part, IPrintCoreHelper* helper);
  HRESULT ApplyPreConfigDuplex(DEVMODEW* publicDevmode, IPrintCoreHelper* helper);
  HRESULT ApplyPlatformTrueType(DEVMODEW* publicDevmode, const PrivatePart& part, IPrintCoreHelper* helper);

  // Customization steps.
  bool ApplyCustomDefaults(CDMLiteAccess* lite, IPrintCoreHelper* helper, bool firstUse);
  bool ApplyCustomDefault(CDMLiteAccess* lite, const char* feature, IPrintCoreHelper* helper, bool firstUse,
                          bool psJob);
  bool ApplyCustomResolution(CDMLiteAccess* lite, bool firstUse);
  bool ApplyCustomInputBin(DEVMODEW* publicDevmode, CDMLiteAccess* lite, IPrintCoreHelper* helper, bool firstUse);
  static bool IsCustomized(const char* feature, CDMLiteAccess* lite, bool firstUse);

  HANDLE printer_;
  CDeviceDescription_PlugIn* description_ = nullptr;  // not owned
  CPreservation layout_;
  bool layoutPrepared_ = false;
  BYTE cacheFlag_ = 0;
  std::array<BYTE, kCacheSize> cache_{};
  DWORD owner_;
  DWORD coreKind_;
  DmeTable* dme_ = nullptr;
  std::unique_ptr<CDMLiteAccess> lite_;
};

// The calling order of the two plug-ins' devmode entries: the user
// interface's (owner kind 2, after whose merge the settings are loaded from
// the DEVMODE and the merged paper kept) and the rendering side's (owner
// kind 1, whose merge adds the emulation and the customization). `manager`
// gives the device-model manager prepared for the printer, asked only when
// the defaults must be built or the merged paper kept; it may give null,
// and then a default request without a stored part fails.
HRESULT AnswerDevmodeRequest(CDevmodeHandler& handler, DWORD owner, DWORD mode, POEMDMPARAM request,
                             const std::function<IDeviceModelMgr*()>& manager, IPrintCoreHelper* helper);

}  // namespace Qvpf
