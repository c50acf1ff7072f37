// What follows a merge: the public paper fields, the first-use defaults and
// the settings loaded from the merged DEVMODE.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "description/preconfig/pre_config_info.h"
#include "model/devicemodel/device_model_plugin.h"
#include "model/lite/dm_lite_access.h"
#include "storage/handler/devmode_handler.h"
#include "storage/modify/modify_devmode.h"
#include "velwin/forms.h"

namespace Qvpf {
namespace {

// Form i (1-based) of the printer's list: width the smaller, length the
// larger dimension, in tenths of a millimetre.
bool GetFormSize(HANDLE printer, DWORD index, LONG* width, LONG* length) {
  if (index == 0 || !printer) return false;
  DWORD needed = 0, count = 0;
  EnumFormsW(printer, 1, nullptr, 0, &needed, &count);
  if (needed == 0) return false;
  std::vector<BYTE> buffer(needed);
  if (!EnumFormsW(printer, 1, buffer.data(), needed, &needed, &count) || count < index) return false;
  const auto* form = reinterpret_cast<const FORM_INFO_1W*>(buffer.data()) + (index - 1);
  const LONG a = form->Size.cx / 100, b = form->Size.cy / 100;
  *width = std::min(a, b);
  *length = std::max(a, b);
  return true;
}

bool Near(LONG a, LONG b) { return a - b <= 10 && b - a <= 10; }

HRESULT SetCoreOption(IPrintCoreHelper* helper, DEVMODEW* devmode, const char* feature, const char* option) {
  if (!helper || !devmode) return E_FAIL;
  const PRINT_FEATURE_OPTION pair{feature, option};
  DWORD written = 0, result = 0;
  return helper->SetOptions(devmode, DWORD{devmode->dmSize} + devmode->dmDriverExtra, TRUE, &pair, 1, &written,
                            &result);
}

}  // namespace

void CDevmodeHandler::MatchPaperToForm(HANDLE printer, const DEVMODEW* in, DEVMODEW* out) {
  if ((out->dmFields & DM_PAPERSIZE) || !(out->dmFields & DM_PAPERLENGTH) || !(out->dmFields & DM_PAPERWIDTH))
    return;
  LONG w = 0, l = 0;
  if ((in->dmFields & DM_PAPERSIZE) && in->dmPaperSize != 0 &&
      GetFormSize(printer, static_cast<WORD>(in->dmPaperSize), &w, &l)) {
    const LONG ow = out->dmPaperWidth, ol = out->dmPaperLength;
    if ((Near(ow, w) && Near(ol, l)) || (Near(ow, l) && Near(ol, w))) {
      out->dmPaperSize = in->dmPaperSize;
      out->dmPaperWidth = static_cast<short>(w);
      out->dmPaperLength = static_cast<short>(l);
      out->dmFields |= DM_PAPERSIZE;
      if (in->dmPaperSize != DMPAPER_USER) out->dmFields &= ~DWORD{DM_PAPERLENGTH | DM_PAPERWIDTH};
      return;
    }
  }
  out->dmFields |= DM_PAPERSIZE;
  out->dmPaperSize = DMPAPER_USER;
}

void CDevmodeHandler::ApplyPaperFromPublic(POEMDMPARAM request) {
  DEVMODEW* in = request->pPublicDMIn;
  DEVMODEW* out = request->pPublicDMOut;
  if (!printer_ || !in || !out || in->dmSize <= 83 || out->dmSize <= 83 || !request->pOEMDMIn) return;
  CDMLiteAccess* lite = PointLite(in, request->pOEMDMIn, nullptr, false);
  std::string handling;
  if (lite && lite->GetOption("ChangePaperInfoHandling", &handling) == S_OK && handling == "On" &&
      (in->dmFields & DM_PAPERSIZE) && in->dmPaperSize != 0) {
    out->dmPaperSize = in->dmPaperSize;
    out->dmFields |= DM_PAPERSIZE;
    if (in->dmPaperSize == DMPAPER_USER) {
      if (in->dmPaperWidth != 0 && in->dmPaperLength != 0) {
        out->dmPaperWidth = in->dmPaperWidth;
        out->dmPaperLength = in->dmPaperLength;
        out->dmFields |= 0xE;
      }
    } else {
      LONG w = 0, l = 0;
      if (GetFormSize(printer_, static_cast<WORD>(in->dmPaperSize), &w, &l)) {
        out->dmPaperWidth = static_cast<short>(w);
        out->dmPaperLength = static_cast<short>(l);
        out->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
      }
    }
  } else {
    MatchPaperToForm(printer_, in, out);
  }
  if (owner_ == kOwnerRender && out->dmPaperSize == DMPAPER_USER && out->dmPaperLength < out->dmPaperWidth) {
    std::swap(out->dmPaperLength, out->dmPaperWidth);
    out->dmOrientation = out->dmOrientation == DMORIENT_PORTRAIT ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  }
}

void CDevmodeHandler::LoadFromDevmode(DEVMODEW* publicDevmode, void* privatePart, IPrintCoreHelper* helper) {
  CDMLiteAccess* lite = PointLite(publicDevmode, privatePart, helper, true);
  if (!lite) return;
  // Only the bytes the DEVMODE holds are read or written.
  const PrivatePart part = BoundPrivatePart(privatePart, publicDevmode, 0xFFFF);
  ApplyFirstUseDefaults(publicDevmode, part, helper);
  if (!part) return;
  const bool firstUse = part.Header()->defaultsPending != 0;
  if (lite->IsDriverCustomized() && publicDevmode) {
    const DWORD fields = publicDevmode->dmFields;
    ApplyCustomDefaults(lite, helper, firstUse);
    if (coreKind_ == kCoreUnidrv) ApplyCustomInputBin(publicDevmode, lite, helper, firstUse);
    publicDevmode->dmFields = fields;
  }
  CModifyDevmode modify(lite);
  modify.SyncAfterMerge(helper, printer_);
  part.Header()->defaultsPending = 0;
}

void CDevmodeHandler::ApplyFirstUseDefaults(DEVMODEW* publicDevmode, const PrivatePart& part,
                                            IPrintCoreHelper* helper) {
  if (!part || !part.Header()->defaultsPending || !publicDevmode) return;
  const bool ps = coreKind_ == kCorePostScript;
  SetCoreOption(helper, publicDevmode, ps ? "PageSize" : "PaperSize", part.Header()->usMeasurement == 1 ? "Letter" : "A4");
  ApplyPreConfigDuplex(publicDevmode, helper);
  std::string platform;
  if (lite_ && lite_->GetOption("pfsst_DevicePF", &platform) == S_OK && platform == "Selvor")
    ApplyPlatformTrueType(publicDevmode, part, helper);
  if (ps) {
    SetCoreOption(helper, publicDevmode, "%MetafileSpooling", "False");
  } else {
    publicDevmode->dmICMIntent = 1;
  }
}

HRESULT CDevmodeHandler::ApplyPreConfigDuplex(DEVMODEW* publicDevmode, IPrintCoreHelper* helper) {
  CPreConfigInfo preconfig(printer_, nullptr);
  std::string duplex;
  if (!preconfig.GetDefaultValue("Duplex", &duplex) || duplex == "None") return S_OK;
  const bool ps = coreKind_ == kCorePostScript;
  if (duplex == "DuplexLongEdge")
    return SetCoreOption(helper, publicDevmode, "Duplex", ps ? "DuplexNoTumble" : "VERTICAL");
  if (duplex == "DuplexShortEdge")
    return SetCoreOption(helper, publicDevmode, "Duplex", ps ? "DuplexTumble" : "HORIZONTAL");
  return E_FAIL;
}

HRESULT CDevmodeHandler::ApplyPlatformTrueType(DEVMODEW* publicDevmode, const PrivatePart& part,
                                               IPrintCoreHelper* helper) {
  if (!BindDescription()) return E_FAIL;
  CDeviceModel_PlugIn model(description_, part.part, part.usable, printer_);
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (model.GetFeatureAttribute("TTOption", "DefaultOption", &type, &data, &size) != S_OK || !data) return E_FAIL;
  const std::string option(reinterpret_cast<const char*>(data));
  if (lite_ && lite_->IsDriverCustomized() && IsCustomized("TrueTypeFont", lite_.get(), true)) return S_OK;
  CPreConfigInfo preconfig(printer_, nullptr);
  std::string value;
  if (preconfig.GetDefaultValue("TrueTypeFont", &value) || preconfig.GetEnforcedValue("TrueTypeFont", &value))
    return S_OK;
  CDMLiteAccess fresh(description_, printer_, publicDevmode, part.part, helper, coreKind_);
  fresh.LoadFeatureLayout(false);
  const HRESULT hr = fresh.SetOption("TTOption", option.c_str());
  if (hr == S_OK) {
    const FeatureOptionPair pair{"TrueTypeFont", "UseTrueTypeFontReplacePrinterFont"};
    DWORD result = 0;
    model.SetOption(&pair, &result);
  }
  return hr;
}

}  // namespace Qvpf
