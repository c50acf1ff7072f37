#pragma once
// Macro conditions ("@name"): the macro's switches are walked against the
// tentative options and the chosen "*Return:" body stands in for the macro.
#include <map>
#include <string>
#include <vector>

#include "constraint/condition/target.h"
#include "description/dxd/lookup/device_description.h"

namespace Qvpf {

class IDeviceModelMgr;

// The switches looked at while a change is explained, by feature.
class CMacroSwitchMap {
 public:
  using Map = std::map<std::string, std::string>;
  virtual void Set(const std::string& feature, const std::string& value) { map_[feature] = value; }
  virtual const Map& GetMap() const { return map_; }
  virtual void Clear() { map_.clear(); }

 protected:
  ~CMacroSwitchMap() = default;  // not deleted through a base pointer

 private:
  Map map_;
};

// The map in its only use: held by value for one explanation.
class CMacroSwitchMapHolder final : public CMacroSwitchMap {};

class CTarget_Macro : public CTarget {
 public:
  bool Matches(const std::string& option) override;
  bool CollectOptions(CstOptions* list) override;
  bool GetFirstSwitch(std::string* feature, std::string* value) override;
  bool IsMacro() const override { return true; }

  virtual bool GetResultOptions(CstOptions* list);
  virtual bool FindMacro(DxdNodeRef* node);
  virtual bool RunSwitches(const DxdNodeRef& node, DxdNodeRef* result);
  virtual bool MatchCase(const DxdNodeRef& switchNode, DxdNodeRef* caseNode);
  virtual bool GetSwitchValue(const DxdNodeRef& switchNode, std::string* feature, std::string* value);

 private:
  // The macro's chosen result text; false when it cannot be evaluated.
  bool ResultText(std::string* text);
};

// Appends the options the macro text ("@name") yields for the feature (may
// be empty) to `out`, over the committed settings; false, with `out`
// unchanged, when the text is no macro or the macro cannot be evaluated.
bool RunConstraintMacro(CDeviceDescription_PlugIn* description, IDeviceModelMgr* manager,
                        const std::string& macroText, const std::string& feature, std::vector<std::string>* out);

}  // namespace Qvpf
