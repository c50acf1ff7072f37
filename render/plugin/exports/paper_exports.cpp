// Callbacks for paper: IDs, names, sizes, imageable areas and margins.
#include <cstdlib>
#include <vector>

#include "cw_paper_utility.h"
#include "export_support.h"
#include "velwin/export.h"

using namespace Qvpf;

namespace {

bool MarginsOn(SettingsModel* model) {
  std::string value;
  return model->GetOption("SpecifyMargins", &value) == S_OK && value == "On";
}

}  // namespace

VEL_EXPORT_C WORD CWGetInputPaperID(void* object) {
  SettingsModel* model = ModelOf(object);
  return model ? CCWPaperUtility(model).GetInputPaperId() : 0;
}

VEL_EXPORT_C WORD CWGetOutputPaperID(void* object) {
  SettingsModel* model = ModelOf(object);
  return model ? CCWPaperUtility(model).GetOutputPaperId() : 0;
}

VEL_EXPORT_C WORD CWGetPaperIDfromSize(void* object, int width, int height) {
  SettingsModel* model = ModelOf(object);
  return model ? CCWPaperUtility(model).GetPaperIdFromSize(width, height) : 0;
}

VEL_EXPORT_C int CWGetInputPaperOptionName(void* object, char* buffer, unsigned capacity) {
  SettingsModel* model = ModelOf(object);
  std::string option;
  if (!model || model->GetOption("PaperSize", &option) != S_OK) return 0;
  return CopyTextOut(option, capacity, buffer);
}

VEL_EXPORT_C int CWGetOutputPaperOptionName(void* object, char* buffer, unsigned capacity) {
  SettingsModel* model = ModelOf(object);
  std::string option;
  if (!model || model->GetOption("OutputPaperSize", &option) != S_OK) return 0;
  if (option == "INITIAL") return CWGetInputPaperOptionName(object, buffer, capacity);
  return CopyTextOut(option, capacity, buffer);
}

VEL_EXPORT_C WORD CWGetDefaultPaperSize(void* object, char* buffer, unsigned capacity) {
  SettingsModel* model = ModelOf(object);
  WORD id = kPaperIdA4;
  std::string keyword = "A4";
  if (model) {
    std::vector<std::string> defaults;
    std::string map;
    CCWPaperUtility paper(model);
    if (model->GetFeatureAttribute("PaperSize", "*DefaultOption:", &defaults) == S_OK && !defaults.empty() &&
        paper.FirstAttribute("PaperSize", defaults.front(), "*DdmMap:", &map)) {
      char* end = nullptr;
      const long number = std::strtol(map.c_str(), &end, 10);
      id = (*end == '\0' && !map.empty()) ? static_cast<WORD>(number) : 0;
      keyword = defaults.front();
    }
  }
  if (buffer && keyword.size() < static_cast<WORD>(capacity)) CopyTextOut(keyword, capacity, buffer);
  return id;
}

VEL_EXPORT_C int CWGetInputMarginInfo(void* object, MarginRecord* record) {
  SettingsModel* model = ModelOf(object);
  if (!model || !record) return 0;
  if (!MarginsOn(model)) return 0;
  return CCWPaperUtility(model).GetInputMarginInfo(record) ? 1 : 0;
}

VEL_EXPORT_C int CWGetPaperMarginInfo(void* object, const char* option, MarginRecord* record) {
  SettingsModel* model = ModelOf(object);
  if (!model || !option || !record || !MarginsOn(model)) return 0;
  return CCWPaperUtility(model).GetMarginInfo(static_cast<SHORT>(kPaperIdUserDefined),
                                              static_cast<SHORT>(kPaperIdUserDefined), option, record)
             ? 1
             : 0;
}

VEL_EXPORT_C int CWGetPaperFormName(void* object, const char* option, WCHAR* buffer) {
  SettingsModel* model = ModelOf(object);
  if (!model || !option || !buffer) return 0;
  const std::u16string name = CCWPaperUtility(model).GetPaperFormName(option);
  if (name.empty()) return 0;
  return CopyTextOut(name, 32, buffer);
}

VEL_EXPORT_C int CWGetPaperDimensionSize(void* object, const char* option, int* width, int* height) {
  SettingsModel* model = ModelOf(object);
  if (!model || !option || !width || !height) return 0;
  return CCWPaperUtility(model).GetPaperDimension("PaperSize", option, width, height) ? 1 : 0;
}

VEL_EXPORT_C int CWGetOutputPaperDimensionSize(void* object, const char* option, int* width, int* height) {
  SettingsModel* model = ModelOf(object);
  if (!model || !option || !width || !height) return 0;
  return CCWPaperUtility(model).GetOutputPaperDimension(option, width, height) ? 1 : 0;
}

VEL_EXPORT_C int CWGetPaperImageableArea(void* object, const char* option, int* a, int* b, int* c, int* d) {
  SettingsModel* model = ModelOf(object);
  if (!model || !option || !a || !b || !c || !d) return 0;
  std::vector<std::string> t;
  if (model->GetOptionAttribute("PaperSize", option, "ImageableArea", &t) != S_OK || t.size() < 4) return 0;
  int v[4] = {};
  for (int i = 0; i < 4; ++i) v[i] = std::atoi(t[i].c_str());
  *a = v[3];
  *b = v[0];
  *c = v[2];
  *d = v[1];
  return 1;
}
