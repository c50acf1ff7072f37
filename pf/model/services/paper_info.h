#pragma once
// Paper geometry of one "PaperSize" option from the model's values, the
// printable areas of the document and output paper, and the zoom that fits
// one onto the other; beside it the table of regional defaults by country.
// Lengths are micrometres; vertical positions count upward from the lower
// paper edge.
#include <cstdint>
#include <memory>
#include <string>

#include "velwin/win_types.h"

namespace Qvpf {

class IDeviceModelMgr;

class CPaperInfo {
 public:
  // The geometry of the keyword ("SameAsPaperSize" is the current
  // "PaperSize"), or null when its dimension or imageable-area list cannot
  // be read.
  static std::unique_ptr<CPaperInfo> Create(IDeviceModelMgr* manager, const std::string& paper);
  virtual ~CPaperInfo() = default;

  bool LoadGeometry();

  static bool IsOptionSelected(IDeviceModelMgr* manager, const char* feature, const char* option);
  // The basic printable area of a sheet by page-description language; the
  // size is changed only where a rule sets it.
  static bool GetImageableSize(IDeviceModelMgr* manager, const std::string& paper, const CPaperInfo& info, SIZE* size);
  static bool GetPrintableOrigin(IDeviceModelMgr* manager, const std::string& paper, int32_t* x, int32_t* y);
  static bool GetCustomOriginValue(IDeviceModelMgr* manager, const char* attribute, int32_t* value);
  static bool GetDocumentAreaSize(IDeviceModelMgr* manager, const std::string& paper, SIZE* size);
  // With margin shift and poster enlargement applied.
  static bool GetOutputAreaSize(IDeviceModelMgr* manager, const std::string& paper, SIZE* size);
  static bool GetPosterGrid(IDeviceModelMgr* manager, int16_t* columns, int16_t* rows);
  // The smaller of the two ratios in whole percent, rounded half up; 0 when
  // either area cannot be had.
  static int GetFitZoomPercent(IDeviceModelMgr* manager, const std::string& documentPaper,
                               const std::string& outputPaper);

  IDeviceModelMgr* manager = nullptr;  // not owned
  std::string paper;
  int32_t paperWidth = 0;
  int32_t paperHeight = 0;
  int32_t imageableWidth = 0;
  int32_t imageableHeight = 0;
  int32_t leftMargin = 0;
  int32_t bottomMargin = 0;
  int32_t rightMargin = 0;
  int32_t topMargin = 0;
};

struct RegionalDefaults {
  int32_t countryCode;
  const char* regionalPaperSetting;
  const char* switchPaperSize;
};

// The row of the user's country (its telephone country code), or null.
const RegionalDefaults* GetRegionalDefaults();
// The row of a country code, or null.
const RegionalDefaults* FindRegionalDefaults(int32_t countryCode);

}  // namespace Qvpf
