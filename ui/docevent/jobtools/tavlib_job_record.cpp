#include "tavlib_job_record.h"

#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "description/text/string_convert.h"
#include "jobheader/jobinfo/job_info_record.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/utf.h"

namespace {

void PutDword(BYTE* at, DWORD value) { std::memcpy(at, &value, sizeof value); }

// A text of the record, widened with the ANSI code page into a place of
// `bytes` bytes (NUL included, cut to fit).
void PutText(BYTE* at, size_t bytes, const Qvpf::JobInfoRecord& record, DWORD field) {
  const char* text = record.GetStringA(field);
  const std::string ansi = record.IsUtf8() ? Qvpf::Utf8ToAnsi(text) : std::string(text);
  std::u16string wide = Qvpf::AnsiToWString(ansi);
  const size_t units = bytes / sizeof(WCHAR);
  if (wide.size() >= units) wide.resize(units - 1);
  std::memset(at, 0, bytes);
  std::memcpy(at, wide.data(), wide.size() * sizeof(WCHAR));
}

}  // namespace

DWORD TavlibJobTypeCode(const char* jobType) {
  const std::string_view type = jobType ? jobType : "";
  if (type == "SecurePrint") return 2;
  if (type == "SamplePrint") return 3;
  if (type == "DelayedPrint") return 4;
  if (type == "SaveToMailBox") return 8;
  if (type == "Form") return 7;
  if (type == "Fax") return 1;
  return 0;
}

DWORD TavlibFaxTypeCode(const char* faxJobText) {
  constexpr std::string_view kMarker = "@PJL SET JOBATTR=\"@DESE";
  const std::string_view text = faxJobText ? faxJobText : "";
  for (size_t at = 0; at <= text.size();) {
    if (text.substr(at).starts_with(kMarker)) return 5;
    const size_t next = text.find('\n', at);
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  return 1;
}

void TavlibJobRecord::Reset() {
  jobBlock_.fill(0);
  requestBlock_.fill(0);
  PutDword(jobBlock_.data(), kTavlibJobBlockSize);
  PutDword(requestBlock_.data(), kTavlibRequestBlockSize);
  PutDword(requestBlock_.data() + TavlibRequest::kConstants, 2);
  PutDword(requestBlock_.data() + TavlibRequest::kConstants + 4, 1);
  PutDword(requestBlock_.data() + TavlibRequest::kConstants + 8, 1);
  clientId_.fill(0);
  delayedPrintTime_ = 0;
  setResult_ = false;
}

bool TavlibJobRecord::Prepare(Qvpf::JobInfoRecord& record, Qvpf::CDeviceModelMgr* manager) {
  Release();
  handle_ = TavlibLoader_Init();
  if (!handle_) return false;
  const WCHAR* client = TavlibLoader_GetClientId(handle_);
  if (!client) {
    Release();
    return false;
  }
  // An id longer than its place is cut; the library's own ids are short.
  const std::u16string_view id = velwin::WideView(client).substr(0, clientId_.size() - 1);
  id.copy(clientId_.data(), id.size());
  WCHAR jobId[kTavlibJobIdChars] = {};
  if (!TavlibLoader_GetJobId(handle_, jobId)) {
    Release();
    return false;
  }
  jobId[kTavlibJobIdChars - 1] = 0;
  std::memcpy(jobBlock_.data() + TavlibJob::kJobId, jobId, sizeof jobId);
  FillFromJobInfo(record);
  ReadSettings(manager);
  if (std::string_view(record.GetStringA(Qvpf::kJobType)) == "Fax") FillFaxFields(record);
  return true;
}

void TavlibJobRecord::FillFromJobInfo(Qvpf::JobInfoRecord& record) {
  PutText(jobBlock_.data() + TavlibJob::kDocumentName, 522, record, Qvpf::kDocumentName);
  PutText(requestBlock_.data() + TavlibRequest::kPrinterName, 514, record, Qvpf::kPrinterName);
  PutText(requestBlock_.data() + TavlibRequest::kUserName, 130, record, Qvpf::kUserName);
  PutText(requestBlock_.data() + TavlibRequest::kPortName, 522, record, Qvpf::kPortName);
  PutText(jobBlock_.data() + TavlibJob::kPortName, 522, record, Qvpf::kPortName);
  PutText(jobBlock_.data() + TavlibJob::kOutputMethod, 162, record, Qvpf::kOutputMethodText);
  const char* type = record.GetStringA(Qvpf::kJobType);
  PutDword(jobBlock_.data() + TavlibJob::kTypeCode, std::string_view(type) == "Fax" ? 5 : TavlibJobTypeCode(type));

  const std::u16string client(velwin::WideView(clientId_.data()));
  std::u16string job(velwin::WideView(reinterpret_cast<const WCHAR*>(jobBlock_.data() + TavlibJob::kJobId)));
  job = job.substr(0, kTavlibJobIdChars - 1);
  if ((!client.empty() || !job.empty()) && client.size() + job.size() + 2 <= 256)
    record.SetStringW(Qvpf::kJobClientId, client + u"." + job);
}

void TavlibJobRecord::ReadSettings(Qvpf::CDeviceModelMgr* manager) {
  std::string staple;
  const bool off = manager && SUCCEEDED(manager->GetOption("StapleInMenu", &staple)) && staple == "Off";
  PutDword(jobBlock_.data() + TavlibJob::kStaple, off ? 0 : 1);
  int time = 0;
  if (manager && SUCCEEDED(manager->GetOptionInt("DelayedPrintTime", &time))) delayedPrintTime_ = static_cast<WORD>(time);
}

void TavlibJobRecord::FillFaxFields(const Qvpf::JobInfoRecord& record) {
  PutText(jobBlock_.data() + TavlibJob::kFaxRecipient, 66, record, Qvpf::kFaxRecipientText);
  PutText(jobBlock_.data() + TavlibJob::kFaxNumber, 66, record, Qvpf::kFaxNumberText);
  PutDword(jobBlock_.data() + TavlibJob::kTypeCode, TavlibFaxTypeCode(record.GetStringA(Qvpf::kFaxJobText)));
}

void TavlibJobRecord::Submit(long long now) {
  PutDword(jobBlock_.data() + TavlibJob::kSubmitTime, static_cast<DWORD>(now));
  DWORD code = 0;
  std::memcpy(&code, jobBlock_.data() + TavlibJob::kTypeCode, sizeof code);
  if (code == 4) {
    std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int wanted = (delayedPrintTime_ >> 8) * 60 + (delayedPrintTime_ & 0xFF);
    if (local.tm_hour * 60 + local.tm_min > wanted) {
      t += 86400;
      localtime_r(&t, &local);
    }
    local.tm_sec = 0;
    local.tm_hour = delayedPrintTime_ >> 8;
    local.tm_min = delayedPrintTime_ & 0xFF;
    local.tm_isdst = -1;
    PutDword(jobBlock_.data() + TavlibJob::kDelay, static_cast<DWORD>(static_cast<long long>(std::mktime(&local)) - now));
  }
  const auto address = reinterpret_cast<unsigned long long>(jobBlock_.data());
  std::memcpy(requestBlock_.data() + TavlibRequest::kJobBlock, &address, sizeof address);
  setResult_ = TavlibLoader_Set(handle_, requestBlock_.data()) == 1;
}

void TavlibJobRecord::Release() {
  if (handle_) TavlibLoader_Uninit(handle_);
  handle_ = nullptr;
  Reset();
}
