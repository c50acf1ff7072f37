#include "jobticket/jtkf_maker.h"

#include <vector>

#include "jobticket/jtkf_document.h"
#include "specialpages/summary_entry.h"

namespace Qvpf {

bool CJTKFMaker::IsEnabled() {
  std::string value;
  return model_ && model_->GetOption("pfsst_JTKF_SpecialPages", &value) == S_OK && value == "ON";
}

bool CJTKFMaker::MakeHeader(std::string& out) {
  DWORD size = 0;
  if (!model_) return true;
  // The size query answers with the size, as a buffer too small for it.
  const HRESULT asked = model_->GetBinaryValue(kSpecialPagesSummaryFeature, nullptr, &size);
  if ((asked != S_OK && asked != E_OUTOFMEMORY) || size == 0) return true;
  std::vector<BYTE> summary(size);
  if (model_->GetBinaryValue(kSpecialPagesSummaryFeature, summary.data(), &size) != S_OK) return true;
  std::string ticket;
  if (BuildJobTicket(model_, &ticket, size, summary.data())) out += ticket;
  return true;
}

}  // namespace Qvpf
