#pragma once
// Hands the feature controls' makers to the control factory by item name.
// The plug-in calls it before it makes a sheet; calling it again changes
// nothing.
namespace Qvpf {

void RegisterFeatureControls();
// Those of the print-margins dialog; RegisterFeatureControls calls it.
void RegisterPrintMarginsControls();

}  // namespace Qvpf
