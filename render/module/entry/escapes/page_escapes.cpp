// The page, header, footer and stamp escapes: where the page lies, the
// stamp and header modes that make the plug-in's drawing land on the whole
// sheet, the origin the plug-in moves, and the header and footer data.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "module/entry/common_exports.h"
#include "module/entry/escapes/escape_handlers.h"
#include "module/entry/escapes/header_footer_data.h"
#include "module/entry/escapes/stamp_mode.h"
#include "module/graphics/page_composer.h"
#include "module/job/document.h"
#include "module/job/flow_seams.h"
#include "module/pagestore/page_store.h"
#include "module/job/job_flow.h"
#include "module/placement/escape_placement.h"
#include "module/placement/page_matrix.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"
#include "settingids/setting_ids.h"

namespace {

constexpr uint32_t kPageLevel = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
constexpr std::size_t kPageInfoSize = 44;

bool AtPageLevel(const DEVDATA* devdata) { return (devdata->jobPage.jobFlags & kPageLevel) == kPageLevel; }

float PaperPixels(uint32_t units, int32_t dpi) {
  return std::trunc(static_cast<float>(static_cast<uint64_t>(units) * static_cast<uint64_t>(dpi) / 18432.0));
}

PageComposer* Composer(DEVDATA* devdata) { return devdata->output.composer.get(); }

// The whole sheet in device pixels, turned for a landscape placement.
void FullSheet(const DEVDATA* devdata, int32_t* width, int32_t* height) {
  const PageLayout& layout = devdata->pageLayout;
  *width = layout.outputPaper.width * layout.resolutionX / 254;
  *height = layout.outputPaper.height * layout.resolutionY / 254;
  if (IsPlacementLandscape(layout, devdata->jobSettings.booklet != 0)) std::swap(*width, *height);
}

// Stamp mode on over the whole sheet: the current transform kept, the
// application's clip replaced by the sheet.
bool ClipToWholeSheet(DEVDATA* devdata) {
  PageComposer* composer = Composer(devdata);
  if (composer == nullptr) return false;
  static_assert(sizeof(composer->cache.axis) == sizeof(devdata->stampRectangle));
  std::memcpy(devdata->stampRectangle.data(), composer->cache.axis.data(), sizeof devdata->stampRectangle);
  int32_t width = 0, height = 0;
  FullSheet(devdata, &width, &height);
  devdata->pageText.first = 0;
  return ComposerInitClip(composer) == 0 && ComposerSetRectangleClip(composer, 0, 0, width, height) == 0;
}

// Text 2 from the accounting settings when they name one; empty: the
// plug-in's text stands.
std::u16string AccountingText(DEVDATA* devdata) {
  auto value = [devdata](uint16_t id) { return ReadSettingNumber(devdata, id); };
  const bool alternate = value(5163) != 0;
  uint16_t source = 0;
  char capability[16] = {};
  auto getAttribute = CommonExport<PFN_CwrapperGetGlobalAttribute>(kGetGlobalAttribute);
  const bool tqa = getAttribute != nullptr && devdata->deviceData != nullptr &&
                   getAttribute(devdata->pdev, "*CapSupport_TQA:", sizeof capability, capability) &&
                   std::strncmp(capability, "True", sizeof capability) == 0;
  if (tqa && value(alternate ? 5165 : 5164) == 1) {
    source = 5174;
  } else if (tqa || value(5163) == 0 || value(5163) == 1) {
    if (value(alternate ? 5178 : 5127) == 7) source = alternate ? 5150 : 5121;
  }
  if (source == 0) return {};
  const auto* text = reinterpret_cast<const WCHAR*>(QuerySettingValue(devdata, nullptr, source, Qvpf::kSettingString));
  return text != nullptr ? std::u16string(text) : std::u16string();
}

template <std::size_t N>
void CopyField(const BYTE* block, std::size_t offset, std::array<BYTE, N>* into) {
  std::memcpy(into->data(), block + offset, N);
}

}  // namespace

