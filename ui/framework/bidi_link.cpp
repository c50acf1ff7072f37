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

void CBidiADCInitializer::Run() {
  CBidiExe::StoreMonitorSettings({data_->GetPrinter(), u"Printer Bidi"}, data_, 10);
  CBidiExe program;
  if (program.Prepare(data_)) program.Run(false);
}

}  // namespace Qvpf
