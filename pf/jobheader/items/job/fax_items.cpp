#include "fax_items.h"

#include <vector>

#include "description/text/string_convert.h"
#include "description/text/text_helpers.h"
#include "velwin/text.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {

void CPjlItem_Fax::Make(std::string& out) {
  if (GetJobType() != kJobFax || !manager_) return;
  std::string value;
  if (manager_->GetOption("FaxResolution", &value) == S_OK) {
    struct Row {
      const char* option;
      const char* dpi;
      const char* fare;
    };
    static constexpr Row kRows[] = {{"Standard", "200", "NORMAL"},
                                    {"Fine", "200", "FINE"},
                                    {"Superfine400dpi", "400", "SUPERFINE"},
                                    {"Superfine600dpi", "600", "ULTRAFINE"}};
    for (const Row& row : kRows) {
      if (value != row.option) continue;
      WriteSet(out, "RESOLUTION", row.dpi, false);
      WriteJobAttr(out, "FARE", row.fare);
    }
  }
  if (manager_->GetOption("FaxPrintReport", &value) == S_OK) {
    if (value == "Always") WriteJobAttr(out, "TRRE", "ON");
    if (value == "OnError") WriteJobAttr(out, "TRRE", "ONERROR");
    if (value == "NoReport") WriteJobAttr(out, "TRRE", "OFF");
  }
  if (manager_->GetOption("FaxSendMarker", &value) == S_OK) {
    if (value == "On") WriteJobAttr(out, "TXHE", "ON");
    if (value == "Off") WriteJobAttr(out, "TXHE", "OFF");
  }
  if (OnSelvorPlatform() && !WriteCoverAndSender(out)) return;
  // Only lines of the job-attribute form pass, each with this line end.
  if (job_) Sink(out).AppendJobAttrLines(job_->GetStringA(kFaxJobText));
}

bool CPjlItem_Fax::WriteCoverAndSender(std::string& out) {
  std::string cover, sender;
  const bool coverRead = manager_->GetOption("FaxCoverPage", &cover) == S_OK;
  if (coverRead) {
    if (cover == "None") WriteJobAttr(out, "FCSS", "OFF");
    if (cover == "Attach") WriteJobAttr(out, "FCSS", "ON");
    if (cover == "UsePrinterSettings") WriteJobAttr(out, "FCSS", "DEVICE");
  }
  if (manager_->GetOption("Sender", &sender) != S_OK || (coverRead && cover == "None")) return true;
  if (sender == "UsePrinterSettings") {
    WriteJobAttr(out, "FCSH", "DEVICE");
    return true;
  }
  if (sender != "EnterSenderName") return true;
  WriteJobAttr(out, "FCSH", "DRIVER");
  const auto read = ReadOptionText("SenderName");
  if (!read) return true;
  std::u16string name = *read;
  std::vector<std::string> values;
  DWORD limit = 0;
  if (manager_->GetFeatureAttribute("SenderName", "*MaxLength:", &values) != S_OK || values.empty() ||
      !ParseUnsignedDecimal(values.front().c_str(), &limit))
    return false;
  TruncateToCodePageLength(name, CP_UTF8, limit);
  WriteJobAttrWide(out, "FCHN", name);
  return true;
}

void CPjlItem_FaxEcm::Make(std::string& out) {
  std::string ecm;
  if (GetJobType() != kJobFax || !manager_ || manager_->GetOption("ECMG3FAX", &ecm) != S_OK) return;
  WriteJobAttr(out, "FAECM", ecm == "On" ? "ON" : "OFF");
}

}  // namespace Qvpf
