// The job's steps on the event object: the job type settled at STARTDOC and
// the job information filled at STARTDOCPOST.
#include <cstring>

#include "description/customize/customize.h"
#include "description/preconfig/pre_config_info.h"
#include "doc_event.h"
#include "jobheader/jobinfo/job_owner_helper.h"
#include "module_state.h"

namespace {

bool Reads(Qvpf::IDeviceModelMgr& manager, const char* feature, const char* option) {
  std::string value;
  return manager.GetOption(feature, &value) == S_OK && value == option;
}

}  // namespace

bool CDocEvent::SetupJobType() {
  std::string type;
  if (!ResolveJobType(&type)) type = "NormalPrint";
  record_.SetStringA(Qvpf::kJobType, type);
  return true;
}

bool CDocEvent::ResolveJobType(std::string* type) {
  jobTypeFixed_ = false;
  Qvpf::CPreConfigInfo preconfig(printer_, nullptr);
  if (preconfig.GetEnforcedValue("JobType", type)) {
    jobTypeFixed_ = true;
    return true;
  }
  if (manager_->GetOption("JobType", type) != S_OK) return false;
  if (Qvpf::CCustomizeInfo(manager_.get()).IsLocked("JobType")) {
    jobTypeFixed_ = true;
    return true;
  }
  if (*type == "SaveToMailBox") CheckMailBoxStorage(type);
  else if (*type == "PrivateMailBox" || *type == "PublicMailBox" || *type == "DelayedPrint" ||
           *type == "SamplePrint" || *type == "SecurePrint")
    CheckStoredJobStorage(type);
  else if (*type == "Fax") CheckFaxHardware(type);
  return true;
}

bool CDocEvent::CheckMailBoxStorage(std::string* type) {
  if (!Reads(*manager_, "HardDisk", "True")) *type = "NormalPrint";
  return true;
}

bool CDocEvent::CheckStoredJobStorage(std::string* type) {
  if (!Reads(*manager_, "HardDisk", "True") && !Reads(*manager_, "CheckNotRamDiskJobType", "True") &&
      !Reads(*manager_, "RamDisk", "True"))
    *type = "NormalPrint";
  return true;
}

bool CDocEvent::CheckFaxHardware(std::string* type) {
  if (!Reads(*manager_, "FaxModule", "True") && !Reads(*manager_, "Tolkit2", "True")) *type = "NormalPrint";
  return true;
}

