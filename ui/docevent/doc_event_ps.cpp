#include "doc_event_ps.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "description/query/feature_queries.h"
#include "jobheader/jobinfo/private_escapes.h"
#include "model/datamgr/cdata_mgr.h"
#include "render/page_text_chunks.h"
#include "storage/devmode/private_devmode.h"
#include "wm_job_generator.h"
#include "velwin/last_error.h"
#include "velwin/printoemui.h"
#include "velwin/win_error.h"

int CDocEventPS::OnStartPage(ULONG, PVOID, ULONG, PVOID) {
  if (resetPending_) {
    RefreshDevmode(0);
    PrepareDataModel();
    resetPending_ = false;
  }
  PullRenderSettings();
  SendPageWatermarkPS();
  ++pageIndex_;
  return DOCUMENTEVENT_SUCCESS;
}

bool CDocEventPS::GetImageableArea(int32_t area[4]) {
  const DEVMODEW* devmode = Devmode();
  if (!devmode || !manager_) return false;
  const char* paper = nullptr;
  if (manager_->GetDevmodeOptionRaw(devmode, DWORD{devmode->dmSize} + devmode->dmDriverExtra, "PaperSize",
                                    &paper) != S_OK ||
      !paper)
    return false;
  std::vector<std::string> values;
  if (manager_->GetOptionAttribute("PaperSize", paper, "ImageableArea", &values) != S_OK || values.size() < 4)
    return false;
  const size_t order[4] = {3, 1, 2, 0};
  for (size_t i = 0; i < 4; ++i) area[i] = std::atoi(values[order[i]].c_str());
  return true;
}

bool CDocEventPS::SendPageWatermarkPS() {
  Qvpf::CDataMgr data(manager_.get());
  if (!Qvpf::IsWatermarkSelected(&data)) return false;
  int32_t area[4];
  if (!GetImageableArea(area)) return false;
  const DEVMODEW* devmode = Devmode();
  Qvpf::CWMJobGenerator<Qvpf::CDeviceModelMgr> generator;
  Qvpf::WatermarkJobContext context{};
  context.generator = &generator;
  context.deviceModelMgr = manager_.get();
  context.nupCount = generator.GetNupCount(manager_.get());
  context.devmode = devmode;
  context.printer = printer_;
  context.pageIndex = pageIndex_;
  context.landscape = devmode->dmOrientation == DMORIENT_LANDSCAPE;
  context.paperLength = devmode->dmPaperLength;
  context.paperWidth = devmode->dmPaperWidth;
  std::memcpy(context.imageableArea, area, sizeof area);
  context.resolution = devmode->dmPrintQuality > 0 ? static_cast<uint32_t>(devmode->dmPrintQuality) : 0;
  std::string text;
  generator.MakeBackgroundText(context, &text);
  SendPageText(Qvpf::kWmPointPageSetup, text, pageIndex_);
  if (pageIndex_ == 0) {
    text.clear();
    generator.MakeProcedureDefinition(context, &text);
    SendPageText(Qvpf::kWmPointSetup, text, pageIndex_);
  }
  text.clear();
  generator.MakeForegroundText(context, &text);
  SendPageText(Qvpf::kWmPointShowPage, text, pageIndex_);
  return true;
}

void CDocEventPS::SendPageText(WORD point, std::string_view text, WORD page) {
  SendPageTextChunks(chunk_, point, page, text, [this](const BYTE* chunk, DWORD size) {
    Escape(Qvpf::ZRWESC_PAGEDATA, static_cast<int>(size), chunk, 0, nullptr);
  });
}

void CDocEventPS::FindPrivatePart() { privatePart_ = Qvpf::FindPrivateDevmode(Devmode(), Qvpf::kCorePostScript); }

DWORD CDocEventPS::GetCorePrivateSize() {
  return Devmode() ? Qvpf::CoreDevmodeSize(Devmode(), Qvpf::kCorePostScript) : 0;
}
