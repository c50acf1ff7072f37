#pragma once
// Conditions of constraints and macros: a short expression, parsed once,
// that tells whether an option (or value) satisfies it and which options of
// its feature it names.
#include <memory>
#include <string>
#include <vector>

#include "description/text/calc_expression.h"

namespace Qvpf {

class CCstDMM;
class CDXDAccess;

using CstOptions = std::vector<std::string>;

class CTarget {
 public:
  enum Kind { kOption = 1, kPreOption = 2, kString = 3, kValue = 4, kPairValue = 5, kEvent = 6 };
  enum Mode { kAdd = 0, kRemove = 1, kKeepOnly = 2 };

  // Chooses the class of the text, parses it; the caller owns the result.
  static std::unique_ptr<CTarget> Create(const std::string& feature, const std::string& text, CDXDAccess* lookup,
                                         CCstDMM* view);

  CTarget(const CTarget&) = delete;
  CTarget& operator=(const CTarget&) = delete;
  virtual ~CTarget() = default;

  // Combines the condition's option set into the list by its mode.
  virtual void ApplyTo(CstOptions* list);
  virtual bool MatchesLength(const std::u16string& /*text*/) { return false; }
  virtual bool Matches(const std::string& option) = 0;
  virtual bool GetFirstSwitch(std::string* /*feature*/, std::string* /*value*/) { return false; }
  virtual void AdjustOutputPaperSize(CstOptions* list);
  virtual void Parse();
  virtual void ParseMode();
  virtual void StripTypeChar();
  virtual void ParseNegation();
  // The collected options, or every other option of the feature when negated.
  virtual void GetOptionSet(CstOptions* list);
  // Appends the options the condition names (no negation, no mode).
  virtual bool CollectOptions(CstOptions* list) = 0;

  const std::string& Text() const { return text_; }
  int Kind() const { return kind_; }
  const std::string& Feature() const { return feature_; }
  int GetMode() const { return mode_; }
  bool IsNegated() const { return negated_; }
  virtual bool IsMacro() const { return false; }

 protected:
  CTarget() = default;
  void StripOuterParentheses();

  std::string text_;
  int kind_ = kOption;
  std::string feature_;
  CCstDMM* view_ = nullptr;      // not owned
  CDXDAccess* lookup_ = nullptr;  // not owned
  int mode_ = kAdd;
  bool negated_ = false;

 private:
  friend std::unique_ptr<CTarget> MakeTarget(const std::string&, const std::string&, CDXDAccess*, CCstDMM*, bool);
};

class CTarget_Option : public CTarget {
 public:
  bool Matches(const std::string& option) override;
  bool CollectOptions(CstOptions* list) override;
  virtual void ResolveOptionName(const std::string& name, CstOptions* list);
};

// Tests the committed option of the feature, not the one under evaluation.
class CTarget_PreOption : public CTarget_Option {
 public:
  bool Matches(const std::string& option) override;
};

// Length of a text value.
class CTarget_String : public CTarget {
 public:
  bool Matches(const std::string&) override { return false; }
  bool MatchesLength(const std::u16string& text) override;
  bool CollectOptions(CstOptions*) override { return true; }
  virtual int ParseComparison();
  virtual void ParseOnce();

 private:
  int comparison_ = 5;
  int number_ = 0;
};

// A number value against a limit or range.
class CTarget_Value : public CTarget {
 public:
  bool Matches(const std::string& option) override;
  bool CollectOptions(CstOptions*) override { return true; }
  virtual int ParseComparison();
  virtual void ParseOnce();
  virtual void ParseRange(double* low, double* high);

 private:
  double low_ = 0;
  double high_ = 0;
  int comparison_ = 5;
};

// Edges of a paper option against limits.
class CTarget_PairValue : public CTarget {
 public:
  bool Matches(const std::string& option) override;
  bool CollectOptions(CstOptions* list) override;
  virtual void ParseOnce();
  virtual int ParseComparison();
  virtual void ParseOne(double* value);
  virtual void ParseTwo(double* first, double* second);
  virtual void ParseFour(double* first, double* second, double* third, double* fourth);

 private:
  double ArgumentValue(const std::string& argument);
  void ReplaceEdgeWord(std::string* text, const char* word, bool longer);

  double first_ = 0, second_ = 0, third_ = 0, fourth_ = 0;
  double ratio_ = 0;
  int comparison_ = 17;
  bool rounded_ = false;
  CalcState evaluator_;
};

// Parts joined by "+", "-" and "*".
class CTarget_Logic : public CTarget {
 public:
  bool Matches(const std::string& option) override;
  bool CollectOptions(CstOptions* list) override;
  bool GetFirstSwitch(std::string* feature, std::string* value) override;
  void ParseNegation() override;
  virtual void Split(std::vector<std::unique_ptr<CTarget>>* parts);
};

}  // namespace Qvpf
