#pragma once
// Hands the feature controls' makers to the control factory by item name.
// The plug-in calls it before it makes a sheet; calling it again changes
// nothing.
namespace Qvpf {

void RegisterFeatureControls();

}  // namespace Qvpf
