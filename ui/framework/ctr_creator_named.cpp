// The named-control lookup: the first row of the table that holds the item
// name and applies makes its class; the feature controls above the
// framework give their rows makers by item name.
#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "ctr_creator.h"

namespace Qvpf {
namespace {

struct RegisteredRows {
  std::mutex lock;
  std::vector<std::pair<std::string, CCtrCreator::ControlMaker>> rows;
};

RegisteredRows& Registered() {
  static RegisteredRows registered;
  return registered;
}

CCtrCreator::ControlMaker RegisteredControl(const std::string& name) {
  RegisteredRows& registered = Registered();
  std::lock_guard hold(registered.lock);
  for (const auto& [known, make] : registered.rows)
    if (known == name) return make;
  return nullptr;
}

}  // namespace

void CCtrCreator::RegisterControl(std::string_view name, ControlMaker make) {
  RegisteredRows& registered = Registered();
  std::lock_guard hold(registered.lock);
  for (auto& [known, maker] : registered.rows)
    if (known == name) {
      maker = make;
      return;
    }
  registered.rows.emplace_back(name, make);
}

std::unique_ptr<CCtrlBase> CCtrCreator::CreateNamedControl(const std::string& name, HWND dialog,
                                                           const std::string& page, void* controlContext) {
  for (const NamedRow& row : NamedControlRows()) {
    if (std::find(row.names.begin(), row.names.end(), name) == row.names.end()) continue;
    if (row.applies && !row.applies(data_, controlContext)) continue;
    const ControlMaker make = row.make ? row.make : RegisteredControl(name);
    return make ? make(context_, data_, dialog, name, page) : nullptr;
  }
  return nullptr;
}

}  // namespace Qvpf
