// The paper navigator's opening, stepping and finishing rules.
#include "feedmap_rules.h"

#include <algorithm>
#include <vector>

namespace Qvpf {
namespace {

bool Listed(IDataMgr* data, const char* macro, const std::string& feature, const std::string& value) {
  std::vector<std::string> options;
  if (!data->ExpandMacro(macro, feature, &options)) return false;
  return std::find(options.begin(), options.end(), value) != options.end();
}

// The DQZ language and the Tunmo variants print the output size as the
// paper size.
bool OutputSizeIsThePaper(IDataMgr* data) {
  return FeedmapOption(data, "PDLKind") == "DQZ" || FeedmapOption(data, "pfsst_OEM") == "Tunmo";
}

void Silently(IDataMgr* data, const std::string& feature, const std::string& option) {
  data->ApplyOptionSilently(feature, option, data->GetCstHandler());
}

constexpr const char* kSteps[] = {"page0", "page1", "page2", "page3"};

}  // namespace

std::string FeedmapOption(IDataMgr* data, const std::string& feature) {
  std::string value;
  if (FAILED(data->GetOption(feature, &value))) value.clear();
  return value;
}

int FeedmapStep(IDataMgr* data) {
  const std::string status = FeedmapOption(data, "FeedmapStatus");
  for (int step = 1; step <= 3; ++step)
    if (status == kSteps[step]) return step;
  return 0;
}

void OpenFeedmap(IDataMgr* data, HWND owner) {
  const std::string bin = FeedmapOption(data, "InputBin");
  const std::string direction = FeedmapOption(data, "pfsst_FeedDirection");
  std::string size;
  if (OutputSizeIsThePaper(data)) {
    size = FeedmapOption(data, "OutputPaperSize");
    if (size == "SameAsPaperSize") size = FeedmapOption(data, "PaperSize");
  } else {
    size = FeedmapOption(data, FeedmapOption(data, "FitToNewPage") != "Off" ? "OutputPaperSize" : "PaperSize");
  }
  data->SetOption("FeedmapPaperSize", size);
  const std::string type = FeedmapOption(data, bin == "Bypass" ? "BypassPaperType" : "PaperType");
  const std::string rotation = FeedmapOption(data, "ImageRotation");
  if (FeedmapOption(data, "FeedmapObjectType") != "Postcard")
    data->SetOption("FeedmapPaperType", type);
  else if (rotation == "All" || rotation == "Landscape" || rotation == "Portrait")
    data->SetOption("FeedmapPaperType", "HagakiCurl");
  else if (rotation == "Off")
    data->SetOption("FeedmapPaperType", "Hagaki");
  data->SetOption("FeedmapSourceTray", bin != "Bypass" ? "Tray1" : "Bypass");
  const std::string orientation = direction != "LR" ? "Portrait" : "Landscape";
  data->SetOption("BypassFeedOrienation", orientation);
  data->SetOption("TrayFeedOrienation", orientation);
  data->SetOption("FeedmapFeedOrientation", FeedmapOption(data, "BypassFeedOrientation"));
  data->SetOption("FeedmapStatus", "page1");

  const char* object = "Other";
  if (Listed(data, "@CM_PaperSize_CanSelectWhen_Feedmap_ObjectEnvelope", "FeedmapPaperSize", size)) {
    object = "Envelope";
  } else if (Listed(data, "@CM_PaperSize_CanSelectWhen_Feedmap_ObjectPostcard", "FeedmapPaperSize", size)) {
    object = "Postcard";
  } else if (Listed(data, "@CM_PaperSize_Fixed_CanOutput", "FeedmapPaperSize", size)) {
    data->ApplyOptionFor("FeedmapObjectType", "Other", data->GetCstHandler(), owner);
    return;
  } else if (Listed(data, "@CM_PaperType_CanSelectWhen_Feedmap_ObjectEnvelope", "FeedmapPaperType", type)) {
    object = "Envelope";
  } else if (Listed(data, "@CM_PaperType_CanSelectWhen_Feedmap_ObjectPostcard", "FeedmapPaperType", type)) {
    object = "Postcard";
  }
  data->SetOption("FeedmapObjectType", object);
}

void FeedmapNext(IDataMgr* data) {
  switch (FeedmapStep(data)) {
    case 1:
      data->SetOption("FeedmapStatus", "page2");
      break;
    case 2: {
      std::vector<std::string> guidance;
      if (data->ExpandMacro("@CM_FeedmapGuidance_SelectWhen_StatusPage3", "FeedmapPaperSize", &guidance) &&
          guidance.size() == 1)
        data->SetOption("FeedmapGuidance", guidance.front());
      Silently(data, "FeedmapStatus", "page3");
      break;
    }
    default:
      break;
  }
}

void FeedmapBack(IDataMgr* data) {
  const int step = FeedmapStep(data);
  if (step == 2 || step == 3) data->SetOption("FeedmapStatus", kSteps[step - 1]);
}

void FinishFeedmap(IDataMgr* data) {
  const std::string size = FeedmapOption(data, "FeedmapPaperSize");
  std::string type = FeedmapOption(data, "FeedmapPaperType");
  const std::string tray = FeedmapOption(data, "FeedmapSourceTray");
  if (OutputSizeIsThePaper(data)) {
    Silently(data, "PaperSize", size);
    Silently(data, "OutputPaperSize", size == "SpecifySize" ? "SameAsPaperSize" : size);
  } else if (size == "SpecifySize") {
    Silently(data, "FitToNewPage", "Off");
    Silently(data, "PaperSize", "SpecifySize");
  } else {
    Silently(data, "FitToNewPage", "On");
    Silently(data, "PaperSize", size);
    Silently(data, "OutputPaperSize", size);
  }
  Silently(data, "InputBin", tray);
  if (type == "HagakiCurl") type = "Hagaki";
  // Read again: the changes above may have moved the navigator's settings.
  const bool rotate = FeedmapOption(data, "FeedmapPaperType") == "HagakiCurl" ||
                      Listed(data, "@CM_PaperSize_EnvelopeRotate180", "FeedmapPaperSize",
                             FeedmapOption(data, "FeedmapPaperSize"));
  data->SetOption("ImageRotation", rotate ? "All" : "Off");
  Silently(data, tray == "Bypass" ? "BypassPaperType" : "PaperType", type);
  Silently(data, "BypassFeedOrientation", FeedmapOption(data, "FeedmapFeedOrientation"));
  if (FeedmapStep(data) == 3) data->SetOption("FeedmapStatus", "page0");
}

void CancelFeedmap(IDataMgr* data) { data->SetOption("FeedmapStatus", "page0"); }

}  // namespace Qvpf
