/*
 * Sends a form file to the printer as a new job: a fresh job header, the file's page-description
 * body, then a footer unless the body brings its own job end. RegisterFormFile drives the steps:
 * it opens its own printer handle, settles accounting before a job exists, fills the job record,
 * starts the job and has one maker build header and footer from that record. A failure after the
 * start returns -1, and the destructor of CFormPrinter aborts the open job. The job monitor's
 * record is sent only after the job has ended.
 */
#include "form_register.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "description/textcheck/check_string_code.h"
#include "doc_event_accounting.h"
#include "jobheader/maker/pjl_maker.h"
#include "jobtools/job_client_id.h"
#include "jobheader/jobinfo/job_owner_helper.h"
#include "jobheader/jobinfo/key_material.h"
#include "module_state.h"
#include "jobtools/tavlib_job_record.h"
#include "model/computed/computed_features.h"
#include "print_time_data.h"
#include "velwin/debug.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

constexpr DWORD kBodyPiece = 512;

// The first call has no buffer and only asks for the size; a failure gives an empty vector. The
// strings of the structure lie in the same buffer, so pointers taken from it last only as long as
// the vector.
std::vector<BYTE> ReadPrinterInfo(HANDLE printer, DWORD level) {
  DWORD needed = 0;
  GetPrinterW(printer, level, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(printer, level, buffer.data(), needed, &needed)) return {};
  return buffer;
}

// A short write counts as a failure.
bool WriteAll(HANDLE printer, const void* bytes, DWORD size) {
  DWORD written = 0;
  return WritePrinter(printer, const_cast<void*>(bytes), size, &written) && written == size;
}

bool SendText(HANDLE printer, const std::string& text) {
  return !text.empty() && WriteAll(printer, text.data(), static_cast<DWORD>(text.size()));
}

}  // namespace

// The abort needs the handle, so it comes before the close.
CFormPrinter::~CFormPrinter() {
  if (jobOpen && printer) AbortPrinter(printer);
  if (printer) ClosePrinter(printer);
}

// Tool credentials are asked for only under "UseTool" with the helper server installed; without
// the server the job goes on and fromTool stays false.
bool CheckFormAccounting(CDeviceModelMgr& manager, HWND parent, FormCredentials* tool) {
  std::string accounting;
  if (manager.GetOption("AccountingSystem", &accounting) != S_OK) return true;
  if (accounting == "UseTool") {
    if (!IsHelperComServerInstalled()) return true;
    bool cancelled = false;
    tool->fromTool = AskCredentialTool(&tool->credentials, parent, &cancelled);
    return tool->fromTool;
  }
  if (accounting == "Standard" && IsUserDetailsDialogWanted(manager, "Form")) {
    PrintTimeData data(manager);
    return ShowUserDetailsDialog(data, manager.GetPrinter(), parent) != 2;
  }
  return true;
}

bool FillFormJobInfo(CDeviceModelMgr& manager, JobInfoRecord& record, const std::u16string& formName) {
  record.SetModel(&manager);
  record.SetUtf8(IsPjlUtf8Supported(&manager));
  const std::vector<BYTE> info = ReadPrinterInfo(manager.GetPrinter(), 5);
  if (info.size() < sizeof(PRINTER_INFO_5W)) return false;
  const auto* p5 = reinterpret_cast<const PRINTER_INFO_5W*>(info.data());
  if (p5->pPortName) record.SetStringW(kPortName, p5->pPortName);
  if (p5->pPrinterName) record.SetStringW(kPrinterName, p5->pPrinterName);
  record.SetStringW(kOutputMethodText, formName);
  record.SetStringW(kDocumentName, formName);
  record.FillJobFields();
  FillHostFields(record, velui::g_module);
  record.SetStringA(kJobType, "Form");
  const WORD one = 1;
  record.SetBytes(kNupCount, &one, sizeof one);
  return true;
}

bool SendFormHeader(HANDLE printer, CJclMakerBase& maker) {
  std::string header;
  return maker.MakeHeader(header) && SendText(printer, header);
}

