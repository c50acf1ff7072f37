#pragma once
// Registers the watermark tab's classes with the framework's factories.

namespace Qvpf {

void RegisterWatermarkTabClasses();

}  // namespace Qvpf
