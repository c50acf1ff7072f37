#include "jobheader/jobinfo/job_info_file_name.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "velwin/win_error.h"

namespace Qvpf {
namespace {

constexpr size_t kUserOffset = 9;
constexpr size_t kUserUnits = 21;
constexpr size_t kMachineOffset = 51;
constexpr size_t kMachineUnits = 16;

// Seventeen characters: the names already written on machines use nibbles
// 10 to 15 as "0", "A" ... "E", so the table stays as it is.
constexpr std::string_view kDigits = "01234567890ABCDEF";

void PutUnits(BYTE* at, std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    at[2 * i] = static_cast<BYTE>(text[i]);
    at[2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
  }
}

std::u16string_view View(const WCHAR* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

}  // namespace

HRESULT CJobInfoFileName::SetInfo(const JOB_INFO_1W& job) {
  record_.fill(0);
  const SYSTEMTIME& t = job.Submitted;
  record_[0] = static_cast<BYTE>(t.wYear);
  record_[1] = static_cast<BYTE>(t.wYear >> 8);
  record_[2] = static_cast<BYTE>(t.wMonth);
  record_[3] = static_cast<BYTE>(t.wDay);
  record_[4] = static_cast<BYTE>(t.wHour);
  record_[5] = static_cast<BYTE>(t.wMinute);
  record_[6] = static_cast<BYTE>(t.wSecond);
  record_[7] = static_cast<BYTE>(t.wMilliseconds);
  record_[8] = static_cast<BYTE>(t.wMilliseconds >> 8);
  // A long user name keeps its end, a long machine name its start.
  std::u16string_view user = View(job.pUserName);
  if (user.size() > kUserUnits - 1) user.remove_prefix(user.size() - (kUserUnits - 1));
  PutUnits(record_.data() + kUserOffset, user);
  std::u16string_view machine = View(job.pMachineName);
  PutUnits(record_.data() + kMachineOffset, machine.substr(0, kMachineUnits - 1));
  valid_ = true;
  return S_OK;
}

HRESULT CJobInfoFileName::GetName(std::u16string* name) const {
  if (!valid_ || !name) return E_FAIL;
  name->clear();
  name->reserve(2 * kRecordSize + 4);
  for (const BYTE byte : record_) {
    name->push_back(static_cast<char16_t>(kDigits[byte >> 4]));
    name->push_back(static_cast<char16_t>(kDigits[byte & 0xF]));
  }
  name->append(u".fif");
  return S_OK;
}

HRESULT GetJobInfoFileName(HANDLE printer, DWORD jobId, std::u16string* name) {
  DWORD needed = 0;
  GetJobW(printer, jobId, 1, nullptr, 0, &needed);
  if (needed < sizeof(JOB_INFO_1W)) return E_FAIL;
  std::vector<BYTE> buffer(needed);
  if (!GetJobW(printer, jobId, 1, buffer.data(), needed, &needed)) return E_FAIL;
  JOB_INFO_1W job;
  std::memcpy(&job, buffer.data(), sizeof job);
  CJobInfoFileName fileName;
  fileName.SetInfo(job);
  return fileName.GetName(name);
}

}  // namespace Qvpf
