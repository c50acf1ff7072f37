#pragma once
// Form registration: a form file's page-description body sent to the
// printer again as a raw job behind a new job header of job type "Form".
#include <string>

#include "doc_event_accounting.h"
#include "form_file.h"
#include "jobheader/jobinfo/job_info_record.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CJclMakerBase;

// The printer of one form job: the job is aborted and the printer closed
// unless the job ended.
class CFormPrinter {
 public:
  CFormPrinter() = default;
  virtual ~CFormPrinter();
  CFormPrinter(const CFormPrinter&) = delete;
  CFormPrinter& operator=(const CFormPrinter&) = delete;

  HANDLE printer = nullptr;
  bool jobOpen = false;
};

// The user-details dialog is wanted for a job of this type.
bool IsUserDetailsDialogWanted(IDeviceModelMgr& manager, const std::string& jobType);

// 0 when the form was sent, -1 otherwise (the job, once started, aborted).
int RegisterFormFile(CDeviceModelMgr& manager, CQvFormFile& form, JobInfoRecord& record);
// A form job is announced to the job-monitor library: a model of its
// interface that does not turn it off, and the library initialises.
bool WantsFormJobMonitor(CDeviceModelMgr& manager);
// What the credential tool gave a form registration; wiped with it.
struct FormCredentials {
  FormCredentials() = default;
  FormCredentials(const FormCredentials&) = delete;
  FormCredentials& operator=(const FormCredentials&) = delete;
  ~FormCredentials() { WipeCredentials(credentials); }
  Qvps::CredentialRecord credentials{};
  bool fromTool = false;
};

// False when the job must not start: the user-details dialog cancelled (or
// not made), or no answer from the credential tool.
bool CheckFormAccounting(CDeviceModelMgr& manager, HWND parent, FormCredentials* tool);
bool FillFormJobInfo(CDeviceModelMgr& manager, JobInfoRecord& record, const std::u16string& formName);
bool SendFormHeader(HANDLE printer, CJclMakerBase& maker);
bool SendFormFooter(HANDLE printer, CJclMakerBase& maker);
bool SendFormBody(HANDLE printer, CQvFormFile& form);

}  // namespace Qvpf
