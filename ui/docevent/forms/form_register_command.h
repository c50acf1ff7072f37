#pragma once
// The user command that registers a form: the form file the user picked
// sent to the printer as a form job.
#include <string>

#include "jobheader/jobinfo/job_info_record.h"
#include "model/datamgr/data_mgr.h"
#include "ui_command.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CUICmd_RegisterForm : public CUICommand {
 public:
  CUICmd_RegisterForm(IDataMgr* data, HWND owner, std::u16string path)
      : data_(data), owner_(owner), path_(std::move(path)) {}
  // 1 when the form was sent, 0 otherwise.
  int Execute() override;
  // What the last run filled in (kept until the next one).
  const JobInfoRecord& Record() const { return record_; }

 private:
  IDataMgr* data_;
  // The owner of the accounting dialogs, which need the user interface.
  [[maybe_unused]] HWND owner_;
  std::u16string path_;
  JobInfoRecord record_;
};

}  // namespace Qvpf
