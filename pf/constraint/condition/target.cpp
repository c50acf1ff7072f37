#include "constraint/condition/target.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "constraint/condition/target_text.h"
#include "constraint/macro/target_macro.h"
#include "constraint/view/cst_dmm.h"

namespace Qvpf {
namespace {

bool Holds(const CstOptions& list, const std::string& option) {
  return std::find(list.begin(), list.end(), option) != list.end();
}

bool IsLogicText(const std::string& text) {
  if (text.find('?') != std::string::npos) {
    std::string copy = text;
    if (!copy.empty() && std::strchr("+-*!", copy[0])) copy.erase(0, 1);
    if (copy.size() >= 2 && copy[0] == '(' && cst::FindTopLevel(copy, 0, ")") == std::string::npos) {
      copy = copy.substr(1, copy.size() - 2);
    }
    if (cst::FindTopLevel(copy, 1, "+-") != std::string::npos) return true;
    return cst::FindTopLevel(copy, 1, "*") != std::string::npos;
  }
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  for (size_t i = first + 1; i < text.size(); ++i) {
    if (!std::strchr("-+*", text[i])) continue;
    // An operator before a digit is the sign of a number ('#>-5').
    if (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) continue;
    return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<CTarget> MakeTarget(const std::string& feature, const std::string& text, CDXDAccess* lookup,
                                    CCstDMM* view, bool allowLogic) {
  std::unique_ptr<CTarget> t;
  int kind = CTarget::kOption;
  if (allowLogic && IsLogicText(text)) {
    t.reset(new CTarget_Logic());
  } else if (text.find('@') != std::string::npos) {
    t.reset(new CTarget_Macro());
  } else {
    const size_t at = text.find_first_not_of("-+* ");
    const char c = at == std::string::npos ? 0 : text[at];
    switch (c) {
      case '#': t.reset(new CTarget_Value()); kind = CTarget::kValue; break;
      case '^': t.reset(new CTarget_PairValue()); kind = CTarget::kPairValue; break;
      case '$': t.reset(new CTarget_String()); kind = CTarget::kString; break;
      case ':': t.reset(new CTarget_Option()); kind = CTarget::kEvent; break;
      case '&': t.reset(new CTarget_PreOption()); kind = CTarget::kPreOption; break;
      default: t.reset(new CTarget_Option()); break;
    }
  }
  t->text_ = text;
  t->kind_ = kind;
  t->feature_ = feature;
  t->view_ = view;
  t->lookup_ = lookup;
  t->Parse();
  return t;
}

std::unique_ptr<CTarget> CTarget::Create(const std::string& feature, const std::string& text, CDXDAccess* lookup,
                                         CCstDMM* view) {
  return MakeTarget(feature, text, lookup, view, true);
}

void CTarget::Parse() {
  ParseMode();
  StripTypeChar();
  ParseNegation();
  StripOuterParentheses();
}

void CTarget::ParseMode() {
  mode_ = kAdd;
  if (text_.empty()) return;
  if (text_[0] == '*') mode_ = kKeepOnly;
  else if (text_[0] == '-') mode_ = kRemove;
  else if (text_[0] != '+') return;
  text_.erase(0, 1);
}

void CTarget::StripTypeChar() {
  if (!text_.empty() && std::strchr(".#^$:&", text_[0])) text_.erase(0, 1);
}

void CTarget::ParseNegation() {
  if (!text_.empty() && text_[0] == '!') {
    text_.erase(0, 1);
    negated_ = true;
  }
}

void CTarget::StripOuterParentheses() {
  if (text_.size() >= 2 && text_[0] == '(' && cst::FindTopLevel(text_, 0, ")") == std::string::npos)
    text_ = text_.substr(1, text_.size() - 2);
}

void CTarget::GetOptionSet(CstOptions* list) {
  if (!negated_) {
    CollectOptions(list);
    return;
  }
  if (view_) view_->EnumOptions(feature_, list, 0);
  CstOptions own;
  CollectOptions(&own);
  std::erase_if(*list, [&](const std::string& o) { return Holds(own, o); });
}

void CTarget::ApplyTo(CstOptions* list) {
  CstOptions set;
  GetOptionSet(&set);
  switch (mode_) {
    case kAdd:
      for (const auto& o : set)
        if (!Holds(*list, o)) list->push_back(o);
      break;
    case kRemove:
      for (const auto& o : set)
        if (auto it = std::find(list->begin(), list->end(), o); it != list->end()) list->erase(it);
      break;
    case kKeepOnly:
      std::erase_if(*list, [&](const std::string& o) { return !Holds(set, o); });
      break;
  }
}

void CTarget::AdjustOutputPaperSize(CstOptions* list) {
  if (feature_ != "OutputPaperSize" || Holds(*list, "SameAsPaperSize") || !view_) return;
  std::string paper;
  if (view_->GetOption("PaperSize", &paper) == S_OK && Holds(*list, paper)) list->push_back("SameAsPaperSize");
}

// ---- options ----

bool CTarget_Option::Matches(const std::string& option) {
  CstOptions set;
  CollectOptions(&set);
  return Holds(set, option) != negated_;
}

bool CTarget_Option::CollectOptions(CstOptions* list) {
  if (text_.find("LIST") == std::string::npos) {
    ResolveOptionName(text_, list);
  } else {
    CstOptions items;
    cst::SplitListItems(text_, &items);
    for (const auto& item : items) ResolveOptionName(item, list);
  }
  AdjustOutputPaperSize(list);
  return true;
}

void CTarget_Option::ResolveOptionName(const std::string& name, CstOptions* list) {
  std::string value;
  auto factoryDefault = [&](const std::string& feature) {
    std::vector<std::string> values;
    if (view_ && view_->GetFeatureAttribute(feature, "*FactoryDefault:", &values) == S_OK && !values.empty())
      list->push_back(values.front());
  };
  auto committed = [&](const std::string& feature) {
    if (view_ && view_->GetCommittedOption(feature, &value) == S_OK) list->push_back(value);
  };
  if (name == "DEFAULT") factoryDefault(feature_);
  else if (name == "CURRENT") committed(feature_);
  else if (name == "DEFAULT_PAPERSIZE") factoryDefault("PaperSize");
  else if (name == "CURRENT_PAPERSIZE") committed("PaperSize");
  else if (name == "CURRENT_OUTPUTPAPERSIZE") committed("OutputPaperSize");
  else if (name == "USER_PAPERSIZE") {
    if (view_) view_->EnumOptions("PaperSize", list, 28);
  } else {
    list->push_back(name);
  }
}

bool CTarget_PreOption::Matches(const std::string& /*option*/) {
  std::string committed;
  if (!view_ || view_->GetCommittedOption(feature_, &committed) != S_OK) committed.clear();
  CstOptions set;
  CollectOptions(&set);
  return Holds(set, committed) != negated_;
}

// ---- text length ----

int CTarget_String::ParseComparison() {
  if (text_.empty()) return 5;
  const bool eq = text_.size() > 1 && text_[1] == '=';
  if (text_[0] == '>') return eq ? 2 : 1;
  if (text_[0] == '<') return eq ? 4 : 3;
  return 5;
}

void CTarget_String::ParseOnce() {
  comparison_ = ParseComparison();
  if (comparison_ >= 1 && comparison_ <= 4) {
    const size_t at = text_.find_first_not_of("<>=");
    number_ = at == std::string::npos ? 0 : cst::ReadInteger(text_, at);
  }
}

bool CTarget_String::MatchesLength(const std::u16string& text) {
  ParseOnce();
  const unsigned long long length = text.size();
  const unsigned long long n = static_cast<uint32_t>(number_);
  switch (comparison_) {
    case 1: return length > n;
    case 2: return length >= n;
    case 3: return length < n;
    case 4: return length <= n;
    default: return true;
  }
}

// ---- numbers ----

int CTarget_Value::ParseComparison() {
  if (!text_.empty() && text_[0] == '>') return text_.size() > 1 && text_[1] == '=' ? 1 : 0;
  if (!text_.empty() && text_[0] == '<') return text_.size() > 1 && text_[1] == '=' ? 3 : 2;
  return text_.find("RANGE") != std::string::npos ? 4 : 5;
}

void CTarget_Value::ParseOnce() {
  if (comparison_ != 5) return;
  comparison_ = ParseComparison();
  if (comparison_ <= 3) {
    const size_t at = text_.find_first_not_of("<>=");
    low_ = at == std::string::npos ? 0 : cst::ReadDecimal(text_, at);
  } else if (comparison_ == 4) {
    ParseRange(&low_, &high_);
  }
}

void CTarget_Value::ParseRange(double* low, double* high) {
  *low = *high = 0;
  const size_t open = text_.find('(');
  if (open == std::string::npos) return;
  const size_t comma = text_.find(',', open);
  *low = cst::ReadDecimal(text_.substr(open + 1, comma == std::string::npos ? std::string::npos : comma - open - 1));
  if (comma == std::string::npos) return;
  const size_t close = text_.find(')', comma);
  *high = cst::ReadDecimal(text_.substr(comma + 1, close == std::string::npos ? std::string::npos : close - comma - 1));
}

bool CTarget_Value::Matches(const std::string& option) {
  ParseOnce();
  const double x = cst::ReadDecimal(option);
  bool r = false;
  switch (comparison_) {
    case 0: r = x > low_; break;
    case 1: r = x >= low_; break;
    case 2: r = x < low_; break;
    case 3: r = x <= low_; break;
    case 4: r = low_ <= x && x <= high_; break;
    default: r = false; break;
  }
  return r != negated_;
}

// ---- logic combinations ----

void CTarget_Logic::ParseNegation() {
  if (text_.empty() || text_[0] != '!') return;
  const size_t open = text_.find_first_not_of(' ', 1);
  if (open == std::string::npos || text_[open] != '(') return;
  // The "!" must cover the whole text: its bracket closes at the end.
  if (cst::FindTopLevel(text_, open, ")") != std::string::npos) return;
  text_.erase(0, 1);
  negated_ = true;
}

void CTarget_Logic::Split(std::vector<std::unique_ptr<CTarget>>* parts) {
  const char* ops = "+-";
  size_t at = cst::FindTopLevel(text_, 0, ops);
  if (at == std::string::npos) {
    ops = "*";
    at = cst::FindTopLevel(text_, 0, ops);
  }
  if (at == std::string::npos) {
    // No operator at the top: the whole text is the one part. When it would
    // be this same combination again, it is read as a plain condition, so
    // an operator inside a name ('LIST(A-B)') cannot recurse for ever.
    auto part = Create(feature_, text_, lookup_, view_);
    if (dynamic_cast<CTarget_Logic*>(part.get()) && part->Text() == text_)
      part = MakeTarget(feature_, text_, lookup_, view_, false);
    parts->push_back(std::move(part));
    return;
  }
  parts->push_back(Create(feature_, text_.substr(0, at), lookup_, view_));
  while (at != std::string::npos) {
    const size_t next = cst::FindTopLevel(text_, at + 1, ops);
    parts->push_back(Create(feature_, text_.substr(at, next == std::string::npos ? std::string::npos : next - at),
                            lookup_, view_));
    at = next;
  }
}

bool CTarget_Logic::Matches(const std::string& option) {
  cst::NestingGuard guard;
  if (!guard.ok()) return false;
  std::vector<std::unique_ptr<CTarget>> parts;
  Split(&parts);
  bool result = false;
  for (auto& part : parts) {
    const bool m = part->Matches(option);
    if (part->GetMode() == kRemove) {
      if (m) result = false;
    } else if (part->GetMode() == kKeepOnly) {
      result = result && m;
    } else if (m) {
      result = true;
    }
  }
  return result != negated_;
}

bool CTarget_Logic::CollectOptions(CstOptions* list) {
  cst::NestingGuard guard;
  if (!guard.ok()) return false;
  std::vector<std::unique_ptr<CTarget>> parts;
  Split(&parts);
  for (auto& part : parts) part->ApplyTo(list);
  AdjustOutputPaperSize(list);
  return true;
}

bool CTarget_Logic::GetFirstSwitch(std::string* feature, std::string* value) {
  cst::NestingGuard guard;
  if (!guard.ok()) return false;
  std::vector<std::unique_ptr<CTarget>> parts;
  Split(&parts);
  for (auto& part : parts)
    if (part->GetFirstSwitch(feature, value)) return true;
  return false;
}

}  // namespace Qvpf
