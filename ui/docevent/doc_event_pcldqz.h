#pragma once
// The document events under the Unidrv core: the render module's escapes
// at the start of the document and of the job, the page step with its
// watermark and header/footer passes, and the extra items of the job data.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "doc_event.h"
#include "print_time_data.h"
#include "header_footer_block.h"
#include "pcl_watermark.h"

// Render-module escapes the document events send.
inline constexpr ULONG kEscPageInfo = 0x5001;
inline constexpr ULONG kEscWatermarkStamp = 0x5003;
inline constexpr ULONG kEscHeaderFooterBlock = 0x5007;
inline constexpr ULONG kEscEscapeStatus = 0x5028;
inline constexpr ULONG kEscTmbData = 0x502E;
inline constexpr ULONG kEscJobOwnerBlock = 0x5034;
inline constexpr ULONG kEscExtraPage = 0x5044;

inline constexpr DWORD kHeaderFooterBlockSize = 768;
inline constexpr DWORD kPageInfoSize = 44;

class CDocEventPCLDQZ : public CDocEvent {
 public:
  struct HeaderFooterJob {
    std::array<BYTE, kHeaderFooterBlockSize> block{};
    std::u16string documentName;
    std::unique_ptr<Qvpf::HeaderFooterPrinter> printer;
    // The model's strings (page-number pattern, character set), made once.
    std::unique_ptr<PrintTimeData> strings;
    const void* stringsDescription = nullptr;
  };

  explicit CDocEventPCLDQZ(HANDLE printer, std::unique_ptr<Qvpf::CDeviceModelMgr> manager = nullptr)
      : CDocEvent(printer, 3, std::move(manager)) {}

  int OnResetDCPost(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) override;
  int OnStartDoc(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) override;
  int OnStartDocPost(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) override;
  int OnEndPage(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) override;
  int OnEndDoc(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) override;
  void FindPrivatePart() override;
  DWORD GetCorePrivateSize() override;
  int SendRenderData() override;
  DWORD GetDevmodeQueryCode() override { return 3; }

  // 1, or -1 from a failed pass; flag 0 ends a page, 1 the document.
  int PageStep(int flag);
  int DrawPageWatermark(const BYTE* pageInfo);
  bool OpenExtraPage();
  void CloseExtraPage();
  bool IsSecurityMarkingBlocked();

  const HeaderFooterJob* HeaderFooter() const { return headerFooter_.get(); }
  const std::vector<BYTE>& TmbData() const { return tmbData_; }
  const std::vector<BYTE>& JobOwnerBlock() const { return jobOwner_; }

 private:
  HeaderFooterJob& EnsureHeaderFooter();
  // The job's printer of the items, bound to the current model and DEVMODE.
  Qvpf::HeaderFooterPrinter& HeaderFooterPrinterOfJob();
  // The render module's escapes as the drawing sends them.
  Qvpf::PageEscape PageEscapes();
  // Two-call escape: the size with input 0, then the data with input 1,
  // put in front of `kept`.
  void FetchBlock(ULONG escape, std::vector<BYTE>* kept);
  void ShowSecurityMarkingMessage();

  std::unique_ptr<HeaderFooterJob> headerFooter_;
  std::array<BYTE, 12> escapeStatus_{};
  std::vector<BYTE> tmbData_;
  std::vector<BYTE> jobOwner_;
};
