// The core driver's user-interface side with its UI plug-in.
#include "coredriver/ui/ui_core.h"

#include "coredriver/ui/com_prop_sheet.h"
#include "coredriver/driver_files.h"
#include "coredriver/plugin_object.h"
#include "coredriver/rendering/unidrv_core.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"

namespace velwin::coredriver {
namespace {

// The data-file feature whose options a list capability counts.
const char* ListFeatureOf(WORD capability) {
  // The three paper capabilities describe the same options as parallel lists, and so do the two
  // bin ones, so each group shares one feature and one count. A null return marks a capability
  // without a list, which CoreCapability and DeviceCapabilities test for.
  switch (capability) {
    case DC_PAPERS:
    case DC_PAPERSIZE:
    case DC_PAPERNAMES: return "PaperSize";
    case DC_BINS:
    case DC_BINNAMES: return "InputBin";
    case DC_ENUMRESOLUTIONS: return "Resolution";
    default: return nullptr;
  }
}

}  // namespace

// The helper goes into the core as soon as it exists, so an early return after that destroys the
// core and releases what was made so far.
std::unique_ptr<UiCore> UiCore::Load(HANDLE printer) {
  DriverFiles files;
  if (!FindDriverFiles(printer, &files)) return nullptr;
  if (files.gpd.empty() && files.ppd.empty()) return Fail(ERROR_FILE_NOT_FOUND, std::unique_ptr<UiCore>());
  const std::u16string plugIn = files.ini.empty() ? std::u16string() : UiPlugInOf(files.ini);
  if (plugIn.empty()) return Fail(ERROR_NOT_SUPPORTED, std::unique_ptr<UiCore>());
  std::unique_ptr<UiCore> core(new UiCore(printer));
  if (!files.gpd.empty()) {
    IPrintCoreHelperUni* uni = nullptr;
    if (FAILED(CreateUniHelper(HostPath(files.gpd), &uni))) return Fail(ERROR_INVALID_DATA, std::unique_ptr<UiCore>());
    core->helper_ = uni;
  } else {
    IPrintCoreHelperPS* ps = nullptr;
    if (FAILED(CreatePSHelper(HostPath(files.ppd), &ps))) return Fail(ERROR_INVALID_DATA, std::unique_ptr<UiCore>());
    core->helper_ = ps;
    // Start passes this flag to CreateOemDriverUi, so it has to be set before Start runs.
    core->ps_ = true;
  }
  if (!core->Start(files.folder, plugIn)) return nullptr;
  return core;
}

// Only S_OK counts as consent in the required steps, so S_FALSE is a refusal too. When a step
// fails, the members set so far stay in place for the destructor to release.
bool UiCore::Start(const std::u16string& folder, const std::u16string& plugIn) {
  // Both names are kept because OpenPrintTicketProvider later creates a second object from the
  // same plug-in.
  folder_ = folder;
  plugIn_ = plugIn;
  if (!CreatePlugInObject(folder, plugIn, CLSID_OEMUI, IID_IPrintOemUI2, &module_, reinterpret_cast<void**>(&oem_)))
    return false;
  DWORD needed = 0, version = 0, requested = OEMPUBLISH_DEFAULT;
  // Clears an error left by earlier work, so that a code found after this point stems from the
  // calls below.
  SetLastError(ERROR_SUCCESS);
  if (oem_->GetInfo(OEMGI_GETSIGNATURE, &signature_, sizeof signature_, &needed) != S_OK)
    return Refuse(ERROR_INVALID_FUNCTION, false);
  if (oem_->GetInfo(OEMGI_GETVERSION, &version, sizeof version, &needed) != S_OK)
    return Refuse(ERROR_INVALID_FUNCTION, false);
  // This question is optional: a plug-in that does not answer it gets the default. The value is
  // set again because a failing call may have written to it.
  if (oem_->GetInfo(OEMGI_GETREQUESTED_HELPER_INTERFACES, &requested, sizeof requested, &needed) != S_OK)
    requested = OEMPUBLISH_DEFAULT;
  driverUi_ = CreateOemDriverUi(ps_);
  if (oem_->PublishDriverInterface(driverUi_) != S_OK) return Refuse(ERROR_INVALID_FUNCTION, false);
  // The driver interface is published unconditionally, the core helper only if its bit is set in
  // the plug-in's answer.
  if ((requested & OEMPUBLISH_IPRINTCOREHELPER) && oem_->PublishDriverInterface(helper_) != S_OK)
    return Refuse(ERROR_INVALID_FUNCTION, false);
  return true;
}

// The plug-in goes first, as it may still use the published interfaces while it shuts down. The
// library goes last, because Release runs code inside it. The null checks let a core that failed
// halfway through Start be destroyed.
UiCore::~UiCore() {
  if (oem_) oem_->Release();
  if (driverUi_) driverUi_->Release();
  if (helper_) helper_->Release();
  if (module_) FreeLibrary(module_);
}

namespace {

// Binds the DEVMODE a plug-in call works on as the helper's current one for
// the call's length, so that its null-DEVMODE reads and writes reach it. A
// DEVMODE without the core's part is not bound: calls keep the helper's own.
class CurrentDevmode {
 public:
  // With no DEVMODE, or a helper that lacks the interface, core_ stays null and the destructor has
  // nothing to undo.
  CurrentDevmode(IUnknown* helper, DEVMODEW* dm, DWORD size) : dm_(dm) {
    if (!dm || FAILED(helper->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&core_)))) return;
    // After a failed bind core_ is kept, since its reference must still be released.
    if (FAILED(core_->BindCurrentDevmode(dm, size))) dm_ = nullptr;
  }
  ~CurrentDevmode() {
    if (!core_) return;
    core_->UnbindCurrentDevmode(dm_);
    core_->Release();
  }
  CurrentDevmode(const CurrentDevmode&) = delete;
  CurrentDevmode& operator=(const CurrentDevmode&) = delete;

