#include "model/constraint_stub/constraint_macro.h"

#include <algorithm>

#include "description/dxd/lookup/dxd_access.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {
namespace {

// The options of a plain list body; false for any other condition form.
bool PlainOptions(CDeviceDescription_PlugIn* d, const std::string& body, std::vector<std::string>* out) {
  if (body.empty()) return false;
  if (body == "NONE") return true;
  if (body.rfind("LIST(", 0) == 0) {
    if (body.back() != ')') return false;
    std::vector<std::string> items;
    d->SplitList(body.c_str(), &items);
    for (size_t i = 1; i < items.size(); ++i) {
      const std::string& item = items[i];
      if (item.empty()) continue;
      if (item.find_first_of("!@&|.") != std::string::npos) return false;
      out->push_back(item);
    }
    return true;
  }
  if (body.find_first_of("!@&|.() ") != std::string::npos) return false;
  out->push_back(body);
  return true;
}

class MacroRun {
 public:
  MacroRun(CDeviceDescription_PlugIn* d, IDeviceModelMgr* m) : access_(d), description_(d), manager_(m) {}

  bool SwitchValue(const DxdNodeRef& node, std::string* value) {
    std::string feature;
    if (!access_.GetNodeText(node, &feature)) return false;
    if (manager_ && manager_->GetOption(feature, value) == S_OK) return true;
    if (!feature.empty() && feature[0] == '$') {
      return manager_ && manager_->GetDescriptionString(("*" + feature.substr(1) + ":").c_str(), value) == S_OK;
    }
    *value = "E_FAIL";
    return true;
  }

  bool MatchCase(const DxdNodeRef& sw, DxdNodeRef* match) {
    std::string value;
    if (!SwitchValue(sw, &value)) return false;
    std::vector<DxdNodeRef> cases;
    access_.FindNodes(&sw, "*Case:", &cases);
    for (const DxdNodeRef& c : cases) {
      std::string text;
      std::vector<std::string> options;
      if (!access_.GetNodeText(c, &text) || !PlainOptions(description_, text, &options)) continue;
      if (std::find(options.begin(), options.end(), value) != options.end()) {
        *match = c;
        return true;
      }
    }
    return false;
  }

  bool RunSwitches(const DxdNodeRef& node, DxdNodeRef* result) {
    DxdNodeRef sw, match;
    for (DWORD i = 0; access_.FindNth(&node, "*Switch:", i, &sw); ++i)
      if (MatchCase(sw, &match) && RunSwitches(match, result)) return true;
    return access_.FindNth(&node, "*Return:", 0, result);
  }

  CDXDAccess access_;
  CDeviceDescription_PlugIn* description_;
  IDeviceModelMgr* manager_;
};

}  // namespace

bool RunConstraintMacro(CDeviceDescription_PlugIn* description, IDeviceModelMgr* manager,
                        const std::string& macroText, const std::string& /*feature*/, std::vector<std::string>* out) {
  if (!description || !out || macroText.size() < 2 || macroText[0] != '@') return false;
  MacroRun run(description, manager);
  const std::string name = macroText.substr(1);
  DxdNodeRef macro, result;
  if (!run.access_.FindNodeByValue(nullptr, "*ConstraintMacro:", name.c_str(), &macro) &&
      !run.access_.FindNodeByValue(nullptr, "*Macro:", name.c_str(), &macro))
    return false;
  if (!run.RunSwitches(macro, &result)) return false;
  std::string text;
  std::vector<std::string> options;
  if (!run.access_.GetNodeText(result, &text) || !PlainOptions(description, text, &options)) return false;
  out->insert(out->end(), options.begin(), options.end());
  return true;
}

}  // namespace Qvpf
