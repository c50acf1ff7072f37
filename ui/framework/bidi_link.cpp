#include "bidi_link.h"

#include "adc/bidi_exe.h"
#include "description/query/feature_queries.h"

namespace Qvpf {

bool IsBidiCommunicationOn(IDataMgr* data) {
  std::string value;
  if (SUCCEEDED(data->GetOption("IsIEProtectedProcess", &value)) && value == "True") return false;
  std::string feature;
  if (FAILED(GetDeviceInfoFeature(data, &feature)) || feature.empty()) return false;
  return SUCCEEDED(data->GetOption(feature, &value)) && value == "On";
}

void LaunchPrinterStatusProgram(IDataMgr* data) {
  CBidiExe::StoreMonitorSettings({data->GetPrinter(), u"Printer Bidi"}, data, 10);
  RunPrinterStatusProgram(data, false);
}

void RunPrinterStatusProgram(IDataMgr* data, bool update) {
  CBidiExe program;
  if (program.Prepare(data)) program.Run(update);
}

}  // namespace Qvpf
