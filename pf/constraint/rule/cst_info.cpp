#include "constraint/rule/cst_info.h"

#include <algorithm>

namespace Qvpf {
namespace {

// A later (forced) result replaces an earlier one, but a change never
// weakens a refusal or a display state.
bool Overrides(int incoming, int held) { return !(incoming <= kCstMarked && held >= kCstNotAllow); }

}  // namespace

void CCstFeaturesInfo::Add(const std::string& feature, int code) {
  for (auto& e : list_) {
    if (e.feature == feature) {
      e.code = std::max(e.code, code);
      return;
    }
  }
  list_.push_back({feature, code});
}

void CCstFeaturesInfo::Merge(const CCstFeaturesInfo& other) {
  const size_t held = list_.size();
  for (const auto& e : other.GetList()) {
    auto it = std::find_if(list_.begin(), list_.begin() + static_cast<std::ptrdiff_t>(held),
                           [&](const Entry& x) { return x.feature == e.feature; });
    if (it == list_.begin() + static_cast<std::ptrdiff_t>(held)) {
      list_.push_back(e);
      continue;
    }
    if (Overrides(e.code, it->code)) it->code = e.code;
  }
}

void CCstOptionsInfo::Add(const std::string& option, int code, const std::string& message) {
  for (auto& e : list_) {
    if (e.option == option) {
      if (e.code < code) {
        e.code = code;
        e.message = message;
      }
      return;
    }
  }
  list_.push_back({option, code, message});
}

void CCstOptionsInfo::Merge(const CCstOptionsInfo& other) {
  const size_t held = list_.size();
  for (const auto& e : other.GetList()) {
    auto it = std::find_if(list_.begin(), list_.begin() + static_cast<std::ptrdiff_t>(held),
                           [&](const Entry& x) { return x.option == e.option; });
    if (it == list_.begin() + static_cast<std::ptrdiff_t>(held)) {
      list_.push_back(e);
      continue;
    }
    if (Overrides(e.code, it->code)) {
      it->code = e.code;
      it->message = e.message;
    }
  }
}

void CWhyCstInfo::Clear() {
  causes_.clear();
  changes_.clear();
  switches_.clear();
  result_ = 0;
  message_.clear();
}

void CWhyCstInfo::AddCause(const std::string& feature, const std::string& option, int code) {
  for (const auto& c : causes_)
    if (c->feature == feature) return;
  causes_.push_back(std::make_unique<CstRecord>(CstRecord{feature, option, code}));
}

void CWhyCstInfo::AddSwitch(const std::string& feature, const std::string& value, int code) {
  switches_.push_back(std::make_unique<CstRecord>(CstRecord{feature, value, code}));
}

void CWhyCstInfo::AddChange(const std::string& feature, const std::string& option, int code) {
  changes_.push_back(std::make_unique<CstRecord>(CstRecord{feature, option, code}));
}

}  // namespace Qvpf

namespace Qvpf {

bool CFinalSolutionsInfo::Contains(const std::string& feature, const std::string& option) const {
  return std::any_of(solutions_.begin(), solutions_.end(),
                     [&](const auto& r) { return r->feature == feature && r->option == option; });
}

void CFinalSolutionsInfo::SetSolution(const std::string& feature, const std::string& option) {
  for (auto& r : solutions_) {
    if (r->feature == feature) {
      r->option = option;
      return;
    }
  }
  solutions_.push_back(std::make_unique<CstRecord>(CstRecord{feature, option, 0}));
}

}  // namespace Qvpf
