#include "doc_event_pcldqz.h"

#include <cstring>

#include "constraint/message/numbered.h"
#include "description/query/feature_queries.h"
#include "jobheader/jobinfo/private_escapes.h"
#include "model/datamgr/cdata_mgr.h"
#include "print_time_data.h"
#include "render/render_send_data.h"
#include "storage/devmode/private_devmode.h"
#include "velwin/gdi.h"
#include "velwin/last_error.h"
#include "velwin/printoemui.h"
#include "velwin/win_error.h"

namespace {

constexpr size_t kDocumentNameLimit = 260;

DWORD DwordAt(const BYTE* bytes, size_t offset) {
  DWORD value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

}  // namespace

CDocEventPCLDQZ::HeaderFooterJob& CDocEventPCLDQZ::EnsureHeaderFooter() {
  if (!headerFooter_) headerFooter_ = std::make_unique<HeaderFooterJob>();
  return *headerFooter_;
}

Qvpf::PageEscape CDocEventPCLDQZ::PageEscapes() {
  return [this](HDC, int code, int inSize, const void* in, int outSize, void* out) {
    return Escape(static_cast<ULONG>(code), inSize, in, outSize, out);
  };
}

Qvpf::HeaderFooterPrinter& CDocEventPCLDQZ::HeaderFooterPrinterOfJob() {
  HeaderFooterJob& job = EnsureHeaderFooter();
  if (!job.printer) job.printer = std::make_unique<Qvpf::HeaderFooterPrinter>(manager_.get(), job.documentName);
  // Made again when the model got another description since.
  if (!job.strings || job.stringsDescription != manager_->GetDescription()) {
    job.strings = std::make_unique<PrintTimeData>(*manager_);
    job.stringsDescription = manager_->GetDescription();
  }
  PrintTimeData* strings = job.strings.get();
  job.printer->SetJob(Devmode(), printer_,
                      [strings](UINT id, std::u16string* text) { return strings->LoadString(id, text); },
                      PageEscapes());
  return *job.printer;
}

int CDocEventPCLDQZ::OnResetDCPost(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  const int result = CDocEvent::OnResetDCPost(cbIn, pvIn, cbOut, pvOut);
  if (startDocPostDone_ && headerFooter_ &&
      Escape(kEscHeaderFooterBlock, kHeaderFooterBlockSize, headerFooter_->block.data(), 0, nullptr) < 1)
    return DOCUMENTEVENT_FAILURE;
  return result;
}

int CDocEventPCLDQZ::OnStartDoc(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  const int result = CDocEvent::OnStartDoc(cbIn, pvIn, cbOut, pvOut);
  HeaderFooterJob& job = EnsureHeaderFooter();
  job.documentName.clear();
  const DOCINFOW* info = nullptr;
  if (pvIn && cbIn >= sizeof(info)) std::memcpy(&info, pvIn, sizeof info);
  if (info && info->lpszDocName) {
    const std::u16string_view name(info->lpszDocName);
    job.documentName = std::u16string(name.substr(0, kDocumentNameLimit));
  }
  job.printer = std::make_unique<Qvpf::HeaderFooterPrinter>(manager_.get(), job.documentName);
  Escape(kEscEscapeStatus, 0, nullptr, static_cast<int>(escapeStatus_.size()), escapeStatus_.data());
  return result;
}

void CDocEventPCLDQZ::FetchBlock(ULONG escape, std::vector<BYTE>* kept) {
  const WORD sizeRequest = 0, dataRequest = 1;
  DWORD size = 0;
  if (Escape(escape, sizeof sizeRequest, &sizeRequest, sizeof size, &size) <= 0 || size == 0) return;
  std::vector<BYTE> data(size);
  if (Escape(escape, sizeof dataRequest, &dataRequest, static_cast<int>(size), data.data()) <= 0) return;
  kept->insert(kept->begin(), data.begin(), data.end());
}

int CDocEventPCLDQZ::OnStartDocPost(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  FetchBlock(kEscTmbData, &tmbData_);
  FetchBlock(kEscJobOwnerBlock, &jobOwner_);
  const int result = CDocEvent::OnStartDocPost(cbIn, pvIn, cbOut, pvOut);
  if (result == DOCUMENTEVENT_FAILURE) return result;
  if (IsSecurityMarkingBlocked()) {
    ShowSecurityMarkingMessage();
    return DOCUMENTEVENT_FAILURE;
  }
  return result;
}

bool CDocEventPCLDQZ::IsSecurityMarkingBlocked() {
  if (!IsInSplwow64() || documentState_ == kDocConfirmed) return false;
  Qvpf::CDataMgr data(manager_.get());
  if (Qvpf::IsHeaderFooterEnabled(manager_.get()) || Qvpf::IsWatermarkSelected(&data)) return true;
  if (OptionIs("PDLKind", "DQZ") && OptionIs("SealvanMarking", "On")) manager_->SetOption("SealvanMarking", "Off");
  return false;
}

void CDocEventPCLDQZ::ShowSecurityMarkingMessage() {
  PrintTimeData data(*manager_);
  data.Show<Qvpf::CCstMessage_111>();
}

int CDocEventPCLDQZ::OnEndPage(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  CDocEvent::OnEndPage(cbIn, pvIn, cbOut, pvOut);
  PullRenderSettings();
  return PageStep(0);
}

int CDocEventPCLDQZ::OnEndDoc(ULONG, PVOID, ULONG, PVOID) {
  const int result = docStarted_ ? PageStep(1) : DOCUMENTEVENT_SUCCESS;
  if (faxHelperNeeded_) LaunchSvFaxPopupHelper();
  return result;
}

int CDocEventPCLDQZ::PageStep(int flag) {
  if (!hdc_) return DOCUMENTEVENT_FAILURE;
  BYTE info[kPageInfoSize] = {};
  const DWORD request = static_cast<DWORD>(flag);
  if (Escape(kEscPageInfo, sizeof request, &request, sizeof info, info) <= 0) return DOCUMENTEVENT_SUCCESS;
  int result = DOCUMENTEVENT_SUCCESS;
  bool extraOpen = false;
  Qvpf::CDataMgr data(manager_.get());
  if (Qvpf::IsWatermarkSelected(&data)) {
    if (DwordAt(info, 4) != 0) result = DrawPageWatermark(info);
    if (DwordAt(info, 0) != 0) {
      if (flag == 1) {
        if (!OpenExtraPage()) {
          CloseExtraPage();
          return result;
        }
        extraOpen = true;
      }
      result = DrawPageWatermark(info);
    }
  }
  if (DwordAt(info, 8) != 0) {
    EnsureHeaderFooter();
    if (flag == 1 && !extraOpen) {
      if (!OpenExtraPage()) {
        CloseExtraPage();
        return result;
      }
      extraOpen = true;
    }
    Qvpf::PageInfoAnswer answer;
    std::memcpy(&answer, info, sizeof answer);
    const int drawn = HeaderFooterPrinterOfJob().DrawHeaderFooter(hdc_, &answer, flag);
    result = drawn == 1 ? DOCUMENTEVENT_SUCCESS : DOCUMENTEVENT_FAILURE;
  }
  if (extraOpen) CloseExtraPage();
  return result;
}

int CDocEventPCLDQZ::DrawPageWatermark(const BYTE* pageInfo) {
  const DWORD on = 1, off = 0;
  DWORD answer = 0;
  bool drawn = false;
  if (Escape(kEscWatermarkStamp, sizeof on, &on, sizeof answer, &answer) > 0) {
    Qvpf::PageInfoAnswer info;
    std::memcpy(&info, pageInfo, sizeof info);
    drawn = Qvpf::DrawPclWatermark({manager_.get(), Devmode(), hdc_, PageEscapes()}, info);
  }
  const bool closed = Escape(kEscWatermarkStamp, sizeof off, &off, sizeof answer, &answer) > 0;
  return drawn && closed ? DOCUMENTEVENT_SUCCESS : DOCUMENTEVENT_FAILURE;
}

bool CDocEventPCLDQZ::OpenExtraPage() {
  StartPage(hdc_);
  const DWORD open = 1;
  return Escape(kEscExtraPage, sizeof open, &open, 0, nullptr) > 0;
}

void CDocEventPCLDQZ::CloseExtraPage() {
  EndPage(hdc_);
  const DWORD close = 0;
  Escape(kEscExtraPage, sizeof close, &close, 0, nullptr);
}

int CDocEventPCLDQZ::SendRenderData() {
  CRenderSendData container;
  if (AddJobInfo(container) == DOCUMENTEVENT_FAILURE) return JobInfoNotSent();
  AddPrinterData(container);
  AddCoverSheet(container);
  HeaderFooterJob& job = EnsureHeaderFooter();
  job.block.fill(0);
  if (Qvpf::IsHeaderFooterEnabled(manager_.get())) {
    Qvpf::HeaderFooterPrinter& printer = HeaderFooterPrinterOfJob();
    printer.FillForJob();
    std::memcpy(job.block.data(), &printer.Block(), kHeaderFooterBlockSize);
  }
  container.AddItem(Qvpf::kItemHeaderFooter, kHeaderFooterBlockSize, job.block.data());
  container.AddItem(Qvpf::kItemEscapeStatus, static_cast<DWORD>(escapeStatus_.size()), escapeStatus_.data());
  if (!jobOwner_.empty()) container.AddItem(Qvpf::kItemJobOwner, static_cast<DWORD>(jobOwner_.size()), jobOwner_.data());
  SendJobData(container);
  return DOCUMENTEVENT_SUCCESS;
}

void CDocEventPCLDQZ::FindPrivatePart() { privatePart_ = Qvpf::FindPrivateDevmode(Devmode(), Qvpf::kCoreUnidrv); }

DWORD CDocEventPCLDQZ::GetCorePrivateSize() {
  return Devmode() ? Qvpf::CoreDevmodeSize(Devmode(), Qvpf::kCoreUnidrv) : 0;
}
