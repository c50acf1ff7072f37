#pragma once
// The base of the handlers that controls put in front of the constraint
// handler: every question goes to the inner handler, and an option change
// passes the customization lock rules as well.
#include <string>
#include <vector>

#include "constraint/handler/cst_handler.h"

namespace Qvpf {

class CCstHandler_Override : public ICstHandler {
 public:
  explicit CCstHandler_Override(ICstHandler* inner) : inner_(inner) {}

  bool GetFeaturesInfo(int r1, int r2, CCstFeaturesInfo* info) override;
  bool GetOptionsInfo(int r1, int r2, const std::string& feature, CCstOptionsInfo* info) override;
  bool Explain(int r1, int r2, const std::string& feature, const std::string& option, CWhyCstInfo* why,
               bool reset) override;
  bool ExplainWithSwitches(int r1, int r2, const std::string& feature, const std::string& option,
                           CWhyCstInfo* why) override;
  bool ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                    CFinalSolutionsInfo* final) override;
  bool RefreshFeaturesInfo() override;
  int GetFeatureAction(const std::string& feature) override;
  bool ExpandMacro(const std::string& macroText, const std::string& feature, std::vector<std::string>* out) override;
  CCstDMM* GetCstDMM() override;
  bool IsAllowedByAction(int code) override;

  virtual ICstHandler* GetInner() { return inner_; }

 private:
  ICstHandler* inner_;  // not owned
};

}  // namespace Qvpf
