/*
 * Answers the print system's document events for a print job: it keeps a copy of the DEVMODE,
 * feeds it to the option model and passes the job's data to the render side through ExtEscape.
 * Dispatch stores the device context and helper, then runs one handler. StartDoc rereads the
 * DEVMODE and prepares the job record, and StartDocPost adds the job ID and sends the data.
 * docStarted_, resetPending_ and startDocPostDone_ decide what a ResetDC does in between.
 * RefreshDevmode replaces the buffer the model was given, so its callers run PrepareDataModel
 * afterwards.
 */
#include "doc_event.h"
#include "doc_event_accounting.h"
#include "jobtools/job_client_id.h"

#include <cstring>
#include <exception>
#include <optional>

#include "ddm/server/ddm_server.h"
#include "docprop_file.h"
#include "description/dxdset/dxd_singleton.h"
#include "description/query/feature_queries.h"
#include "description/system/system_queries.h"
#include "description/textcheck/check_string_code.h"
#include "jobheader/jobinfo/passcode_seal.h"
#include "jobheader/jobinfo/private_escapes.h"
#include "model/datamgr/cdata_mgr.h"
#include "render/render_send_data.h"
#include "velwin/debug.h"
#include "velwin/gdi.h"
#include "velwin/last_error.h"
#include "velwin/printoemui.h"

namespace {

// The size of a public DEVMODEW: a shorter answer is no DEVMODE.
constexpr int kPublicDevmodeSize = 220;
// The public part up to and including dmDriverExtra.
constexpr DWORD kDevmodeSizeFields = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);
// A fax job of more sheets needs the fax helper program.
constexpr int kFaxSheetLimit = 250;
// NTE_NO_KEY: no usable key to seal the passcode with.
constexpr DWORD kNoStringKeyError = 0x8009000D;

}  // namespace

// A caller may pass in its own model manager; with null the object makes one, so manager_ is never
// null after construction.
CDocEvent::CDocEvent(HANDLE printer, int coreKind, std::unique_ptr<Qvpf::CDeviceModelMgr> manager)
    : printer_(printer),
      manager_(manager ? std::move(manager) : std::make_unique<Qvpf::CDeviceModelMgr>()),
      coreKind_(coreKind) {}

// The credentials are wiped before the member's memory is released.
CDocEvent::~CDocEvent() { Qvpf::WipeCredentials(toolCredentials_); }

int CDocEvent::Dispatch(int event, HDC hdc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                        IPrintCoreHelper* helper) {
  // Escape and SendPair use this member, so it must be set before any handler or PrepareDataModel
  // runs.
  hdc_ = hdc;
  // The model is prepared again only for a different helper; later events with the same one go
  // straight to their handler.
  if (helper != helper_) {
    helper_ = helper;
    PrepareDataModel();
  }
  switch (event) {
    case DOCUMENTEVENT_CREATEDCPRE: return OnCreateDCPre(cbIn, pvIn, cbOut, pvOut);
    case DOCUMENTEVENT_CREATEDCPOST: return OnCreateDCPost(cbIn, pvIn, cbOut, pvOut);
    case DOCUMENTEVENT_RESETDCPRE: return OnResetDCPre(cbIn, pvIn, cbOut, pvOut);
    case DOCUMENTEVENT_RESETDCPOST: return OnResetDCPost(cbIn, pvIn, cbOut, pvOut);
    case DOCUMENTEVENT_STARTDOC: return OnStartDoc(cbIn, pvIn, cbOut, pvOut);
    case DOCUMENTEVENT_STARTPAGE: return OnStartPage(cbIn, pvIn, cbOut, pvOut);
    case DOCUMENTEVENT_ENDPAGE: return OnEndPage(cbIn, pvIn, cbOut, pvOut);
    case DOCUMENTEVENT_ENDDOC: return OnEndDoc(cbIn, pvIn, cbOut, pvOut);
    case DOCUMENTEVENT_ABORTDOC: return OnAbortDoc(cbIn, pvIn, cbOut, pvOut);
    case DOCUMENTEVENT_DELETEDC: return OnDeleteDC(cbIn, pvIn, cbOut, pvOut);
    case DOCUMENTEVENT_ESCAPE: return OnEscape(cbIn, pvIn, cbOut, pvOut);
    case DOCUMENTEVENT_ENDDOCPOST: return OnEndDocPost(cbIn, pvIn, cbOut, pvOut);
    case DOCUMENTEVENT_STARTDOCPOST: return OnStartDocPost(cbIn, pvIn, cbOut, pvOut);
    default: return DOCUMENTEVENT_UNSUPPORTED;
  }
}

