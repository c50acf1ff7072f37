// The fax cover page of a job whose fax prompt brought cover-sheet data.
#include "doc_event.h"
#include "fax_cover_job.h"
#include "jobheader/jobinfo/private_escapes.h"
#include "print_time_data.h"
#include "render/render_send_data.h"
#include "velwin/printoemui.h"

// Reads the cover sheet, loads the label texts, has the page made and adds it as one item. Each
// failure returns ahead of AddItem, so a failed call puts nothing into the container.
int CDocEvent::AddCoverSheet(CRenderSendData& container) {
  Qvpf::FaxCoverSheet sheet;
  if (!manager_ || !Qvpf::ReadFaxCoverSheet(faxCoverSheet_, &sheet)) return DOCUMENTEVENT_FAILURE;
  Qvpf::CoverSheetLabels labels;
  {
    PrintTimeData data(*manager_);
    std::u16string* texts[] = {&labels.sender, &labels.recipients, &labels.comment, &labels.value22550,
                               &labels.value22551};
    // The order of the array is the order of the string ids, one id further for each text.
    UINT id = Qvpf::kCoverLabelFirstId;
    for (std::u16string* text : texts) data.LoadString(id++, text);
  }
  Qvpf::CFaxCoverSheetJobGenerator<Qvpf::CDeviceModelMgr> generator;
  Qvpf::XSpoolBuffer* page = generator.MakeJob(manager_.get(), printer_, sheet, labels, Devmode());
  if (!page) return DOCUMENTEVENT_FAILURE;
  const std::vector<BYTE> payload = Qvpf::CoverPagePayload(*page);
  // MakeJob can also answer with an empty buffer, which counts as no page; the length is read
  // before Free takes the buffer.
  const bool made = page->length != 0;
  Qvpf::CXSpooler::Free(page);
  if (!made) return DOCUMENTEVENT_FAILURE;
  container.AddItem(Qvpf::kItemFaxCoverPage, static_cast<DWORD>(payload.size()), payload.data());
  return DOCUMENTEVENT_SUCCESS;
}
