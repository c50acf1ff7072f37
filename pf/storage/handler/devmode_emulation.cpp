// DEVMODE emulation after a merge on the rendering side: an application's
// DEVMODE written for another model is mapped onto this one.
#include <cstring>
#include <string>
#include <vector>

#include "description/driver/printer_data.h"
#include "description/text/string_convert.h"
#include "model/devicemodel/device_model_plugin.h"
#include "storage/handler/devmode_handler.h"
#include "storage/settings/operation_kind.h"
#include "storage/settings/printer_driver_settings.h"
#include "velwin/spooler.h"

namespace Qvpf {
namespace {

bool SetPlugInOption(CDeviceModel_PlugIn& model, const char* feature, const char* option) {
  const FeatureOptionPair pair{feature, option};
  DWORD result = 0;
  return model.SetOption(&pair, &result) == S_OK;
}

}  // namespace

HRESULT CDevmodeHandler::ApplyDevmodeEmulation(POEMDMPARAM request) {
  if (!request) return E_FAIL;
  if (!dme_ || !dme_->enabled) return S_OK;
  DEVMODEW* out = request->pPublicDMOut;
  if (!BindDescription() || !out || !request->pOEMDMOut) return E_FAIL;
  // The model reads and writes only a part that holds the whole layout. A
  // part of a stored default's smaller size holds no emulation switch: it
  // is merged without the emulation.
  const PrivatePart part = BoundPrivatePart(request->pOEMDMOut, out, request->cbBufSize);
  if (!PrepareLayout() || !part) return E_FAIL;
  if (part.ValueBytes() < layout_.GetLayoutSize()) return S_OK;
  // The switch is kept in the device's settings: read from that store
  // alone, an "Off" costs no model. The model is built (and asked again)
  // only when the switch may be on or could not be read so.
  std::string stored;
  if (CPrinterDriverSettings::ReadDeviceSetting(description_, printer_, kCoreUnidrv, kOpDeviceSheet,
                                                "DevmodeEmulation", &stored) &&
      stored != "On")
    return S_OK;
  CDeviceModel_PlugIn model(description_, part.part, part.usable, printer_);
  model.Settings()->LoadSettings(printer_, kOpDeviceSheet);

  const char* on = nullptr;
  std::string emulation;
  if (model.GetOption("DevmodeEmulation", &on) == S_OK && on) {
    emulation = on;
  } else {
    DWORD type = 0, size = 0;
    const BYTE* data = nullptr;
    if (model.GetFeatureAttribute("DevmodeEmulation", "DefaultOption", &type, &data, &size) == S_OK && data)
      emulation = reinterpret_cast<const char*>(data);
  }
  if (emulation != "On") return S_OK;

  if (DmeApplyToDevmode(dme_, out) != kDmeOk) return E_FAIL;
  DWORD fields = 0;
  if (DmeUpdateDmFields(dme_, out->dmFields, out->dmCollate, &fields) != kDmeOk) return E_FAIL;
  out->dmFields = fields;

  SHORT resolution = 0;
  if (DmeGetEntryMode(dme_, kDmeResolution, &resolution) != kDmeOk) return E_FAIL;
  if (resolution == 0) {
    // The user's own default DEVMODE gives the resolution.
    DWORD needed = 0;
    GetPrinterW(printer_, 9, nullptr, 0, &needed);
    if (needed < sizeof(PRINTER_INFO_9W)) return E_FAIL;
    std::vector<BYTE> buffer;
    try {
      buffer.resize(needed);
    } catch (const std::bad_alloc&) {
      return E_FAIL;
    }
    if (GetPrinterW(printer_, 9, buffer.data(), needed, &needed)) {
      const DEVMODEW* user = reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data())->pDevMode;
      if (user && user->dmSize >= offsetof(DEVMODEW, dmYResolution) + sizeof(short)) {
        out->dmPrintQuality = user->dmPrintQuality;
        out->dmYResolution = user->dmYResolution;
      }
    }
  }

  const SHORT colorMode = dme_->entries[kDmeColor].mode;
  if (colorMode != 0) {
    const bool color = request->pPublicDMIn && request->pPublicDMIn->dmColor == DMCOLOR_COLOR;
    const char* option = color ? (colorMode == 2 ? "Auto" : "Color") : "Gray";
    if (!SetPlugInOption(model, "OutputColor", option)) return E_FAIL;
  }

  SHORT media = 0;
  if ((out->dmFields & DM_MEDIATYPE) && DmeGetEntryMode(dme_, kDmeMedia, &media) == kDmeOk && media != 0) {
    OptionList options = nullptr;
    DWORD count = 0;
    if (model.EnumOptions("BypassPaperType", &options, &count) != S_OK) return E_FAIL;
    for (DWORD i = 0; i < count; ++i) {
      DWORD type = 0, size = 0;
      const BYTE* data = nullptr;
      if (model.GetOptionAttribute("BypassPaperType", options[i], "*DdmMap:", &type, &data, &size) != S_OK || !data)
        continue;
      if (ParseUnsignedAuto(reinterpret_cast<const char*>(data)) + 513 == out->dmMediaType)
        return SetPlugInOption(model, "BypassPaperType", options[i]) ? S_OK : E_FAIL;
    }
  }
  return S_OK;
}

}  // namespace Qvpf
