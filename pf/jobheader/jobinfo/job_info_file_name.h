#pragma once
// The name of a job's job-information file: both plug-ins form it from the
// spooler's record of the same job (submit time, user, machine), so the
// render side finds the file the document events wrote for that job.
#include <array>
#include <string>

#include "velwin/spooler.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CJobInfoFileName {
 public:
  static constexpr size_t kRecordSize = 83;

  CJobInfoFileName() = default;
  virtual ~CJobInfoFileName() = default;

  // 170 characters and ".fif"; E_FAIL (output untouched) before SetInfo.
  virtual HRESULT GetName(std::u16string* name) const;
  virtual HRESULT SetInfo(const JOB_INFO_1W& job);

  const std::array<BYTE, kRecordSize>& Record() const { return record_; }

 private:
  std::array<BYTE, kRecordSize> record_{};
  bool valid_ = false;
};

// The name of the spooler's job `jobId` on `printer`; E_FAIL when the job
// cannot be read.
HRESULT GetJobInfoFileName(HANDLE printer, DWORD jobId, std::u16string* name);

}  // namespace Qvpf