int CDocEvent::OnCreateDCPre(ULONG cbIn, PVOID pvIn, ULONG, PVOID) {
  const auto* create = static_cast<const DOCEVENT_CREATEDCPRE*>(pvIn);
  // A DEVMODE without a driver part is ignored, and the event still succeeds. Mode 1 lets a driver
  // part already held survive this load.
  if (create && cbIn >= sizeof(DOCEVENT_CREATEDCPRE) && create->pdm && create->pdm->dmDriverExtra != 0) {
    // The print system hands a DEVMODE it has checked; its own sizes are
    // all there is to bound it.
    const DWORD size = DWORD{create->pdm->dmSize} + create->pdm->dmDriverExtra;
    LoadDevmode(create->pdm, size, 1);
  }
  return DOCUMENTEVENT_SUCCESS;
}

int CDocEvent::OnCreateDCPost(ULONG, PVOID, ULONG, PVOID) { return DOCUMENTEVENT_SUCCESS; }
int CDocEvent::OnResetDCPre(ULONG, PVOID, ULONG, PVOID) { return DOCUMENTEVENT_UNSUPPORTED; }

int CDocEvent::OnResetDCPost(ULONG, PVOID, ULONG, PVOID) {
  // Once the document has started, the new DEVMODE is not read here but at the next OnEndPage,
  // which clears the flag.
  if (docStarted_) {
    resetPending_ = true;
  } else {
    DWORD answer[2] = {0, 0};
    // The render side may know of a start that this object has not seen. An answer of 1 counts as
    // a confirmed start and takes the DEVMODE whole; otherwise mode 1 keeps the held driver part
    // where it can.
    SendPair(Qvpf::ZRWESC_QUERY, Qvpf::kZrwQueryStarted, sizeof answer, answer);
    if (answer[0] == 1) {
      docStarted_ = true;
      documentState_ = kDocConfirmed;
      RefreshDevmode(0);
    } else {
      RefreshDevmode(1);
    }
  }
  PrepareDataModel();
  // Before StartDocPost is done no job data has been sent, so there is nothing to send again.
  if (!startDocPostDone_) return DOCUMENTEVENT_SUCCESS;
  int result = DOCUMENTEVENT_SUCCESS;
  if (documentState_ == kDocConfirmed && !IsInSplwow64()) {
    int created = 0;
    // Unlike in OnStartDoc and OnStartDocPost, an unreadable value is a failure here and does not
    // count as 0. The form check below still runs.
    if (!ReadInt("DocEventCreateJobType", &created)) result = DOCUMENTEVENT_FAILURE;
    else if (created == 0 && SendRenderData() == DOCUMENTEVENT_FAILURE) return DOCUMENTEVENT_FAILURE;
  }
  if (!OptionIs("PDLKind", "PCL") && IsFormJobOnSharedNetworkPrinter()) {
    const DWORD value = 1;
    // ExtEscape returns 0 when the escape is not supported and a negative value on error, so both
    // fail the event.
    if (Escape(kEscFormOnSharedPrinter, sizeof value, &value, 0, nullptr) <= 0) result = DOCUMENTEVENT_FAILURE;
  }
  return result;
}

