#pragma once
// The fax cover page as one ready page of the job's page-description
// language, made at the start of the document for the render side.
#include <memory>
#include <vector>

#include "fax_cover_layout.h"
#include "gdi_info.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/devmode.h"
#include "xspooler.h"

namespace Qvpf {

template <class Manager>
class CFaxCoverSheetJobGenerator {
 public:
  virtual ~CFaxCoverSheetJobGenerator() = default;

  // A new buffer owned by the caller (CXSpooler::Free), holding the page;
  // empty without the concrete manager, a printer or a DEVMODE, and for a
  // language, paper or page size the page cannot be made for.
  XSpoolBuffer* MakeJob(IDeviceModelMgr* manager, HANDLE printer, const FaxCoverSheet& sheet,
                        const CoverSheetLabels& labels, const DEVMODEW* devmode);

 private:
  std::unique_ptr<GDIInfo> screen_ = std::make_unique<GDIInfo>();
};

extern template class CFaxCoverSheetJobGenerator<CDeviceModelMgr>;

// Item 0x2003 as the render side reads it: length, capacity, then the
// capacity's bytes and a closing zero.
std::vector<BYTE> CoverPagePayload(const XSpoolBuffer& page);

}  // namespace Qvpf
