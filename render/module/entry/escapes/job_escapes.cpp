// The job-data escapes of the user-interface plug-in: the private status,
// the form-file switch, the job-management data, the job-owner block, the
// job ID, the header and footer page number and the call-start page.
#include <cstring>

#include "module/entry/escapes/escape_handlers.h"
#include "module/entry/escapes/escape_state.h"
#include "module/job/fax/fax_jobs.h"

int EscapeGetHeaderFooterPageNumber(const EscapeCall& call) {
  if (call.out == nullptr || call.outSize < sizeof(uint32_t)) return -1;
  WriteEscapeField<uint32_t>(call.out, 0, HeaderFooterPageNumber(call.devdata));
  return 1;
}

int EscapeGetPrivateStatus(const EscapeCall& call) {
  if (call.out == nullptr || call.outSize != 12) return -1;
  const EscapeState& state = call.devdata->escape;
  WriteEscapeField(call.out, 0, state.gate);
  WriteEscapeField(call.out, 4, state.pageColourActive);
  WriteEscapeField(call.out, 8, state.pageColourMode);
  WriteEscapeField<uint16_t>(call.out, 10, 0);
  return 1;
}

int EscapeSetPrivateStatus(const EscapeCall& call) {
  if (call.in == nullptr || call.inSize != 12) return -1;
  EscapeState& state = call.devdata->escape;
  state.gate = ReadEscapeField<uint32_t>(call.in, 0);
  state.pageColourActive = ReadEscapeField<uint32_t>(call.in, 4);
  state.pageColourMode = ReadEscapeField<uint16_t>(call.in, 8);
  return 1;
}

int EscapeDisableFormFile(const EscapeCall& call) {
  if (call.in == nullptr || call.inSize != 4) return -1;
  call.devdata->jobSettings.formFileSwitch = ReadEscapeField<uint32_t>(call.in, 0);
  return 1;
}

int EscapeGetTmbData(const EscapeCall& call) {
  if (call.in == nullptr || call.inSize < 2 || call.out == nullptr) return -1;
  const std::vector<BYTE>& data = call.devdata->jobManagement.first;
  switch (ReadEscapeField<uint16_t>(call.in, 0)) {
    case 0:
      if (call.outSize != 4) return -1;
      WriteEscapeField(call.out, 0, static_cast<uint32_t>(data.size()));
      return 1;
    case 1:
      if (data.empty() || call.outSize != data.size()) return -1;
      std::memcpy(call.out, data.data(), data.size());
      return 1;
    default: return -1;
  }
}

int EscapeSetJobOwnerInfo(const EscapeCall& call) {
  if (call.in == nullptr || call.inSize != JobOwnerField::kSize) return -1;
  if (call.devdata->jobSettings.formFileSwitch & kFormFileNoJobData) return -1;
  std::memcpy(call.devdata->escape.jobOwner.data(), call.in, JobOwnerField::kSize);
  return 1;
}

int EscapeGetJobOwnerInfo(const EscapeCall& call) {
  if (call.in == nullptr || call.inSize < 2 || call.out == nullptr) return -1;
  switch (ReadEscapeField<uint16_t>(call.in, 0)) {
    case 0:
      if (call.outSize != 4) return -1;
      WriteEscapeField(call.out, 0, static_cast<uint32_t>(JobOwnerField::kSize));
      return 1;
    case 1:
      if (call.outSize != JobOwnerField::kSize) return -1;
      std::memcpy(call.out, call.devdata->escape.jobOwner.data(), JobOwnerField::kSize);
      return 1;
    default: return -1;
  }
}

int EscapeSetFaxData(const EscapeCall& call) {
  if (call.in == nullptr) return -1;
  return SetFaxJobData(call.devdata, call.in, call.inSize);
}

int EscapeGetJobId(const EscapeCall& call) {
  if (call.out == nullptr || call.outSize < sizeof(uint32_t)) return -1;
  WriteEscapeField(call.out, 0, call.devdata->jobId);
  return 1;
}

int EscapeCallStartPage(const EscapeCall& call) {
  if (call.devdata == nullptr) return -1;
  JobPageState& job = call.devdata->jobPage;
  if (call.out != nullptr && call.outSize >= sizeof(int32_t)) WriteEscapeField(call.out, 0, job.callStartPage);
  if (call.in != nullptr && call.inSize >= sizeof(int32_t)) job.callStartPage = ReadEscapeField<int32_t>(call.in, 0);
  return 1;
}
