#pragma once
// The paper navigator's dialog and controls by their layout names.

namespace Qvpf {

void RegisterFeedmapClasses();

}  // namespace Qvpf
