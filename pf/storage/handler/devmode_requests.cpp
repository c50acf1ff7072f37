// The owners' calling order of the devmode requests, and the trace and dumps
// the log level switches on around them.
#include <iomanip>

#include "description/log/log.h"
#include "model/manager/device_model_mgr.h"
#include "storage/handler/devmode_handler.h"

namespace Qvpf {
namespace {

// Bits of the log level that the rendering plug-in tests.
constexpr DWORD kLogRenderMerge = 0x10000;
// The render owner tests these two bits, while the UI owner tests kLogConvert and kLogMerge, so
// the dumps of the two can be switched on apart.
constexpr DWORD kLogRenderConvert = 0x20000;

// Makes the handler calls for one request, without tracing. The owner matters in two modes: it is
// passed on to PrepareDefault, and it picks one of two merge sequences.
HRESULT Answer(CDevmodeHandler& handler, DWORD owner, DWORD mode, POEMDMPARAM request,
               const std::function<IDeviceModelMgr*()>& manager, IPrintCoreHelper* helper) {
  if (!request) return E_FAIL;
  switch (mode) {
    case OEMDM_SIZE:
      request->cbBufSize = handler.GetPrivateSize(request);
      return S_OK;
    case OEMDM_DEFAULT: {
      const HRESULT hr = handler.PrepareDefault(request, owner == CDevmodeHandler::kOwnerUi);
      // Any result but S_OK, S_FALSE included, goes on to WriteDefaults. The manager is asked for
      // here and not earlier, so a default that is already prepared does not call the getter.
      if (hr == S_OK) return S_OK;
      return handler.WriteDefaults(request, manager ? manager() : nullptr);
    }
    case OEMDM_CONVERT:
      return handler.Convert(request);
    case OEMDM_MERGE: {
      if (owner == CDevmodeHandler::kOwnerRender) {
        const HRESULT merged = handler.Merge(request);
        // Emulation and customization run whatever Merge answered. Both come after it because they
        // work on the output that the merge fills.
        const HRESULT emulated = handler.ApplyDevmodeEmulation(request);
        handler.ApplyCustomization(request->pPublicDMOut, request->pOEMDMOut, helper);
        // S_OK is 0, so the OR is S_OK just when both calls gave S_OK. S_OK with S_FALSE gives
        // S_FALSE, and a failure keeps its sign bit.
        return merged | emulated;
      }
      const HRESULT hr = handler.Merge(request);
      if (hr == S_OK) handler.LoadFromDevmode(request->pPublicDMOut, request->pOEMDMOut, helper);
      // Runs even after a failed merge. It keeps dmPaperSize together with a flag for
      // DM_PAPERSIZE, which CModifyDevmode::ReadPublicFields later uses to restore the paper
      // option.
      if (DEVMODEW* out = request->pPublicDMOut; out && manager) {
        // The cast gives null for a null manager or one of another type, and then nothing is
        // remembered.
        if (auto* full = dynamic_cast<CDeviceModelMgr*>(manager()))
          full->SetRememberedField(static_cast<WORD>(out->dmPaperSize), (out->dmFields & DM_PAPERSIZE) ? 1 : 0);
      }
      return hr;
    }
    default:
      return S_OK;
  }
}

const char* ModeName(DWORD mode) {
  switch (mode) {
    case OEMDM_SIZE: return "Mode = OEMDM_SIZE";
    case OEMDM_DEFAULT: return "Mode = OEMDM_DEFAULT";
    case OEMDM_CONVERT: return "Mode = OEMDM_CONVERT";
    case OEMDM_MERGE: return "Mode = OEMDM_MERGE";
    default: return "Mode = UNKNOWN, default branch.";
  }
}

// The level as the log read it; making a default log triggers the read.
DWORD LogLevel() {
  { CLog probe; }
  return CLog::Level();
}

void DumpPublic(std::ostream& log, const DEVMODEW* devmode) {
  if (devmode)
    CLog::DumpPublicDevmode(log, *devmode);
  else
    log << "lpDevmode = NULL\n";
}

// Reads through the request without a check, so callers must pass one that is not null. The same
// holds for DumpOut.
void DumpIn(CDevmodeHandler& handler, const char* heading, POEMDMPARAM request) {
  CLog log;
  log << heading << '\n';
  DumpPublic(log, request->pPublicDMIn);
  handler.DumpFeatureValues(log, request->pOEMDMIn, request->pPublicDMIn);
}

void DumpOut(CDevmodeHandler& handler, const char* heading, POEMDMPARAM request, bool withInput) {
  CLog log;
  log << heading << '\n';
  DumpPublic(log, request->pPublicDMOut);
  if (withInput) {
    log << "OEMDMIn:\n";
    handler.DumpFeatureValues(log, request->pOEMDMIn, request->pPublicDMIn);
    log << "OEMDMOut:\n";
  }
  handler.DumpFeatureValues(log, request->pOEMDMOut, request->pPublicDMOut);
}

}  // namespace

void CDevmodeHandler::DumpFeatureValues(std::ostream& log, void* part, const DEVMODEW* holder) {
  const PrivatePart bounded = BoundPrivatePart(part, holder, 0xFFFF);
  // The order of the tests counts: PrepareLayout must succeed before the layout's size means
  // anything, and the values are read only when the part holds at least that many bytes.
  if (!bounded || !PrepareLayout() || bounded.ValueBytes() < layout_.GetLayoutSize()) {
    log << "<PrivateDevmode> unreadable\n";
    return;
  }
  log << "<PrivateDevmode>\n";
  for (const auto& [keyword, feature] : layout_.Features()) {
    const char* text = nullptr;
    if (feature->GetText(bounded.Values(), &text) && text)
      log << std::left << std::setw(25) << keyword << "=  " << text << '\n';
    else
      log << "Failed to get the setting of " << keyword << '\n';
  }
}

// Wraps Answer with the log output. A conversion is dumped before the call, to show its input, and
// a merge after it, to show its result.
HRESULT AnswerDevmodeRequest(CDevmodeHandler& handler, DWORD owner, DWORD mode, POEMDMPARAM request,
                             const std::function<IDeviceModelMgr*()>& manager, IPrintCoreHelper* helper) {
  const DWORD level = LogLevel();
  const bool ui = owner == CDevmodeHandler::kOwnerUi;
  if (!ui) {
    // The dumps need a request. A null one still reaches Answer, which turns it into E_FAIL.
    if (request && mode == OEMDM_CONVERT && (level & kLogRenderConvert))
      DumpIn(handler, "<COemUni3::DevMode OEMDM_CONVERT> in", request);
    const HRESULT hr = Answer(handler, owner, mode, request, manager, helper);
    if (request && mode == OEMDM_MERGE && (level & kLogRenderMerge))
      DumpOut(handler, "<COemUni3::DevMode OEMDM_MERGE> out", request, true);
    return hr;
  }
  const bool trace = (level & kLogCallTrace) != 0;
  if (trace) {
    { CLog(kTraceLogName, false) << "IOemUI::DevMode" << '\n'; }
    { CLog(kTraceLogName, false) << ModeName(mode) << '\n'; }
  }
  if (request && mode == OEMDM_CONVERT && (level & kLogConvert))
    DumpIn(handler, "<IOemUI::DevMode OEMDM_CONVERT> in", request);
  const HRESULT hr = Answer(handler, owner, mode, request, manager, helper);
  if (request && mode == OEMDM_MERGE && (level & kLogMerge))
    DumpOut(handler, "<IOemUI::DevMode OEMDM_MERGE> out", request, false);
  if (trace) {
    { CLog(kTraceLogName, true) << (hr == S_OK ? "IOemUI::DevMode RetValue = S_OK" : "IOemUI::DevMode RetValue = S_FALSE") << '\n'; }
    CLog line(kTraceLogName, true);
    // Seconds times a million, so 0.0025 prints as 2500.
    line << "IOemUI::DevMode -> Calling Time is " << CLog::GetElapsedSeconds() * 1000000.0f << " microseconds.\n\n";
  }
  return hr;
}

}  // namespace Qvpf
