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

// Makers registered by item name, of controls or of menu entries.
template <class Maker>
struct RegisteredRows {
  std::mutex lock;
  std::vector<std::pair<std::string, Maker>> rows;

  Maker Find(const std::string& name) {
    std::lock_guard hold(lock);
    for (const auto& [known, make] : rows)
      if (known == name) return make;
    return nullptr;
  }
  void Set(std::string_view name, Maker make) {
    std::lock_guard hold(lock);
    for (auto& [known, maker] : rows)
      if (known == name) {
        maker = make;
        return;
      }
    rows.emplace_back(name, make);
  }
};

RegisteredRows<CCtrCreator::ControlMaker>& RegisteredControls() {
  static RegisteredRows<CCtrCreator::ControlMaker> registered;
  return registered;
}

RegisteredRows<CCtrCreator::MenuMaker>& RegisteredMenuEntries() {
  static RegisteredRows<CCtrCreator::MenuMaker> registered;
  return registered;
}

}  // namespace

void CCtrCreator::RegisterControl(std::string_view name, ControlMaker make) { RegisteredControls().Set(name, make); }

void CCtrCreator::RegisterMenuEntry(std::string_view name, MenuMaker make) {
  RegisteredMenuEntries().Set(name, make);
}

CCtrCreator::MenuMaker CCtrCreator::RegisteredMenuEntry(const std::string& name) {
  return RegisteredMenuEntries().Find(name);
}

std::unique_ptr<CCtrlBase> CCtrCreator::CreateNamedControl(const std::string& name, HWND dialog,
                                                           const std::string& page, void* controlContext) {
  for (const NamedRow& row : NamedControlRows()) {
    if (std::find(row.names.begin(), row.names.end(), name) == row.names.end()) continue;
    if (row.applies && !row.applies(data_, controlContext)) continue;
    // A name that several classes share by settings has its makers
    // registered by class name.
    ControlMaker make = row.make ? row.make : RegisteredControls().Find(name);
    if (!make) make = RegisteredControls().Find(std::string(row.className));
    return make ? make(context_, data_, dialog, name, page) : nullptr;
  }
  return nullptr;
}

}  // namespace Qvpf
