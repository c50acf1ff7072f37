#pragma once
// Registers the web address dialog's controls with the control factory.

namespace Qvpf {

void RegisterWebAddressClasses();

}  // namespace Qvpf
