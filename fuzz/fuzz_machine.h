#pragma once
// What the fuzz targets that need an emulated machine share: a fresh system
// root that is removed at exit, a printer on it, and descriptions compiled
// from text.
#include <filesystem>
#include <memory>
#include <string_view>

#include "description/dxd/lookup/device_description.h"
#include "velwin/win_types.h"

namespace velfuzz {

// Makes a temporary system root named after the target and selects it, with
// the font configuration loaded.
std::filesystem::path MakeRoot(const char* name);

// Installs a driver and the printer "P" on it; an open handle with full
// access (closed at exit).
HANDLE InstallPrinter();

// Installs the sample model (its description files, pre-configuration and
// GPD file) as the printer "Sample"; an open handle with full access.
HANDLE InstallSamplePrinter();

// Compiles description text; null when the reader refuses it.
std::unique_ptr<Qvpf::CDeviceDescription_PlugIn_bin> CompileDescription(std::string_view text);

// A file of the sample model (samples/corvus).
std::filesystem::path SampleFile(const char* name);

// The sample model's description (samples/corvus), with its layouts.
std::unique_ptr<Qvpf::CDeviceDescription_PlugIn_bin> LoadSample();

// Stops the target when a property it checks does not hold.
void Check(bool condition, const char* what);

}  // namespace velfuzz