void FreeHeaderFooterData(DEVDATA* devdata) {
  delete devdata->headerFooter;
  devdata->headerFooter = nullptr;
}

bool IsStampOrHeaderDrawing(const DEVDATA* devdata) {
  const JobPageState& job = devdata->jobPage;
  if (job.stampMode) return devdata->jobSettings.stampKindA || devdata->jobSettings.stampKindB;
  return job.headerMode != 0;
}

bool StampModeOn(const DEVDATA* devdata) { return devdata->jobPage.stampMode != 0; }

bool ClipExemptForStampOrHeader(const DEVDATA* devdata) {
  const JobPageState& job = devdata->jobPage;
  const JobSettings& settings = devdata->jobSettings;
  if (job.headerMode)
    return settings.bookletHeaderFooterSwitch == 0 &&
           !(job.stampMode && !settings.stampKindA && !settings.stampKindB);
  return job.stampMode && settings.stampKindA;
}

int SetStampMode(DEVDATA* devdata, bool on, bool header) {
  if (!AtPageLevel(devdata)) return -1;
  JobPageState& job = devdata->jobPage;
  if (on) {
    const JobSettings& settings = devdata->jobSettings;
    if (!settings.stampKindA && !settings.stampKindB && !settings.headerFooterItemsOn) return -1;
    job.stampMode = 1;
  } else {
    job.stampMode = 0;
  }
  job.headerMode = header ? 1 : 0;
  return 0;
}

int EscapeGetPageInfo(const EscapeCall& call) {
  DEVDATA* devdata = call.devdata;
  if (call.out == nullptr || call.outSize != kPageInfoSize) return -1;
  const uint32_t next = call.in != nullptr && call.inSize == 4 ? ReadEscapeField<uint32_t>(call.in, 0) : 0;
  int32_t headerFlag = 0, stampFlag = 0, headerValue = 0;
  std::array<float, 8> rect{};
  if (AtPageLevel(devdata)) {
    const JobSettings& settings = devdata->jobSettings;
    const JobPageState& job = devdata->jobPage;
    const uint32_t perSheet = settings.pagesPerSheet;
    if (perSheet == 0) return -1;
    const uint32_t logical = job.logicalPageCount;
    const uint32_t c = next == 0 ? std::min<uint32_t>(logical + 1, 0xFFFF) : logical;
    const uint32_t r = c % perSheet;
    const bool pageOpen = (job.jobFlags & kJobLogicalPageOpen) != 0;
    const bool sheetStart = r == 0 && (!settings.skipBlankPages || pageOpen);
    headerFlag = next == 0 ? sheetStart : !sheetStart;
    stampFlag = next == 0 ? 1 : 0;
    const uint32_t side = (next == 0 && r == 0) || (next != 0 && r != 0) ? job.sideNumber + 1u : job.sideNumber;
    if (!(settings.stampKindB && pageOpen && (settings.stampValue == 0 || c == 1))) stampFlag = 0;
    if (!(job.jobFlags & kJobDrawingSeen)) headerFlag = 0;
    if (headerFlag) {
      headerValue = settings.headerFooterItemsOn;
      if (!(settings.stampKindA && (settings.stampValue == 0 || side == 1))) headerFlag = 0;
    }
    const int32_t dpi = ReadSettingNumber(devdata, SettingId::kResolutionX);
    const PaperRecord& paper = devdata->documentPaper;
    float move[2] = {0, 0};
    if (stampFlag || settings.bookletHeaderFooterSwitch) CellOffsetOnSheet(devdata, c, move);
    rect = {PaperPixels(paper.left, dpi) + move[0],  PaperPixels(paper.top, dpi) + move[1],
            PaperPixels(paper.right, dpi) + move[0], PaperPixels(paper.bottom, dpi) + move[1]};
    const PaperRecord& output = devdata->outputPaper;
    rect[4] = PaperPixels(output.left, dpi);
    rect[5] = PaperPixels(output.top, dpi);
    rect[6] = PaperPixels(output.right, dpi);
    rect[7] = PaperPixels(output.bottom, dpi);
    if (IsPlacementLandscape(devdata->pageLayout, settings.booklet != 0)) {
      std::swap(rect[4], rect[5]);
      std::swap(rect[6], rect[7]);
    }
  }
  WriteEscapeField(call.out, 0, headerFlag);
  WriteEscapeField(call.out, 4, stampFlag);
  WriteEscapeField(call.out, 8, headerValue);
  std::memcpy(call.out + 12, rect.data(), sizeof rect);
  return 1;
}

