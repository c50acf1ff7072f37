#include "user_changes.h"

#include <algorithm>
#include <cstdio>

#include "cli/command_line.h"
#include "cli/text_fields.h"
#include "printer_session.h"
#include "velwin/msgbox.h"
#include "velwin/utf.h"

namespace velctl {

Changes ParseChanges(const std::vector<std::string>& words) {
  Changes pairs;
  for (const auto& change : words) {
    const size_t eq = change.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == change.size())
      throw velcli::UsageError("a change is FEATURE=OPTION, not \"" + velcli::Escaped(change) + "\"");
    pairs.emplace_back(change.substr(0, eq), change.substr(eq + 1));
  }
  return pairs;
}

void CheckNames(Qvpf::CDataMgr& data, const Changes& pairs) {
  std::vector<std::string> features;
  data.EnumFeatures(&features);
  for (const auto& [feature, option] : pairs) {
    if (std::find(features.begin(), features.end(), feature) == features.end())
      throw Failure("no feature " + velcli::Escaped(feature));
    std::vector<std::string> options;
    data.EnumOptions(feature, &options, 0);
    if (std::find(options.begin(), options.end(), option) == options.end())
      throw Failure(velcli::Escaped(feature) + " has no option " + velcli::Escaped(option));
  }
}

std::map<std::string, std::string> CurrentOptions(Qvpf::CDataMgr& data) {
  std::map<std::string, std::string> options;
  std::vector<std::string> features;
  data.EnumFeatures(&features);
  for (const auto& feature : features) {
    std::string option;
    if (data.GetOption(feature, &option) == S_OK) options[feature] = option;
  }
  return options;
}

void PrintDifferences(const std::map<std::string, std::string>& before,
                      const std::map<std::string, std::string>& after) {
  for (const auto& [name, value] : after) {
    auto was = before.find(name);
    if (was == before.end() || was->second != value)
      std::printf("  %s: %s -> %s\n", name.c_str(), was == before.end() ? "(unset)" : was->second.c_str(),
                  value.c_str());
  }
}

void PrintMessages() {
  for (const auto& box : velwin::msgbox::Records()) {
    std::printf("  message \"%s\" (answered %s):\n", velwin::ToUtf8(box.caption).c_str(),
                box.answer == IDOK || box.answer == IDYES ? "yes" : "no");
    std::string text = velwin::ToUtf8(box.text);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    for (size_t at = 0; at <= text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::printf(line.empty() ? "\n" : "    %s\n", line.c_str());
      at = end + 1;
    }
  }
  velwin::msgbox::ClearRecords();
}

}  // namespace velctl
