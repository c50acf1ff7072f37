#pragma once
// Answers a host gives in advance to the prompts of the modules it loads.
//
// No dialog is ever shown here. A module whose prompt only a user could
// answer asks for the host's answer by the prompt's name instead; a prompt
// without one is not answered, and the module fails what needed it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velwin/export.h"

namespace velwin::prompts {

// Replaces the answer of a prompt (for every later prompt of that name).
VELWIN_EXPORT void SetAnswer(std::string_view prompt, std::vector<std::string> values);
// The answer the host gave, or none.
VELWIN_EXPORT std::optional<std::vector<std::string>> Answer(std::string_view prompt);
VELWIN_EXPORT void ClearAnswers();

// The secure-print dialog of a job's document properties: the user ID, then
// the passcode, as the user typed them.
inline constexpr std::string_view kSecurePrintEntry = "secureprint.entry";
// The outside credential tool's prompt: user ID, password and account ID as
// the user typed them, or the one value "cancel".
inline constexpr std::string_view kCredentialToolEntry = "credentialtool.entry";

}  // namespace velwin::prompts
