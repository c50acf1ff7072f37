#pragma once
// Rules of the description: a "*ConstraintsArray:" (or forced) block holds
// "*Constraint:" entries 'LIST(trigger,action,targets,message)'; each says
// what happens when its feature changes into its condition while every
// other condition of the block holds.
#include <memory>
#include <string>
#include <vector>

#include "constraint/condition/target.h"
#include "constraint/rule/cst_info.h"
#include "description/dxd/lookup/device_description.h"

namespace Qvpf {

class CCstDMM;
class CDXDAccess;

class CConstraint {
 public:
  struct Target {
    std::string feature;
    std::string option;
  };

  CConstraint(CCstDMM* view, CDXDAccess* lookup) : view_(view), lookup_(lookup) {}
  CConstraint(const CConstraint&) = delete;
  CConstraint& operator=(const CConstraint&) = delete;
  virtual ~CConstraint() = default;

  virtual int GetAction() const { return action_; }
  virtual int GetTriggerKind() const { return triggerKind_; }
  virtual const std::string& GetTriggerFeature() const { return triggerFeature_; }
  virtual bool MatchesText(const std::string& feature, const std::u16string& text);
  virtual bool Matches(const std::string& feature, const std::string& option);
  virtual void CollectOptions(CCstOptionsInfo* info);
  virtual void RecordCondition(CWhyCstInfo* why);
  virtual void RecordResult(CWhyCstInfo* why);
  virtual bool RecordSwitches(CWhyCstInfo* why);
  virtual void Parse(const DxdNodeRef& entry);

  // Parses a value text directly (the entry's text, once read).
  void ParseText(const std::string& value);
  const std::vector<Target>& GetTargets() const { return targets_; }
  const std::string& GetMessageName() const { return message_; }
  CTarget* GetCondition() const { return condition_.get(); }
  bool IsNotSameAsPaperSize() const { return notSameAsPaperSize_; }

 private:
  void ParseTarget(const std::string& item);
  int ParseAction(const std::string& word);

  CCstDMM* view_;        // not owned
  CDXDAccess* lookup_;   // not owned
  int action_ = kCstNormal;
  int triggerKind_ = 0;
  std::string triggerFeature_;
  std::unique_ptr<CTarget> condition_;
  std::vector<Target> targets_;
  std::string message_;
  bool notSameAsPaperSize_ = false;
};

class CConstraintsArray {
 public:
  // Loads the block's entries.
  CConstraintsArray(CDXDAccess* lookup, CCstDMM* view, const DxdNodeRef& block);
  // An array of entries given as text (tests, generated rules).
  CConstraintsArray(CDXDAccess* lookup, CCstDMM* view, const std::vector<std::string>& values);
  CConstraintsArray(const CConstraintsArray&) = delete;
  CConstraintsArray& operator=(const CConstraintsArray&) = delete;
  virtual ~CConstraintsArray() = default;

  virtual bool CollectFeatures(CCstFeaturesInfo* info);
  virtual bool CollectOptions(const std::string& feature, CCstOptionsInfo* info);
  virtual bool Evaluate(const std::string& feature, const std::string& option, CWhyCstInfo* why);
  virtual void Load(const DxdNodeRef& block);
  virtual bool IsActive(const CConstraint* constraint);
  virtual bool RecordSwitches(CWhyCstInfo* why);

  const std::vector<std::unique_ptr<CConstraint>>& GetConstraints() const { return constraints_; }

 private:
  CDXDAccess* lookup_;  // not owned
  CCstDMM* view_;       // not owned
  std::vector<std::unique_ptr<CConstraint>> constraints_;
};

// Splits a constraint value into its four fields at top-level commas.
std::vector<std::string> SplitConstraintFields(const std::string& value);

}  // namespace Qvpf
