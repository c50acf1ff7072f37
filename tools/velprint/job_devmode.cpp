#include "job_devmode.h"

#include <cstdio>

#include "description/query/feature_queries.h"
#include "devmode_part.h"
#include "storage/handler/devmode_handler.h"
#include "storage/modify/modify_devmode.h"
#include "velwin/msgbox.h"
#include "velwin/utf.h"
#include "watermark/watermark_list.h"

namespace velprint {
namespace {

// A watermark is chosen by its name, as from the printer's list: the name
// brings every value of that watermark with it (an empty name, none).
bool SelectWatermark(Qvpf::CDataMgr& data, const std::string& name) {
  Qvpf::CWaterMarkList* list = Qvpf::CWaterMarkList::GetInstance(&data);
  const std::u16string wide = velwin::ToUtf16(name);
  if (!list || (!wide.empty() && !list->Contains(wide))) return false;
  return list->Select(&data, wide) == S_OK;
}

}  // namespace

std::vector<BYTE> BuildJobDevmode(velctl::PrinterSession& session, const velctl::Changes& changes) {
  Qvpf::CDataMgr& data = session.Data();
  velctl::CheckNames(data, changes);
  velwin::msgbox::ClearRecords();
  for (const auto& [feature, option] : changes) {
    const auto before = velctl::CurrentOptions(data);
    const bool applied = feature == "wmName" ? SelectWatermark(data, option)
                                             : data.ApplyOptionFor(feature, option, &session.Handler(), nullptr);
    std::printf("%s=%s: %s\n", feature.c_str(), velctl::Shown(data, feature, option).c_str(),
                applied ? "applied" : "refused");
    velctl::PrintDifferences(data, before, velctl::CurrentOptions(data));
    velctl::PrintMessages();
    if (!applied)
      throw velctl::Failure(feature + "=" + velctl::Shown(data, feature, option) + " was refused; nothing was printed");
  }
  velctl::PutCustomSizeOnThePaper(session);
  // As the sheet's OK does: the public fields the user changed (the
  // TrueType option) reach the driver's own settings that the job carries.
  Qvpf::CModifyDevmode(&session.Manager(), session.CoreKind()).ReadPublicFields();
  std::vector<BYTE> devmode;
  velctl::DevmodePart part;
  const std::vector<BYTE> application = session.DevmodeBytes();
  const HRESULT hr = part.Build(session.Printer(), session.Core(), session.CoreKind(),
                                Qvpf::CDevmodeHandler::kOwnerRender, &application,
                                [&]() -> Qvpf::IDeviceModelMgr* { return &session.Manager(); }, &devmode);
  if (hr != S_OK) throw velctl::Failure("the core driver and the driver made no DEVMODE for the job");
  return devmode;
}

void RequireFaxJob(velctl::PrinterSession& session) {
  Qvpf::CDataMgr& data = session.Data();
  std::string type;
  data.GetOption("JobType", &type);
  if (type != "Fax")
    throw velctl::Failure("--fax sends a fax job, and the job is " + (type.empty() ? std::string("none") : type) +
                          ": give JobType=Fax; nothing was printed");
  // The driver's own rule: a fax job needs the fax unit or the kit that
  // stands for it.
  if (!Qvpf::IsFeatureCurrentOption(&data, "FaxModule", "True") &&
      !Qvpf::IsFeatureCurrentOption(&data, "Tolkit2", "True"))
    throw velctl::Failure("the printer has no fax unit (FaxModule is not True), so the driver would print the fax "
                          "job as a plain one; nothing was printed");
}

}  // namespace velprint