int CDocEvent::OnStartDoc(ULONG, PVOID, ULONG, PVOID) {
  // These flags are reset for each document: a ResetDC before StartDocPost must send nothing, the
  // render settings must be pulled anew, and a reset left over from earlier must not be applied.
  startDocPostDone_ = false;
  settingsPulled_ = false;
  resetPending_ = false;
  docStarted_ = true;
  Qvpf::CDocPropFile(printer_).RemoveStaleFiles();
  // The start is announced before the DEVMODE is read back, and RefreshDevmode must run before
  // PrepareDataModel so that the model gets the new buffer.
  SendPair(Qvpf::ZRWESC_DOCEVENTSTART, 1, 0, nullptr);
  documentState_ = kDocStarted;
  RefreshDevmode(0);
  int result = PrepareDataModel();
  record_.SetModel(manager_.get());
  record_.SetUtf8(Qvpf::IsPjlUtf8Supported(manager_.get()));
  int created = 0;
  // A missing or non-numeric value counts as 0, which means that the full job set-up runs.
  if (!ReadInt("DocEventCreateJobType", &created)) created = 0;
  if (created == 0) {
    // A refused entry ends the event before the job type is set up or any prompt appears.
    if (!TakeSecurePrintEntry()) return Refused("the secure-print user ID or passcode given is not valid for the printer");
    SetupJobType();
    result = StartDocPrompts();
    // The settings are checked only after the prompts have succeeded.
    if (result == DOCUMENTEVENT_SUCCESS) result = CheckJobSettings();
  }
  return result;
}

int CDocEvent::OnStartDocPost(ULONG cbIn, PVOID pvIn, ULONG, PVOID) {
  DWORD state[2] = {0, 0};
  SendPair(Qvpf::ZRWESC_QUERY, Qvpf::kZrwQueryAnnounced, sizeof state, state);
  // SendPair clears state first, so a query that writes nothing reads as 0 and leaves the document
  // unconfirmed.
  documentState_ = state[0] == 2 ? kDocConfirmed : kDocUnconfirmed;
  // The ID is copied bytewise, so pvIn needs no alignment. With a shorter input jobId_ keeps its
  // earlier value.
  if (pvIn && cbIn >= sizeof(DWORD)) std::memcpy(&jobId_, pvIn, sizeof jobId_);
  int created = 0;
  if (!ReadInt("DocEventCreateJobType", &created)) created = 0;
  if (created == 0) {
    if (!ConfirmFormOnSharedPrinter()) return DOCUMENTEVENT_FAILURE;
    // The record is serialized inside SendRenderData, so the job details and the client ID have to
    // be in it before that call.
    FillJobInfo(jobId_);
    StartJobMonitor();
    SetJobClientIdField(printer_, manager_.get(), record_);
    if (OptionIs("pfsst_ManualDuplex", "True")) LaunchManualDuplexHelper();
    if (SendRenderData() == DOCUMENTEVENT_FAILURE) return DOCUMENTEVENT_FAILURE;
    // The web page is opened only once the job data has been handed over.
    if (OptionIs("LaunchWebBrowser", "On")) LaunchWebPage();
  }
  // The early failures above leave this false, so a later OnResetDCPost does not send data for
  // that job.
  startDocPostDone_ = true;
  if (OptionIs("pfsst_TS9074", "On") && (!CheckNameSetting("WOPAName") || !CheckNameSetting("DRUVName")))
    return DOCUMENTEVENT_FAILURE;
  return DOCUMENTEVENT_SUCCESS;
}

int CDocEvent::OnStartPage(ULONG, PVOID, ULONG, PVOID) { return DOCUMENTEVENT_UNSUPPORTED; }

