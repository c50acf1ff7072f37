#pragma once

namespace Qvpf {

// The perfect-binding, creep and tab-shift controls, made by the framework
// by their layout item names.
void RegisterFinishingAdjustClasses();

}  // namespace Qvpf
