#include "job/flow_seams.h"

#include <cmath>

#include "graphics/graphics_session.h"
#include "graphics/page_composer.h"
#include "placement/paper_feed.h"
#include "output/output_state.h"
#include "placement/page_layout.h"
#include "settings/setting_numbers.h"

namespace {

constexpr uint16_t kSettingMonoOnly = 270;
constexpr uint8_t kCustomPaperByte = 0xFF;

float DeviceUnits(int32_t tenths, uint16_t dpi) { return static_cast<float>(tenths) * dpi / 254.0f; }

}  // namespace

int BeginSideRecording(DEVDATA*) { return 0; }
int EndSideRecording(DEVDATA*) { return 0; }
bool PageStoreActive(const DEVDATA* devdata) { return (devdata->jobPage.pageStoreState & kStoreActive) != 0; }

int WritePageSetup(DEVDATA* devdata, int colour, uint8_t paperSourceByte, uint8_t paperKind, uint16_t widthMm,
                   uint16_t heightMm, int pageSetupMode) {
  OutputState* state = devdata->output.state.get();
  if (state == nullptr || state->session == nullptr || !(devdata->jobPage.jobFlags & kJobOutputBegun)) return -1;
  GraphicsSessionBlock* session = state->session;
  const PageLayout& layout = devdata->pageLayout;
  const LayoutPaperRecord& paper =
      layout.outputPaper.paperCode == kCustomPaperKind ? layout.pagePaper : layout.outputPaper;
  const uint16_t dpiX = layout.resolutionX, dpiY = layout.resolutionY;
  int orientation = 0, rotation = 1;
  SelectPageRotation(devdata, layout, layout.paperSource, &orientation, &rotation);

  RQ_PageSetup& p = session->pageParam;
  p = RQ_PageSetup{};
  p.size = sizeof(RQ_PageSetup);
  p.turn = static_cast<uint16_t>(orientation);
  p.faxPaperIndex = paperKind == kCustomPaperByte ? 255 : paperKind;
  p.left = DeviceUnits(paper.originX, dpiX);
  p.top = DeviceUnits(paper.originY, dpiY);
  uint8_t* pass = p.passOn1;  // offsets 16..33
  auto put16 = [&](int offset, uint16_t v) {
    pass[offset - 16] = static_cast<uint8_t>(v);
    pass[offset - 15] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](int offset, int32_t v) {
    for (int i = 0; i < 4; ++i) pass[offset - 16 + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  };
  if (paperKind == kCustomPaperByte) {
    put32(16, static_cast<int32_t>(widthMm * 10.0 + 0.5));
    put32(20, static_cast<int32_t>(heightMm * 10.0 + 0.5));
    put16(24, 2);
  }
  put16(26, paperSourceByte);
  put16(28, static_cast<uint16_t>(ReadSettingNumber(devdata, 266)));
  put16(30, pageSetupMode == 0 ? 1 : 0);
  const bool sided = layout.duplexBinding == 1 || layout.duplexBinding == 2 || devdata->jobSettings.booklet;
  p.halfTurn = sided ? (devdata->jobPage.sideIndex % 2 == 1 ? 2 : 1) : 0;
  p.width = DeviceUnits(paper.printableWidth, dpiX);
  p.height = DeviceUnits(paper.printableHeight, dpiY);

  RQ_PageInfo& s = session->pageSize;
  s = RQ_PageInfo{};
  s.colorFlag = ReadSettingNumber(devdata, kSettingMonoOnly) == 1 || colour == 1 ? 1 : 2;
  s.width = static_cast<uint16_t>(std::lround(DeviceUnits(paper.width, dpiX)));
  s.height = static_cast<uint16_t>(std::lround(DeviceUnits(paper.height, dpiY)));
  s.orientation = static_cast<uint16_t>(rotation);
  s.extentX = DeviceUnits(paper.width, dpiX);
  s.extentY = DeviceUnits(paper.height, dpiY);
  session->printableOffsetX = paper.originX;
  session->printableOffsetY = paper.originY;
  if (WriteStartPage(devdata->output.composer.get()) != 0) return -1;
  NoteJobInfoPage(devdata, paperKind == kCustomPaperByte);
  return 0;
}

int SetPageTransform(void* context, const PageMatrix& matrix) {
  auto* devdata = static_cast<DEVDATA*>(context);
  if (!(devdata->jobPage.jobFlags & kJobSideOpen)) return 0;
  const float values[6] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
  return ComposerSetAxis(devdata->output.composer.get(), values);
}

std::string NextJobInfoCommentPiece(DEVDATA*) { return {}; }
void NoteJobInfoPage(DEVDATA*, bool) {}
void CompleteJobInfo(DEVDATA*) {}
int CreateColorObjects(DEVDATA*) { return 0; }
int EscapeColourMode(const DEVDATA*) { return 0; }
const BYTE* JobOwnerInfoBlock(const DEVDATA*) {
  static const BYTE kEmpty[850] = {};
  return kEmpty;
}

bool HeaderOrStampPending(const DEVDATA*) { return false; }
