#pragma once
// The print-time watermark of the PostScript path: per page, the texts the
// document events hand to the driver (end of setup, end of page setup, at
// showpage), with the page geometry they are drawn in.
#include <cstdint>
#include <memory>
#include <string>

#include "gdi_info.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/devmode.h"

namespace Qvpf {

template <class Manager>
class CWMJobGenerator;

struct WatermarkJobContext {
  CWMJobGenerator<CDeviceModelMgr>* generator;
  uint16_t nupCount;
  uint32_t resolution;  // dots per inch
  IDeviceModelMgr* deviceModelMgr;
  const DEVMODEW* devmode;
  bool landscape;
  int16_t paperLength, paperWidth;  // 0.1 mm
  int32_t imageableArea[4];         // left, top, right, bottom in micrometres
  HANDLE printer;
  uint16_t pageIndex;
};

// Injection points of the page data.
inline constexpr uint16_t kWmPointSetup = 17;
inline constexpr uint16_t kWmPointPageSetup = 102;
inline constexpr uint16_t kWmPointShowPage = 105;

template <class Manager>
class CWMJobGenerator {
 public:
  virtual ~CWMJobGenerator() = default;

  void MakeBackgroundText(const WatermarkJobContext& c, std::string* out);
  void MakeForegroundText(const WatermarkJobContext& c, std::string* out);
  void MakeProcedureDefinition(const WatermarkJobContext& c, std::string* out);

  uint16_t GetNupCount(IDeviceModelMgr* manager);
  bool IsOption(const WatermarkJobContext& c, const char* feature, const char* option);
  SIZE GetPaperSize(const WatermarkJobContext& c);
  SIZE GetPaperSizePixels(const WatermarkJobContext& c);
  RECT GetImageableArea(const WatermarkJobContext& c);
  RECT GetImageableAreaPixels(const WatermarkJobContext& c);
  bool IsOutputPaperDifferent(const WatermarkJobContext& c);
  bool GetBookletOutputPaper(const WatermarkJobContext& c, std::string* option);
  int GetOutputZoomPercent(const WatermarkJobContext& c);
  RECT GetOutputImageableArea(const WatermarkJobContext& c);
  RECT GetOutputImageableAreaPixels(const WatermarkJobContext& c);
  SIZE GetOutputPaperSize(const WatermarkJobContext& c);

  // The bodies of the three texts.
  void MakeCellWatermark(const WatermarkJobContext& c, std::string* out);
  void MakeSinglePageWatermark(const WatermarkJobContext& c, std::string* out);
  void MakeOutputPaperWatermark(const WatermarkJobContext& c, std::string* out);
  // The painter's PostScript for the geometry (micrometres); empty when it
  // cannot be drawn.
  std::string PaintWatermark(const WatermarkJobContext& c, SIZE paper, RECT imageable);

 private:
  bool Selected(const WatermarkJobContext& c);
  bool LoadType(const WatermarkJobContext& c, int32_t* type);
  bool Swapped(const WatermarkJobContext& c);
  int32_t Pixels(const WatermarkJobContext& c, int32_t micrometres) const;
  bool OutputOption(const WatermarkJobContext& c, bool fromDevmode, std::string* option);
  std::string JobPaper(const WatermarkJobContext& c);
  void TextBody(const WatermarkJobContext& c, std::string* out);
  void BitmapBody(const WatermarkJobContext& c, std::string* out);
  void Body(const WatermarkJobContext& c, std::string* out);
  void ImageRotationAndMirror(const WatermarkJobContext& c, std::string* out);

  std::unique_ptr<GDIInfo> screen_ = std::make_unique<GDIInfo>();
};

}  // namespace Qvpf