int CDocEvent::OnEndPage(ULONG, PVOID, ULONG, PVOID) {
  if (IsFaxJob() && OptionIs("PDLKind", "RQTM")) {
    std::string nup;
    if (SUCCEEDED(manager_->GetOption("MultipleUp", &nup))) {
      const int perSheet = nup == "None" ? 1 : PagesPerSheet(nup);
      // faxPageCount_ does not yet include the page now ending. At two pages per sheet the 500th
      // page gives 499 / 2 + 1 = 250, still within the limit, and the 501st gives 500 / 2 + 1 =
      // 251 and needs the helper.
      if (faxPageCount_ / perSheet + 1 > kFaxSheetLimit) faxHelperNeeded_ = true;
    }
    ++faxPageCount_;
  }
  // Applies the ResetDC that OnResetDCPost put off, so the new settings reach the model at a page
  // boundary.
  if (resetPending_) {
    RefreshDevmode(0);
    PrepareDataModel();
    resetPending_ = false;
  }
  return DOCUMENTEVENT_SUCCESS;
}

int CDocEvent::OnEscape(ULONG cbIn, PVOID pvIn, ULONG, PVOID) {
  const auto* escape = static_cast<const DOCEVENT_ESCAPE*>(pvIn);
  if (!escape || cbIn < sizeof(DOCEVENT_ESCAPE)) return DOCUMENTEVENT_UNSUPPORTED;
  const DWORD code = static_cast<DWORD>(escape->iEscape);
  // A negative length is taken as 0, as the cast would otherwise make it a huge size.
  const DWORD inputSize = escape->cjInput > 0 ? static_cast<DWORD>(escape->cjInput) : 0;
  // Once a server exists it handles every further escape. Until then each escape is offered to
  // CreateDdmServer, and one that creates no server is reported as unsupported.
  if (ddmServer_)
    return Qvpf::HandleDdmRequest(ddmServer_.get(), helper_, code, escape->pvInData, inputSize,
                                  coreKind_ == 1)
               ? DOCUMENTEVENT_SUCCESS
               : DOCUMENTEVENT_UNSUPPORTED;
  ddmServer_ = Qvpf::CreateDdmServer(printer_, helper_, code, escape->pvInData, inputSize);
  if (ddmServer_) ddmServer_->SetDeviceContextDevmode(DeviceContextDevmode());
  return ddmServer_ ? DOCUMENTEVENT_SUCCESS : DOCUMENTEVENT_UNSUPPORTED;
}

int CDocEvent::OnAbortDoc(ULONG, PVOID, ULONG, PVOID) { return DOCUMENTEVENT_UNSUPPORTED; }
int CDocEvent::OnEndDoc(ULONG, PVOID, ULONG, PVOID) { return DOCUMENTEVENT_UNSUPPORTED; }
int CDocEvent::OnEndDocPost(ULONG, PVOID, ULONG, PVOID) { return DOCUMENTEVENT_UNSUPPORTED; }
int CDocEvent::OnDeleteDC(ULONG, PVOID, ULONG, PVOID) { return DOCUMENTEVENT_UNSUPPORTED; }

