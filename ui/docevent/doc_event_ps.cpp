#include "doc_event_ps.h"

#include "description/query/feature_queries.h"
#include "jobheader/jobinfo/private_escapes.h"
#include "model/datamgr/cdata_mgr.h"
#include "page_text_chunks.h"
#include "storage/devmode/private_devmode.h"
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

bool CDocEventPS::SendPageWatermarkPS() {
  Qvpf::CDataMgr data(manager_.get());
  if (!Qvpf::IsWatermarkSelected(&data)) return false;
  // The PostScript watermark texts come from the watermark job generator,
  // which this module does not hold yet: the page goes without them.
  SetLastError(ERROR_NOT_SUPPORTED);
  return false;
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
