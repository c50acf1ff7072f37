#pragma once
// The document events under the PostScript core: the plug-in's part at the
// PostScript core's place, the settings pull and the watermark texts at
// each page start.
#include <cstdint>
#include <string_view>
#include <vector>

#include "doc_event.h"

class CDocEventPS : public CDocEvent {
 public:
  explicit CDocEventPS(HANDLE printer, std::unique_ptr<Qvpf::CDeviceModelMgr> manager = nullptr)
      : CDocEvent(printer, 1, std::move(manager)) {}

  int OnStartPage(ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) override;
  void FindPrivatePart() override;
  DWORD GetCorePrivateSize() override;
  DWORD GetDevmodeQueryCode() override { return 4; }

  // True when the watermark texts of the page were produced and sent.
  bool SendPageWatermarkPS();
  // The job paper's imageable area from the DEVMODE: left, top, right,
  // bottom in micrometres.
  bool GetImageableArea(int32_t area[4]);
  void SendPageText(WORD point, std::string_view text, WORD page);
  WORD PageIndex() const { return pageIndex_; }

 private:
  WORD pageIndex_ = 0;
  std::vector<BYTE> chunk_;
};
