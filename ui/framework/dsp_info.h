#pragma once
// The display info of a feature: what a control shows of one feature
// (name, display name, display state and, by kind, its options, text or
// value), kept between refreshes, told whether it changed, and written
// back into the data manager with or without the constraint handler.
#include <memory>
#include <string>
#include <vector>

#include "display_state.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {

class CCstMessageCreator;

class CDspInfo {
 public:
  CDspInfo(IDataMgr* data, ICstHandler* handler) : data_(data), handler_(handler) {}
  virtual ~CDspInfo() = default;
  CDspInfo(const CDspInfo&) = delete;
  CDspInfo& operator=(const CDspInfo&) = delete;

  // Binds the feature; true when the binding (or what it holds) changed.
  virtual bool SetFeature(const std::string& feature);
  virtual bool UpdateDisplayState();
  virtual bool UpdateOptionStates() { return false; }
  // SetFeature, UpdateDisplayState and UpdateOptionStates, each always run.
  virtual bool Update(const std::string& feature);
  virtual bool UpdateCurrentIndex() { return false; }
  virtual bool Commit() { return false; }
  virtual bool ChangeValue(CCstMessageCreator*, int) { return false; }
  virtual bool SelectByListIndex(CCstMessageCreator*, unsigned) { return false; }
  virtual std::string GetFeatureName() { return feature_; }
  virtual std::u16string GetDisplayName() { return displayName_; }
  virtual DisplayState GetDisplayState() { return state_; }
  virtual unsigned GetOptionCount() { return 0; }
  virtual std::string GetOptionKeyword(unsigned) { return empty_; }
  virtual std::u16string GetOptionDisplayName(unsigned) { return emptyWide_; }
  virtual DisplayState GetOptionState(unsigned) { return 0; }
  virtual unsigned GetCurrentIndex() { return 0; }
  virtual void SetCurrentIndex(unsigned) {}
  virtual unsigned CountListedOptions(unsigned) { return 0; }
  virtual unsigned ListIndexToOptionIndex(unsigned) { return 0; }
  virtual unsigned FindOptionByDisplayName(const std::u16string&) { return 0; }
  virtual unsigned GetNextSelectableIndex() { return 0; }
  virtual int GetMaxLength() { return 0; }
  virtual int GetMinLength() { return 0; }
  virtual std::u16string GetText() { return emptyWide_; }
  virtual void SetText(const std::u16string&) {}
  virtual int GetMaxValue() { return 0; }
  virtual int GetMinValue() { return 0; }
  virtual int GetValue() { return 0; }
  virtual void SetValue(int) {}
  virtual IDataMgr* GetDataMgr() { return data_; }
  virtual ICstHandler* GetCstHandler() { return handler_ ? handler_ : data_->GetCstHandler(); }

 protected:
  // The first value of a description keyword of the bound feature, as a
  // decimal number; false when the feature has no such keyword.
  bool FirstNumber(const char* keyword, int* number, size_t* digits = nullptr);
  // What binding does to a held text: emptied, its limits read again.
  void ResetText(std::u16string* text, int* maxLength, int* minLength);
  // Writes the text when it differs from the current one.
  bool CommitText(const std::u16string& text);

  IDataMgr* data_;
  ICstHandler* handler_;  // the override handler, or none
  std::string feature_;
  std::u16string displayName_;
  DisplayState state_ = 0;
  std::string empty_;
  std::u16string emptyWide_;
};

struct OptionEntry {
  std::string keyword;
  std::u16string displayName;
  DisplayState state = 0;
};

class CDspInfo_Select : public CDspInfo {
 public:
  using CDspInfo::CDspInfo;
  bool SetFeature(const std::string& feature) override;
  bool UpdateOptionStates() override;
  bool UpdateCurrentIndex() override;
  bool Commit() override;
  bool SelectByListIndex(CCstMessageCreator* creator, unsigned listIndex) override;
  unsigned GetOptionCount() override { return unsigned(options_.size()); }
  std::string GetOptionKeyword(unsigned index) override { return options_[index].keyword; }
  std::u16string GetOptionDisplayName(unsigned index) override { return options_[index].displayName; }
  DisplayState GetOptionState(unsigned index) override { return options_[index].state; }
  unsigned GetCurrentIndex() override { return current_; }
  void SetCurrentIndex(unsigned index) override { current_ = index; }
  unsigned CountListedOptions(unsigned n) override;
  unsigned ListIndexToOptionIndex(unsigned listIndex) override;
  unsigned FindOptionByDisplayName(const std::u16string& text) override;
  unsigned GetNextSelectableIndex() override;

  virtual void AddOption(const std::string& keyword, const std::u16string& displayName, DisplayState state);
  virtual void ClearOptions();
  virtual bool ReloadOptions();
  virtual bool LoadOptions(std::vector<OptionEntry>* list);

  // A click that steps through the options; "Collate" takes "RotateSort"
  // as a third step after "On".
  bool SelectByListIndexWithRotateSort(CCstMessageCreator* creator, unsigned listIndex);

 protected:
  std::vector<OptionEntry> options_;
  unsigned current_ = 0;
};

class CDspInfo_Text : public CDspInfo {
 public:
  using CDspInfo::CDspInfo;
  bool SetFeature(const std::string& feature) override;
  bool UpdateCurrentIndex() override;
  bool Commit() override;
  int GetMaxLength() override { return maxLength_; }
  int GetMinLength() override { return minLength_; }
  std::u16string GetText() override { return text_; }
  void SetText(const std::u16string& text) override { text_ = text; }

 protected:
  int maxLength_ = 0;
  int minLength_ = 0;
  std::u16string text_;
};

class CDspInfo_Value : public CDspInfo {
 public:
  using CDspInfo::CDspInfo;
  bool SetFeature(const std::string& feature) override;
  bool UpdateCurrentIndex() override;
  bool Commit() override;
  bool ChangeValue(CCstMessageCreator* creator, int value) override;
  int GetMaxLength() override { return maxLength_; }
  int GetMinLength() override { return minLength_; }
  int GetMaxValue() override { return maxValue_; }
  int GetMinValue() override { return minValue_; }
  int GetValue() override { return value_; }
  void SetValue(int value) override { value_ = value; }

 protected:
  int maxLength_ = 0;
  int minLength_ = 0;
  int maxValue_ = 0;
  int minValue_ = 0;
  int value_ = 0;
};

class CDspInfo_SelectText : public CDspInfo_Select {
 public:
  using CDspInfo_Select::CDspInfo_Select;
  bool SetFeature(const std::string& feature) override;
  bool UpdateCurrentIndex() override;
  bool Commit() override;
  int GetMaxLength() override { return maxLength_; }
  int GetMinLength() override { return minLength_; }
  std::u16string GetText() override { return text_; }
  void SetText(const std::u16string& text) override { text_ = text; }

 protected:
  int maxLength_ = 0;
  int minLength_ = 0;
  std::u16string text_;
};

// The display info that fits the feature (options, and a text limit; a
// value range; a text limit; none of these), not yet bound; the caller
// owns it. Null when memory runs out.
std::unique_ptr<CDspInfo> CreateDspInfo(IDataMgr* data, const std::string& feature, ICstHandler* handler);

}  // namespace Qvpf
