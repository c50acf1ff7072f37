#pragma once
// A printer whose driver's configuration names the recording rendering
// plug-in (velrecplug), and the lines that plug-in records: the tests of
// printer device contexts drive it and read back what reached the driver.
#include <filesystem>
#include <string>
#include <vector>

namespace velwin::testing {

// Installs driver `driver` (the sample model's description, the
// configuration file `ini_name` holding `ini`, which names the plug-in, and
// the plug-in itself) and the printer `printer` on it, in the current system
// root. Fails the test on error.
void InstallRecordingPrinter(const std::u16string& printer, const std::u16string& driver,
                             const std::u16string& ini_name, const std::string& ini);

// Points the plug-in's recording at `file` (VEL_TEST_RECORDING) while it
// lives, with no injected failure (VEL_TEST_PLUGIN unset).
class PlugInRecording {
 public:
  explicit PlugInRecording(std::filesystem::path file);
  ~PlugInRecording();
  PlugInRecording(const PlugInRecording&) = delete;
  PlugInRecording& operator=(const PlugInRecording&) = delete;

  // The lines recorded since the last call.
  std::vector<std::string> Take();

 private:
  std::filesystem::path file_;
};

}  // namespace velwin::testing
