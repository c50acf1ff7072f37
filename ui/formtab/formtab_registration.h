#pragma once

namespace Qvpf {

// Registers the watermark and form tab and its watermark controls with
// the factories; once a process.
void RegisterWatermarkFormTabClasses();

}  // namespace Qvpf
