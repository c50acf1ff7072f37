#pragma once
// For tests: a table model that also answers the watermark's numbers (read
// from its option texts) and font, and the job DEVMODE's options from the
// same table.
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "model/testing/table_model_mgr.h"

namespace Qvpf::testing {

struct WmTableModel : TableModelMgr {
  LOGFONTW font{};
  bool hasFont = true;
  HRESULT GetOptionInt(const std::string& feature, int* out) override {
    auto it = options.find(feature);
    if (it == options.end()) return E_INVALIDARG;
    *out = std::atoi(it->second.c_str());
    return S_OK;
  }
  HRESULT GetBinaryValue(const std::string& feature, BYTE* buffer, DWORD* size) override {
    if (!hasFont || feature != "wmLogfont" || !size || *size < sizeof font) return E_INVALIDARG;
    std::memcpy(buffer, &font, sizeof font);
    *size = sizeof font;
    return S_OK;
  }
  HRESULT GetDevmodeOptionRaw(const DEVMODEW*, DWORD, const char* feature, const char** option) override {
    return GetOptionRaw(feature, option);
  }
};

// A text watermark "DRAFT" at the centre of an A4 page, with the options the
// print-time generator reads.
inline std::map<std::string, std::string> DraftWatermarkOptions() {
  return {
      {"wmName", "Draft"},        {"wmType", "Text"},          {"wmText", "DRAFT"},
      {"wmBitmap", ""},           {"wmColor", "255"},          {"wmAngle", "45"},
      {"wmScale", "100"},         {"wmDensity", "60"},         {"wmPosition", "Center"},
      {"wmHorizontal", "0"},      {"wmVertical", "0"},         {"wmBorder", "Off"},
      {"wmRepeatOnWholePage", "Off"}, {"MultipleUp", "None"},  {"WatermarkOptions", "Foreground"},
      {"WatermarkFirstPageOnly", "Off"}, {"EnableMixSizePrint", "False"}, {"ImageRotation", "Off"},
      {"MirroringImage", "False"}, {"BookletLayout", "Off"},   {"FitToNewPage", "Off"},
      {"PaperSize", "A4"},        {"OutputPaperSize", "SameAsPaperSize"}, {"pfsst_DevicePF", "Other"},
  };
}

}  // namespace Qvpf::testing
