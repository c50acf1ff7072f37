#pragma once
// The graphics tab's and colour pages' controls by their layout names.

namespace Qvpf {

void RegisterGraphicsClasses();

}  // namespace Qvpf