// Returns the size taken, or 0 when the input is refused, in which case the held copy stays as it
// was. With mode 1 and nothing held, the DEVMODE is stored without looking for the private part;
// in all other cases the search is made.
DWORD CDocEvent::LoadDevmode(const DEVMODEW* devmode, DWORD available, int mode) {
  if (!devmode || available < kDevmodeSizeFields) return 0;
  // Summed in 32 bits: a 16-bit sum wraps for large driver parts and would
  // copy less than the offsets below assume.
  const DWORD size = DWORD{devmode->dmSize} + devmode->dmDriverExtra;
  // Both size fields must lie within the structure's own public part, and the two parts together
  // within the bytes supplied.
  if (devmode->dmSize < kDevmodeSizeFields || size > available) return 0;
  std::vector<BYTE> copy(reinterpret_cast<const BYTE*>(devmode), reinterpret_cast<const BYTE*>(devmode) + size);
  if (!devmode_.empty()) {
    const auto* held = reinterpret_cast<const DEVMODEW*>(devmode_.data());
    // The public part comes from the new DEVMODE and the driver part from the held one. Equal
    // dmDriverExtra makes the copy fit exactly; the two offsets are separate because dmSize may
    // differ.
    if (privatePart_ && mode == 1 && held->dmDriverExtra == devmode->dmDriverExtra)
      std::memcpy(copy.data() + devmode->dmSize, devmode_.data() + held->dmSize, held->dmDriverExtra);
    mode = 0;
  }
  devmode_ = std::move(copy);
  // The pointer led into the old buffer, which has just been replaced, so it must not outlive it.
  privatePart_ = nullptr;
  if (mode == 1) return size;
  // A driver part no larger than the core's own share has no room for a private part.
  if (GetCorePrivateSize() < Devmode()->dmDriverExtra) FindPrivatePart();
  return size;
}

std::vector<BYTE> CDocEvent::DeviceContextDevmode() {
  // The first call, without a buffer, asks for the size; the second must return exactly that size,
  // or the answer is dropped.
  const int size = SendPair(Qvpf::ZRWESC_QUERY, GetDevmodeQueryCode(), 0, nullptr);
  if (size < kPublicDevmodeSize) return {};
  std::vector<BYTE> answer(static_cast<size_t>(size));
  if (SendPair(Qvpf::ZRWESC_QUERY, GetDevmodeQueryCode(), size, answer.data()) != size) return {};
  return answer;
}

void CDocEvent::RefreshDevmode(int mode) {
  const std::vector<BYTE> answer = DeviceContextDevmode();
  // When the render side gives no DEVMODE, the one already held stays in use.
  if (answer.empty()) return;
  LoadDevmode(reinterpret_cast<const DEVMODEW*>(answer.data()), static_cast<DWORD>(answer.size()), mode);
}

void CDocEvent::PullRenderSettings() {
  // If no start has been seen yet, the model is first brought up to date, so that the pulled
  // settings are applied on top of the current DEVMODE.
  if (!docStarted_) {
    RefreshDevmode(0);
    PrepareDataModel();
    docStarted_ = true;
  }
  if (settingsPulled_) return;
  const int size = SendPair(Qvpf::ZRWESC_QUERY, Qvpf::kZrwQuerySettingsPairs, 0, nullptr);
  // No size means no answer yet: settingsPulled_ stays false and a later call asks again. After
  // the second query it is set whatever came back.
  if (size <= 0) return;
  std::vector<char> pairs(static_cast<size_t>(size));
  const int answered = SendPair(Qvpf::ZRWESC_QUERY, Qvpf::kZrwQuerySettingsPairs, size, pairs.data());
  // Only what the render side wrote is read.
  if (answered > 0 && answered <= size) {
    Qvpf::CDataMgr data(manager_.get());
    Qvpf::ApplyOptionPairs(&data, static_cast<DWORD>(answered), pairs.data());
  }
  settingsPulled_ = true;
}