 private:
  IVelCoreDevmode* core_ = nullptr;
  DEVMODEW* dm_;
};

}  // namespace

// The plug-in's part of a DEVMODE starts at dmSize plus this size: with a dmSize of 220 and a core
// part of 64 bytes, at offset 284. A helper without the interface counts as having no core part.
DWORD UiCore::CoreExtraSize() const {
  IVelCoreDevmode* core = nullptr;
  if (FAILED(helper_->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&core))) || !core) return 0;
  const DWORD size = core->GetCoreExtraSize();
  core->Release();
  return size;
}

// Builds a full default DEVMODE first, as it serves either as the starting point itself or as the
// base against which the caller's input is sanitized. The output is cleared at once, so an early
// failure leaves it empty.
HRESULT UiCore::BuildDevmode(const DEVMODEW* input, DWORD size, std::vector<BYTE>* out) {
  out->clear();
  IVelCoreDevmode* core = nullptr;
  if (FAILED(helper_->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&core))) || !core) return E_FAIL;
  std::vector<BYTE> defaults(sizeof(DEVMODEW) + core->GetCoreExtraSize());
  const HRESULT made = core->WriteDefaultDevmode(reinterpret_cast<DEVMODEW*>(defaults.data()),
                                                 static_cast<DWORD>(defaults.size()));
  core->Release();
  if (FAILED(made)) return made;
  std::vector<BYTE> safe;
  if (!input) {
    safe = defaults;
  } else if (!SanitizePublicDevmode(input, size, *reinterpret_cast<const DEVMODEW*>(defaults.data()), &safe)) {
    return E_INVALIDARG;
  }
  // The signature marks which private part belongs to this plug-in. The callback fills in the
  // module handle before each DevMode call, because the builder's parameter block does not come
  // from this class.
  const DevmodePlugIn part{signature_, [this](DWORD mode, POEMDMPARAM param) {
                             param->hModule = module_;
                             return oem_->DevMode(mode, param);
                           }};
  return BuildPlugInDevmode(helper_, printer_, {part}, reinterpret_cast<const DEVMODEW*>(safe.data()),
                            static_cast<DWORD>(safe.size()), out);
}

DWORD UiCore::CoreCapability(WORD capability) {
  const char* feature = capability == DC_DUPLEX ? "Duplex" : ListFeatureOf(capability);
  if (!feature) return 0;
  IPrintCoreHelper* helper = nullptr;
  if (FAILED(helper_->QueryInterface(IID_IPrintCoreHelper, reinterpret_cast<void**>(&helper))) || !helper) return 0;
  PCSTR* list = nullptr;
  DWORD count = 0;
  if (FAILED(helper->EnumOptions(feature, &list, &count))) count = 0;
  helper->Release();
  // One duplex option leaves no choice, so it counts as no support: 3 options give 1, while 1 or 0
  // options give 0.
  if (capability == DC_DUPLEX) return count > 1 ? 1 : 0;
  return count;
}

// The plug-in is asked for every capability and is handed the core's answer, so that it can adjust
// that value instead of working it out again. The core's value is returned only if the plug-in's
// call fails.
DWORD UiCore::DeviceCapabilities(WORD capability, void* output, const DEVMODEW* devmode, DWORD size) {
  std::vector<BYTE> dm;
  if (FAILED(BuildDevmode(devmode, size, &dm)) || dm.size() < sizeof(DEVMODEW))
    return Fail(ERROR_INVALID_PARAMETER, kDevCapsError);
  auto* pub = reinterpret_cast<DEVMODEW*>(dm.data());
  void* oemDm = dm.data() + pub->dmSize + CoreExtraSize();
  const DWORD old = CoreCapability(capability);
  DWORD result = 0;
  const HRESULT hr = oem_->DeviceCapabilities(nullptr, printer_, nullptr, capability, output, pub, oemDm, old, &result);
  if (SUCCEEDED(hr)) return result;
  // The core's own answer: counts from its data file; it fills no lists.
  if (capability == DC_DUPLEX || (ListFeatureOf(capability) && !output)) return old;
  return Fail(ERROR_NOT_SUPPORTED, kDevCapsError);
}

