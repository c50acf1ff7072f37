#pragma once
// A print job of the host: the spooler job started on an open printer
// (StartDocPrinterW, so that the driver's document start sees its id), the
// target's document played into it and both ended. A job that fails at
// any step is aborted and removed, so nothing half-spooled is left looking
// like a finished job.
#include <functional>
#include <string>
#include <vector>

#include "document_player.h"
#include "print_target.h"
#include "velwin/win_types.h"

namespace velprint {

class SpoolJob {
 public:
  // Throws velcli::Failure when the spooler refuses the job.
  SpoolJob(HANDLE printer, const std::u16string& documentName);
  ~SpoolJob();  // removes the job unless it was finished
  SpoolJob(const SpoolJob&) = delete;
  SpoolJob& operator=(const SpoolJob&) = delete;

  DWORD Id() const { return id_; }
  // Ends the job; when the spooler cannot end it, the job is removed and
  // velcli::Failure thrown.
  void Finish();

 private:
  HANDLE printer_;
  DWORD id_ = 0;
  bool open_ = false;
};

// Plays a document into a new job on the printer: the job, the target's
// document over the job's DEVMODE, `play`, the ends. Answers the job's id;
// on any failure (thrown by play or a refused call) the target's document
// is aborted, the job removed, and the failure passed on.
DWORD PrintIntoJob(HANDLE printer, DocumentStart start, IPrintTarget& target,
                   const std::function<void(DocumentPlayer&)>& play);

}  // namespace velprint
