#include "jobticket/jtkf_maker.h"

#include <vector>

#include "jobticket/jtkf_document.h"

namespace Qvpf {

bool CJTKFMaker::IsEnabled() {
  std::string value;
  return model_ && model_->GetOption("pfsst_JTKF_SpecialPages", &value) == S_OK && value == "ON";
}

bool CJTKFMaker::MakeHeader(std::string& out) {
  DWORD size = 0;
  if (!model_ || model_->GetBinaryValue("SpecialPagesSummary", nullptr, &size) != S_OK || size == 0) return true;
  std::vector<BYTE> summary(size);
  if (model_->GetBinaryValue("SpecialPagesSummary", summary.data(), &size) != S_OK) return true;
  std::string ticket;
  if (BuildJobTicket(model_, &ticket, size, summary.data())) out += ticket;
  return true;
}

}  // namespace Qvpf
