// The job announced to the job-monitor library at the start of the document.
#include <ctime>
#include <string_view>

#include "doc_event.h"
#include "doc_event_entry.h"
#include "job_client_id.h"
#include "tavlib_job_record.h"

void CDocEvent::StartJobMonitor() {
  // Only an installed library that initialises is used.
  TavlibDll* probe = TavlibLoader_Init();
  if (!probe) return;
  TavlibLoader_Uninit(probe);
  // A form job under the Unidrv core goes to the printer's form store only.
  if (coreKind_ == kDocEventCoreUnidrv && std::string_view(record_.GetStringA(Qvpf::kJobType)) == "Form") return;
  DWORD version = 0;
  if (!ReadJobMonitorVersion(manager_.get(), &version) || version < 0x200 || version > 0x2FF) return;
  if (!OptionIs("UseOskel", "On")) return;
  TavlibJobRecord job;
  job.Prepare(record_, manager_.get());
  if (job.Handle()) {
    job.Submit(static_cast<long long>(std::time(nullptr)));
    if (job.SetResult()) TavlibLoader_Send(job.Handle());
  }
  job.Release();
}
