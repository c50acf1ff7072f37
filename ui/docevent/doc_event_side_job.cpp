// The job data of a document printed inside the print thunk: written to the
// job's job-information file, or, where the render side cannot read that
// file, handed over by a one-page side job on the same printer whose
// escapes name the file and carry the data.
#include <cstring>
#include <exception>
#include <vector>

#include "description/driver/printer_data.h"
#include "description/dxdset/dxd_singleton.h"
#include "description/file/qv_file.h"
#include "description/system/platform_queries.h"
#include "description/system/system_queries.h"
#include "doc_event.h"
#include "jobheader/jobinfo/job_info_file_name.h"
#include "jobheader/jobinfo/private_escapes.h"
#include "model/lite/dm_lite_access.h"
#include "render/server_feature.h"
#include "storage/devmode/private_devmode.h"
#include "velwin/com.h"
#include "velwin/debug.h"
#include "velwin/gdi.h"
#include "velwin/spooler.h"
#include "velwin/win_error.h"

namespace {

constexpr DWORD kSideJobPriority = 99;

// A spooler structure read by the two-call size protocol.
template <typename Call>
std::vector<BYTE> Query(Call call) {
  DWORD needed = 0;
  call(nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!call(buffer.data(), needed, &needed)) return {};
  return buffer;
}

std::vector<BYTE> ReadJob(HANDLE printer, DWORD jobId) {
  return Query([&](LPBYTE b, DWORD n, LPDWORD needed) { return GetJobW(printer, jobId, 1, b, n, needed); });
}

std::vector<BYTE> ReadPrinter(HANDLE printer, DWORD level) {
  return Query([&](LPBYTE b, DWORD n, LPDWORD needed) { return GetPrinterW(printer, level, b, n, needed); });
}

}  // namespace

bool CDocEvent::CanUseJobInfoFile() {
  if (documentState_ != kDocConfirmed) return true;
  if (const auto info = ReadPrinter(printer_, 5); info.size() >= sizeof(PRINTER_INFO_5W)) {
    PRINTER_INFO_5W p5;
    std::memcpy(&p5, info.data(), sizeof p5);
    if (!(p5.Attributes & PRINTER_ATTRIBUTE_SHARED) || !(p5.Attributes & PRINTER_ATTRIBUTE_NETWORK)) return true;
  }
  if (!Qvpf::IsWindowsVistaOrLater()) return false;
  DWORD despooling = 0;
  if (Qvpf::GetPrinterDataDword(printer_, u"", u"EMFDespoolingSetting", &despooling) && despooling != 0) return false;
  // The query undoes the initialisation.
  if (SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
    bool present = false;
    if (SUCCEEDED(Qvpf::HasServerFeature130(&present))) return !present;
  }
  OutputDebugStringA("WMI interface called failed.");
  return false;
}

bool CDocEvent::WriteJobInfoFile(DWORD size, const BYTE* bytes) {
  std::u16string name, folder;
  if (FAILED(Qvpf::GetJobInfoFileName(printer_, jobId_, &name))) return false;
  if (!Qvpf::GetTempFolderFromEnvironment(folder)) return false;
  if (!folder.empty() && folder.back() != u'\\') folder.push_back(u'\\');
  const std::u16string path = folder + name;
  Qvpf::CQvFile file;
  if (!file.Open(path.c_str(), Qvpf::CQvFile::kPrivateWrite)) return false;
  const DWORD written = file.Write(bytes, size);
  file.Close();
  if (written == size) return true;
  // A cut file would be read as the job's data.
  DeleteFileW(path.c_str());
  return false;
}

