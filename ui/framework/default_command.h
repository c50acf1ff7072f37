#pragma once
// The Defaults commands: every feature shown on a page or dialog (for a
// sheet tab also on the dialogs below it), or every feature a reset may
// touch, back to its default option. The base decides which features a
// reset may touch and how one feature is reset.
#include <string>
#include <vector>

#include "ui_command.h"

namespace Qvpf {

using FeatureList = std::vector<std::string>;

class CUICmd_DefaultBase : public CUICommand {
 public:
  // origin: 1 a document-properties sheet, 2 a device-properties sheet.
  CUICmd_DefaultBase(IDataMgr* data, int origin) : data_(data), origin_(origin) {}

  virtual void RemoveInvocationFeatures(FeatureList* list);
  virtual void KeepDataFeatures(FeatureList* list);
  virtual void KeepLastingFeatures(FeatureList* list);
  virtual bool IsLasting(const std::string& feature);
  virtual void ResetFeatures(const FeatureList& list, bool withConstraints);
  virtual bool IsTextFeature(const std::string& feature);
  virtual bool IsByteArrayFeature(const std::string& feature);
  virtual void ResetText(const std::string& feature);
  virtual void ResetOption(const std::string& feature, bool withConstraints);
  virtual bool HasData(const std::string& feature);
  virtual bool IsInvocationFeature(const std::string& feature);

  void FilterBySheetOrigin(FeatureList* list);
  void RemoveExternalFeatures(FeatureList* list);
  void RemoveHeaderFooterFeatures(FeatureList* list);

 protected:
  // The first value of a feature's attribute; false when it cannot be read.
  bool Attribute(const std::string& feature, const char* keyword, std::string* value);
  // Whether the feature's data type is `kind` with a size.
  bool IsDataTypeOf(const std::string& feature, const char* kind);
  // False for a feature whose "*OEMDataType:" (when there is no core
  // keyword map) is `excluded`.
  bool IsStored(const std::string& feature, const char* excluded);
  // The features of the list with a default whose option can be read and
  // differs from it, and "SpecifyZoomValue" always.
  size_t CollectOffDefault(const FeatureList& features, FeatureList* changed);

  IDataMgr* data_;
  int origin_;
};

class CUICmd_Default : public CUICmd_DefaultBase {
 public:
  CUICmd_Default(IDataMgr* data, int origin, int flag, const std::string& layout)
      : CUICmd_DefaultBase(data, origin), layout_(layout) {
    (void)flag;
  }
  int Execute() override;

  virtual void CollectLayoutNames(const std::string& layout, std::vector<std::string>* names);
  virtual void CollectLayoutFeatures(const std::string& layout, FeatureList* features);
  virtual size_t CollectChangedFeatures(const FeatureList& features, FeatureList* changed);
  virtual void BuildFeatureList(FeatureList* features);

 protected:
  // The two rounds of resets: the second catches what rules changed again.
  void ResetInRounds(const FeatureList& features);

  std::string layout_;
};

// A page's Defaults that leave the settings kept outside the driver.
class CUICmd_Default_FuncID1646 : public CUICmd_Default {
 public:
  using CUICmd_Default::CUICmd_Default;
  void BuildFeatureList(FeatureList* features) override {
    CUICmd_Default::BuildFeatureList(features);
    RemoveExternalFeatures(features);
  }
};

// The print-position page's Defaults: its picture is not a setting to reset.
class CUICmd_Default_PrintPosition : public CUICmd_Default {
 public:
  using CUICmd_Default::CUICmd_Default;
  void BuildFeatureList(FeatureList* features) override;
};

class CUICmd_DefaultAll : public CUICmd_DefaultBase {
 public:
  CUICmd_DefaultAll(IDataMgr* data, int origin, int flag) : CUICmd_DefaultBase(data, origin) { (void)flag; }
  int Execute() override;

  virtual void CollectAllFeatures(FeatureList* features);
  virtual void ApplyOpenRules();
};

}  // namespace Qvpf
