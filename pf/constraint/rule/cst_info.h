#pragma once
// What the rules report: features and options to mark, and why a change is
// constrained.
#include <memory>
#include <string>
#include <vector>

namespace Qvpf {

// Action codes; where results are combined the larger code wins.
enum CstActionCode : int {
  kCstNormal = 0,
  kCstSilentChange = 1,
  kCstChange = 2,
  kCstSelectionChange = 3,
  kCstSelection = 4,
  kCstMarked = 5,
  kCstNotAllow = 6,
  kCstShow = 7,
  kCstChecked = 8,
  kCstDimout = 9,
  kCstHide = 10,
};

class CCstFeaturesInfo {
 public:
  struct Entry {
    std::string feature;
    int code = 0;
  };
  virtual ~CCstFeaturesInfo() = default;
  virtual const std::vector<Entry>& GetList() const { return list_; }
  // An existing feature keeps the larger code.
  virtual void Add(const std::string& feature, int code);
  virtual void Merge(const CCstFeaturesInfo& other);
  virtual void Clear() { list_.clear(); }

 private:
  std::vector<Entry> list_;
};

class CCstOptionsInfo {
 public:
  struct Entry {
    std::string option;
    int code = 0;
    std::string message;
  };
  virtual ~CCstOptionsInfo() = default;
  virtual const std::vector<Entry>& GetList() const { return list_; }
  // An existing option takes a larger code with its message.
  virtual void Add(const std::string& option, int code, const std::string& message);
  virtual void Merge(const CCstOptionsInfo& other);

 private:
  std::vector<Entry> list_;
};

struct CstRecord {
  std::string feature;
  std::string option;
  int code = 0;
  bool operator==(const CstRecord&) const = default;
};

class CWhyCstInfo {
 public:
  using Records = std::vector<std::unique_ptr<CstRecord>>;
  virtual ~CWhyCstInfo() = default;
  virtual void Clear();
  virtual const Records& GetCauses() const { return causes_; }
  virtual const Records& GetSwitches() const { return switches_; }
  virtual const Records& GetChanges() const { return changes_; }
  virtual int GetResultCode() const { return result_; }
  virtual const std::string& GetMessageName() const { return message_; }
  virtual void SetResultCode(int code) { result_ = code; }
  virtual void SetMessageName(const std::string& name) { message_ = name; }
  // Ignored when a cause for the feature is already held.
  virtual void AddCause(const std::string& feature, const std::string& option, int code);
  virtual void AddSwitch(const std::string& feature, const std::string& value, int code);
  virtual void AddChange(const std::string& feature, const std::string& option, int code);

 private:
  int result_ = 0;
  Records causes_;
  Records changes_;
  std::string message_;
  Records switches_;
};

}  // namespace Qvpf

namespace Qvpf {

// The result of a change: every feature with the option it must take.
class CFinalSolutionsInfo {
 public:
  using Records = std::vector<std::unique_ptr<CstRecord>>;
  virtual ~CFinalSolutionsInfo() = default;
  virtual const Records& GetSolutions() const { return solutions_; }
  virtual bool Contains(const std::string& feature, const std::string& option) const;
  // Replaces the option of the feature's record, else appends one.
  virtual void SetSolution(const std::string& feature, const std::string& option);
  virtual void Clear() { solutions_.clear(); }
  virtual void SetShowWarning(bool value) { showWarning_ = value; }
  virtual bool GetShowWarning() const { return showWarning_; }
  virtual bool GetInstallableWarning() const { return installableWarning_; }
  virtual void SetInstallableWarning(bool value) { installableWarning_ = value; }

  bool applyAnyway = false;

 private:
  Records solutions_;
  bool showWarning_ = false;
  bool installableWarning_ = false;
};

}  // namespace Qvpf