bool SendFormFooter(HANDLE printer, CJclMakerBase& maker) {
  std::string footer;
  return maker.MakeFooter(footer) && SendText(printer, footer);
}

// The search leaves the file position in the tail, hence the seek back to the start. It accepts a
// start equal to the end, so an empty body is refused here. A body of 1,100 bytes goes out as 512,
// 512 and 76.
bool SendFormBody(HANDLE printer, CQvFormFile& form) {
  if (!form.FindPdlBody()) return false;
  const FormPdlBody& body = form.Body();
  const DWORD end = body.kind == kFormPdlOwnEnd ? body.fileSize : body.end;
  if (end <= body.start || !form.Seek(body.start)) return false;
  DWORD remaining = end - body.start;
  BYTE piece[kBodyPiece];
  while (remaining > 0) {
    const DWORD read = form.Read(piece, std::min(remaining, kBodyPiece));
    // A read of 0 with bytes still due means the file ended early; without this test the loop
    // would not end.
    if (read == 0 || !WriteAll(printer, piece, read)) return false;
    remaining -= read;
  }
  return true;
}

// The interface version must lie in 0x200 to 0x2FF, so 0x1FF is refused. The library is loaded
// only as a trial and let go before the return.
bool WantsFormJobMonitor(CDeviceModelMgr& manager) {
  DWORD version = 0;
  if (!ReadJobMonitorVersion(&manager, &version) || version < 0x200 || version > 0x2FF) return false;
  std::string useOskel;
  if (FAILED(manager.GetOption("UseOskel", &useOskel)) || useOskel == "Off") return false;
  TavlibDll* probe = TavlibLoader_Init();
  if (!probe) return false;
  TavlibLoader_Uninit(probe);
  return true;
}

int RegisterFormFile(CDeviceModelMgr& manager, CQvFormFile& form, JobInfoRecord& record) {
  CFormPrinter job;
  const std::vector<BYTE> info = ReadPrinterInfo(manager.GetPrinter(), 2);
  if (info.size() < sizeof(PRINTER_INFO_2W)) return -1;
  LPWSTR name = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pPrinterName;
  if (!name || !OpenPrinterW(name, &job.printer, nullptr)) return -1;
  FormCredentials tool;
  if (!CheckFormAccounting(manager, GetActiveWindow(), &tool)) return -1;
  std::u16string formName = form.GetFormName();
  if (tool.fromTool) MarkAccountFromTool(record);
  FillFormJobInfo(manager, record, formName);
  if (tool.fromTool) StoreToolCredentials(record, tool.credentials);
  // The header's passwords go out only under this job's own key; without
  // the device's key the items that need one fail the header.
  StoreJobKeyMaterial(record);
  DOC_INFO_1W doc{formName.data(), nullptr, nullptr};
  if (StartDocPrinterW(job.printer, 1, reinterpret_cast<LPBYTE>(&doc)) == 0) return -1;
  job.jobOpen = true;
  if (StartPagePrinter(job.printer) != TRUE) return -1;
  // Released without sending on every failure below.
  TavlibJobRecord monitor;
  if (WantsFormJobMonitor(manager)) {
    monitor.Prepare(record, &manager);
    if (monitor.Handle()) monitor.Submit(static_cast<long long>(std::time(nullptr)));
  }
  SetJobClientIdField(manager.GetPrinter(), &manager, record);
  CPjlMaker maker(&manager, &record);
  if (!SendFormHeader(job.printer, maker) || !SendFormBody(job.printer, form)) return -1;
  // The kind is known only after SendFormBody has searched the file, so this test must follow it.
  // A body with its own job end would otherwise get a second one.
  if (form.Body().kind != kFormPdlOwnEnd && !SendFormFooter(job.printer, maker)) return -1;
  if (!EndPagePrinter(job.printer) || !EndDocPrinter(job.printer)) return -1;
  // Cleared only when page and document have both ended; until then each return aborts the job.
  job.jobOpen = false;
  if (monitor.SetResult()) TavlibLoader_Send(monitor.Handle());
  monitor.Release();
  return 0;
}

}  // namespace Qvpf
