#pragma once
// The recipient dialog of a fax job answered from the command line: each
// number typed into the number field and added, then OK.
#include <string>
#include <vector>

#include "ui_script.h"

namespace velprint {

std::vector<velui_run::Step> FaxRecipientSteps(const std::vector<std::string>& numbers);

}  // namespace velprint
