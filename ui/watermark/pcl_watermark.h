#pragma once
// The watermark of the Unidrv path drawn by the plug-in itself with GDI
// calls on the job's device context at the end of a page, while the render
// module's stamp mode places it: anchored or repeated text with its border,
// and bitmap files. The text drawing also serves the header and footer.
#include <cstdint>
#include <functional>
#include <string>

#include "model/manager/device_model_mgr.h"
#include "velwin/devmode.h"
#include "velwin/gdi.h"
#include "watermark/watermark_settings.h"

namespace Qvpf {

// The render module's escapes used while drawing on a page.
inline constexpr int kEscGetPageInfo = 0x5001;
inline constexpr int kEscStampMode = 0x5003;
inline constexpr int kEscSetPaperOffset = 0x5004;
inline constexpr int kEscGetHeaderFooter = 0x5006;
inline constexpr int kEscHeaderMode = 0x5008;
inline constexpr int kEscGetJobId = 0x5043;
inline constexpr int kEscHeaderFooterPageNumber = 0x500D;

// One escape on the job's device context, as ExtEscape answers it; the
// tests record and answer them themselves.
using PageEscape = std::function<int(HDC, int escape, int inSize, const void* in, int outSize, void* out)>;
int SendPageEscape(HDC hdc, int escape, int inSize, const void* in, int outSize, void* out);

// The render module's answer about the page: its requests and, in device
// pixels, the area of an anchored and of a repeated watermark.
struct PageInfoAnswer {
  int32_t secondRequest;
  int32_t watermarkRequest;
  int32_t headerFooterRequest;
  float anchored[4];  // left, top, right, bottom
  float repeated[4];
};
static_assert(sizeof(PageInfoAnswer) == 44);

struct PclWatermarkContext {
  IDeviceModelMgr* deviceModelMgr;
  const DEVMODEW* devmode;
  int32_t skipUserOffset;  // 1: the watermark's own offsets are not applied
  PageEscape escape = SendPageEscape;
};

// What the page step hands over: the job's model, DEVMODE and context.
struct PclDrawContext {
  IDeviceModelMgr* deviceModelMgr;
  const DEVMODEW* devmode;
  HDC hdc;
  PageEscape escape = SendPageEscape;
};

struct PlacementLayout {
  float m00, m01, m10, m11;
  float originX, originY;
  float cellWidth, cellHeight;
  uint16_t columns, rows;  // both 0 when anchored
};

// Border shapes.
inline constexpr int kPclBorderNone = 0;
inline constexpr int kPclBorderSquare = 1;
inline constexpr int kPclBorderCircle = 2;

bool DrawPclWatermark(const PclDrawContext& context, const PageInfoAnswer& info);
bool DrawPclTextWatermark(const PclDrawContext& context, const PclWatermarkContext& wm, const PageInfoAnswer& info,
                          int resolution, const WatermarkSettings& settings, uint16_t position, bool single);
bool DrawPclBitmapWatermark(const PclDrawContext& context, const PclWatermarkContext& wm, const PageInfoAnswer& info,
                            int resolution, const WatermarkSettings& settings, uint16_t position, bool single);
bool DrawTextOnPage(const PclWatermarkContext& wm, HDC hdc, const PageInfoAnswer& info, uint16_t position,
                    const LOGFONTW& font, const WCHAR* text, COLORREF color, int border, bool single);
bool DrawBitmapOnPage(const PclWatermarkContext& wm, HDC hdc, const PageInfoAnswer& info, int resolution,
                      uint16_t position, const std::u16string& path, bool transparent, int scale, bool single,
                      bool mono, int density);

// Column in the high byte (1 left, 2 centre, 3 right), row in the low byte
// (1 top, 2 middle, 3 bottom); 0 repeats over the page.
uint16_t GetPositionCode(IDeviceModelMgr* manager);
int GetBorderShape(IDeviceModelMgr* manager);
// The settings' font at the device resolution, turned by "wmAngle".
LOGFONTW GetDeviceFont(IDeviceModelMgr* manager, const LOGFONTW& font, int resolution);
// The placements of a box (bw, bh) on the page; their count, 0 when the box
// cannot be placed.
uint32_t LayoutPlacements(const PclWatermarkContext& wm, float pageWidth, float pageHeight, float bw, float bh,
                          int angle, int border, uint16_t position, PlacementLayout* layout);
bool GetPlacementPoint(const PlacementLayout& layout, float px, float py, uint32_t index, float* x, float* y);
// Square: the four corners; circle: the ellipse's rectangle as two points.
// The number of points written.
int GetBorderShapePoints(const PlacementLayout& layout, int shape, float bw, float bh, int pw, uint32_t index,
                         POINT points[4]);
void GetPrintablePageSize(const PageInfoAnswer& info, bool single, float* width, float* height);
bool GetUserOffset(const PclWatermarkContext& wm, float pageWidth, float pageHeight, float* dx, float* dy);
bool IsCurrentOption(IDeviceModelMgr* manager, const char* feature, const char* option);
// The DEVMODE's option of the feature, else the model's current one.
bool GetOptionFromDevmode(IDeviceModelMgr* manager, const DEVMODEW* devmode, const char* feature, std::string* option);

}  // namespace Qvpf