HRESULT UiCore::PrinterEvent(const std::u16string& printerName, INT event, DWORD flags) {
  // The plug-in's method takes a writable string, so it gets a copy and the caller's name stays
  // unchanged.
  std::u16string name = printerName;
  return oem_->PrinterEvent(name.data(), event, flags, 0);
}

HRESULT UiCore::UpgradePrinter(const std::u16string& printerName) {
  std::u16string name = printerName;
  DRIVER_UPGRADE_INFO_1W info{name.data(), nullptr};
  return oem_->UpgradePrinter(1, reinterpret_cast<PBYTE>(&info));
}

HRESULT UiCore::QueryJobAttributes(const DEVMODEW* devmode, DWORD size, DWORD level, ATTRIBUTE_INFO_4* info) {
  if (!info || level < 1 || level > 4) return E_INVALIDARG;
  std::vector<BYTE> dm;
  if (FAILED(BuildDevmode(devmode, size, &dm))) return E_INVALIDARG;
  auto* pub = reinterpret_cast<DEVMODEW*>(dm.data());
  // The core's answer: it prints every copy and every page itself.
  const DWORD copies = pub->dmCopies > 0 ? static_cast<DWORD>(pub->dmCopies) : 1;
  *info = {};
  info->dwJobNumberOfPagesPerSide = 1;
  info->dwDrvNumberOfPagesPerSide = 1;
  // dmCopies is signed, so values of 0 or less become 1; a plain cast would turn -1 into
  // 4294967295.
  info->dwJobNumberOfCopies = copies;
  info->dwDrvNumberOfCopies = copies;
  info->dmPrintQuality = pub->dmPrintQuality;
  info->dmYResolution = pub->dmYResolution;
  info->dwScalingPercentX = 100;
  info->dwScalingPercentY = 100;
  // The plug-in is called last, on the filled structure, so its changes override the core's
  // values.
  return oem_->QueryJobAttributes(printer_, pub, level, reinterpret_cast<LPBYTE>(info));
}

INT UiCore::DocumentEvent(HDC hdc, INT event, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut, HRESULT* hr) {
  // This preset is what the caller sees when the plug-in fails without writing a result.
  INT result = DOCUMENTEVENT_UNSUPPORTED;
  const HRESULT called = oem_->DocumentEvent(printer_, hdc, event, cbIn, pvIn, cbOut, pvOut, &result);
  if (hr) *hr = called;
  return result;
}

HRESULT UiCore::CommonUIProp(DWORD mode, DEVMODEW* devmode, OEMCUIPPARAM* block) {
  if (!block) return E_INVALIDARG;
  *block = {};
  block->cbSize = sizeof(OEMCUIPPARAM);
  block->hPrinter = printer_;
  block->hModule = module_;
  block->pPublicDM = devmode;
  // Without a DEVMODE both pointers stay null from the clearing above, and nothing is bound below.
  if (devmode) block->pOEMDM = reinterpret_cast<BYTE*>(devmode) + devmode->dmSize + CoreExtraSize();
  // The size comes from the DEVMODE's own header, so the caller's buffer must really hold dmSize
  // plus dmDriverExtra bytes. The binding lasts until the plug-in's call has returned.
  const CurrentDevmode current(helper_, devmode,
                               devmode ? DWORD{devmode->dmSize} + devmode->dmDriverExtra : 0);
  return oem_->CommonUIProp(mode, block);
}

HRESULT UiCore::RunPropertySheet(bool document, std::vector<BYTE>* devmode, DWORD flags, LRESULT result,
                                 SheetRun* run) {
  return Sheet(document, devmode, flags, nullptr, result, run);
}

HRESULT UiCore::OpenPropertySheet(bool document, std::vector<BYTE>* devmode, DWORD flags,
                                  const std::function<void(HWND)>& drive, SheetRun* run) {
  return Sheet(document, devmode, flags, &drive, 0, run);
}

