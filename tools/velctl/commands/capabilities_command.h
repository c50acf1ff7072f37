#pragma once
// velctl capabilities: DeviceCapabilities of a printer as an application
// gets them, through the core driver and the driver's UI plug-in.
#include "cli/command_line.h"

namespace velctl {

int Capabilities(const velcli::Invocation& in);
extern const std::span<const velcli::Option> kCapabilitiesOptions;

}  // namespace velctl
