#include "fax_recipient_steps.h"

namespace velprint {
namespace {

// The recipient dialog's number field and its Add button.
constexpr int kNumberField = 1004;
constexpr int kAddButton = 1006;

}  // namespace

std::vector<velui_run::Step> FaxRecipientSteps(const std::vector<std::string>& numbers) {
  std::vector<velui_run::Step> steps;
  for (const std::string& number : numbers) {
    velui_run::Step type;
    type.verb = velui_run::Verb::kType;
    type.number = kNumberField;
    type.text = number;
    velui_run::Step add;
    add.verb = velui_run::Verb::kClick;
    add.number = kAddButton;
    steps.push_back(type);
    steps.push_back(add);
  }
  velui_run::Step ok;
  ok.verb = velui_run::Verb::kOk;
  steps.push_back(ok);
  for (size_t i = 0; i < steps.size(); ++i) steps[i].line = static_cast<int>(i + 1);
  return steps;
}

}  // namespace velprint