int EscapeStampMode(const EscapeCall& call) {
  DEVDATA* devdata = call.devdata;
  if (call.out != nullptr && call.outSize == 4)
    WriteEscapeField<int32_t>(call.out, 0, IsStampOrHeaderDrawing(devdata) ? 1 : 0);
  if (call.in == nullptr || call.inSize != 4) return 1;
  if (ReadEscapeField<int32_t>(call.in, 0) != 1) return SetStampMode(devdata, false, false) != 0 ? -1 : 1;
  const JobSettings& settings = devdata->jobSettings;
  const bool wholeSheet = (settings.bookletHeaderFooterSwitch && settings.stampKindA) ||
                          (settings.booklet && settings.stampKindB) ||
                          (settings.pagesPerSheet > 1 && settings.stampKindB);
  if (wholeSheet && !ClipToWholeSheet(devdata)) return -1;
  return SetStampMode(devdata, true, false) != 0 ? -1 : 1;
}

int EscapeHeaderMode(const EscapeCall& call) {
  DEVDATA* devdata = call.devdata;
  if (call.out != nullptr && call.outSize == 4) WriteEscapeField<int32_t>(call.out, 0, devdata->jobPage.headerMode);
  if (call.in == nullptr || call.inSize != 4) return 1;
  if (ReadEscapeField<int32_t>(call.in, 0) != 1) return SetStampMode(devdata, false, false) != 0 ? -1 : 1;
  if (devdata->jobSettings.bookletHeaderFooterSwitch && devdata->jobSettings.stampKindA) {
    std::array<float, 6> saved{};
    std::memcpy(saved.data(), devdata->stampRectangle.data(), sizeof saved);
    if (SetPageTransform(devdata, PageMatrix{saved[0], saved[1], saved[2], saved[3], saved[4], saved[5]}) != 0)
      return -1;
  }
  return SetStampMode(devdata, false, true) != 0 ? -1 : 1;
}

int EscapeSetPaperOffset(const EscapeCall& call) {
  DEVDATA* devdata = call.devdata;
  if (call.in == nullptr || call.inSize != 8) return 1;
  int result = 0;
  if (!(devdata->jobPage.jobFlags & kJobLogicalPageOpen)) result |= EnsurePageStarted(devdata);
  result |= FlushImageQueue(devdata, false);
  const float dx = static_cast<float>(ReadEscapeField<int32_t>(call.in, 0));
  const float dy = static_cast<float>(ReadEscapeField<int32_t>(call.in, 4));
  PageMatrix matrix{};
  if (EscapeOriginMatrix(devdata, dx, dy, &matrix) != 0) return -1;
  const float values[6] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
  PageComposer* composer = Composer(devdata);
  if (composer == nullptr || ComposerSetAxis(composer, values) != 0) return -1;
  if (!(devdata->jobSettings.bookletHeaderFooterSwitch && devdata->jobSettings.stampKindA)) {
    result |= ComposerInitClip(composer);
    devdata->pageText.first = 0;
  }
  return result != 0 ? -1 : 1;
}

