#include <algorithm>
#include <cmath>
#include <limits>

#include "constraint/condition/target.h"
#include "constraint/condition/target_text.h"
#include "constraint/view/cst_dmm.h"

namespace Qvpf {
namespace {

// Width and height, given as two values or as one text "w h".
bool ReadDims(std::vector<std::string> dims, double* a, double* b) {
  if (dims.size() == 1) {
    const size_t gap = dims[0].find_first_of(" ,", dims[0].find_first_not_of(" "));
    if (gap == std::string::npos) return false;
    dims.push_back(dims[0].substr(gap + 1));
  }
  if (dims.size() < 2) return false;
  *a = cst::ReadDecimal(dims[0]);
  *b = cst::ReadDecimal(dims[1]);
  return true;
}

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

std::string Between(const std::string& text, size_t from, size_t to) {
  if (from == std::string::npos || from >= text.size()) return {};
  if (to == std::string::npos || to < from) to = text.size();
  return text.substr(from, to - from);
}

}  // namespace

int CTarget_PairValue::ParseComparison() {
  if (Contains(text_, "RANGE?") || Contains(text_, "WIDTH?") || Contains(text_, "LENGTH?") || Contains(text_, "RATIO?"))
    rounded_ = true;
  int column = 3;
  if (Contains(text_, "WIDTH")) column = 0;
  else if (Contains(text_, "LENGTH")) column = 1;
  else if (Contains(text_, "RATIO")) column = 2;
  static const int kCodes[4][4] = {{4, 8, 13, 0}, {5, 9, 14, 1}, {6, 10, 15, 2}, {7, 11, 16, 3}};
  const bool eq = text_.size() > 1 && text_[1] == '=';
  if (!text_.empty() && text_[0] == '>') return kCodes[eq ? 1 : 0][column];
  if (!text_.empty() && text_[0] == '<') return kCodes[eq ? 3 : 2][column];
  return Contains(text_, "RANGE") ? 12 : 17;
}

void CTarget_PairValue::ReplaceEdgeWord(std::string* text, const char* word, bool longer) {
  const size_t wordLength = std::char_traits<char>::length(word);
  for (;;) {
    const size_t at = text->find(word);
    if (at == std::string::npos) return;
    const size_t name = text->find_first_not_of(" (", at + wordLength);
    if (name == std::string::npos) return;
    const size_t close = text->find(')', name);
    if (close == std::string::npos) return;
    const std::string feature = text->substr(name, close - name);
    std::string option;
    std::vector<std::string> dims;
    if (!view_ || view_->GetOption(feature, &option) != S_OK ||
        view_->GetOptionAttribute(feature, option, "PaperDimension", &dims) != S_OK)
      return;  // the word stays; the evaluator makes of it what it can
    double da = 0, db = 0;
    if (!ReadDims(dims, &da, &db)) return;
    const long long a = static_cast<long long>(std::clamp(da, -1e15, 1e15));
    const long long b = static_cast<long long>(std::clamp(db, -1e15, 1e15));
    long long edge = longer ? std::max(a, b) : std::min(a, b);
    if (comparison_ >= 4 && comparison_ <= 12) edge = edge / 100 * 100;
    text->replace(at, close - at + 1, std::to_string(edge));
  }
}

double CTarget_PairValue::ArgumentValue(const std::string& argument) {
  if (!rounded_) return cst::ReadDecimal(argument);
  std::string text = argument;
  ReplaceEdgeWord(&text, "LONGEDGE", true);
  ReplaceEdgeWord(&text, "SHORTEDGE", false);
  evaluator_.text = text;
  evaluator_.position = 0;
  evaluator_.current = 0;
  evaluator_.depth = 0;
  return CalcExpression(evaluator_);
}

void CTarget_PairValue::ParseOne(double* value) {
  const size_t open = text_.find('(');
  *value = ArgumentValue(Between(text_, open == std::string::npos ? open : open + 1, text_.rfind(')')));
}

void CTarget_PairValue::ParseTwo(double* first, double* second) {
  const size_t open = text_.find('(');
  const size_t comma = open == std::string::npos ? open : text_.find(',', open);
  const size_t close = text_.rfind(')');
  *first = ArgumentValue(Between(text_, open == std::string::npos ? open : open + 1, comma));
  *second = ArgumentValue(Between(text_, comma == std::string::npos ? comma : comma + 1, close));
}

void CTarget_PairValue::ParseFour(double* first, double* second, double* third, double* fourth) {
  double* out[4] = {first, second, third, fourth};
  size_t from = text_.find('(');
  const size_t close = text_.rfind(')');
  for (int i = 0; i < 4; ++i) {
    if (from != std::string::npos) ++from;
    const size_t to = i < 3 ? (from == std::string::npos ? from : text_.find(',', from)) : close;
    *out[i] = ArgumentValue(Between(text_, from, to));
    from = to;
  }
}

void CTarget_PairValue::ParseOnce() {
  if (comparison_ != 17) return;
  comparison_ = ParseComparison();
  if (comparison_ <= 3) ParseTwo(&first_, &second_);
  else if (comparison_ <= 7) ParseOne(&first_);
  else if (comparison_ <= 11) ParseOne(&second_);
  else if (comparison_ == 12) ParseFour(&first_, &second_, &third_, &fourth_);
  else if (comparison_ <= 16) ParseOne(&ratio_);
}

bool CTarget_PairValue::Matches(const std::string& option) {
  const char* paper = "PaperSize";
  if (feature_ == "OutputPaperSize" || feature_ == "FinishingSize" || feature_ == "BodyPaperSize" ||
      feature_ == "CoverPaperSize")
    paper = feature_.c_str();
  std::vector<std::string> dims;
  double a = 0, b = 0;
  if (!view_ || view_->GetOptionAttribute(paper, option, "PaperDimension", &dims) != S_OK || !ReadDims(dims, &a, &b))
    return false;
  double s = std::min(a, b), l = std::max(a, b);
  ParseOnce();
  if (rounded_) {
    s = std::trunc(s);
    l = std::trunc(l);
    if (comparison_ >= 4 && comparison_ <= 12) {
      s = std::trunc(s / 100) * 100;
      l = std::trunc(l / 100) * 100;
    }
  }
  // A paper without a short edge has no finite ratio.
  const double ratio = s != 0 ? l / s : std::numeric_limits<double>::infinity();
  bool r = false;
  switch (comparison_) {
    case 0: r = s > first_ && l > second_; break;
    case 1: r = s >= first_ && l >= second_; break;
    case 2: r = s < first_ && l < second_; break;
    case 3: r = s <= first_ && l <= second_; break;
    case 4: r = s > first_; break;
    case 5: r = s >= first_; break;
    case 6: r = s < first_; break;
    case 7: r = s <= first_; break;
    case 8: r = l > second_; break;
    case 9: r = l >= second_; break;
    case 10: r = l < second_; break;
    case 11: r = l <= second_; break;
    case 12: r = first_ <= s && s <= third_ && second_ <= l && l <= fourth_; break;
    case 13: r = ratio > ratio_; break;
    case 14: r = ratio >= ratio_; break;
    case 15: r = ratio < ratio_; break;
    case 16: r = ratio <= ratio_; break;
    default: r = false; break;
  }
  return r != negated_;
}

bool CTarget_PairValue::CollectOptions(CstOptions* list) {
  ParseOnce();
  std::vector<std::string> papers;
  if (!view_ || view_->EnumOptions("PaperSize", &papers, 0) != S_OK) return false;
  for (const auto& p : papers)
    if (Matches(p)) list->push_back(p);
  AdjustOutputPaperSize(list);
  return true;
}

}  // namespace Qvpf
