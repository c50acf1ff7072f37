#pragma once
// One job as the job-monitor library is told of it: the job block and the
// request block (their layouts cross into the library), the client id and
// the delayed-print time, and the loader handle while the library is held.
#include <array>
#include <cstddef>

#include "tavlib_loader.h"

namespace Qvpf {
class CDeviceModelMgr;
class JobInfoRecord;
}  // namespace Qvpf

inline constexpr DWORD kTavlibJobBlockSize = 1620;
inline constexpr DWORD kTavlibRequestBlockSize = 1192;

// Offsets of the job block.
namespace TavlibJob {
inline constexpr size_t kJobId = 4, kDocumentName = 134, kOutputMethod = 656, kFaxRecipient = 818,
                        kFaxNumber = 884, kTypeCode = 952, kSubmitTime = 956, kDelay = 960, kStaple = 964,
                        kPortName = 968;
}
// Offsets of the request block.
namespace TavlibRequest {
inline constexpr size_t kPrinterName = 4, kPortName = 518, kUserName = 1040, kConstants = 1172, kJobBlock = 1184;
}

class TavlibJobRecord {
 public:
  TavlibJobRecord() { Reset(); }
  ~TavlibJobRecord() { Release(); }
  TavlibJobRecord(const TavlibJobRecord&) = delete;
  TavlibJobRecord& operator=(const TavlibJobRecord&) = delete;

  void Reset();
  // True when the library gave a client id and a job id.
  bool Prepare(Qvpf::JobInfoRecord& record, Qvpf::CDeviceModelMgr* manager);
  void FillFromJobInfo(Qvpf::JobInfoRecord& record);
  void ReadSettings(Qvpf::CDeviceModelMgr* manager);
  void FillFaxFields(const Qvpf::JobInfoRecord& record);
  // Times the job (`now`: seconds since 1970) and hands the request over.
  void Submit(long long now);
  void Release();

  TavlibDll* Handle() const { return handle_; }
  bool SetResult() const { return setResult_; }
  WORD DelayedPrintTime() const { return delayedPrintTime_; }
  const BYTE* JobBlock() const { return jobBlock_.data(); }
  const BYTE* RequestBlock() const { return requestBlock_.data(); }

 private:
  std::array<WCHAR, 63> clientId_{};
  bool setResult_ = false;
  WORD delayedPrintTime_ = 0;
  TavlibDll* handle_ = nullptr;
  alignas(8) std::array<BYTE, kTavlibJobBlockSize> jobBlock_{};
  alignas(8) std::array<BYTE, kTavlibRequestBlockSize> requestBlock_{};
};

// The job type code of a "JobType" keyword ("Fax": 1 here; its text decides).
DWORD TavlibJobTypeCode(const char* jobType);
// 5 when a line of the fax job text begins with the device's send marker.
DWORD TavlibFaxTypeCode(const char* faxJobText);
