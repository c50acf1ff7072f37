// Page set-up, margins, rendering and the drawing matrix of the device
// context.
#include <array>
#include <cstring>
#include <utility>

#include "sif_device.h"
#include "velwin/crt.h"
#include "velwin/module.h"

namespace {

constexpr uint64_t kNoHandle = static_cast<uint64_t>(-1);

uint16_t Turn(uint16_t code, int quarters) { return static_cast<uint16_t>((code - 1 + quarters) % 4 + 1); }
bool Quarter(uint16_t code) { return code == 2 || code == 4; }

uint16_t AlignUp(uint32_t value, uint32_t step) {
  const uint32_t aligned = (value + step - 1) / step * step;
  return static_cast<uint16_t>(aligned > 0xFFFF ? 0xFFFF / step * step : aligned);
}

// Fax pages read the fax paper table at the page's index: both must exist.
bool FaxPaperUsable(SIF_DeviceContext* device, uint16_t index) {
  if (!device->getBuffer || !device->getNumber || !device->getBuffer(108, 0, 0, device)) return false;
  const int32_t entries = device->getNumber(108, 0);
  // The automatic choice reads entries 2, 5 and 10.
  return entries > 10 && index < entries;
}

int32_t BindPageOutput(SIF_DeviceContext* device, const RQ_OutputParam* out) {
  device->output = *out;
  device->output.outputHandle = kNoHandle;
  bool empty = true;
  for (char c : out->filePath)
    if (c) empty = false;
  if (empty) return -1;
  if (device->formatterType >= 0x6100) {
    char prefix[RQ_PATH_CAPACITY + 1];
    RQ_CopyField(prefix, out->filePath);
    return device->writer->ops->control(device->writer, SIF_WRITER_SET_PREFIX, prefix);
  }
  void* library = nullptr;
  RQ_WriteCallback callback = nullptr;
  int descriptor = -1;
  const SIF_OutputMode mode = SIF_Device_BindOutput(device, &device->output, &library, &callback, &descriptor);
  if (mode != SIF_OUTPUT_FILE) {
    // Only a page file will do; whatever else was bound goes again.
    if (library) FreeLibrary(static_cast<HMODULE>(library));
    return -1;
  }
  device->output.outputHandle = static_cast<uint64_t>(descriptor);
  device->location.handle = static_cast<uint64_t>(descriptor);
  SIF_Location location{device->location.handle, device->location.second};
  device->writer->ops->control(device->writer, SIF_WRITER_TAKE_HANDLE, &location);
  return 0;
}

void ClosePageOutput(SIF_DeviceContext* device) {
  if (device->perPageOutput && device->output.outputHandle != kNoHandle) {
    _close(static_cast<int>(device->output.outputHandle));
    device->output.outputHandle = kNoHandle;
  }
}

}  // namespace

int32_t SIF_Device_StartPage(SIF_DeviceContext* device, RQ_PageInfo* info, const RQ_OutputParam* out,
                             const RQ_PageSetup* setup) {
  if (!info || !setup) return -1;
  // Codes outside their ranges are refused before anything changes: the
  // orientation steers the matrix, the fax index a table lookup.
  if (info->orientation < 1 || info->orientation > 4) return -1;
  if (device->faxMode && !FaxPaperUsable(device, setup->faxPaperIndex)) return -1;
  if (device->perPageOutput && !out) return -1;

  SIF_PageRecord record{};
  std::memcpy(&record.setup, setup, sizeof *setup);

  device->pageColor = info->colorFlag;
  device->useSetA = device->selector != 0 ? device->selector == 1 : info->colorFlag == 1;
  info->colorFlag = 2;
  RQ_PageInfo page = *info;
  float extentX = info->extentX;
  float extentY = info->extentY;
  device->extentX = extentX;
  device->extentY = extentY;
  device->faxPaperIndex = setup->faxPaperIndex;

  if (device->outputResolutionX == 100) {
    device->outputResolutionX = device->outputResolutionY;
    device->outputResolutionY = 100;
  }

  int quarters = setup->turn == 1 ? 1 : 0;
  if (device->formatterType == 10 && setup->halfTurn == 2) {
    const bool upright = info->orientation == 1 || info->orientation == 3;
    if ((upright && device->colorMode == 2) || (!upright && device->colorMode == 3)) quarters += 2;
  }
  if (device->faxMode) {
    SIF_FaxPaper paper;
    if (SIF_Device_GetFaxPaper(&paper, device)->turn) quarters += 1;
  }
  const uint16_t code = Turn(info->orientation, quarters);
  device->orientation = code;

  uint32_t width = page.width;
  uint32_t height = page.height;
  float printWidth = setup->width;
  float printHeight = setup->height;
  if (Quarter(code)) {
    const uint16_t rx = device->outputResolutionX;
    const uint16_t ry = device->outputResolutionY;
    if (device->faxMode && rx != ry && ry != 0) {
      const double r = static_cast<double>(rx) / ry;
      const uint32_t old_width = width;
      const float old_extent_x = extentX;
      width = static_cast<uint32_t>(height * r);
      height = static_cast<uint32_t>(old_width / r);
      extentX = static_cast<float>(extentY * r);
      extentY = static_cast<float>(old_extent_x / r);
      std::swap(device->outputResolutionX, device->outputResolutionY);
      printWidth = static_cast<float>(printWidth / r);
      printHeight = static_cast<float>(printHeight * r);
      record.setup.width = printWidth;
      record.setup.height = printHeight;
    } else {
      std::swap(width, height);
      std::swap(extentX, extentY);
    }
  }

  if (!device->faxMode) {
    const int32_t depth = device->useSetA ? device->depthA : device->depthB;
    if (depth == 1)
      width = AlignUp(width, device->formatterKind == 10 || device->formatterKind == 0x6201 ? 32 : 64);
    else
      width = AlignUp(width, 8);
  }
  if (width > device->maxPageWidth) {
    extentX -= static_cast<float>(width - device->maxPageWidth);
    width = device->maxPageWidth;
  }
  if (height > device->maxPageHeight) {
    extentY -= static_cast<float>(height - device->maxPageHeight);
    height = device->maxPageHeight;
  }

  device->extentX = Quarter(code) ? extentY : extentX;
  device->extentY = Quarter(code) ? extentX : extentY;
  float left = setup->left;
  float top = setup->top;
  if (Quarter(code)) {
    std::swap(left, top);
    std::swap(printWidth, printHeight);
  }
  device->printLeft = left;
  device->printTop = top;
  device->printRight = left + printWidth + 1.0f;
  device->printBottom = top + printHeight + 1.0f;
  device->rasterWidth = static_cast<uint16_t>(width);
  device->rasterHeight = static_cast<uint16_t>(height);

  const int32_t depth = device->useSetA ? device->depthA : device->depthB;
  static constexpr uint8_t kColour[4] = {8, 8, 8, 8}, kMono[4] = {5, 5, 2, 5}, kNone[4] = {0, 0, 0, 0};
  const uint8_t* codes = device->pageColor == 1 ? kColour : depth == 1 ? kMono : kNone;
  std::memcpy(record.PlaneCodes(), codes, 4);

  if (device->perPageOutput && BindPageOutput(device, out) != 0) return -1;

  page.width = static_cast<uint16_t>(width);
  page.height = static_cast<uint16_t>(height);
  static constexpr int32_t kPageManager[4] = {3, 4, 2, 1};
  const GfxStages& stages = velgfx::Stages();
  if (stages.imager.startPage(device->job, &page, kPageManager) != 0) {
    ClosePageOutput(device);
    return -1;
  }
  record.setup.size = 52;
  const int32_t result = stages.edgeSink.startPage(device->edgeSinkSet, device->useSetA, &record);
  if (result == 0) ++device->pages;
  return result;
}

