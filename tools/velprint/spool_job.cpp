#include "spool_job.h"

#include "velwin/spooler.h"

namespace velprint {
namespace {

// After the target's abort the job is normally gone already; whatever is
// left of it (a target that could not abort, an end the spooler refused)
// must not stand as a finished job.
void RemoveJob(HANDLE printer, DWORD job) {
  if (printer && job) SetJobW(printer, job, 0, nullptr, JOB_CONTROL_DELETE);
}

}  // namespace

DWORD PrintIntoJob(HANDLE printer, DocumentStart start, IPrintTarget& target,
                   const std::function<void(DocumentPlayer&)>& play) {
  start.printer = printer;
  DWORD job = 0;
  try {
    if (!target.StartDocument(start)) throw PlayError("the document's start failed: " + target.Why());
    job = target.JobId();
    DocumentPlayer player(target);
    play(player);
    if (!target.EndDocument()) throw PlayError("the document's end failed: " + target.Why());
  } catch (...) {
    if (!job) job = target.JobId();
    target.AbortDocument();
    RemoveJob(printer, job);
    throw;
  }
  return job;
}

}  // namespace velprint
