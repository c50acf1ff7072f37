#pragma once
// velctl rendersettings: the settings a render module reads by 16-bit
// setting ID through the rendering plug-in's callbacks.
#include "cli/command_line.h"

namespace velctl {

int RenderSettings(const velcli::Invocation& in);
extern const std::span<const velcli::Option> kRenderSettingsOptions;

}  // namespace velctl
