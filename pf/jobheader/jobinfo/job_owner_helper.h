#pragma once
// The job-owner library the model names ("*DHDLL:", in the plug-ins'
// folder): it makes the job-control strings of the job's owner and host,
// fields 14 and 15 of the job information.
#include <cstdint>
#include <string>

#include "jobheader/jobinfo/job_info_record.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/win_types.h"

namespace Qvpf {

class JobOwnerHelperBinding {
 public:
  using IsValidFn = int (*)(...);
  using FromInputFn = int (*)(uint16_t, const char16_t*, uint16_t, void*, char*, uint16_t*, uint16_t*);
  using FromUserHostFn = int (*)(uint16_t, uint16_t, void*, char*, uint16_t*, uint16_t*);
  using HostAddressFn = int (*)(char*, uint16_t*, uint16_t*);
  using NupFn = int (*)(...);

  // pluginModule: a plug-in's module, whose folder holds the library.
  JobOwnerHelperBinding(IDeviceModelMgr* manager, HMODULE pluginModule) : manager_(manager), plugin_(pluginModule) {}
  ~JobOwnerHelperBinding();
  JobOwnerHelperBinding(const JobOwnerHelperBinding&) = delete;
  JobOwnerHelperBinding& operator=(const JobOwnerHelperBinding&) = delete;

  // Loads the library once; true while it is loaded.
  bool BindJobOwnerHelperDll();
  // Frees the library and forgets its entry points; a later operation
  // binds again.
  void UnbindJobOwnerHelperDll();
  // The owner string of the owner mode ("LoginName" or "EnterName"); false
  // (an empty buffer for another mode) when there is none.
  bool GetJobOwnerVjclString(char* buffer, uint16_t size);
  // The host-address string; false when the library does not give one.
  bool GetHostAddressString(char* buffer, uint16_t size);

 private:
  IDeviceModelMgr* manager_;
  HMODULE plugin_;
  HMODULE module_ = nullptr;
  IsValidFn isValid_ = nullptr;
  FromInputFn fromInput_ = nullptr;
  FromUserHostFn fromUserHost_ = nullptr;
  HostAddressFn hostAddress_ = nullptr;
  NupFn nup_ = nullptr;
};

// Fields 14 and 15 from the job-owner library of the record's model;
// nothing when the model names none or the library gives no string.
void FillHostFields(JobInfoRecord& record, HMODULE pluginModule);

}  // namespace Qvpf
