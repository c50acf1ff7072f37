/*
 * Gives a test its own system root in a new temporary folder, and finds the folder of the built
 * programs. The destructor puts the previous root back before deleting, so nested roots must end
 * in reverse order.
 */
#include "velwin/testing/temp_root.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "velwin/paths.h"
#include "velwin/sysroot.h"

namespace velwin::testing {

TempRoot::TempRoot() : previous_(SystemRoot()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vel-root-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  SetSystemRoot(path_);
}

TempRoot::~TempRoot() {
  SetSystemRoot(previous_);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path BinDir() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("VEL_BIN"); env && *env) return env;
  return std::filesystem::canonical("/proc/self/exe").parent_path();
}

std::u16string WindowsBinFolder() { return WindowsPath(BinDir()) + u"\\"; }

}  // namespace velwin::testing
