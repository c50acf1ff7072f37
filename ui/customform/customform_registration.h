#pragma once
// Hands the custom paper form dialog and its controls to the factories.
namespace Qvpf {

void RegisterCustomFormClasses();

}  // namespace Qvpf