int32_t SIF_Device_ShowPage(SIF_DeviceContext* device) {
  const IMG_JobStage& imager = velgfx::Stages().imager;
  void* job = device->job;
  static constexpr float kIdentity[6] = {1, 0, 0, 1, 0, 0};
  static constexpr uint8_t kWhite[3] = {0xFF, 0xFF, 0xFF};
  imager.setMatrix(job, kIdentity);
  imager.setDrawMode(job, 2);
  imager.setRopMode(job, 1, 13);
  imager.setSolidColor(job, 2, 4, kWhite);
  imager.initClip(job);

  const float w = device->rasterWidth;
  const float h = device->rasterHeight;
  const float left = device->printLeft, top = device->printTop;
  const float right = device->printRight, bottom = device->printBottom;
  // The bands are exact: trimmed as drawing rectangles are, the top and
  // left bands would stop a pixel short of the printable area.
  if (w != 0 && top > 0) imager.drawRectangle(job, 0, 0, w + 0.5f, top, 1);
  if (left > 0 && bottom > top) imager.drawRectangle(job, 0, 0, left, h + 0.5f, 1);
  if (right < w && bottom > top) imager.drawRectangle(job, right, 0, w + 0.5f, h + 0.5f, 1);
  if (w != 0 && bottom < h) imager.drawRectangle(job, 0, bottom, w + 0.5f, h + 0.5f, 1);

  const SIF_RenderParameter& chosen = device->useSetA ? device->renderA : device->renderB;
  device->location.second = chosen.word[8] ? static_cast<int32_t>(device->location.handle & 0xFFFFFFFFu) : -1;
  return imager.render(job, &device->location, chosen.word);
}

int32_t SIF_Device_EndPage(SIF_DeviceContext* device, int32_t argument) {
  const GfxStages& stages = velgfx::Stages();
  if (stages.imager.endPage(device->job, argument) != 0) {
    ClosePageOutput(device);
    return -1;
  }
  const int32_t result = stages.edgeSink.endPage(device->edgeSinkSet, argument);
  ClosePageOutput(device);
  return result;
}

int32_t SIF_Device_SetAxis(SIF_DeviceContext* device, float a, float b, float c, float d, float tx, float ty) {
  if (device->inputResolutionX != device->outputResolutionX || device->inputResolutionY != device->outputResolutionY) {
    if (!device->inputResolutionX || !device->inputResolutionY) return -1;
    const auto sx = static_cast<float>(static_cast<double>(device->outputResolutionX) / device->inputResolutionX);
    const auto sy = static_cast<float>(static_cast<double>(device->outputResolutionY) / device->inputResolutionY);
    a *= sx;
    c *= sx;
    b *= sy;
    d *= sy;
    tx *= sx;
    ty *= sy;
  }
  const float w1 = device->extentX - 1.0f;
  const float h1 = device->extentY - 1.0f;
  // The matrix a, b, c, d, tx, ty turned with the page.
  const auto turned = [&]() -> std::array<float, 6> {
    switch (device->orientation) {
      case 2: return {-b, a, -d, c, h1 - ty, tx};
      case 3: return {-a, -b, -c, -d, w1 - tx, h1 - ty};
      case 4: return {b, -a, d, -c, ty, w1 - tx};
      default: return {a, b, c, d, tx, ty};
    }
  };
  std::array<float, 6> m = turned();
  return velgfx::Stages().imager.setMatrix(device->job, m.data());
}
