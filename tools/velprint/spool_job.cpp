#include "spool_job.h"

#include "cli/command_line.h"
#include "cli/system_errors.h"
#include "velwin/last_error.h"
#include "velwin/spooler.h"

namespace velprint {

SpoolJob::SpoolJob(HANDLE printer, const std::u16string& documentName) : printer_(printer) {
  std::u16string name = documentName, type = u"RAW";
  DOC_INFO_1W info{name.data(), nullptr, type.data()};
  id_ = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&info));
  if (id_ == 0) throw velcli::Failure("the spooler refused the job: " + velcli::DescribeError(GetLastError()));
  open_ = true;
}

SpoolJob::~SpoolJob() {
  if (open_) AbortPrinter(printer_);
}

void SpoolJob::Finish() {
  open_ = false;
  if (EndDocPrinter(printer_)) return;
  const DWORD error = GetLastError();
  // The job's end was not recorded whole: it must not stand as a finished job.
  SetJobW(printer_, id_, 0, nullptr, JOB_CONTROL_DELETE);
  throw velcli::Failure("the spooler could not end job " + std::to_string(id_) + ": " + velcli::DescribeError(error) +
                        " (the job was removed)");
}

DWORD PrintIntoJob(HANDLE printer, DocumentStart start, IPrintTarget& target,
                   const std::function<void(DocumentPlayer&)>& play) {
  SpoolJob job(printer, start.documentName);
  start.printer = printer;
  start.jobId = job.Id();
  if (!target.StartDocument(start)) throw PlayError("the document's start failed: " + target.Why());
  try {
    DocumentPlayer player(target);
    play(player);
    if (!target.EndDocument()) throw PlayError("the document's end failed: " + target.Why());
  } catch (...) {
    target.AbortDocument();
    throw;
  }
  job.Finish();
  return job.Id();
}

}  // namespace velprint