int CDocEvent::PrepareDataModel() {
  // The description and printer are set on the first run only; the helper and the DEVMODE pointers
  // are handed over on each run, because they can change between events.
  if (!dataModelPrepared_) {
    if (!description_) {
      try {
        description_ = Qvpf::CDXDSingleton::GetInstance()->GetDescription(printer_);
      } catch (const std::exception&) {
        description_ = nullptr;  // a description that does not parse is none
      }
    }
    manager_->SetDescription(description_);
    manager_->SetPrinter(printer_);
  }
  if (helper_) {
    // coreKind_ decides which interface the helper is cast to, so it must match the helper that
    // Dispatch received.
    if (coreKind_ == 1) manager_->SetPsHelper(static_cast<IPrintCoreHelperPS*>(helper_));
    else manager_->SetUniHelper(static_cast<IPrintCoreHelperUni*>(helper_));
  }
  if (!devmode_.empty()) manager_->SetPublicDevmode(Devmode());
  if (privatePart_) {
    const Qvpf::PrivatePart part = Qvpf::PrivatePartIn(privatePart_, devmode_.data(), devmode_.size());
    manager_->SetPrivateDevmode(part.part, part.usable);
  }
  int result = DOCUMENTEVENT_SUCCESS;
  // Without both a DEVMODE and its private part the model is not initialized, and the result is
  // still success. A missing description fails only when both are there.
  if (!devmode_.empty() && privatePart_) {
    if (!description_ || FAILED(manager_->Initialize(1))) result = DOCUMENTEVENT_FAILURE;
    else if (!settingsStored_) {
      // Stored settings are loaded once, after the first successful Initialize, so later refreshes
      // do not load them again over the job's options.
      manager_->LoadSettings(printer_, 4, false, false);
      settingsStored_ = true;
      if (Qvpf::CTmbInfo* tmb = manager_->GetTmbInfo()) tmb->Load(printer_, 4);
    }
  }
  dataModelPrepared_ = true;
  return result;
}

bool CDocEvent::IsFaxJob() const {
  const char* type = record_.GetStringA(Qvpf::kJobType);
  return type && std::strcmp(type, "Fax") == 0;
}

int CDocEvent::PagesPerSheet(const std::string& option) {
  static const struct {
    const char* keyword;
    int pages;
  } kPages[] = {{"2Up", 2}, {"4Up", 4}, {"6Up", 6}, {"8Up", 8}, {"9Up", 9}, {"16Up", 16}, {"32Up", 32}};
  for (const auto& entry : kPages)
    if (option == entry.keyword) return entry.pages;
  // An unknown keyword counts as one page per sheet, which also keeps the division in OnEndPage
  // from dividing by zero.
  return 1;
}

int CDocEvent::SendRenderData() {
  CRenderSendData container;
  // Only job information that cannot be added stops the sending. Printer data is optional: when
  // there is none, the container goes out without that item.
  if (AddJobInfo(container) == DOCUMENTEVENT_FAILURE) return JobInfoNotSent();
  AddPrinterData(container);
  AddCoverSheet(container);
  SendJobData(container);
  return DOCUMENTEVENT_SUCCESS;
}

int CDocEvent::AddJobInfo(CRenderSendData& container) {
  // What goes into a file carries the passcode sealed; the render side
  // that reads the file opens it.
  std::optional<Qvpf::CSealedPasscode> seal;
  // The seal object must live until the record has been serialized below. The size is taken after
  // sealing, so that it fits the record as it will be written.
  if (JobDataGoesThroughFile() && !seal.emplace(record_).Sealed()) return DOCUMENTEVENT_FAILURE;
  std::vector<BYTE> stream(record_.GetSerializedSize());
  const DWORD written = record_.Serialize(stream.data(), static_cast<DWORD>(stream.size()));
  container.AddItem(Qvpf::kItemJobInfo, written, stream.data());
  return DOCUMENTEVENT_SUCCESS;
}

int CDocEvent::JobInfoNotSent() {
  OutputDebugStringW(u"UI DocumentEvent: the secure-print passcode cannot be sealed for the job-information file "
                     u"(the machine's string key is unusable); the job is not printed without it.\n");
  // The error code is set last, so that the debug output cannot overwrite it.
  SetLastError(kNoStringKeyError);
  return DOCUMENTEVENT_FAILURE;
}

