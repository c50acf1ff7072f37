#include "margins.h"

namespace Qvpf {
namespace {

// The feature prefix of an entry's sides: "MarginsEntry<n>" or, for any
// other paper, "Margins".
std::string SidePrefix(int n) {
  return n < CMargins::kOtherPaper ? "MarginsEntry" + std::to_string(n) : std::string("Margins");
}

constexpr const char* kSides[] = {"_Left", "_Right", "_Top", "_Bottom"};

}  // namespace

CMargins::CMargins(IDataMgr* data) : data_(data) {
  for (int n = 1; n <= kOtherPaper; ++n) {
    Entry entry;
    const std::string prefix = SidePrefix(n);
    if (n < kOtherPaper)
      data_->GetOption(prefix + "_PaperSize", &entry.paper);
    else
      entry.paper = "dummy";
    int left = 0, right = 0, top = 0, bottom = 0;
    data_->GetOptionInt(prefix + "_Left", &left);
    data_->GetOptionInt(prefix + "_Right", &right);
    data_->GetOptionInt(prefix + "_Top", &top);
    data_->GetOptionInt(prefix + "_Bottom", &bottom);
    entry.margins = RECT{left, top, right, bottom};
    entries_[n] = std::move(entry);
  }
}

void CMargins::GetMargins(int n, RECT* out) const {
  const auto found = entries_.find(n);
  *out = found == entries_.end() ? RECT{} : found->second.margins;
}

std::string CMargins::GetPaperSize(int n) const {
  const auto found = entries_.find(n);
  return found == entries_.end() ? std::string() : found->second.paper;
}

void CMargins::ResetToDefaults(int n) {
  const std::string prefix = SidePrefix(n);
  for (const char* side : kSides) {
    std::vector<std::string> defaults;
    if (SUCCEEDED(data_->GetFeatureAttribute(prefix + side, "DefaultOption", &defaults)) && !defaults.empty())
      data_->SetOption(prefix + side, defaults[0]);
  }
}

}  // namespace Qvpf