int EscapeGetHeaderFooter(const EscapeCall& call) {
  DEVDATA* devdata = call.devdata;
  if (call.out == nullptr || call.outSize != HeaderFooterField::kSize) return -1;
  namespace F = HeaderFooterField;
  std::memset(call.out, 0, F::kSize);
  const HeaderFooterData* data = devdata->headerFooter;
  if (data == nullptr) {
    WriteEscapeField<uint16_t>(call.out, F::kPageNumber, devdata->jobPage.sideNumber);
    return -1;
  }
  const JobSettings& settings = devdata->jobSettings;
  WriteEscapeField<int32_t>(call.out, F::kItemsOn, settings.headerFooterItemsOn);
  for (std::size_t i = 0; i < kHeaderFooterItems; ++i)
    WriteEscapeField(call.out, F::kItems + 2 * i, settings.headerFooterItems[i]);
  auto on = [&](std::size_t item) { return settings.headerFooterItems[item - 1] != 0xFFFF; };
  if (on(1) && data->hasText1) std::memcpy(call.out + F::kText1, data->text1.data(), data->text1.size());
  if (on(2) && data->hasText2) std::memcpy(call.out + F::kText2, data->text2.data(), data->text2.size());
  if (on(3)) {
    // The document name as 16-bit characters, cut to the field with its terminator.
    const auto& name = settings.documentName;
    const std::size_t chars = std::min<std::size_t>(name.size(), (F::kText3End - F::kText3) / 2);
    std::memcpy(call.out + F::kText3, name.data(), chars * 2);
    WriteEscapeField<uint16_t>(call.out, F::kText3End, 0);
  }
  WriteEscapeField<uint16_t>(call.out, F::kPageNumber, HeaderFooterPageNumber(devdata));
  if (on(5) && data->hasBlock4) std::memcpy(call.out + F::kBlock4, data->block4.data(), data->block4.size());
  if (on(6) && data->hasBlock5) std::memcpy(call.out + F::kBlock5, data->block5.data(), data->block5.size());
  return 1;
}

int EscapeSetHeaderFooter(const EscapeCall& call) {
  DEVDATA* devdata = call.devdata;
  namespace F = HeaderFooterField;
  if (call.in == nullptr || call.inSize != F::kSize) return -1;
  if (devdata->jobSettings.formFileSwitch & kFormFileNoJobData) return 1;
  if (devdata->headerFooter == nullptr) {
    devdata->headerFooter = new (std::nothrow) HeaderFooterData;
    if (devdata->headerFooter == nullptr) return -1;
  }
  HeaderFooterData& data = *devdata->headerFooter;
  if (ReadEscapeField<uint16_t>(call.in, F::kText1) != 0) {
    CopyField(call.in, F::kText1, &data.text1);
    data.hasText1 = true;
  }
  if (ReadEscapeField<uint16_t>(call.in, F::kText3) != 0) {
    CopyField(call.in, F::kText3, &data.text3);
    data.hasText3 = true;
  }
  data.value = 0;
  if (call.in[F::kBlock4] != 0 || call.in[F::kBlock4 + 1] != 0) {
    CopyField(call.in, F::kBlock4, &data.block4);
    data.hasBlock4 = true;
  }
  if (call.in[F::kBlock5] != 0 || call.in[F::kBlock5 + 1] != 0) {
    CopyField(call.in, F::kBlock5, &data.block5);
    data.hasBlock5 = true;
  }
  if (ReadEscapeField<uint16_t>(call.in, F::kText2) != 0) {
    const std::u16string accounting = AccountingText(devdata);
    if (accounting.empty()) {
      CopyField(call.in, F::kText2, &data.text2);
    } else {
      data.text2 = {};
      const std::size_t chars = std::min(accounting.size(), data.text2.size() / 2 - 1);
      std::memcpy(data.text2.data(), accounting.data(), chars * 2);
    }
    data.hasText2 = true;
  }
  return 1;
}