bool CDocEvent::CollectPrinterData(std::vector<BYTE>* out) {
  out->clear();
  std::vector<std::string> features;
  if (FAILED(manager_->EnumFeatures(&features))) return false;
  for (const std::string& feature : features) {
    std::vector<std::string> kind;
    if (manager_->GetFeatureAttribute(feature, "*OEMDataType:", &kind) != S_OK || kind.empty()) continue;
    // Features of kind "OEMDM" are always wanted; those of kind "EXTERNAL_PRINTERDATA" only when
    // their first property is "DEVICE_OPTIONS".
    bool take = kind[0] == "OEMDM";
    if (kind[0] == "EXTERNAL_PRINTERDATA") {
      std::vector<std::string> property;
      take = manager_->GetFeatureAttribute(feature, "*FeatureProperty:", &property) == S_OK && !property.empty() &&
             property[0] == "DEVICE_OPTIONS";
    }
    std::string option;
    if (!take || FAILED(manager_->GetOption(feature, &option))) continue;
    // Each pair is written as name, zero byte, option, zero byte, and one more zero byte ends the
    // list. The single pair Duplex and On takes 6 + 1 + 2 + 1 + 1 = 11 bytes.
    out->insert(out->end(), feature.begin(), feature.end());
    out->push_back(0);
    out->insert(out->end(), option.begin(), option.end());
    out->push_back(0);
  }
  // An empty list is reported as false instead of being sent as a lone terminator.
  if (out->empty()) return false;
  out->push_back(0);
  return true;
}

int CDocEvent::AddPrinterData(CRenderSendData& container) {
  std::vector<BYTE> pairs;
  if (!CollectPrinterData(&pairs)) return DOCUMENTEVENT_FAILURE;
  container.AddItem(Qvpf::kItemPrinterData, static_cast<DWORD>(pairs.size()), pairs.data());
  return DOCUMENTEVENT_SUCCESS;
}

int CDocEvent::SendJobData(CRenderSendData& container) {
  DWORD size = 0;
  const BYTE* block = nullptr;
  if (container.Build(&size, &block) == 0) return DOCUMENTEVENT_SUCCESS;
  if (JobDataGoesThroughFile()) {
    // The side device context is the fallback when the file cannot be used or written.
    if (CanUseJobInfoFile() && WriteJobInfoFile(size, block)) return DOCUMENTEVENT_SUCCESS;
    SendViaSideDC(printer_, coreKind_, jobId_, Devmode(), size, block);
    return DOCUMENTEVENT_SUCCESS;
  }
  Escape(Qvpf::ZRWESC_JOBDATA, static_cast<int>(size), block, 0, nullptr);
  return DOCUMENTEVENT_SUCCESS;
}

int CDocEvent::Escape(ULONG code, int inSize, const void* in, int outSize, void* out) {
  return ExtEscape(hdc_, static_cast<int>(code), inSize, static_cast<LPCSTR>(in), outSize, static_cast<LPSTR>(out));
}

int CDocEvent::SendPair(ULONG code, DWORD value, int outSize, void* out) {
  const DWORD request[2] = {value, 0};
  // Clearing the answer first lets callers read zeros when the escape fails or writes less than
  // expected.
  if (out && outSize > 0) std::memset(out, 0, static_cast<size_t>(outSize));
  return Escape(code, sizeof request, request, outSize, out);
}

bool CDocEvent::ReadInt(const char* feature, int* value) {
  std::string text;
  if (FAILED(manager_->GetOption(feature, &text)) || text.empty()) return false;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  // The whole text has to be a number: "12" is taken, "12a" is refused, and on failure the
  // caller's value is left unchanged.
  if (*end != '\0') return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool CDocEvent::OptionIs(const char* feature, const char* option) {
  std::string text;
  // An unreadable option matches nothing, so a negated test such as the one for "PCL" in
  // OnResetDCPost holds in that case.
  return SUCCEEDED(manager_->GetOption(feature, &text)) && text == option;
}

bool CDocEvent::IsInSplwow64() {
  // 0 means not asked yet, 1 no and 2 yes, so the process is examined only once.
  if (splwow64State_ == 0) splwow64State_ = Qvpf::IsSplwow64Process() ? 2 : 1;
  return splwow64State_ == 2;
}