// Runs both kinds of round: a null `drive` sends `result` straight to the plug-in, otherwise the
// sheet is shown and `result` is ignored. The reasons go out in a fixed order, INIT,
// GET_INFO_HEADER, SET_RESULT, DESTROY, all through one shared info structure.
HRESULT UiCore::Sheet(bool document, std::vector<BYTE>* devmode, DWORD flags, const std::function<void(HWND)>* drive,
                      LRESULT result, SheetRun* run) {
  SheetRun local;
  if (!run) run = &local;
  std::u16string name;
  {
    DWORD needed = 0;
    // The first call only asks for the buffer size; if either call fails, the name stays empty.
    GetPrinterW(printer_, 4, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    if (needed && GetPrinterW(printer_, 4, info.data(), needed, &needed))
      name = reinterpret_cast<const PRINTER_INFO_4W*>(info.data())->pPrinterName;
  }
  OEMUIPSPARAM parameters{};
  parameters.cbSize = sizeof parameters;
  parameters.hPrinter = printer_;
  parameters.pPrinterName = name.data();
  parameters.hModule = module_;
  parameters.dwFlags = flags;
  // The sheet works on a copy: the caller's DEVMODE takes the settings only
  // when a page's result is accepted (Apply or OK), so a Cancel hands back
  // what came in, or what the last Apply kept.
  std::vector<BYTE> working;
  if (devmode) working = *devmode;
  DEVMODEW* current = nullptr;
  if (devmode && working.size() >= sizeof(DEVMODEW)) {
    // These pointers lead into `working`, so it must not be resized or moved from until the round
    // is over.
    current = reinterpret_cast<DEVMODEW*>(working.data());
    parameters.pPublicDM = current;
    parameters.pOEMDM = working.data() + current->dmSize + CoreExtraSize();
  }
  const CurrentDevmode bound(helper_, current, devmode ? static_cast<DWORD>(working.size()) : 0);
  // Copies instead of moving, because an Apply can be followed by more edits and another commit.
  // The core's own settings are saved even when there is no DEVMODE, as for a printer's sheet.
  auto commit = [&] {
    if (devmode) *devmode = working;
    SaveCoreSettings(driverUi_, printer_);
  };
  PROPSHEETUI_INFO info{};
  info.cbSize = sizeof info;
  info.Version = PROPSHEETUI_INFO_VERSION;
  info.lParamInit = reinterpret_cast<LPARAM>(&parameters);
  // Only the reason changes between calls, so whatever the plug-in stores in `info` at INIT is
  // still there at DESTROY.
  auto call = [&](WORD reason, LPARAM lParam) {
    info.Reason = reason;
    return document ? oem_->DocumentPropertySheets(&info, lParam) : oem_->DevicePropertySheets(&info, lParam);
  };
  // A page's result reaches the plug-in that added it.
  ComPropSheet sheet([&](HANDLE page, LRESULT pageResult) -> LONG_PTR {
    SETRESULT_INFO set{sizeof(SETRESULT_INFO), 0, page, pageResult};
    const HRESULT answer = call(PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&set));
    run->answers[2] = answer;
    ++run->results;
    // A result the plug-in rejects, or one other than CPSUI_OK, commits nothing.
    if (SUCCEEDED(answer) && pageResult == CPSUI_OK) {
      commit();
      run->applied = true;
    }
    return SUCCEEDED(answer) ? 1 : 0;
  });
  // The handle and callback must be set before INIT, when the plug-in adds its pages through them.
  info.hComPropSheet = sheet.Handle();
  info.pfnComPropSheet = ComPropSheet::Callback;
  PROPSHEETUI_INFO_HEADER header{};
  header.cbSize = sizeof header;
  HRESULT last = call(PROPSHEETUI_REASON_INIT, 0);
  run->answers[0] = last;
  run->pages = ComPropSheet::Callback(sheet.Handle(), CPSFUNC_GET_PAGECOUNT, 0, 0);
  if (FAILED(last)) return last;
  last = call(PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&header));
  run->answers[1] = last;
  if (FAILED(last)) return last;
  if (header.pTitle) run->title = header.pTitle;
  if (drive) {
    run->ended = sheet.Show(nullptr, name + (document ? u" Printing Preferences" : u" Properties"), *drive);
    // Closing with OK commits once more; after a Cancel (0) or a sheet that was not shown (-1),
    // later edits in `working` are dropped.
    if (run->ended == 1) commit();
  } else {
    // No page is involved here, so the page handle is null. The result is committed only after the
    // plug-in has accepted it.
    SETRESULT_INFO set{sizeof(SETRESULT_INFO), 0, nullptr, result};
    last = call(PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&set));
    run->answers[2] = last;
    if (FAILED(last)) return last;
    if (result == CPSUI_OK) commit();
  }
  last = call(PROPSHEETUI_REASON_DESTROY, 0);
  run->answers[3] = last;
  // Other success codes such as S_FALSE become S_OK; the exact answer remains in `answers[3]`.
  return FAILED(last) ? last : S_OK;
}

}  // namespace velwin::coredriver