HRESULT CDocEvent::SendViaSideDC(HANDLE printer, int coreKind, DWORD jobId, const DEVMODEW* devmode, DWORD size,
                                 const BYTE* bytes) {
  if (!bytes || size == 0) return E_FAIL;
  HDC dc = CreateSideDC(printer, devmode, coreKind);
  if (!dc) return E_FAIL;
  const HRESULT sent = SendOnSideDC(printer, dc, jobId, size, bytes);
  const int page = EndPage(dc);
  const int doc = EndDoc(dc);
  const BOOL deleted = DeleteDC(dc);
  if (page <= 0 || doc <= 0 || deleted <= 0) return E_FAIL;
  return sent;
}

HDC CDocEvent::CreateSideDC(HANDLE printer, const DEVMODEW* devmode, int coreKind) {
  if (!devmode) return nullptr;
  std::vector<BYTE> copy(DWORD{devmode->dmSize} + devmode->dmDriverExtra);
  std::memcpy(copy.data(), devmode, copy.size());
  auto* marked = reinterpret_cast<DEVMODEW*>(copy.data());
  if (MarkSideJobDevmode(printer, marked, coreKind) != 0) return nullptr;
  const auto info = ReadPrinter(printer, 4);
  if (info.size() < sizeof(PRINTER_INFO_4W)) return nullptr;
  PRINTER_INFO_4W p4;
  std::memcpy(&p4, info.data(), sizeof p4);
  HDC dc = CreateDCW(u"WINSPOOL", p4.pPrinterName, nullptr, marked);
  if (!dc) return nullptr;
  const DOCINFOW doc{sizeof(DOCINFOW), p4.pPrinterName, nullptr, u"emf", 0};
  const int sideJob = StartDocW(dc, &doc);
  if (sideJob <= 0 || StartPage(dc) <= 0) {
    DeleteDC(dc);
    return nullptr;
  }
  // The side job goes first so that the application's job finds its file.
  if (auto job = ReadJob(printer_, static_cast<DWORD>(sideJob)); job.size() >= sizeof(JOB_INFO_1W)) {
    auto* j1 = reinterpret_cast<JOB_INFO_1W*>(job.data());
    j1->Priority = kSideJobPriority;
    j1->Position = 0;
    SetJobW(printer_, static_cast<DWORD>(sideJob), 1, job.data(), 0);
  }
  return dc;
}

HRESULT CDocEvent::MarkSideJobDevmode(HANDLE printer, DEVMODEW* devmode, int coreKind) {
  const DWORD core = coreKind == 1 ? Qvpf::kCorePostScript : Qvpf::kCoreUnidrv;
  void* privatePart = Qvpf::FindPrivateDevmode(devmode, core);
  if (!privatePart) return E_FAIL;
  Qvpf::CDeviceDescription_PlugIn* description = nullptr;
  try {
    description = Qvpf::CDXDSingleton::GetInstance()->GetDescription(printer);
  } catch (const std::exception&) {
    return E_FAIL;
  }
  if (!description) return E_FAIL;
  Qvpf::CDMLiteAccess access(description, printer, devmode, privatePart, nullptr, core);
  if (!access.LoadFeatureLayout(false)) return E_FAIL;
  return access.SetValue("DocEventCreateJobType", 1);
}

HRESULT CDocEvent::SendOnSideDC(HANDLE printer, HDC dc, DWORD jobId, DWORD size, const BYTE* bytes) {
  if (!dc) return E_FAIL;
  std::u16string name;
  if (FAILED(Qvpf::GetJobInfoFileName(printer, jobId, &name))) return E_FAIL;
  const int nameBytes = static_cast<int>((name.size() + 1) * sizeof(char16_t));
  if (ExtEscape(dc, static_cast<int>(Qvpf::ZRWESC_JOBINFOFILE), nameBytes, reinterpret_cast<LPCSTR>(name.c_str()), 0,
                nullptr) < 1)
    return E_FAIL;
  if (ExtEscape(dc, static_cast<int>(Qvpf::ZRWESC_JOBDATA), static_cast<int>(size), reinterpret_cast<LPCSTR>(bytes), 0,
                nullptr) < 1)
    return E_FAIL;
  return S_OK;
}
