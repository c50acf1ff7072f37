#pragma once
// The constraint handler: evaluates the description's rules against a
// tentative view of the settings and resolves a change with every change it
// demands, without touching the real settings.
#include <memory>
#include <string>
#include <vector>

#include "constraint/rule/constraint.h"
#include "constraint/rule/cst_info.h"
#include "constraint/view/cst_dmm.h"
#include "description/dxd/lookup/dxd_access.h"

namespace Qvpf {

class IDeviceModelMgr;
class CConstraintAction;

// r1 and r2 are reserved values that callers pass as 0 and the handler
// passes on unused.
class ICstHandler {
 public:
  virtual ~ICstHandler() = default;
  virtual bool GetFeaturesInfo(int r1, int r2, CCstFeaturesInfo* info) = 0;
  virtual bool GetOptionsInfo(int r1, int r2, const std::string& feature, CCstOptionsInfo* info) = 0;
  virtual bool Explain(int r1, int r2, const std::string& feature, const std::string& option, CWhyCstInfo* why,
                       bool reset) = 0;
  virtual bool ExplainWithSwitches(int r1, int r2, const std::string& feature, const std::string& option,
                                   CWhyCstInfo* why) = 0;
  virtual bool ExplainAndReset(int r1, int r2, const std::string& feature, const std::string& option,
                               CWhyCstInfo* why) {
    return Explain(r1, r2, feature, option, why, true);
  }
  virtual bool ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                            CFinalSolutionsInfo* final) = 0;
  virtual bool RefreshFeaturesInfo() = 0;
  virtual int GetFeatureAction(const std::string& feature) = 0;
  virtual bool ExpandMacro(const std::string& macroText, const std::string& feature, std::vector<std::string>* out) = 0;
  // The action that the change calls for, by the result code of explaining
  // it; why keeps the explanation for the action's messages.
  virtual std::unique_ptr<CConstraintAction> GetAction(const std::string& feature, const std::string& option,
                                                       CWhyCstInfo* why);
  virtual CCstDMM* GetCstDMM() = 0;
  virtual bool IsAllowedByAction(int code) = 0;
};

class CCstHandler : public ICstHandler {
 public:
  // Resolution gives up below this many levels of demanded changes.
  static constexpr int kMaxDepth = 20;

  static std::unique_ptr<CCstHandler> Create(CDeviceDescription_PlugIn* description, IDeviceModelMgr* manager);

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
  CCstDMM* GetCstDMM() override { return view_.get(); }
  bool IsAllowedByAction(int code) override;

  virtual void SetDeviceModelMgr(IDeviceModelMgr* manager);
  virtual bool Evaluate(int r1, int r2, const std::string& feature, const std::string& option, CWhyCstInfo* why,
                        bool forced, bool reset);
  virtual void Init(IDeviceModelMgr* manager);
  virtual void LoadConstraintsArrays();
  virtual void LoadForcedConstraintsArrays();
  virtual bool Resolve(int r1, int r2, const std::string& feature, const std::string& option, bool forced, int depth);
  virtual bool RequiresChanges(int code);

  // Rules given as text, one array per block (tests, generated rules).
  void AddArray(const std::vector<std::string>& values, bool forced);
  // Binds a view of the caller's making (tests over settings in memory);
  // only before rules are added, which keep the view they were made with.
  void SetView(std::unique_ptr<CCstDMM> view) { view_ = std::move(view); }

 protected:
  explicit CCstHandler(CDeviceDescription_PlugIn* description) : description_(description) {}

 private:
  void LoadArrays(const char* keyword, std::vector<std::unique_ptr<CConstraintsArray>>* into);

  CDeviceDescription_PlugIn* description_;  // not owned
  std::unique_ptr<CCstDMM> view_;
  std::unique_ptr<CDXDAccess> lookup_;
  std::vector<std::unique_ptr<CConstraintsArray>> arrays_;
  std::vector<std::unique_ptr<CConstraintsArray>> forcedArrays_;
  CCstFeaturesInfo featuresCache_;
};

}  // namespace Qvpf
